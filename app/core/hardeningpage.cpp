/*
 * Turns the page's requests into edits of the project's cooling curves and keeps the active curve,
 * the tempering fields and the graph in step with them. List and table rows arrive counted from 1
 * and become indexes by subtracting one. Edits go straight into the document's records; changed()
 * then marks the document, and curvesChanged() follows where the list, a name or the active curve
 * is concerned. The active index lives in the document's configuration, while the tempering fields
 * remember their own curve index and the values last shown, so typed tempering has to be taken
 * before the active curve is switched.
 */
#include "app/core/hardeningpage.h"

#include "app/core/appsettings.h"
#include "app/core/curveimport.h"
#include "app/core/curvelist.h"
#include "app/core/curvepoints.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/document.h"
#include "project/resultwindows.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
constexpr COLORREF     kGrey = 0x808080;
// A COLORREF holds its bytes as 0x00BBGGRR, so red is the lowest byte; 0xFF0000 would be blue.
constexpr COLORREF     kRed = 0x0000FF;
// A highlighted curve with 30 active points still gets 1 as the last argument of AddPageCurve;
// with 31 it gets 0, as the grey curves do.
constexpr int          kMostMarkedPoints = 30;

// The points menu's commands are numbered in the menu's order.
static_assert(kCmdPointInsert == kCmdPointAdd + 1 && kCmdPointDelete == kCmdPointAdd + 2 &&
              kCmdPointDeleteDisabled == kCmdPointAdd + 3 && kCmdPointSwitch == kCmdPointAdd + 4 &&
              kCmdPointSwitchDown == kCmdPointAdd + 5);

bool IsEnabled(const CCoolingCurve25& aCurve, int aPoint)
{
    return IsFlagActive(aCurve.pointFlags, aPoint);
}

// Runs from the last point down, because a removal shifts the points behind it. With the flags 1,
// 0, 0, 1 it removes index 2 and then 1; counting upward, the second disabled point would slide
// into index 1 and be skipped.
void RemoveDisabledPoints(CCoolingCurve25& aCurve)
{
    for (int i = aCurve.GetPointCount() - 1; i >= 0; --i)
        if (!IsEnabled(aCurve, i))
            RemoveCurvePoint(aCurve, i);
}
} // namespace

CHardeningPage::CHardeningPage(CDurenoxDoc& aDoc, CCurveDatabaseList<CCoolingCurve25>& aDatabase)
    : m_doc(aDoc), m_database(aDatabase)
{
}

// Starts with two points, the number keepsTwoEnabled watches over. ExecuteCurveCommand also hands
// this function to ExecuteListCommand as the source of new curves.
std::unique_ptr<CCoolingCurve25> CHardeningPage::NewCurve()
{
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = CStringEx(3228);
    InsertCurvePoint(*curve, 0, 0.0, 1000.0);
    InsertCurvePoint(*curve, 1, 3600.0, 200.0);
    return curve;
}

void CHardeningPage::changed()
{
    m_doc.SetModifiedFlag();
}

void CHardeningPage::curvesChanged()
{
    // The hook is optional: an empty std::function would throw when called.
    if (m_curvesChanged)
        m_curvesChanged();
}

int CHardeningPage::GetCurveCount() const
{
    return m_doc.curves.GetSize();
}

// An index outside the list reads as -1, for instance 4 with four curves, so callers need to test
// only for a negative value.
int CHardeningPage::GetActiveIndex() const
{
    const int a = m_doc.config.currentCoolingCurve;
    return a >= 0 && a < GetCurveCount() ? a : -1;
}

// The curve belongs to the document's list; the pointer must not be kept across a command that may
// delete the curve.
CCoolingCurve25* CHardeningPage::GetActiveCurve() const
{
    const int a = GetActiveIndex();
    return a < 0 ? nullptr : m_doc.curves[a];
}

// The one place that writes the active index. It also points the tempering fields at the new
// curve, so values typed for the previous curve must be stored before this call. An index out of
// range leaves the fields without a curve, since GetActiveIndex turns it into -1.
void CHardeningPage::setActive(int aIndex)
{
    m_doc.config.currentCoolingCurve = aIndex;
    // The page shows this curve now: its fields are filled from it.
    m_temperingCurve = GetActiveIndex();
}

// Checked against the current count on each call, as the list may have become shorter since the
// index was remembered.
CCoolingCurve25* CHardeningPage::temperingCurve() const
{
    return m_temperingCurve >= 0 && m_temperingCurve < GetCurveCount() ? m_doc.curves[m_temperingCurve] : nullptr;
}

// With three curves, 2 activates the last one and returns row 3, -1 activates the first and
// returns row 1, and 5 keeps the active curve and returns its row. The document is not marked as
// changed here; callers do that themselves.
int CHardeningPage::FillCurveList(int aIndex)
{
    const int count = GetCurveCount();
    if (count == 0)
        setActive(-1);
    else if (aIndex >= 0 && aIndex < count)
        setActive(aIndex);
    else if (aIndex == -1)
        setActive(0);
    return GetActiveIndex() + 1;
}

bool CHardeningPage::ClickCurveRadio(int aRow, const SHardeningTempering& aTempering)
{
    const int index = aRow - 1;
    if (index < 0 || index >= GetCurveCount() || index == GetActiveIndex())
        return false;
    // The previous curve's tempering is stored first; while a typed value is out of range the
    // user stays.
    if (!TakeTempering(aTempering))
        return false;
    // Only now may the active curve move: TakeTempering finds its target through m_temperingCurve,
    // which this call redirects.
    setActive(index);
    changed();
    curvesChanged();
    return true;
}

// Names and curves are paired by position up to the shorter of the two, so surplus names are
// ignored and curves without a name in aNames keep theirs.
void CHardeningPage::ReadCurveNames(const std::vector<CString>& aNames)
{
    for (int i = 0; i < GetCurveCount() && i < static_cast<int>(aNames.size()); ++i)
        m_doc.curves[i]->name = aNames[static_cast<std::size_t>(i)];
    changed();
    curvesChanged();
}

// The tempering commands are finished inside the switch; the list commands are only translated
// there and share the code after it. Any other command, kCmdCurveImport among them, returns false.
bool CHardeningPage::ExecuteCurveCommand(int aCommand, int aRow)
{
    const int  count = GetCurveCount();
    const int  index = aRow - 1;
    const bool inList = index >= 0 && index < count;
    std::optional<EListCommand> command;
    switch (aCommand)
    {
    case kCmdCurveAdd: command = EListCommand::Add; break;
    case kCmdCurveInsert: command = EListCommand::Insert; break;
    case kCmdCurveDelete: command = EListCommand::Delete; break;
    case kCmdCurveCopy: command = EListCommand::Copy; break;
    case kCmdCurvePaste: command = EListCommand::Paste; break;
    case kCmdCurveUp: command = EListCommand::Up; break;
    case kCmdCurveDown: command = EListCommand::Down; break;
    case kCmdTemperingCopy:
    {
        if (!inList)
            return false;
        const CCoolingCurve25& c = *m_doc.curves[index];
        // Values are copied, not a reference to the curve, so a later paste still works after the
        // source curve was edited or deleted.
        m_copiedTempering = SCopiedTempering{c.regimeIndex, c.regimeName, c.temperMode, c.temperTime, c.temperTemperature};
        // Copying alters no curve, so the caller is told that nothing changed.
        return false;
    }
    case kCmdTemperingPaste:
    case kCmdTemperingPasteDown:
    {
        if (!m_copiedTempering || !inList)
            return false;
        // The plain paste covers one curve, the other one runs to the end of the list: from row 3
        // of five curves it fills the indexes 2 to 4.
        const int last = aCommand == kCmdTemperingPaste ? index : count - 1;
        for (int i = index; i <= last; ++i)
        {
            CCoolingCurve25& c = *m_doc.curves[i];
            c.regimeIndex = m_copiedTempering->regimeIndex;
            c.regimeName = m_copiedTempering->regimeName;
            c.temperMode = m_copiedTempering->mode;
            c.temperTime = m_copiedTempering->time;
            c.temperTemperature = m_copiedTempering->temperature;
        }
        // The curves changed and are saved with the project: marked like every other change.
        changed();
        // curvesChanged() is not needed, as neither the list, a name nor the active curve is
        // touched.
        return true;
    }
    default:
        return false;
    }
    // A working copy that goes through ExecuteListCommand; the document gets its index from it
    // only after the command succeeded.
    int              active = GetActiveIndex();
    std::vector<int> newIndexOf;  // no other record names a curve by its index
    if (!ExecuteListCommand<CCoolingCurve25>(*command, aRow, m_doc.curves, active, m_copiedCurve, &NewCurve, 3238,
                                             newIndexOf))
        return false;
    // A result window that shows the deleted curve lets go of it.
    if (*command == EListCommand::Delete && inList)
        if (IResultWindows* windows = m_doc.GetResultWindows())
            windows->CurveDeleted(index);
    FillCurveList(active);
    // FillCurveList reads -1 as a request for the first curve, so a command that ends with no
    // active curve has to set -1 again afterwards.
    if (active == -1)
        setActive(-1);
    changed();
    curvesChanged();
    return true;
}

bool CHardeningPage::keepsTwoEnabled(int aPoint) const
{
    return KeepsTwoActive(GetActiveCurve()->pointFlags, aPoint);
}

bool CHardeningPage::IsPointCommandEnabled(int aCommand, int aRow) const
{
    const CCoolingCurve25*          c = GetActiveCurve();
    const std::optional<EPointMenu> command = PointMenuOf(aCommand, kCmdPointAdd);
    return c && command && IsPointMenuOffered(*command, aRow, c->GetPointCount(), c->pointFlags);
}

// The check by IsPointCommandEnabled comes first because the cases below index the point arrays
// with the row without testing it again.
int CHardeningPage::ExecutePointCommand(int aCommand, int aRow)
{
    CCoolingCurve25* c = GetActiveCurve();
    if (!c || !IsPointCommandEnabled(aCommand, aRow))
        return -1;
    const int n = c->GetPointCount();
    const int p = aRow - 1;
    int       focus = -1;
    switch (aCommand)
    {
    case kCmdPointAdd:
    {
        double time = 0, temperature = 1000.0;
        if (n >= 1)
        {
            // Continues the last time step: after 10 and 30 comes 2 * 30 - 10 = 50. A single point
            // at 10 has no step to continue and is followed by 60; an empty curve starts at 0 with
            // 1000. The last temperature is repeated.
            time = n < 2 ? c->times[n - 1] + 50.0 : 2.0 * c->times[n - 1] - c->times[n - 2];
            temperature = c->temperatures[n - 1];
        }
        InsertCurvePoint(*c, n, time, temperature);
        focus = n + 1;
        break;
    }
    case kCmdPointInsert:
        // The new point is the midpoint of its neighbours and takes index p: between (0, 1000) and
        // (3600, 200) it is (1800, 600). It reads point p - 1 and so needs aRow to be at least 2.
        InsertCurvePoint(*c, p, (c->times[p - 1] + c->times[p]) / 2.0, (c->temperatures[p - 1] + c->temperatures[p]) / 2.0);
        focus = aRow;
        break;
    case kCmdPointDelete:
        if (!keepsTwoEnabled(p))
        {
            Prompts().Prompt(3391);
            return -1;
        }
        if (IsEnabled(*c, p))
        {
            if (Prompts().Prompt(3496, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
                return -1;
            RemoveCurvePoint(*c, p);
        }
        else
        {
            // For a disabled point the user chooses the extent: Yes removes all disabled points,
            // No only this one, and Cancel leaves the curve alone.
            const PromptAnswer a = Prompts().Prompt(3495, PromptButtons::YesNoCancel, PromptIcon::Question);
            if (a == PromptAnswer::Yes)
                RemoveDisabledPoints(*c);
            else if (a == PromptAnswer::No)
                RemoveCurvePoint(*c, p);
            else
                return -1;
        }
        focus = aRow - 1;
        break;
    case kCmdPointDeleteDisabled:
        if (!keepsTwoEnabled(p))
        {
            Prompts().Prompt(3391);
            return -1;
        }
        if (Prompts().Prompt(3495, PromptButtons::YesNo, PromptIcon::Question) != PromptAnswer::Yes)
            return -1;
        RemoveDisabledPoints(*c);
        focus = aRow - 1;
        break;
    case kCmdPointSwitch:
        if (!keepsTwoEnabled(p))
        {
            Prompts().Prompt(3391);
            return -1;
        }
        c->pointFlags[p] = IsEnabled(*c, p) ? 0 : 1;
        focus = aRow;
        break;
    case kCmdPointSwitchDown:
        // Each flag is inverted on its own, not set to a common state: 1, 0, 1 becomes 0, 1, 0.
        for (int i = p; i < n; ++i)
            c->pointFlags[i] = IsEnabled(*c, i) ? 0 : 1;
        focus = aRow - 1;
        break;
    default:
        return -1;
    }
    changed();
    // -1 is reserved for "nothing changed", so a successful command returns at least 0.
    return std::max(focus, 0);
}

// Disabled points get a row too, so that row and point indexes agree; ReadPointsTable relies on
// one row per point.
std::vector<SPointRow> CHardeningPage::GetPointRows() const
{
    std::vector<SPointRow> rows;
    if (const CCoolingCurve25* c = GetActiveCurve())
        for (int i = 0; i < c->GetPointCount(); ++i)
            rows.push_back({FormatNumberShort(c->times[i]), FormatNumberShort(ConvertTemperature(c->temperatures[i], true))});
    return rows;
}

bool CHardeningPage::ReadPointsTable(const std::vector<SPointRow>& aRows)
{
    CCoolingCurve25* c = GetActiveCurve();
    if (!c)
        return false;
    changed();
    // The rows are written into the curve while they are parsed, since CheckTimes tests the curve
    // itself. This copy allows going back when a later row fails; only times and temperatures need
    // restoring, as the flags are not touched.
    const CCoolingCurve25 before(*c);
    bool ok = static_cast<int>(aRows.size()) == c->GetPointCount();
    for (int i = 0; ok && i < c->GetPointCount(); ++i)
    {
        const std::optional<double> t = ParseUserNumber(aRows[static_cast<std::size_t>(i)].time);
        const std::optional<double> T = ParseUserNumber(aRows[static_cast<std::size_t>(i)].temperature);
        if (!t || !T)
        {
            ok = false;
            break;
        }
        c->times[i] = *t;
        // Only a temperature the user typed is stored: the unit's conversion there and back
        // need not give the stored one again to the last digit.
        c->temperatures[i] = TypedTemperature(*T, c->temperatures[i]);
    }
    if (ok && c->CheckTimes())
        return true;
    Prompts().Prompt(3130);
    c->times = before.times;
    c->temperatures = before.temperatures;
    return false;
}

void CHardeningPage::GetTemperingLimits(int* aMin, int* aMax, bool* aHasMax) const
{
    const STemperingBounds bounds =
        TemperingTemperatureBounds(m_doc.metalurg.GetContext()->Ac1, CurrentTemperatureUnit());
    *aMin = bounds.low;
    *aMax = bounds.high;
    *aHasMax = bounds.capped;
}

bool CHardeningPage::CheckTempering(const SHardeningTempering& aFields, bool aMinutes, bool aTemperature) const
{
    if (aMinutes && !TemperingMinutesAllowed(aFields.minutes))
    {
        Prompts().Prompt(3529);
        return false;
    }
    int  lo = 0, hi = 0;
    bool hasMax = false;
    GetTemperingLimits(&lo, &hi, &hasMax);
    // The comparisons are negated so that a NaN, for which every comparison is false, is refused
    // as well.
    if (aTemperature && (!(aFields.temperature >= lo) || (hasMax && !(aFields.temperature <= hi))))
    {
        Prompts().Prompt(3530, PromptButtons::Ok, PromptIcon::Warning,
                         {CString::FromUtf8(std::to_string(lo)), CString::FromUtf8(std::to_string(hi)),
                          GetTemperatureUnitLabel()});
        return false;
    }
    return true;
}

// Stored hours become minutes, so 1.5 h is shown as 90, and StoreTemperingTime divides by 60 on
// the way back.
SHardeningTempering CHardeningPage::LoadTempering() const
{
    SHardeningTempering f;
    if (const CCoolingCurve25* c = GetActiveCurve())
    {
        // As stored, but for a regime tempering in a project without regimes, which is none.
        const STemperingChoice tempering = TemperingOf(*c, m_doc.regimes);
        f.mode = tempering.mode;
        f.regimeIndex = tempering.regimeIndex;
        f.minutes = c->temperTime * 60.0;
        f.temperature = ConvertTemperature(c->temperTemperature, true);
    }
    else
    {
        f.regimeIndex = m_doc.regimes.IsEmpty() ? -1 : 0;
        f.temperature = ConvertTemperature(500.0, true);
    }
    return f;
}

// The remembered values stay the basis for telling typed from shown until the next call, or until
// StoreTemperingTime has taken typed values.
SHardeningTempering CHardeningPage::ShowTempering()
{
    m_shownTempering = LoadTempering();
    return *m_shownTempering;
}

void CHardeningPage::StoreTemperingMode(const SHardeningTempering& aFields)
{
    if (CCoolingCurve25* c = temperingCurve(); c && StoreTempering(*c, {aFields.mode, aFields.regimeIndex}, m_doc.regimes))
        changed();
}

bool CHardeningPage::TakeTempering(const SHardeningTempering& aFields)
{
    // The numbers go first because only they can be refused; the mode and regime are then left
    // unwritten too.
    if (!StoreTemperingTime(aFields))
        return false;
    StoreTemperingMode(aFields);
    return true;
}

bool CHardeningPage::StoreTemperingTime(const SHardeningTempering& aFields)
{
    CCoolingCurve25* c = temperingCurve();
    // What counts as shown is, in this order, the remembered fields, the curve's stored value, or
    // the defaults of 60 min and 500 °C.
    const double     shownMinutes = m_shownTempering ? m_shownTempering->minutes : c ? c->temperTime * 60.0 : 60.0;
    const double     shownTemperature = m_shownTempering ? m_shownTempering->temperature
                                                         : ConvertTemperature(c ? c->temperTemperature : 500.0, true);
    const bool       minutesTyped = IsTypedOverShown(aFields.minutes, shownMinutes);
    const bool       temperatureTyped = IsTypedOverShown(aFields.temperature, shownTemperature);
    if (!minutesTyped && !temperatureTyped)
        return true;
    // Only what was typed is checked: a stored value nobody typed is the run's to refuse.
    if (!CheckTempering(aFields, minutesTyped, temperatureTyped))
        return false;
    // Without a curve there is nowhere to store the values, which is no reason to hold the user
    // back.
    if (!c)
        return true;
    if (minutesTyped)
    {
        c->temperTime = aFields.minutes / 60.0;
        changed();
    }
    if (temperatureTyped)
    {
        c->temperTemperature = ConvertTemperature(aFields.temperature, false);
        changed();
    }
    // Taken: the fields show the curve's values now.
    m_shownTempering.reset();
    return true;
}

// Temperatures from -30 to 845 give an axis from -100 to 900; limits that are already multiples of
// 100, such as 200 and 1000, stay as they are.
void CHardeningPage::GraphYRange(double aMin, double aMax, double* aLow, double* aHigh)
{
    // Rounded outward, so that points below 0 °C stay inside the axis.
    *aLow = std::floor(aMin / 100.0) * 100.0;
    *aHigh = std::ceil(aMax / 100.0) * 100.0;
}

void CHardeningPage::UpdateGraph(C2DGraphSet& aGraph, bool aKeepZoom)
{
    const CKeptZoom zoom(aGraph, aKeepZoom);

    bool allValid = true;
    // Every curve is tested, not only the highlighted one, because all are drawn together; a
    // single invalid curve leaves the graph empty.
    for (const auto& c : m_doc.curves)
        allValid = allValid && c->CheckTimes();
    if (!allValid)
    {
        Prompts().Prompt(3130);
        ShowEmptyGraph(aGraph);
        return;
    }

    int h = GetActiveIndex();
    if (m_override)
        h = *m_override >= 0 && *m_override < GetCurveCount() ? *m_override : -1;

    C2DGraphSubSet& subset = TakeCurveSubset(aGraph);
    if (h == -1)
    {
        ShowEmptyGraph(aGraph);
        return;
    }
    StyleTemperatureGraph(aGraph, subset, CStringEx(3047) + CStringEx(3068), m_doc.curves[h]->name);

    // The extremes start reversed, so the first point replaces them all. Without any enabled point
    // tMin stays above tMax, and the ranges are not set below.
    double tMin = DBL_MAX, tMax = -DBL_MAX, TMin = DBL_MAX, TMax = -DBL_MAX;
    auto addCurve = [&](const CCoolingCurve25& aCurve, bool aHighlighted) {
        auto* points = new CObArray;
        for (int i = 0; i < aCurve.GetPointCount(); ++i)
        {
            if (!IsEnabled(aCurve, i))
                continue;
            const double t = aCurve.times[i];
            const double T = ConvertTemperature(aCurve.temperatures[i], true);
            points->Add(new C2DPoint(t, T));
            tMin = std::min(tMin, t);
            tMax = std::max(tMax, t);
            TMin = std::min(TMin, T);
            TMax = std::max(TMax, T);
        }
        AddPageCurve(subset, aCurve.name, points, aHighlighted ? kRed : kGrey, aHighlighted ? 50 : 10,
                     aHighlighted && aCurve.GetActivePointCount() <= kMostMarkedPoints ? 1 : 0);
    };
    for (int i = 0; i < GetCurveCount(); ++i)
        if (i != h)
            addCurve(*m_doc.curves[i], false);
    addCurve(*m_doc.curves[h], true);

    if (tMin <= tMax)
    {
        double low = 0, high = 0;
        GraphYRange(TMin, TMax, &low, &high);
        SetOriginalRanges(aGraph, subset, tMin, tMax, low, high);
    }
    // Comes after SetOriginalRanges, so that kept zoom ranges are applied on top of the newly
    // computed full ranges.
    zoom.Restore(aGraph, subset);
}

int CHardeningPage::OnInsertToDatabase()
{
    const CCoolingCurve25* c = GetActiveCurve();
    return c ? m_database.InsertCopy(*c) : -1;
}

// The project receives its own copy, so later edits of the curve leave the database entry alone.
// An index for which CopyOf yields nothing changes nothing and returns false.
bool CHardeningPage::OnAddFromDatabase(int aIndex)
{
    std::unique_ptr<CCoolingCurve25> curve = m_database.CopyOf(aIndex);
    if (!curve)
        return false;
    FillCurveList(m_doc.curves.Add(std::move(curve)));
    changed();
    curvesChanged();
    return true;
}

bool CHardeningPage::OnDeleteFromDatabase(int aIndex)
{
    return m_database.Delete(aIndex);
}

void CHardeningPage::RenameDatabaseEntry(int aIndex, const CString& aName)
{
    m_database.Rename(aIndex, aName);
}

void CHardeningPage::SetDatabaseDescription(int aIndex, const CString& aText)
{
    m_database.SetNote(aIndex, aText);
}

bool CHardeningPage::EditDatabaseEntry(int aIndex, const CString& aName, const CString& aDescription)
{
    return m_database.Edit(aIndex, aName, aDescription);
}

bool CHardeningPage::ImportCurves(const std::filesystem::path& aPath)
{
    int     message = 0;
    CString reason;
    // The leading :: selects the free function; inside the class the member of the same name hides
    // it.
    if (!::ImportCurves(aPath, m_doc.curves, &message, &reason))
    {
        SPromptRequest request;
        request.id = static_cast<std::uint32_t>(message);
        request.args = {CString::FromUtf8(aPath.string())};
        request.reason = reason;
        Prompts().Prompt(request);
        return false;
    }
    // Keeps the active curve if there is one; with none, GetActiveIndex gives -1 and the first
    // curve becomes active.
    FillCurveList(GetActiveIndex());
    changed();
    curvesChanged();
    return true;
}
