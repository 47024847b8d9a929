/*
 * Edits the project's tempering regimes in place in the document and turns them into table rows
 * and graph curves. Times are stored in seconds and temperatures in °C; rows and graph get minutes
 * and the display unit, and reading the table converts back. Table rows come in counted from 1 and
 * become indexes counted from 0. The active index is held here and in the document's settings, and
 * commands that reorder the list also renumber the indexes kept by cooling curves and bodies.
 * After SetupRegimeTable no regime is active, so FillRegimeTable or another selection must come
 * before the point methods have anything to work on.
 */
#include "app/core/temperingpage.h"

#include "app/core/appsettings.h"
#include "app/core/curvelist.h"
#include "app/core/curvepoints.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/document.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr COLORREF      kGrey = 0x808080;
// A COLORREF holds blue, green, red from the high byte down, so 0x0000FF is pure red, not blue.
constexpr COLORREF      kRed = 0x0000FF;
constexpr COLORREF      kAc1Colour = 0x50509E;
constexpr std::uint32_t kInvalidRegime = 3130;    // "Nesprávná ochlazovací křivka!"
constexpr std::uint32_t kLoweredToAc1 = 3396;
constexpr std::uint32_t kTwoActivePoints = 3397;
constexpr std::uint32_t kDeleteInactive = 3495;
constexpr std::uint32_t kDeleteRow = 3496;

// The point menu's commands are numbered in the menu's order.
static_assert(kCmdRegimePointInsert == kCmdRegimePointAdd + 1 && kCmdRegimePointDelete == kCmdRegimePointAdd + 2 &&
              kCmdRegimePointDeleteInactive == kCmdRegimePointAdd + 3 &&
              kCmdRegimePointSwitch == kCmdRegimePointAdd + 4 && kCmdRegimePointSwitchDown == kCmdRegimePointAdd + 5);

bool IsActive(const CTemperingCurve20& aRegime, int aPoint)
{
    return IsFlagActive(aRegime.pointFlags, aPoint);
}
} // namespace

CTemperAnnealDlg::CTemperAnnealDlg(CDurenoxDoc& aDoc, CCurveDatabaseList<CTemperingCurve20>& aDatabase)
    : m_doc(aDoc), m_database(aDatabase)
{
}

CTemperAnnealDlg::~CTemperAnnealDlg() = default;

std::unique_ptr<CTemperingCurve20> CTemperAnnealDlg::NewRegime()
{
    auto regime = std::make_unique<CTemperingCurve20>();
    regime->name = CStringEx(3416);
    const double points[4][2] = {{0.0, 400.0}, {3600.0, 600.0}, {18000.0, 600.0}, {21600.0, 400.0}};
    // The times are in seconds: 18000 is the 300 min the table shows.
    for (int i = 0; i < 4; ++i)
        InsertCurvePoint(*regime, i, points[i][0], points[i][1]);
    return regime;
}

void CTemperAnnealDlg::changed()
{
    m_doc.SetModifiedFlag();
}

int CTemperAnnealDlg::GetRegimeCount() const
{
    return m_doc.regimes.GetSize();
}

// Checks the index against the list each time, so a stale m_active gives nullptr instead of a read
// past the end. The list keeps ownership of the regime.
CTemperingCurve20* CTemperAnnealDlg::GetActiveRegime() const
{
    return m_active >= 0 && m_active < GetRegimeCount() ? m_doc.regimes[m_active] : nullptr;
}

// Keeps the page's index and the document's in step. It does not mark the document modified;
// callers whose edit counts as a change call changed() as well.
void CTemperAnnealDlg::setActive(int aIndex)
{
    m_active = aIndex;
    m_doc.config.currentRegime = aIndex;
}

// Sets the page's index alone; the document's stored index stays as it is, so rebuilding the table
// does not count as a choice by the user.
int CTemperAnnealDlg::FillRegimeTable(int aIndex)
{
    if (GetRegimeCount() == 0)
        m_active = -1;
    else if (aIndex >= 0 && aIndex < GetRegimeCount())
        m_active = aIndex;
    return m_active;
}

bool CTemperAnnealDlg::SelectRegimeByRadio(int aRow)
{
    // Row 0 becomes -1 and is refused, and so is a click on the regime already active, which
    // therefore does not mark the document modified.
    const int index = aRow - 1;
    if (index < 0 || index >= GetRegimeCount() || index == m_active)
        return false;
    setActive(index);
    changed();
    return true;
}

void CTemperAnnealDlg::ReadRegimeNames(const std::vector<CString>& aNames)
{
    // The shorter of the two lists sets how many names are taken; regimes beyond the given names
    // keep theirs.
    for (int i = 0; i < GetRegimeCount() && i < static_cast<int>(aNames.size()); ++i)
        m_doc.regimes[i]->name = aNames[static_cast<std::size_t>(i)];
    changed();
}

void CTemperAnnealDlg::SetActiveNote(const CString& aNote)
{
    // An unchanged note is not written, so leaving the note field untouched does not mark the
    // document modified.
    if (CTemperingCurve20* r = GetActiveRegime(); r && r->note != aNote)
    {
        r->note = aNote;
        changed();
    }
}

// Must run exactly once per list change, since the table maps old indexes to new ones and a second
// pass would shift them again. With three regimes and the middle one deleted the table is {0, -1,
// 1}: a curve on regime 2 moves to 1, one on regime 1 gets -1. Indexes outside the table, such as
// an existing -1, stay unchanged.
void CTemperAnnealDlg::remapRegimeUsers(const std::vector<int>& aNewIndexOf)
{
    const auto follow = [&aNewIndexOf](std::int32_t& aIndex) {
        if (aIndex >= 0 && aIndex < static_cast<int>(aNewIndexOf.size()))
            aIndex = aNewIndexOf[static_cast<std::size_t>(aIndex)];
    };
    for (const auto& curve : m_doc.curves)
        follow(curve->regimeIndex);
    for (const auto& body : m_doc.projects)
    {
        // A body holds two regime indexes, and both have to follow the list.
        follow(body->regimeIndex);
        follow(body->resultRegimeIndex);
    }
}

bool CTemperAnnealDlg::ExecuteRegimeCommand(int aCommand, int aRow)
{
    std::optional<EListCommand> command;
    // These ids do not run in menu order (paste is 32783, up is 32781), so they are mapped one by
    // one instead of by their distance from the first.
    switch (aCommand)
    {
    case kCmdRegimeAdd: command = EListCommand::Add; break;
    case kCmdRegimeInsert: command = EListCommand::Insert; break;
    case kCmdRegimeDelete: command = EListCommand::Delete; break;
    case kCmdRegimeCopy: command = EListCommand::Copy; break;
    case kCmdRegimePaste: command = EListCommand::Paste; break;
    case kCmdRegimeUp: command = EListCommand::Up; break;
    case kCmdRegimeDown: command = EListCommand::Down; break;
    default: return false;
    }
    // Where each regime ends up: the cooling curves and bodies follow their regimes.
    int              active = m_active;
    std::vector<int> newIndexOf;
    if (!ExecuteListCommand<CTemperingCurve20>(*command, aRow, m_doc.regimes, active, m_copied, &NewRegime, 3239,
                                               newIndexOf))
        return false;
    remapRegimeUsers(newIndexOf);
    setActive(active);
    changed();
    return true;
}

// --- points --------------------------------------------------------------------------------------

bool CTemperAnnealDlg::keepsTwoActive(int aPoint) const
{
    return KeepsTwoActive(GetActiveRegime()->pointFlags, aPoint);
}

bool CTemperAnnealDlg::IsPointCommandEnabled(int aCommand, int aRow) const
{
    const CTemperingCurve20*        r = GetActiveRegime();
    // The command is told by its distance from the first id, which is why the ids are asserted to
    // be consecutive at the top.
    const std::optional<EPointMenu> command = PointMenuOf(aCommand, kCmdRegimePointAdd);
    return r && command && IsPointMenuOffered(*command, aRow, r->GetPointCount(), r->pointFlags);
}

int CTemperAnnealDlg::ExecutePointCommand(int aCommand, int aRow)
{
    CTemperingCurve20* r = GetActiveRegime();
    if (!r || !IsPointCommandEnabled(aCommand, aRow))
        return -1;
    const int n = r->GetPointCount();
    const int p = aRow - 1;
    int       focus = -1;
    switch (aCommand)
    {
    case kCmdRegimePointAdd:
    {
        // The new time and temperature both derive from the last point, so a regime without points
        // has nothing to extend.
        if (n == 0)
            return -1;
        // Repeats the last time step: points at 18000 and 21600 s give 25200 s. A single point has
        // no step to repeat; one at 0 s gets a successor at 3600 s.
        const double time = n >= 2 ? 2.0 * r->times[n - 1] - r->times[n - 2] : 2.0 * r->times[0] + 3600.0;
        InsertCurvePoint(*r, n, time, r->temperatures[n - 1]);
        focus = n;
        break;
    }
    case kCmdRegimePointInsert:
        // The new point lies halfway between its neighbours: 3600 and 18000 s give 10800 s. Point
        // p - 1 is read, so the row must not be that of the first point.
        InsertCurvePoint(*r, p, (r->times[p - 1] + r->times[p]) / 2.0, (r->temperatures[p - 1] + r->temperatures[p]) / 2.0);
        focus = p;
        break;
    case kCmdRegimePointDelete:
        if (!keepsTwoActive(p))
        {
            Prompts().Prompt(kTwoActivePoints);
            return -1;
        }
        if (Prompts().Prompt(kDeleteRow, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes)
            RemoveCurvePoint(*r, p);
        focus = p - 1;
        break;
    case kCmdRegimePointDeleteInactive:
        if (!keepsTwoActive(p))
        {
            Prompts().Prompt(kTwoActivePoints);
            return -1;
        }
        // Runs from the last point down, so that a removal does not shift the points still to be
        // tested.
        if (Prompts().Prompt(kDeleteInactive, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes)
            for (int i = n - 1; i >= 0; --i)
                if (!IsActive(*r, i))
                    RemoveCurvePoint(*r, i);
        focus = p - 1;
        break;
    case kCmdRegimePointSwitch:
        if (!keepsTwoActive(p))
        {
            Prompts().Prompt(kTwoActivePoints);
            return -1;
        }
        r->pointFlags[p] = IsActive(*r, p) ? 0 : 1;
        focus = p;
        break;
    case kCmdRegimePointSwitchDown:
        for (int i = p; i < n; ++i)
            r->pointFlags[i] = IsActive(*r, i) ? 0 : 1;
        focus = p - 1;
        setActive(m_active);
        break;
    default:
        return -1;
    }
    changed();
    // The count is read again because points may be gone: with focus 4 and three points left, the
    // result is 2. Focus -1, from a command on the first row, becomes 0. The inner max keeps the
    // upper bound from falling below the lower one, which std::clamp does not allow.
    return std::clamp(focus, 0, std::max(0, r->GetPointCount() - 1));
}

// Takes the steel from the edited or the computed records, whichever the document uses. A missing
// steel and an Ac1 that is not finite or not positive all give 0, so callers need a single test,
// ac1 > 0.
double CurrentSteelAc1(const CDurenoxDoc& aDoc)
{
    const int steel = aDoc.config.currentSteel;
    const CTypedPtrArray<CMetalurg>& list = aDoc.useEditedDiagram ? aDoc.editedMetalurgs : aDoc.computedMetalurgs;
    if (steel < 0 || steel >= list.GetSize())
        return 0.0;
    const double ac1 = list[steel]->GetContext()->Ac1;
    return std::isfinite(ac1) && ac1 > 0.0 ? ac1 : 0.0;
}

double CTemperAnnealDlg::GetAc1() const
{
    return CurrentSteelAc1(m_doc);
}

// Reads the computed records whether or not the edited diagram is in use, unlike CurrentSteelAc1.
int CTemperAnnealDlg::GetSteelGroup() const
{
    const int steel = m_doc.config.currentSteel;
    if (steel < 0 || steel >= m_doc.computedMetalurgs.GetSize())
        return 0;
    return m_doc.computedMetalurgs[steel]->GetContext()->MetalurgType;
}

double CTemperAnnealDlg::lowTemperatureBound() const
{
    // For these groups the lower limit of the temperature cell is 20 °C, turned into the display
    // unit.
    switch (GetSteelGroup())
    {
    case 17:
    case 21:
    case 31:
    case 61:
        return ConvertTemperature(20.0, true);
    default:
        return 0.0;
    }
}

// Not a pure read: temperatures above the limit are lowered in the stored regime, inactive points
// included, and the document is then marked modified.
std::vector<SRegimePointRow> CTemperAnnealDlg::FillPointTable()
{
    std::vector<SRegimePointRow> rows;
    CTemperingCurve20*           r = GetActiveRegime();
    if (!r)
        return rows;
    // Without an Ac1 the steel sets no upper limit: lowering to floor(0) would wipe the regimes.
    const double ac1 = std::floor(GetAc1());
    const bool   capped = ac1 > 0.0;
    const double low = lowTemperatureBound();
    const double high = capped ? ConvertTemperature(ac1, true) : DBL_MAX;
    bool         lowered = false;
    for (int j = 0; j < r->GetPointCount(); ++j)
    {
        if (capped && r->temperatures[j] > ac1)
        {
            r->temperatures[j] = ac1;
            if (!lowered)
                Prompts().Prompt(kLoweredToAc1, PromptButtons::Ok, PromptIcon::Warning);
            lowered = true;
        }
        SRegimePointRow row;
        row.minutes = r->times[j] / 60.0;
        row.temperature = ConvertTemperature(r->temperatures[j], true);
        row.lowTemperature = low;
        row.highTemperature = high;
        row.active = IsActive(*r, j);
        row.timeReadOnly = j == 0;
        rows.push_back(row);
    }
    if (lowered)
        changed();
    return rows;
}

bool CTemperAnnealDlg::ReadPointTable(const std::vector<SRegimePointText>& aRows)
{
    CTemperingCurve20* r = GetActiveRegime();
    if (!r)
        return false;
    changed();
    // The loop writes straight into the regime, so a bad text in a later row, or times that fail
    // the check at the end, need this copy to undo the rows already taken.
    const CTemperingCurve20 before(*r);
    // Rows are matched to points by position, so a table of another length is refused as a whole.
    bool ok = static_cast<int>(aRows.size()) == r->GetPointCount();
    for (int i = 0; ok && i < r->GetPointCount(); ++i)
    {
        const std::optional<double> minutes = ParseUserNumber(aRows[static_cast<std::size_t>(i)].minutes);
        const std::optional<double> T = ParseUserNumber(aRows[static_cast<std::size_t>(i)].temperature);
        ok = minutes && T;
        if (ok)
        {
            // Only a value the user typed is stored: minutes and the unit's conversion there
            // and back need not give the stored one again to the last digit.
            if (IsTypedOverShown(*minutes, r->times[i] / 60.0))
                r->times[i] = *minutes * 60.0;
            r->temperatures[i] = TypedTemperature(*T, r->temperatures[i]);
        }
    }
    // The times are checked after all rows are in, since one row alone cannot show whether the
    // order holds.
    if (ok && r->CheckTimes())
        return true;
    Prompts().Prompt(kInvalidRegime);
    *r = before;
    return false;
}

// --- graph ---------------------------------------------------------------------------------------

void CTemperAnnealDlg::UpdateGraph(C2DGraphSet& aGraph, bool aKeepZoom)
{
    // Must come before anything touches the graph, as it records the zoom that Restore puts back
    // at the end. The early returns below leave without restoring.
    const CKeptZoom zoom(aGraph, aKeepZoom);

    // One regime with invalid times empties the whole graph, even when it is not the active one.
    for (const auto& r : m_doc.regimes)
        if (!r->CheckTimes())
        {
            Prompts().Prompt(kInvalidRegime);
            ShowEmptyGraph(aGraph);
            return;
        }

    C2DGraphSubSet&          subset = TakeCurveSubset(aGraph);
    const CTemperingCurve20* activeRegime = GetActiveRegime();
    if (!activeRegime)
    {
        ShowEmptyGraph(aGraph);
        return;
    }
    StyleTemperatureGraph(aGraph, subset, CStringEx(3047) + CStringEx(3111), activeRegime->name);

    double     yLow = DBL_MAX, yHigh = -DBL_MAX;
    // Besides adding a curve, this widens yLow and yHigh by its active points, in the display
    // unit. All regimes must pass through it before the axis range is worked out.
    const auto addCurve = [&](const CTemperingCurve20& aRegime, COLORREF aColour) {
        auto* points = new CObArray;
        for (int i = 0; i < aRegime.GetPointCount(); ++i)
        {
            if (!IsActive(aRegime, i))
                continue;
            const double y = ConvertTemperature(aRegime.temperatures[i], true);
            points->Add(new C2DPoint(aRegime.times[i] / 60.0, y));
            yLow = std::min(yLow, y);
            yHigh = std::max(yHigh, y);
        }
        AddPageCurve(subset, aRegime.name, points, aColour, 50, 0);
    };
    double tMin = DBL_MAX, tMax = -DBL_MAX;
    for (int i = 0; i < GetRegimeCount(); ++i)
    {
        const CTemperingCurve20& r = *m_doc.regimes[i];
        if (r.GetActivePointCount() > 0)
        {
            // Regimes without active points are left out here, so tMin stays above tMax when no
            // regime has any; the test after the loop relies on that.
            tMin = std::min(tMin, r.GetMinActiveTime());
            tMax = std::max(tMax, r.GetMaxActiveTime());
        }
        if (i != m_active)
            addCurve(r, kGrey);
    }
    addCurve(*activeRegime, kRed);
    if (tMin > tMax)
        return;  // no active point anywhere: nothing to scale to

    // The Ac1 line spans the active times of all regimes; a steel without Ac1 has none.
    const double ac1 = std::floor(GetAc1());
    double       top = yHigh;
    if (ac1 > 0.0)
    {
        const double A = ConvertTemperature(ac1, true);
        auto*        points = new CObArray;
        points->Add(new C2DPoint(tMin / 60.0, A));
        points->Add(new C2DPoint(tMax / 60.0, A));
        AddPageCurve(subset, CStringEx(3459), points, kAc1Colour, 50, 0);
        // Raises the axis so that the Ac1 line fits in when all curves run below it.
        top = std::max(top, A);
    }
    // The axis ends on full hundreds: a top of 727 gives trunc(8.26) and so 800, while 800 stays
    // 800. A lowest point of 450 starts the axis at 400.
    const double high = 100.0 * std::trunc((top + 99.0) / 100.0);
    const double low = 100.0 * std::trunc(yLow / 100.0);
    SetOriginalRanges(aGraph, subset, tMin / 60.0, tMax / 60.0, low, high);
    zoom.Restore(aGraph, subset);
}

// --- database ------------------------------------------------------------------------------------

bool CTemperAnnealDlg::LoadRegimeDatabase(const std::filesystem::path& aFolder)
{
    return m_database.Load(aFolder);
}

bool CTemperAnnealDlg::SaveRegimeDatabase()
{
    return m_database.Save();
}

int CTemperAnnealDlg::OnInsertToDatabase()
{
    const CTemperingCurve20* r = GetActiveRegime();
    return r ? m_database.InsertCopy(*r) : -1;
}

bool CTemperAnnealDlg::OnAddFromDatabase(int aIndex)
{
    std::unique_ptr<CTemperingCurve20> regime = m_database.CopyOf(aIndex);
    if (!regime)
        return false;
    // Add's result serves as the new active index. Other users' indexes are not renumbered here,
    // which holds as long as Add appends at the end.
    setActive(m_doc.regimes.Add(std::move(regime)));
    changed();
    return true;
}

bool CTemperAnnealDlg::OnDeleteFromDatabase(int aIndex)
{
    return m_database.Delete(aIndex);
}
