/*
 * Holds the logic of a page on which the user edits a body's start temperature, dimensions and
 * cooling sequences, and prepares its calculation. Load picks the current slot's shape and fills
 * the fields, Save writes them back or refuses them, and changing slot or variant runs Save first
 * and Load afterwards. A sequence is no object of its own: it is the section with the same index
 * on each side, so edits are repeated over the sides. The grid is a flat list of rows in blocks of
 * equal length; Locate turns a row into sequence and side, and the menu and commands work from
 * that. Editing calls return bit flags telling the caller what to refresh.
 */
#include "app/core/coolingpage.h"

#include "app/core/appsettings.h"
#include "app/core/coolingpoints.h"
#include "ui/text/numbertext.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/document.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace
{
// Both bounds are in Celsius, the unit the shape stores. Save converts them to the user's unit
// before comparing them with typed input, while CheckRun compares the stored value with them
// directly.
constexpr double kLowestInitialC = 0.0;     // excluded
constexpr double kHighestInitialC = 1500.0; // included
constexpr std::uint32_t kInitialOutOfRange = 3221;

/// Whether aShape starts from a temperature distribution of its own, not from its one start
/// temperature.
bool StartsFromOwnDistribution(const CShape3153& aShape)
{
    // A shape without the distribution record counts as starting from its one temperature.
    return aShape.nonuniformInitTemp && aShape.nonuniformInitTemp->enabled != 0;
}

/// The bounds of the start temperature as message 3221 names them, in the user's unit.
std::vector<CString> InitialRangeArgs()
{
    const CString unit = GetTemperatureUnitLabel();
    CString       from, to;
    // The bounds are shown without decimals. If the user's unit is Fahrenheit, 0 and 1500 read 32
    // and 2732.
    from.Format(L"%.0lf %s", ConvertTemperature(kLowestInitialC, true), unit.GetString());
    to.Format(L"%.0lf %s", ConvertTemperature(kHighestInitialC, true), unit.GetString());
    return {from, to};
}
// The five are the head, the active check box, the duration, the step count and the head of the
// media. With four sides a block has 9 rows, and side s stands in row 5 + s. Locate,
// GetSequenceRows and the fixed row 4 in ShownRows all depend on this layout.
constexpr int    kSettingRows = 5;          // rows of a block before its side rows

CString Catalogue(std::uint32_t aId)
{
    return CStringEx(aId);
}

SSequenceCell TextCell(const CString& aText)
{
    SSequenceCell cell;
    cell.kind = ESequenceCell::Text;
    cell.text = aText;
    return cell;
}

/// The sections of every side, in side order, for sequence aSequence.
template <class F> void ForEachSide(CShape3153& aShape, F&& aDo)
{
    // The callback gets the whole side; it looks up the section it needs itself, usually through
    // SectionOf.
    for (int s = 0; s < aShape.GetSideCount(); ++s)
        aDo(*aShape.GetSide(s));
}

/// Section aSequence of a side, null where a damaged record gave the side fewer sections.
CCoolingSection22* SectionOf(const CSide22& aSide, int aSequence)
{
    // A negative index gives null as well, so callers can pass an index without testing it first.
    return aSequence >= 0 && aSequence < aSide.GetSectionCount() ? aSide.GetSectionAt(aSequence) : nullptr;
}

std::unique_ptr<CCoolingSection22> CopySection(const CCoolingSection22& aSection)
{
    return std::make_unique<CCoolingSection22>(aSection);
}
} // namespace

// One set of slots for the whole process, created at the first call. Pages constructed with it
// share what was copied, so a sequence copied on one can be pasted on another.
SCoolingCopySlots& AppCoolingCopySlots()
{
    static SCoolingCopySlots slots;
    return slots;
}

// Keeps about seven digits in all by giving fewer decimals to longer numbers. 123.456 has three
// whole digits and gets four decimals; 0.5 counts as one digit and gets six.
CString FormatSequenceEndTime(double aSeconds)
{
    // The sign is dropped so that it does not disturb the digit count.
    const double whole = std::fabs(std::trunc(aSeconds));
    int          digits = 1;
    for (double v = whole; v >= 10.0; v /= 10.0)
        ++digits;
    // Beyond seven digits the count would go negative: the seconds are shown whole.
    return FormatUserNumber(aSeconds, std::max(7 - digits, 0));
}

// The page keeps working on the document and the slots it was given, so both must outlive it. No
// shape is chosen here; that is left to Load.
CCoolingPage::CCoolingPage(CDurenoxDoc& aDoc, SCoolingCopySlots& aSlots) : m_doc(aDoc), m_slots(aSlots) {}

void CCoolingPage::modified()
{
    m_doc.SetModifiedFlag(true);
}

// An index outside the list falls back to slot 0: 7 with five shapes gives 0. An empty list gives
// 0 too, so a caller must compare the result with the count before indexing by it.
int CCoolingPage::GetSlot() const
{
    const int i = m_doc.config.currentShape;
    return i >= 0 && i < m_doc.shapes.GetCount() ? i : 0;
}

CShape3153* CCoolingPage::symmetricOf(int aSlot) const
{
    const CShapeLists& lists = m_doc.shapes;
    return aSlot >= 0 && aSlot < lists.symmetricShapes.GetSize() ? lists.symmetricShapes[aSlot] : nullptr;
}

CShape3153* CCoolingPage::nonSymmetricOf(int aSlot) const
{
    const CShapeLists& lists = m_doc.shapes;
    return aSlot >= 0 && aSlot < lists.nonSymmetricShapes.GetSize() ? lists.nonSymmetricShapes[aSlot] : nullptr;
}

// Only closed heads are recorded, so a block nobody has touched counts as open. The key is the
// sequence's index together with the row of the head inside the block.
bool CSequenceBlocks::IsOpen(const SSequencePlace& aPlace) const
{
    return !m_closed.count({aPlace.sequence, aPlace.rowInBlock});
}

bool CSequenceBlocks::Toggle(const SSequencePlace& aPlace)
{
    if (aPlace.sequence < 0 || !IsHead(aPlace))
        return false;
    const std::pair<int, int> key{aPlace.sequence, aPlace.rowInBlock};
    // erase returns how many keys it removed. Zero means the head was open, so it is closed now.
    if (!m_closed.erase(key))
        m_closed.insert(key);
    return true;
}

std::vector<bool> CSequenceBlocks::ShownRows(const std::vector<SSequenceRow>& aRows) const
{
    std::vector<bool> shown;
    shown.reserve(aRows.size());
    for (const SSequenceRow& row : aRows)
    {
        const int sequence = row.place.sequence, r = row.place.rowInBlock;
        // Row 0 hides everything below it in its block; row 4 hides only the side rows. With only
        // {2, 4} closed, the third sequence still shows rows 0 to 4. The two are recorded
        // separately, so reopening row 0 leaves closed media closed.
        shown.push_back(!(r > 0 && m_closed.count({sequence, 0})) && !(r > 4 && m_closed.count({sequence, 4})));
    }
    return shown;
}

bool CCoolingPage::Load()
{
    // Cleared first, so that each failing return below leaves the page without a shape, the state
    // the other methods test for.
    m_shape = nullptr;
    // A new project brings the five default bodies; a document made without them gets them
    // here, as part of its defaults (no change for the user to save).
    if (m_doc.shapes.GetCount() == 0)
        m_doc.CreateDefaultShapes();
    if (m_doc.shapes.GetCount() == 0)
        return false;
    const int   slot = GetSlot();
    CShape3153* symmetric = symmetricOf(slot);
    CShape3153* other = nonSymmetricOf(slot);
    // A nonzero flag means the symmetric variant. A zero flag still ends there when the slot has
    // no non-symmetric record.
    const bool  useSymmetric = m_doc.shapes.variantFlags[slot] != 0 || !other;
    m_shape = useSymmetric ? symmetric : other;
    if (!m_shape)
        return false;
    m_fields.nonSymmetric = !useSymmetric;
    m_fields.nonUniform = StartsFromOwnDistribution(*m_shape);
    // The unrounded value is kept beside its text, so that Save can tell a typed temperature from
    // one that was merely displayed.
    m_shownInitialTemperature = ConvertTemperature(m_shape->initialTemperature, true);
    m_fields.initialTemperature = FormatNumberShort(m_shownInitialTemperature);
    // The newly loaded shape may have fewer sequences than the selection assumes; -1 means none is
    // selected.
    if (m_selected >= GetSequenceCount())
        m_selected = -1;
    return true;
}

// Compares pointers without reading through m_shape, which may no longer be in the document. It
// also answers false when the current slot was changed after Load, since m_shape then belongs to
// another slot.
bool CCoolingPage::HoldsCurrentShape() const
{
    if (!m_shape)
        return false;
    const int slot = GetSlot();
    return slot < m_doc.shapes.GetCount() && (symmetricOf(slot) == m_shape || nonSymmetricOf(slot) == m_shape);
}

// Answers false only when a typed temperature is unreadable or out of range, and the caller must
// then stay on the page. aValidate decides whether the user is told, not whether the value is
// accepted.
bool CCoolingPage::Save(bool aValidate)
{
    // Fields of a shape the document no longer holds are not stored anywhere.
    if (!HoldsCurrentShape())
        return true;
    // A typed temperature is checked first: refused, nothing of the fields is stored. One the
    // user did not type stays as stored, unrounded by its text.
    std::optional<double> typed;
    if (IsTypedOverShown(m_fields.initialTemperature, m_shownInitialTemperature))
    {
        typed = ParseUserNumber(m_fields.initialTemperature);
        if (!typed)
        {
            if (aValidate)
                Prompts().Prompt(38132);
            return false;
        }
        // The typed number is in the user's unit, so the bounds are brought to that unit instead
        // of converting the input first.
        const double low = ConvertTemperature(kLowestInitialC, true);
        const double high = ConvertTemperature(kHighestInitialC, true);
        if (!CheckDoubleAboveMin(*typed, low, high))
        {
            if (aValidate)
                Prompts().Prompt(kInitialOutOfRange, PromptButtons::Ok, PromptIcon::Warning, InitialRangeArgs());
            // The old page stored the refused value all the same; the last valid one stays.
            return false;
        }
    }
    const int slot = GetSlot();
    // Without a non-symmetric record the flag stays symmetric, whatever the field says. Writing it
    // does not change m_shape: the fields below still go to the variant that was loaded, and the
    // caller must run Load to get the other one.
    const int symmetric = m_fields.nonSymmetric && nonSymmetricOf(slot) ? 0 : 1;
    if (m_doc.shapes.variantFlags[slot] != symmetric)
    {
        m_doc.shapes.variantFlags[slot] = symmetric;
        modified();
    }
    if (m_shape->nonuniformInitTemp && StartsFromOwnDistribution(*m_shape) != m_fields.nonUniform)
    {
        // The old page changed the flag without the mark; a change the user makes is saved.
        m_shape->nonuniformInitTemp->enabled = m_fields.nonUniform ? 1 : 0;
        modified();
    }
    if (!typed)
        return true;
    const double celsius = ConvertTemperature(*typed, false);
    // Typing a number that converts to the stored value leaves the document unmarked.
    if (celsius != m_shape->initialTemperature)
    {
        m_shape->initialTemperature = celsius;
        modified();
    }
    // Taken: the field shows the shape's value now.
    m_shownInitialTemperature = *typed;
    return true;
}

// Each slot gives one entry, an empty string if it has no record at all, so that the index in the
// list remains the slot number.
std::vector<CString> CCoolingPage::GetSlotNames() const
{
    std::vector<CString> names;
    for (int i = 0; i < m_doc.shapes.GetCount(); ++i)
    {
        const CShape3153* shown = m_doc.shapes.variantFlags[i] ? symmetricOf(i) : nonSymmetricOf(i);
        if (!shown)
            shown = symmetricOf(i);
        names.push_back(shown ? shown->name : CString());
    }
    return names;
}

bool CCoolingPage::SelectSlot(int aSlot)
{
    // Save has to run before the current slot changes. It finds the record through GetSlot, and
    // with the new slot already set HoldsCurrentShape would fail and the fields would be dropped
    // without a word.
    if (aSlot < 0 || aSlot >= m_doc.shapes.GetCount() || !Save(true))
        return false;
    m_doc.config.currentShape = aSlot;
    m_selected = -1;
    modified();
    Load();
    return true;
}

// When Save refuses, the choice is put back so that the field agrees with the shape still loaded.
// Asking for a variant the slot does not have ends on the symmetric one: Save writes that flag and
// Load resets the field.
bool CCoolingPage::SwitchVariant(bool aNonSymmetric)
{
    // The variant flag is stored with the fields.
    const bool before = m_fields.nonSymmetric;
    m_fields.nonSymmetric = aNonSymmetric;
    if (!Save(true))
    {
        m_fields.nonSymmetric = before;
        return false;
    }
    modified();
    Load();
    return true;
}

CString CCoolingPage::InitialTemperatureLabel()
{
    CString label;
    // Text 3557 serves as a format string and must have one string placeholder, for the unit.
    label.Format(Catalogue(3557).GetString(), GetTemperatureUnitLabel().GetString());
    return label;
}

SCoolingPageEnabling CCoolingPage::GetEnabling(bool aTemperatureDialog) const
{
    SCoolingPageEnabling e;
    // The single temperature and the distribution exclude each other, so the field and the dialog
    // are never enabled together.
    e.initialTemperature = !m_fields.nonUniform;
    e.temperatureDialog = m_fields.nonUniform && aTemperatureDialog;
    const int slot = GetSlot();
    e.nonSymmetric = m_shape && symmetricOf(slot) && nonSymmetricOf(slot);
    return e;
}

// --- dimensions ---------------------------------------------------------------------------------

std::vector<SDimensionRow> CCoolingPage::GetDimensionRows()
{
    std::vector<SDimensionRow> rows;
    if (!m_shape)
        return rows;
    m_shape->SeparateRingSides();
    // Stops at the shorter of names and sides. Row i always describes side i, and StoreDimensions
    // relies on the same order when the values come back.
    for (int i = 0; i < m_shape->dimensionNames.GetSize() && i < m_shape->GetSideCount(); ++i)
    {
        const CSide22& side = *m_shape->GetSide(i);
        rows.push_back({m_shape->dimensionNames[i], side.value, side.lowerLimit, side.upperLimit});
    }
    return rows;
}

void CCoolingPage::StoreDimensions(const std::vector<double>& aValues)
{
    if (!m_shape)
        return;
    const int slot = GetSlot();
    // Both variants of the slot receive the values, so switching between them keeps the
    // dimensions. Each takes only as many as it has sides.
    for (CShape3153* record : {symmetricOf(slot), nonSymmetricOf(slot)})
    {
        if (!record)
            continue;
        for (size_t i = 0; i < aValues.size() && static_cast<int>(i) < record->GetSideCount(); ++i)
            record->GetSide(static_cast<int>(i))->value = aValues[i];
        record->SeparateRingSides();
        // The depth limits are set from the record, so this must follow the writing of its side
        // values.
        if (record->pointsData)
            record->pointsData->SetDepthLimits(*record);
    }
    modified();
}

// --- sequence grid ------------------------------------------------------------------------------

int CCoolingPage::GetSequenceCount() const
{
    // Side 0 speaks for all sides; a side with fewer sections is caught by SectionOf where it is
    // used. Without a shape or sides the count is 0, which makes Locate reject every row.
    return m_shape && m_shape->GetSideCount() > 0 ? m_shape->GetSide(0)->GetSectionCount() : 0;
}

int CCoolingPage::GetSideCount() const
{
    return m_shape ? m_shape->GetSideCount() : 0;
}

// With four sides a block is 9 rows: row 16 is sequence 1, row 7 in the block, side 2. Row 12 is
// sequence 1, row 3, side -1, because it lies above the side rows. A row outside the grid returns
// the default place, which callers recognise by its negative sequence.
SSequencePlace CCoolingPage::Locate(int aRow) const
{
    SSequencePlace place;
    const int      block = GetSideCount() + kSettingRows;
    if (aRow < 0 || aRow >= block * GetSequenceCount())
        return place;
    place.sequence = aRow / block;
    place.rowInBlock = aRow % block;
    place.side = place.rowInBlock >= kSettingRows ? place.rowInBlock - kSettingRows : -1;
    return place;
}

// Adds up side 0's durations up to and including aSequence, skipping inactive ones. Durations 10,
// 20 and 30 with the second inactive end at 40. The shape must be loaded and aSequence must be an
// existing section of side 0.
double CCoolingPage::endTime(int aSequence) const
{
    double sum = 0.0;
    const CSide22& first = *m_shape->GetSide(0);
    for (int k = 0; k <= aSequence; ++k)
        if (first.GetSectionAt(k)->active)
            sum += first.GetSectionAt(k)->duration;
    return sum;
}

std::vector<SSequenceRow> CCoolingPage::GetSequenceRows() const
{
    std::vector<SSequenceRow> rows;
    const int                 m = GetSequenceCount();
    const int                 n = GetSideCount();
    for (int k = 0; k < m; ++k)
    {
        // The check box and duration are read from side 0 alone, which suffices because the
        // setters write the same value to all sides.
        const CCoolingSection22& section = *m_shape->GetSide(0)->GetSectionAt(k);
        const bool               active = section.active != 0;
        for (int r = 0; r < n + kSettingRows; ++r)
        {
            SSequenceRow row;
            row.place = {k, r, r >= kSettingRows ? r - kSettingRows : -1};
            row.treeLevel = r == 0 ? 1 : r < kSettingRows ? 2 : 3;
            auto& c = row.cells;
            switch (r)
            {
            case 0:
            {
                c[1] = TextCell(Catalogue(3588));
                CString number;
                number.Format(L"%d", k + 1);
                c[2] = TextCell(number);
                c[3] = TextCell(CString());
                // Selection takes precedence over the active colour.
                const COLORREF bk = k == m_selected ? kSequenceSelected : active ? kSequenceActive : kSequenceInactive;
                for (int col = 1; col <= 3; ++col)
                    c[col].background = bk;
                break;
            }
            case 1:
                c[1] = TextCell(Catalogue(3589));
                c[2].kind = ESequenceCell::CheckBox;
                c[2].checked = active;
                c[3] = TextCell(CString());
                break;
            case 2:
                c[1] = TextCell(Catalogue(3590));
                c[2].kind = ESequenceCell::Value;
                c[2].value = STableCellValue::Real(section.duration, 8, true, 0.0, DBL_MAX);
                // An inactive sequence adds nothing to the running time, so it shows no end time.
                if (active)
                {
                    CString total;
                    total.Format(Catalogue(3060).GetString(), FormatSequenceEndTime(endTime(k)).GetString());
                    c[3] = TextCell(total);
                }
                else
                    c[3] = TextCell(CString());
                break;
            case 3:
                c[1] = TextCell(Catalogue(3591));
                if (m_fields.automaticSteps)
                    c[2] = TextCell(Catalogue(3704));
                else
                {
                    c[2].kind = ESequenceCell::Value;
                {
                    int steps = 0;
                    // Sides may differ in their step counts, and the largest is shown: 10, 20 and
                    // 10 give 20. An entry made here goes through SetSequenceSteps, which levels
                    // all sides.
                    for (int j = 0; j < n; ++j)
                        if (const CCoolingSection22* s = SectionOf(*m_shape->GetSide(j), k))
                            steps = std::max(steps, static_cast<int>(s->stepCount));
                    c[2].value = STableCellValue::Int(steps, true, 0, INT_MAX);
                }
                }
                c[3] = TextCell(CString());
                break;
            case 4:
                c[1] = TextCell(Catalogue(3592));
                c[2] = TextCell(CString());
                c[3] = TextCell(CString());
                for (int col = 1; col <= 3; ++col)
                    c[col].background = active ? kSequenceMediaActive : kSequenceInactive;
                break;
            default:
            {
                const CSide22& side = *m_shape->GetSide(r - kSettingRows);
                c[1] = TextCell(side.name);
                c[2].kind = ESequenceCell::Button;
                c[2].text = Catalogue(3587);
                // A side lacking this section still gets its row, with an empty medium name;
                // leaving the row out would break the fixed block length Locate counts on.
                const CCoolingSection22* own = SectionOf(side, k);
                c[3] = TextCell(own ? own->medium.name : CString());
                break;
            }
            }
            // Done after the switch, because the cases assign whole cells and would overwrite a
            // colour set earlier.
            for (SSequenceCell& cell : c)
                cell.foreground = active ? kSequenceTextActive : kSequenceTextInactive;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

bool CCoolingPage::fits(const CShape3153* aCopy) const
{
    // A type's two variants differ in their sides (the non-symmetric bar has an upper and a
    // lower side A): a copy of the other variant would leave sides without sections.
    return aCopy && m_shape && aCopy->type == m_shape->type && aCopy->GetSideCount() == m_shape->GetSideCount();
}

// Opening the menu also selects the sequence under the row, so the caller has to redraw the heads.
// A row outside the grid gives an empty menu and leaves the selection alone.
std::vector<SMenuEntry> CCoolingPage::OpenMenu(int aRow)
{
    const SSequencePlace place = Locate(aRow);
    if (place.sequence < 0)
        return {};
    m_selected = place.sequence;
    std::vector<SMenuEntry> menu;
    const auto add = [&](int aCommand, std::uint32_t aText) {
        menu.push_back({aCommand, aText, IsCommandEnabled(aCommand, aRow)});
    };
    if (place.side >= 0)
    {
        add(kCmdMediumCopy, 3578);
        add(kCmdMediumPaste, 3579);
        return menu;
    }
    add(kCmdSequenceAdd, 3580);
    add(kCmdSequenceInsert, 3581);
    add(kCmdSequenceDelete, 3584);
    menu.push_back({});
    add(kCmdSequenceCopy, 3582);
    add(kCmdSequencePaste, 3583);
    menu.push_back({});
    add(kCmdSequenceCopyAll, 3712);
    add(kCmdSequencePasteAll, 3713);
    menu.push_back({});
    add(kCmdSequenceUp, 3585);
    add(kCmdSequenceDown, 3586);
    return menu;
}

// Serves the menu and also guards ExecuteCommand, which relies on it for a loaded shape, a filled
// copy slot and a neighbour to swap with. Loosening a condition here therefore needs a matching
// check there.
bool CCoolingPage::IsCommandEnabled(int aCommand, int aRow) const
{
    const SSequencePlace place = Locate(aRow);
    if (place.sequence < 0)
        return false;
    const int k = place.sequence;
    const int m = GetSequenceCount();
    // Side rows accept only the two medium commands, and the other rows accept none of them.
    if (place.side >= 0)
        return aCommand == kCmdMediumCopy || (aCommand == kCmdMediumPaste && m_slots.medium);
    switch (aCommand)
    {
    case kCmdSequenceAdd:
    case kCmdSequenceInsert:
    case kCmdSequenceCopy:
    case kCmdSequenceCopyAll: return true;
    // The last remaining sequence cannot be deleted.
    case kCmdSequenceDelete: return m >= 2;
    case kCmdSequencePaste: return fits(m_slots.sequence.get());
    case kCmdSequencePasteAll: return fits(m_slots.allSequences.get());
    case kCmdSequenceUp: return k > 0;
    case kCmdSequenceDown: return k < m - 1;
    default: return false;
    }
}

unsigned CCoolingPage::ExecuteCommand(int aCommand, int aRow)
{
    if (!IsCommandEnabled(aCommand, aRow))
        return kCoolingNothing;
    const SSequencePlace place = Locate(aRow);
    const int            k = place.sequence;
    CShape3153&          shape = *m_shape;
    // Called once per side, because each side takes over a section of its own.
    const auto           newSection = [] {
        auto section = std::make_unique<CCoolingSection22>();
        InitDefaultCoolingSection(*section);
        return section;
    };
    // Exchanges sequences aFirst and aFirst + 1 by putting the later one in front: A, B, C with
    // aFirst 1 becomes A, C, B. Moving up passes k - 1 and moving down passes k. A side without
    // the later section is left as it is.
    const auto swap = [&](int aFirst) {
        ForEachSide(shape, [&](CSide22& aSide) {
            if (!SectionOf(aSide, aFirst + 1))
                return;
            // The copy has to come before the removal, after which this index no longer leads to
            // the section.
            auto moved = CopySection(*aSide.GetSectionAt(aFirst + 1));
            aSide.RemoveSectionAt(aFirst + 1);
            aSide.InsertSectionAt(aFirst, std::move(moved));
        });
    };
    unsigned result = kCoolingModified | kCoolingRefill;
    switch (aCommand)
    {
    case kCmdSequenceAdd:
        ForEachSide(shape, [&](CSide22& aSide) { aSide.AddSection(newSection()); });
        result |= kCoolingScrollEnd;
        break;
    case kCmdSequenceInsert:
        // The new section goes in front of sequence k. On a side with fewer sections the position
        // is limited to its end: k = 3 with two sections inserts at 2.
        ForEachSide(shape, [&](CSide22& aSide) { aSide.InsertSectionAt(std::min(k, aSide.GetSectionCount()), newSection()); });
        break;
    case kCmdSequenceDelete:
        ForEachSide(shape, [&](CSide22& aSide) {
            if (SectionOf(aSide, k))
                aSide.RemoveSectionAt(k);
        });
        if (m_selected >= GetSequenceCount())
            m_selected = -1;
        result |= kCoolingEnabling;
        break;
    // Copying fills a slot and leaves the document alone, so it returns before the modified mark
    // below.
    case kCmdSequenceCopy: m_slots.sequence = shape.CloneWithSection(k); return kCoolingNothing;
    case kCmdSequencePaste:
        // The record refuses, changing nothing, where a side lacks the sections addressed.
        try
        {
            // Pasting addresses the place after the clicked sequence, unlike inserting, which uses
            // k itself.
            shape.InsertSection(*m_slots.sequence, k + 1);
        }
        catch (const CException&)
        {
            return kCoolingNothing;
        }
        break;
    case kCmdSequenceCopyAll: m_slots.allSequences = shape.Clone(); return kCoolingNothing;
    case kCmdSequencePasteAll: shape.CopySections(*m_slots.allSequences); break;
    case kCmdSequenceUp: swap(k - 1); break;
    case kCmdSequenceDown: swap(k); break;
    case kCmdMediumCopy:
        // If the side has no such section, the slot keeps the medium copied earlier.
        if (const CCoolingSection22* own = SectionOf(*shape.GetSide(place.side), k))
            m_slots.medium = std::make_unique<CCoolingMedium22>(own->medium);
        return kCoolingNothing;
    case kCmdMediumPaste:
        if (CCoolingSection22* own = SectionOf(*shape.GetSide(place.side), k))
            own->medium.Assign(*m_slots.medium);
        else
            return kCoolingNothing;
        break;
    default: return kCoolingNothing;
    }
    modified();
    return result;
}

unsigned CCoolingPage::SetSequenceActive(int aSequence, bool aActive)
{
    if (!m_shape || aSequence < 0 || aSequence >= GetSequenceCount())
        return kCoolingNothing;
    ForEachSide(*m_shape, [&](CSide22& aSide) {
        if (CCoolingSection22* s = SectionOf(aSide, aSequence))
            s->active = aActive ? 1 : 0;
    });
    modified();
    // A refill is needed because the colours of this block change, and so do the end times of the
    // active sequences after it.
    return kCoolingModified | kCoolingRefill | kCoolingEnabling;
}

unsigned CCoolingPage::SetSequenceDuration(int aSequence, double aSeconds)
{
    // The negated comparison also rejects NaN, for which every comparison is false. An infinite
    // duration would reach FormatSequenceEndTime through the sum, and its digit loop would never
    // end.
    if (!m_shape || aSequence < 0 || aSequence >= GetSequenceCount() || !(aSeconds >= 0.0) || !std::isfinite(aSeconds))
        return kCoolingNothing;
    ForEachSide(*m_shape, [&](CSide22& aSide) {
        if (CCoolingSection22* s = SectionOf(aSide, aSequence))
            s->duration = aSeconds;
    });
    modified();
    return kCoolingModified | kCoolingRefill;
}

unsigned CCoolingPage::SetSequenceSteps(int aSequence, int aSteps)
{
    if (!m_shape || aSequence < 0 || aSequence >= GetSequenceCount() || aSteps < 0)
        return kCoolingNothing;
    ForEachSide(*m_shape, [&](CSide22& aSide) {
        if (CCoolingSection22* s = SectionOf(aSide, aSequence))
            s->stepCount = aSteps;
    });
    modified();
    // No other row is derived from the step count, so no refill is requested.
    return kCoolingModified;
}

std::optional<SConditionTarget> CCoolingPage::GetConditionTarget(int aRow) const
{
    const SSequencePlace place = Locate(aRow);
    // A side of 0 or more means Locate found a sequence, which implies a loaded shape, so the side
    // test must come first.
    if (place.side < 0 || !SectionOf(*m_shape->GetSide(place.side), place.sequence))
        return std::nullopt;
    SConditionTarget target;
    target.side = place.side;
    target.sequence = place.sequence;
    // The title counts sequences from one and ends with the side's name.
    target.title.Format(Catalogue(3131).GetString(), place.sequence + 1);
    target.title += m_shape->GetSide(place.side)->name;
    return target;
}

// --- the calculation ----------------------------------------------------------------------------

std::optional<std::uint32_t> CCoolingPage::GetRunQuestion() const
{
    // No value means the run can go ahead without asking.
    if (!m_shape || !m_shape->pointsData || !m_shape->pointsData->HasSelection())
        return std::nullopt;
    // Both questions speak of the project's curves: with none there is nothing to ask about.
    if (m_doc.curves.IsEmpty())
        return std::nullopt;
    return m_fields.deleteCurves ? 3245u : 3244u;
}

// Reads the stored temperature, not the page's field, so a newly typed value counts only after
// Save. A shape with its own distribution skips the range test. Without a shape the result is a
// default one.
SCoolingRunResult CCoolingPage::CheckRun() const
{
    if (!m_shape)
        return {};
    // A stored start temperature the page would refuse (an older file, another program) is
    // refused here, where it would be used, and not while the page is merely shown or left.
    if (!StartsFromOwnDistribution(*m_shape) && !CheckDoubleAboveMin(m_shape->initialTemperature, kLowestInitialC, kHighestInitialC))
    {
        SCoolingRunResult refused;
        refused.status = SCoolingRunResult::kFailed;
        refused.messageId = static_cast<int>(kInitialOutOfRange);
        refused.messageArgs = InitialRangeArgs();
        return refused;
    }
    return CCoolingCalc::CheckBeforeRun(*m_shape);
}

// The result's own arguments come first and the numbers for its message after them. Their order
// must match the placeholders of the message text; other messages get only the arguments they
// brought.
std::vector<CString> CoolingRunMessageArgs(const SCoolingRunResult& aResult)
{
    std::vector<CString> args = aResult.messageArgs;
    if (aResult.messageId == kCoolingMsgNoTimeStep)
        args.insert(args.end(), {FormatNumberShort(aResult.sectionDuration),
                                 CString::FromUtf8(std::to_string(aResult.sectionStepCount))});
    else if (aResult.messageId == kCoolingMsgNoAdaptiveStep)
        args.insert(args.end(), {FormatNumberShort(aResult.sectionDuration),
                                 FormatNumberShort(aResult.allowedTemperatureChange),
                                 FormatNumberShort(aResult.growthRatio)});
    else if (aResult.messageId == kCoolingMsgUnconverged)
        args.insert(args.end(), {FormatNumberShort(aResult.unconvergedTime),
                                 CString::FromUtf8(std::to_string(aResult.iterationLimit)),
                                 CString::FromUtf8(std::to_string(aResult.unconvergedSteps))});
    else if (aResult.messageId == kCoolingMsgBelowAbsoluteZero)
        args.push_back(FormatNumberShort(aResult.belowAbsoluteZeroTime));
    return args;
}

std::unique_ptr<CCoolingCalc> CCoolingPage::CreateCalculation(SCoolingCalcSettings aSettings) const
{
    if (!m_shape)
        return nullptr;
    // The page's two choices override whatever the caller put into these settings; the rest passes
    // through unchanged.
    aSettings.adaptiveSteps = m_fields.automaticSteps;
    aSettings.replaceCurves = m_fields.deleteCurves;
    return std::make_unique<CCoolingCalc>(m_doc, *m_shape, std::move(aSettings));
}
