/*
 * Turns the project's bodies into what the body page shows (rows, menus, description, time steps,
 * contour preview) and carries the user's edits back into the document. The free functions only
 * read the body they are given; the page object keeps no body of its own and looks the current one
 * up by the document's index at each call, so deleting and moving must set that index again. Edits
 * to bodies or their order mark the document modified, while a mere change of the current body
 * does not. Tempering fields need an order of calls: LoadTemperingTime remembers the body and the
 * values shown, and StoreTemperingTime later compares against them and writes to that same body.
 */
#include "app/core/bodypage.h"

#include "app/core/appsettings.h"
#include "app/core/temperingpage.h"
#include "contour/model/mesh.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/document.h"
#include "project/fem2d/meshelements.h"
#include "project/records/chem.h"
#include "ui/text/numbertext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

namespace
{
constexpr std::uint32_t kDeleteQuestion = 3303;  // "Těleso %s bude smazáno !"
constexpr std::uint32_t kTimeOutOfRange = 3529;
// The text takes three arguments in this order: lower bound, upper bound, unit label.
constexpr std::uint32_t kTemperatureOutOfRange = 3530;
constexpr std::uint32_t kLengthOutOfRange = 3464;

CString text(std::uint32_t aId)
{
    return LoadCatalogueText(aId);
}

// Nothing checks the arguments against the format, and many formats come from the text catalogue:
// a changed placeholder there needs the matching argument type here. Strings go in through
// GetString(), never as CString objects.
CString formatted(const wchar_t* aFormat, ...)
{
    CString s;
    va_list args;
    va_start(args, aFormat);
    s.FormatV(aFormat, args);
    va_end(args);
    return s;
}

// Each line of the description goes through here, so the line ends stay uniform.
void appendLine(CString& aText, const CString& aLine)
{
    aText += aLine;
    aText += L"\r\n";
}

// A group without a text gives an empty string, on which the caller leaves the whole line out.
CString steelGroupText(int aGroup)
{
    switch (aGroup)
    {
    case 21: return text(3137);
    case 17: return text(3138);
    case 31: return text(3139);
    case 61: return text(3252);
    case 41: return text(3254);
    case 51: return text(3034);
    default: return {};
    }
}

/// The dimensions line of the shapes whose sides are dimensions; empty for the others or a
/// shape that lacks a side the line needs.
CString dimensionsLine(const CShape3153& aShape)
{
    // A side the shape lacks counts as 0.0, so three values can be passed below whatever the shape
    // has.
    const auto side = [&](int i) { return i < aShape.GetSideCount() ? aShape.GetSideValue(i) : 0.0; };
    // Indexed by the shape type: how many sides its dimensions text needs. Type 3, for example,
    // needs three sides and takes text 3407.
    const int  needed[] = {2, 2, 1, 3, 2};
    // The two range tests must come before the lookup, since they keep the type inside the table.
    if (aShape.type < kShapeBar || aShape.type > kShapeTube || aShape.GetSideCount() < needed[aShape.type])
        return {};
    const CString format = text(3404 + static_cast<std::uint32_t>(aShape.type));
    // All three sides are passed for each type; printf formatting ignores the arguments that a
    // shorter format does not name.
    return formatted(format.GetString(), side(0), side(1), side(2));
}

/// The cooling part of the own calculation's description.
void appendOwnCalculation(CString& aText, const C2DFEMProject25& aBody)
{
    const CShape3153& shape = aBody.shape;
    if (aBody.metalurg.GetUseEditedDiagram())
        appendLine(aText, text(3422));
    appendLine(aText, text(34003));
    // A shape with an enabled non-uniform initial temperature has no single value to print, so a
    // fixed text stands in place of the temperature and its unit.
    CString line = shape.name;
    if (shape.nonuniformInitTemp && shape.nonuniformInitTemp->enabled)
        line += L", " + text(3691);
    else
        line += formatted(text(3018).GetString(), ConvertTemperature(aBody.maxTemperature, true),
                          GetTemperatureUnitLabel().GetString());
    appendLine(aText, line);
    if (const CString dimensions = dimensionsLine(shape); !dimensions.IsEmpty())
        appendLine(aText, dimensions);
    appendLine(aText, text(3409));
    // The sections below are read from side 0, which a shape without sides does not have.
    if (shape.GetSideCount() == 0)
        return;
    // The first side leads: its sections decide how many are listed, which are active and how long
    // each lasts. The other sides only contribute their medium at the same position.
    const CSide22& first = *shape.GetSide(0);
    // Counts the active sections only, so the numbers shown have no gaps: with the first section
    // inactive, the second one is printed as number 1.
    int            number = 0;
    for (int k = 0; k < first.GetSectionCount(); ++k)
    {
        const CCoolingSection22& section = *first.GetSectionAt(k);
        if (!section.active)
            continue;
        appendLine(aText, formatted(text(3410).GetString(), ++number, section.duration));
        for (int s = 0; s < shape.GetSideCount(); ++s)
        {
            const CSide22& side = *shape.GetSide(s);
            // A side with fewer sections than the first keeps its line, with an empty medium name.
            const CString  medium = k < side.GetSectionCount() ? side.GetSectionAt(k)->medium.name : CString();
            appendLine(aText, side.name + L": " + medium);
        }
    }
}

/// The line of the tempering the last structure run applied; empty for an unknown mode.
CString usedTemperingLine(const C2DFEMProject25& aBody)
{
    // Describes what the last run applied, not the tempering now chosen for the next run; the two
    // differ once the user changes the choice.
    const SResultTempering used = aBody.ResultTempering();
    switch (used.mode)
    {
    case C2DFEMProject25::kNoTempering: return text(3381);
    case C2DFEMProject25::kSimpleTempering:
        // Hours are stored and minutes shown: 1.5 h appears as 90.
        return formatted(text(3380).GetString(), FormatNumberShort(used.hours * 60.0).GetString(),
                         FormatNumberShort(ConvertTemperature(used.temperatureC, true)).GetString(),
                         GetTemperatureUnitLabel().GetString());
    case C2DFEMProject25::kRegimeTempering: return text(3379) + used.regimeName;
    default: return {};
    }
}

/// The stored times of a body: those of its first node.
const CArray<double>* storedTimes(const C2DFEMProject25& aBody)
{
    // Null stands for a body without a first node; callers test for it before they read a time.
    if (aBody.nodes.GetSize() == 0 || !aBody.nodes[0])
        return nullptr;
    return &aBody.nodes[0]->times.Get();
}
} // namespace

// --- texts --------------------------------------------------------------------------------------

CString FormatTimeStep(double aTime)
{
    // Digits of the integer part; the combo shows seven digits in all, no decimals once the
    // integer part has seven or more.
    int digits = 1;
    // Each division by ten counts one more integer digit: 125 takes two divisions, giving three
    // digits and so four decimals, "125.0000 sec". The bound of 308 ends the loop for an infinite
    // time, which no division brings below ten.
    for (double t = std::fabs(aTime); t >= 10.0 && digits < 308; t /= 10.0)
        ++digits;
    const int decimals = std::max(0, 7 - digits);
    return formatted(L"%.*lf sec", decimals, aTime);
}

// Works in two passes: first the smallest positive step between neighbouring times, then the count
// of tenfold enlargements that bring it to 1 or more. Times 0, 0.02 and 1.02 have the smallest
// step 0.02, which passes through 0.2 to 2, so the result is "%.2lf".
CString FormatPreviewTime(const C2DFEMProject25& aBody)
{
    constexpr int     kMostDecimals = 6;
    const CArray<double>* times = storedTimes(aBody);
    double            smallest = 0.0;
    // Tells "no positive step yet" apart from a real minimum; without it the starting 0.0 would
    // win each comparison. It also keeps the second loop from running when there is no step at
    // all, which leaves zero decimals.
    bool              found = false;
    for (int i = 1; times && i < times->GetSize(); ++i)
    {
        const double step = (*times)[i] - (*times)[i - 1];
        // Repeated or unordered times tell nothing about the decimals and would never reach 1.
        if (!(step > 0.0))
            continue;
        smallest = found ? std::min(smallest, step) : step;
        found = true;
    }
    int decimals = 0;
    for (double d = smallest; found && d < 1.0 && decimals < kMostDecimals; d *= 10.0)
        ++decimals;
    // The doubled percent sign survives as a single one, so the result is itself a format, to be
    // applied to the time by the caller.
    return formatted(L"%%.%dlf", decimals);
}

// Collects the lines in a fixed order: creation time, steel, composition, grain, cooling,
// tempering. Optional parts are left out as whole lines, but the creation time always keeps its
// line, empty when the time cannot be converted.
CString BuildBodyDescription(const C2DFEMProject25& aBody)
{
    CString description;
    CString created;
    const std::time_t stamp = static_cast<std::time_t>(aBody.timeStamp);
    std::tm           local{};
    char              buffer[64] = {};
    if (localtime_r(&stamp, &local) && std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M", &local) > 0)
        created = CString::FromUtf8(buffer);
    appendLine(description, created);
    appendLine(description, text(3382));

    // The context is dereferenced without a test, so a body passed in here must have one.
    const SMetContext& steel = *aBody.metalurg.GetContext();
    if (const CString group = steelGroupText(steel.MetalurgType); !group.IsEmpty())
        appendLine(description, group);
    // The model's nickel counts the copper in: its line says so.
    const CString                     nickel = ModelNickelName();
    const std::pair<CString, double> elements[] = {
        {text(3360), steel.C},  {text(3362), steel.Mn}, {text(3367), steel.Si}, {text(3361), steel.Cr},
        {nickel, steel.Ni},     {text(3363), steel.Mo}, {text(3369), steel.V},  {text(3370), steel.W},
        {text(3368), steel.Ti}, {text(3365), steel.Nb}, {text(3358), steel.Al}, {text(3364), steel.N},
        {text(3359), steel.B}};
    // Only a content of exactly 0 drops the element: 0.004 still gets its line, shown as 0.00.
    for (const auto& [symbol, content] : elements)
        if (content != 0.0)
            appendLine(description, symbol + formatted(L" = %.2lf", content));
    appendLine(description, text(3371) + formatted(L" = %.2lf", steel.Grain));

    // Only the program's own calculation gets the cooling part; bodies from other sources go
    // straight on to the tempering.
    if (aBody.source == C2DFEMProject25::kOwnCalculation)
        appendOwnCalculation(description, aBody);
    if (aBody.resultsValid)
        if (const CString tempering = usedTemperingLine(aBody); !tempering.IsEmpty())
            appendLine(description, tempering);
    return description;
}

int PreviewModelKind(const C2DFEMProject25& aBody)
{
    return ContourModelKind(aBody.source, aBody.shape.type, aBody.bodyKind);
}

// Builds nodes, values and elements side by side, flags the elements without data, and checks the
// mesh before handing the model over. A mesh that fails the check returns a preview with neither
// model nor time text.
SBodyPreview BuildPreviewModel(const C2DFEMProject25& aBody, int aStep, bool aGlobalScale, bool aFitView)
{
    using namespace ContourSpace;
    auto nodes = std::make_unique<CMeshNodes>();
    std::vector<double> values;
    const double        lowest = ConvertTemperature(aBody.minTemperature, true);
    for (int i = 0; i < aBody.nodes.GetSize(); ++i)
    {
        const C2DNode23* node = aBody.nodes[i];
        // A missing node still gets an entry, at the origin, because the elements refer to nodes
        // by position; skipping it would shift all later nodes and their values.
        nodes->Add(std::make_unique<CMeshNode>(node ? node->x : 0.0, node ? node->y : 0.0, i));
        // Nodes may hold histories of different lengths, so the step is tested on each node before
        // its temperatures are indexed.
        const bool has = node && aStep >= 0 && node->historyCount() > aStep;
        values.push_back(has ? ConvertTemperature(node->temperatures[aStep], true) : lowest);
    }

    auto model = std::make_unique<CFEMModel>();
    model->valueRangeGiven = aGlobalScale ? 1 : 0;
    // The range is set in both cases; aGlobalScale decides only the flag beside it. Both ends are
    // in the display unit, like the node values.
    model->SetRange(lowest, ConvertTemperature(aBody.maxTemperature, true));
    model->scaleWanted = 1;
    model->coordinateSymbolVisible = 0;
    model->showAll = aFitView ? 1 : 0;
    model->modelKind = PreviewModelKind(aBody);

    auto body = std::make_unique<CFEMBody>();
    body->type = CFEMBody::Scalar;
    body->role = 1;
    body->nodes = std::move(nodes);
    body->elements = CreateMeshElements(aBody.elements);
    body->values = std::move(values);
    body->showContourLines = 1;
    body->showFill = 1;
    // An element with a node that has no value at the step is flagged.
    for (int e = 0; e < aBody.elements.GetSize() && e < body->elements->GetCount(); ++e)
    {
        // Mesh element and body element are paired by position, hence the two limits in the loop.
        // A null body element is not flagged.
        const C2DElement* element = aBody.elements[e];
        bool              missing = false;
        for (int k = 0; element && k < element->nodes.GetSize(); ++k)
        {
            const int number = element->nodes[k];
            // Elements name their nodes from 1 while the array counts from 0: number 5 reads
            // nodes[4]. The validity test must come before the access.
            const C2DNode23* node = aBody.IsValidNodeNumber(number) ? aBody.nodes[number - 1] : nullptr;
            missing = missing || !node || node->historyCount() <= aStep;
        }
        body->elements->GetAt(e)->SetExcluded(missing ? 1 : 0);
    }

    // Stays empty until the mesh has passed its check, so the early return gives a null model that
    // the caller can test for.
    SBodyPreview preview;
    // A damaged mesh (element nodes outside the nodes) gives no preview.
    if (!CheckFEMBody(*body).empty())
        return preview;
    model->AddBody(std::move(body));
    preview.model = std::move(model);
    const CArray<double>* times = storedTimes(aBody);
    // The time text depends on the first node's times alone; a step beyond them still gives a
    // model, but no text.
    if (times && aStep >= 0 && aStep < times->GetSize())
    {
        // Formatted in two stages: the number first, with the decimals the time steps call for,
        // then as a string into the catalogue text. That text therefore needs a string
        // placeholder, not a numeric one.
        const CString number = formatted(FormatPreviewTime(aBody).GetString(), (*times)[aStep]);
        preview.timeText = formatted(text(3357).GetString(), number.GetString());
    }
    return preview;
}

// --- the page -----------------------------------------------------------------------------------

CBodyPage::CBodyPage(CDurenoxDoc& aDoc) : m_doc(aDoc) {}

int CBodyPage::GetBodyCount() const
{
    return m_doc.projects.GetSize();
}

// The range-checked lookup that the index and row handling rests on: an index outside the list, -1
// included, gives null instead of an invalid access.
C2DFEMProject25* CBodyPage::body(int aIndex) const
{
    return aIndex >= 0 && aIndex < GetBodyCount() ? m_doc.projects[aIndex] : nullptr;
}

int CBodyPage::GetCurrentIndex() const
{
    // An index in the document that names no body reads as -1; the stored value itself is left
    // alone.
    const int current = m_doc.config.currentBody;
    return body(current) ? current : -1;
}

C2DFEMProject25* CBodyPage::GetCurrentBody() const
{
    return body(m_doc.config.currentBody);
}

// Three cases: fields never loaded go to the current body; a remembered body is searched for by
// address and returned if still listed; otherwise, for a deleted body or fields loaded without
// one, null. The remembered pointer is only compared because its body may be gone.
C2DFEMProject25* CBodyPage::temperingFieldsBody() const
{
    if (!m_fieldsBody)
        return GetCurrentBody();
    for (int i = 0; i < GetBodyCount(); ++i)
        if (m_doc.projects[i] == *m_fieldsBody)
            return m_doc.projects[i];
    return nullptr;
}

std::vector<SBodyRow> CBodyPage::GetRows() const
{
    std::vector<SBodyRow> rows;
    for (int i = 0; i < GetBodyCount(); ++i)
    {
        const C2DFEMProject25& b = *m_doc.projects[i];
        // A run whose every curve stayed above Ac1/Ac3 computed nothing: the body has its temperatures only.
        rows.push_back({b.name, b.GetSourceName(), text(b.HasStructureResults() ? 3301 : 3298)});
    }
    return rows;
}

// Neither marks the document modified nor asks for a new fit of the view; callers that need these
// do it themselves.
int CBodyPage::SetCurrent(int aIndex)
{
    m_doc.config.currentBody = body(aIndex) ? aIndex : -1;
    return m_doc.config.currentBody;
}

bool CBodyPage::SelectRow(int aRow)
{
    // Row 1 is body 0. The header, row 0, becomes -1 and is refused by the lookup below.
    const int index = aRow - 1;
    if (!body(index) || index == GetCurrentIndex())
        return false;
    SetCurrent(index);
    m_fitView = true;
    return true;
}

// Names and bodies are matched by position and the shorter list ends the work: surplus names are
// ignored, surplus bodies keep their names.
void CBodyPage::SetNames(const std::vector<CString>& aNames)
{
    // A renamed body marks the document modified: else closing the project would drop the
    // new name without asking.
    for (int i = 0; i < GetBodyCount() && i < static_cast<int>(aNames.size()); ++i)
    {
        CString& name = m_doc.projects[i]->name;
        if (name == aNames[static_cast<std::size_t>(i)])
            continue;
        name = aNames[static_cast<std::size_t>(i)];
        m_doc.SetModifiedFlag(true);
    }
}

void CBodyPage::SetNote(const CString& aNote)
{
    if (C2DFEMProject25* current = GetCurrentBody())
    {
        current->notice = aNote;
        m_doc.SetModifiedFlag(true);
    }
}

std::vector<SBodyMenuItem> CBodyPage::GetMenu(int aRow) const
{
    std::vector<SBodyMenuItem> menu;
    // Text ids run parallel to the command numbers: kCmdBodyDown is three after kCmdBodyDelete and
    // so takes text 3442. A command added to the range needs its text at the matching place in the
    // catalogue.
    for (int command = kCmdBodyDelete; command <= kCmdBodyTemperingPasteDown; ++command)
        menu.push_back({command, static_cast<std::uint32_t>(3439 + command - kCmdBodyDelete),
                        IsCommandEnabled(command, aRow)});
    return menu;
}

bool CBodyPage::IsCommandEnabled(int aCommand, int aRow) const
{
    // With three bodies this is 4: valid rows are 0 to 3, and the last one, 3, can neither move
    // down nor paste downwards.
    const int rows = GetBodyCount() + 1;  // the header included
    switch (aCommand)
    {
    case kCmdBodyDelete: return aRow >= 1;
    case kCmdBodyInsert: return true;
    case kCmdBodyUp: return aRow >= 2;
    case kCmdBodyDown: return aRow >= 1 && aRow < rows - 1;
    case kCmdBodyTemperingCopy: return aRow >= 0 && aRow < rows;
    case kCmdBodyTemperingPaste: return m_copy && aRow >= 0 && aRow < rows;
    case kCmdBodyTemperingPasteDown: return m_copy && aRow >= 0 && aRow < rows - 1;
    default: return false;
    }
}

// The result tells whether the list has to be filled again, not whether the command worked:
// copying succeeds and still returns false.
bool CBodyPage::ExecuteCommand(int aCommand, int aRow)
{
    const int index = aRow - 1;
    // Being enabled is not enough: some commands are enabled on the header row too, which has no
    // body. The second test stops them there.
    if (!IsCommandEnabled(aCommand, aRow) || !body(index))
        return false;
    // Reads m_copy without a test; the paste commands are enabled only while a copy exists, and
    // the check above has already required that.
    const auto paste = [this](C2DFEMProject25& aBody) {
        aBody.regimeIndex = m_copy->regimeIndex;
        aBody.regimeName = m_copy->regimeName;
        aBody.temperMode = m_copy->mode;
        aBody.temperTime = m_copy->timeH;
        aBody.temperTemperature = m_copy->temperatureC;
    };
    switch (aCommand)
    {
    case kCmdBodyDelete: return deleteBody(aRow);
    case kCmdBodyUp:
        if (!body(index - 1))
            return false;
        moveBody(index, index - 1);
        return true;
    case kCmdBodyDown:
        if (!body(index + 1))
            return false;
        moveBody(index, index + 1);
        return true;
    case kCmdBodyTemperingCopy:
    {
        const C2DFEMProject25& b = *body(index);
        // The values are copied, not the body's address, so the copy can still be pasted after its
        // source was changed or deleted.
        m_copy = STemperingCopy{b.regimeIndex, b.regimeName, b.temperMode, b.temperTime, b.temperTemperature};
        return false;
    }
    case kCmdBodyTemperingPaste:
        paste(*body(index));
        m_doc.SetModifiedFlag(true);
        return true;
    case kCmdBodyTemperingPasteDown:
        // Starts with the clicked row's own body: row 2 of four bodies pastes into indices 1, 2
        // and 3.
        for (int i = index; i < GetBodyCount(); ++i)
            paste(*body(i));
        m_doc.SetModifiedFlag(true);
        return true;
    default: return false;
    }
}

bool CBodyPage::deleteBody(int aRow)
{
    const int index = aRow - 1;
    if (Prompts().Prompt(kDeleteQuestion, PromptButtons::OkCancel, PromptIcon::Question, {body(index)->name}) !=
        PromptAnswer::Ok)
        return false;
    // Must come before SetCurrent, which checks the new index against the shortened list.
    m_doc.projects.RemoveAt(index);
    // The body above the deleted one becomes current: deleting row 3 selects index 1. For the
    // first row there is none above, so index 0 is taken, the body that moved up.
    if (GetBodyCount() == 0)
        SetCurrent(-1);
    else
        SetCurrent(aRow < 2 ? 0 : aRow - 2);
    m_fitView = true;
    m_doc.SetModifiedFlag(true);
    return true;
}

// Ownership passes out of the list and back in, so the body stays the same object and tempering
// fields loaded for it still find it by address.
void CBodyPage::moveBody(int aFrom, int aTo)
{
    std::unique_ptr<C2DFEMProject25> moved = m_doc.projects.Detach(aFrom);
    // aTo counts in the list without the moved body: moving B down in A, B, C leaves A, C, and
    // inserting at 2 gives A, C, B.
    m_doc.projects.InsertAt(aTo, std::move(moved));
    SetCurrent(aTo);
    m_fitView = true;
    m_doc.SetModifiedFlag(true);
}

// --- time steps and preview ---------------------------------------------------------------------

std::vector<CString> CBodyPage::GetTimeSteps() const
{
    std::vector<CString> steps;
    const C2DFEMProject25* current = GetCurrentBody();
    const CArray<double>*  times = current ? storedTimes(*current) : nullptr;
    for (int i = 0; times && i < times->GetSize(); ++i)
        steps.push_back(FormatTimeStep((*times)[i]));
    return steps;
}

SBodyPreview CBodyPage::BuildPreview(int aStep, bool aGlobalScale)
{
    const C2DFEMProject25* current = GetCurrentBody();
    if (!current)
        return {};
    SBodyPreview preview = BuildPreviewModel(*current, aStep, aGlobalScale, m_fitView);
    // Cleared only after a body was shown; without a current body the request waits for the next
    // preview.
    m_fitView = false;
    return preview;
}

// --- tempering ----------------------------------------------------------------------------------

STemperingFields CBodyPage::LoadTemperingTime() const
{
    STemperingFields fields;
    const C2DFEMProject25* current = GetCurrentBody();
    // Also set when there is no current body: a remembered null means "loaded for none" and takes
    // no values later, unlike the unset state, which falls back to the current body.
    m_fieldsBody = current;
    fields.minutes = current ? current->temperTime * 60.0 : 60.0;
    fields.temperature = ConvertTemperature(current ? current->temperTemperature : 500.0, true);
    fields.length = current ? current->heatTreatedLength : 1.0;
    // Kept in the units shown, so that storing compares like with like.
    m_shownFields = fields;
    return fields;
}

std::pair<int, int> CBodyPage::TemperatureBounds() const
{
    // A steel without Ac1 (not calculated yet) caps nothing, as on the tempering page: a bound
    // of 0 would refuse every temperature and keep the user on the page.
    const STemperingBounds bounds = TemperingTemperatureBounds(CurrentSteelAc1(m_doc), CurrentTemperatureUnit());
    return {bounds.low, bounds.capped ? bounds.high : INT_MAX};
}

// Checks all the typed fields first and writes afterwards, so a refused value never leaves the
// body half changed.
bool CBodyPage::StoreTemperingTime(const STemperingFields& aFields)
{
    C2DFEMProject25* current = temperingFieldsBody();
    // Only what the user typed is checked and stored: a field left as shown would give back
    // the rounded text of the stored value, and a stored value out of range (an older file, a
    // steel whose Ac1 fell) is the run's to refuse, not a reason to keep the user here.
    const STemperingFields shown = m_shownFields.value_or(
        current ? STemperingFields{current->temperTime * 60.0, ConvertTemperature(current->temperTemperature, true),
                                   current->heatTreatedLength}
                : STemperingFields{60.0, ConvertTemperature(500.0, true), 1.0});
    // The values compared with are those last shown; if the fields were never loaded, the body's
    // own values or, without a body, the defaults take their place.
    const bool minutesTyped = IsTypedOverShown(aFields.minutes, shown.minutes);
    const bool temperatureTyped = IsTypedOverShown(aFields.temperature, shown.temperature);
    const bool lengthTyped = IsTypedOverShown(aFields.length, shown.length);
    if (minutesTyped && !TemperingMinutesAllowed(aFields.minutes))
    {
        Prompts().Prompt(kTimeOutOfRange, PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    // Bounds and typed value are both in the display unit; the conversion to °C comes only when
    // storing.
    const auto [low, high] = TemperatureBounds();
    if (temperatureTyped && !CheckDoubleInRange(aFields.temperature, low, high))
    {
        Prompts().Prompt(kTemperatureOutOfRange, PromptButtons::Ok, PromptIcon::Warning,
                         {formatted(L"%d", low), formatted(L"%d", high), GetTemperatureUnitLabel()});
        return false;
    }
    if (lengthTyped && !CheckDoubleAboveMin(aFields.length, 0.0, 1000.0))
    {
        Prompts().Prompt(kLengthOutOfRange, PromptButtons::Ok, PromptIcon::Warning,
                         {FormatUserNumber(aFields.length, 2)});
        return false;
    }
    // The checks ran even without a body to store into; the fields then count as accepted, with
    // nothing written.
    if (!current)
        return true;
    // Each field is written only if typed, so an untouched one keeps its full stored precision. 90
    // minutes become 1.5 h.
    if (minutesTyped)
        current->temperTime = aFields.minutes / 60.0;
    if (temperatureTyped)
        current->temperTemperature = ConvertTemperature(aFields.temperature, false);
    if (lengthTyped)
        current->heatTreatedLength = aFields.length;
    if (minutesTyped || temperatureTyped || lengthTyped)
        m_doc.SetModifiedFlag(true);
    // Taken: the fields loaded for the body show its values now.
    if (m_fieldsBody)
        m_shownFields = aFields;
    return true;
}

bool CBodyPage::HasRegimes() const
{
    return m_doc.regimes.GetSize() > 0;
}

int CBodyPage::GetTemperingMode() const
{
    const C2DFEMProject25* current = GetCurrentBody();
    return current ? TemperingOf(*current, m_doc.regimes).mode : C2DFEMProject25::kNoTempering;
}

int CBodyPage::GetRegimeIndex() const
{
    const C2DFEMProject25* current = GetCurrentBody();
    return current ? TemperingOf(*current, m_doc.regimes).regimeIndex : -1;
}

std::vector<CString> CBodyPage::GetRegimeNames() const
{
    std::vector<CString> names;
    for (int i = 0; i < m_doc.regimes.GetSize(); ++i)
        names.push_back(m_doc.regimes[i]->name);
    return names;
}

void CBodyPage::SetTempering(int aMode, int aRegime)
{
    C2DFEMProject25* current = GetCurrentBody();
    // StoreTempering reports whether it wrote anything, so choosing the same tempering again
    // leaves the document unmodified.
    if (current && StoreTempering(*current, {aMode, aRegime}, m_doc.regimes))
        m_doc.SetModifiedFlag(true);
}

// --- buttons ------------------------------------------------------------------------------------

std::uint32_t CBodyPage::ProfileButtonTextId() const
{
    const C2DFEMProject25* current = GetCurrentBody();
    if (!current)
        return 0;
    if (current->source == C2DFEMProject25::kOwnCalculation)
        return 3042;
    return current->source == C2DFEMProject25::kFormingImport ? 3050 : 0;
}

bool CBodyPage::IsProfileButtonEnabled() const
{
    const C2DFEMProject25* current = GetCurrentBody();
    // Needs both cuts and at least one stored time of the first node.
    return current && current->cuts.GetSize() > 0 && !GetTimeSteps().empty();
}

bool CBodyPage::IsBalanceEnabled() const
{
    const C2DFEMProject25* current = GetCurrentBody();
    // Looks at the body's own timeSteps, not at the node times that the profile button depends on.
    return current &&
           (current->source == C2DFEMProject25::kOwnCalculation ||
            current->source == C2DFEMProject25::kFormingImport) &&
           current->timeSteps.GetSize() > 0;
}

bool CBodyPage::IsLengthEnabled() const
{
    const C2DFEMProject25* current = GetCurrentBody();
    return current && current->source == C2DFEMProject25::kOwnCalculation && current->shape.HasActiveLength();
}
