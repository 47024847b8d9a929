/*
 * Edits a working copy of one steel's tempering curves; OnOK writes it back once its checks pass,
 * while cancelling can at most clear the stored use flag. The window hands in its table as text
 * rows, which are matched by position to the points of the curve chosen by m_current. The table
 * therefore has to be refilled after a step that adds, removes or sorts points or changes the
 * curve. Temperatures are kept in Celsius and converted for the table and the graph, while
 * hardness stays in each curve's own scale.
 */
#include "app/core/tempcurveedit.h"

#include "app/core/appsettings.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "graph2d/axis.h"
#include "metallurgy/hardnessconversion.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/document.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace
{
constexpr COLORREF      kGrey = 0x808080;
// COLORREF holds its bytes as 0x00BBGGRR, so red is the lowest byte.
constexpr COLORREF      kRed = 0x0000FF;
constexpr double        kLowestC = 100.0;   // the curves' temperature range
constexpr double        kHighestC = 800.0;
constexpr double        kHighestHardness = 2500.0;
constexpr int           kShownCurves = 3;   // martensite, bainite, pearlite; the fourth is kept
constexpr std::uint32_t kTimeOutOfRange = 3464;
constexpr std::uint32_t kEqualTemperatures = 3536;
constexpr std::uint32_t kSortQuestion = 3542;
constexpr std::uint32_t kHardnessOutOfRange = 3544;
constexpr std::uint32_t kDeleteInactiveQuestion = 3740;  // "Opravdu chcete smazat?"

// Indexed by a curve's hardnessScale, 0 to 3. The limits are in the scale's own units, so a
// hardness can be judged only together with its scale code.
const std::array<SHardnessScaleInfo, 4> kScales{{
    {70.0, 1865.0, 3460, 3537},
    {99.0, 739.0, 3461, 3538},
    {0.0, 80.0, 3462, 3539},
    {24.0, 101.0, 3500, 3502},
}};

double toDisplay(double aCelsius)
{
    return ConvertTemperature(aCelsius, true);
}

// Only a drop counts, so equal neighbours pass: 100, 300, 300 is ascending and 100, 300, 200 is
// not. Inactive points are skipped and do not move last.
bool activeTemperaturesAscend(const STemperCurve& aCurve)
{
    double last = -DBL_MAX;
    for (const STemperPoint& p : aCurve.points)
    {
        if (p.active == 0)
            continue;
        if (p.temperature < last)
            return false;
        last = p.temperature;
    }
    return true;
}

} // namespace

const SHardnessScaleInfo& HardnessScaleInfo(int aScale)
{
    // An unknown code such as -1 or 4 gets the entry of scale 0, so callers can use the reference
    // without checking the code first.
    return kScales[aScale >= 0 && aScale < 4 ? static_cast<std::size_t>(aScale) : 0];
}

CString HardnessScaleComboText(int aScale)
{
    const SHardnessScaleInfo& s = HardnessScaleInfo(aScale);
    return FormatPromptText(s.comboId, {CString::FromUtf8(std::to_string(static_cast<int>(s.minimum))),
                                        CString::FromUtf8(std::to_string(static_cast<int>(s.maximum)))});
}

CTempCurveDlg::CTempCurveDlg(CDurenoxDoc& aDoc) : m_doc(aDoc)
{
    // This is a copy, so edits stay out of the document until OnOK.
    m_curves = steelCurves();
}

CTemperingCurves& CTempCurveDlg::steelCurves() const
{
    // An index past the end falls back to the last record: 5 with three records gives 2. The list
    // must hold at least one record, because the clamp gives 0 for an empty one.
    const int steel = std::clamp(m_doc.config.currentSteel, 0, std::max(0, m_doc.temperingCurves.GetSize() - 1));
    return *m_doc.temperingCurves[steel];
}

const STemperCurve& CTempCurveDlg::Current() const
{
    return m_curves.phaseCurves[static_cast<std::size_t>(m_current)];
}

STemperCurve& CTempCurveDlg::Current()
{
    return m_curves.phaseCurves[static_cast<std::size_t>(m_current)];
}

int CTempCurveDlg::PointCount() const
{
    return Current().GetPointCount();
}

int CTempCurveDlg::ActivePointCount() const
{
    return m_curves.GetActivePointCount(m_current);
}

bool CTempCurveDlg::IsPointActive(int aPoint) const
{
    return aPoint >= 0 && aPoint < PointCount() && Current().points[static_cast<std::size_t>(aPoint)].active != 0;
}

// Opens on the first shown curve that is in use, or on curve 0 when none is. Without a tempering
// table in the document, the source for OnInsertCurves is set to a project file.
void CTempCurveDlg::OnInitDialog()
{
    m_current = 0;
    for (int c = 0; c < kShownCurves; ++c)
        if (m_curves.phaseCurves[static_cast<std::size_t>(c)].defined != 0)
        {
            m_current = c;
            break;
        }
    if (!HasTemperingTable())
        m_source = 1;
}

bool CTempCurveDlg::EnableCurveControls() const
{
    return Current().defined != 0;
}

bool CTempCurveDlg::HasTemperingTable() const
{
    return static_cast<bool>(m_doc.detailBuffer);
}

CString CTempCurveDlg::TemperatureHeader() const
{
    return FormatPromptText(3148, {GetTemperatureUnitLabel()});
}

CString CTempCurveDlg::HardnessHeader() const
{
    return CStringEx(HardnessScaleInfo(Current().hardnessScale).headerId);
}

std::vector<SCurvePointRow> CTempCurveDlg::FillCurveTable() const
{
    std::vector<SCurvePointRow> rows;
    for (const STemperPoint& p : Current().points)
    {
        SCurvePointRow row;
        row.temperature = toDisplay(p.temperature);
        row.lowTemperature = toDisplay(kLowestC);
        row.highTemperature = toDisplay(kHighestC);
        row.hardness = p.hardness;
        row.active = p.active != 0;
        rows.push_back(row);
    }
    return rows;
}

// Row j belongs to point j, inactive points included, and surplus rows or points are ignored. Text
// that is not a number leaves the old value. No range is checked here, so OnOK has to run its
// checks after this call.
void CTempCurveDlg::ReadCurveTable(const std::vector<SCurvePointText>& aRows)
{
    std::vector<STemperPoint>& points = Current().points;
    for (std::size_t j = 0; j < points.size() && j < aRows.size(); ++j)
    {
        if (const std::optional<double> T = ParseUserNumber(aRows[j].temperature))
            points[j].temperature = TypedTemperature(*T, points[j].temperature);
        if (const std::optional<double> H = ParseUserNumber(aRows[j].hardness))
            points[j].hardness = *H;
    }
}

bool CTempCurveDlg::CheckHardnessRange(int aCurve) const
{
    const STemperCurve&       c = m_curves.phaseCurves[static_cast<std::size_t>(aCurve)];
    const SHardnessScaleInfo& s = HardnessScaleInfo(c.hardnessScale);
    // The negated range test makes a NaN hardness fail as well. Both limits are allowed values,
    // and inactive points may hold anything.
    for (const STemperPoint& p : c.points)
        if (p.active != 0 && !(p.hardness >= s.minimum && p.hardness <= s.maximum))
            return false;
    return true;
}

bool CTempCurveDlg::CheckDistinctTemperatures(int aCurve) const
{
    const STemperCurve& c = m_curves.phaseCurves[static_cast<std::size_t>(aCurve)];
    // Compares every pair of active points and not just neighbours, so the result does not depend
    // on the points being sorted.
    for (std::size_t i = 0; i < c.points.size(); ++i)
        for (std::size_t j = i + 1; j < c.points.size(); ++j)
            if (c.points[i].active != 0 && c.points[j].active != 0 && c.points[i].temperature == c.points[j].temperature)
                return false;
    return true;
}

bool CTempCurveDlg::CheckTemperTime(double aHours)
{
    // 0 is refused and 1000 is accepted. NaN fails the comparisons and is refused too.
    if (aHours > 0.0 && aHours <= 1000.0)
        return true;
    Prompts().Prompt(kTimeOutOfRange, PromptButtons::Ok, PromptIcon::Warning, {FormatNumberShort(aHours)});
    return false;
}

void CTempCurveDlg::SetCurveInUse(bool aInUse)
{
    Current().defined = aInUse ? 1 : 0;
}

void CTempCurveDlg::SetTemperTime(double aHours)
{
    Current().temperTime = aHours;
}

bool CTempCurveDlg::OnCurveChanged(int aCurve, const STempCurveControls& aControls,
                                   const std::vector<SCurvePointText>& aRows)
{
    if (aCurve < 0 || aCurve >= kShownCurves)
        return false;
    if (!CheckDistinctTemperatures(m_current))
    {
        Prompts().Prompt(kEqualTemperatures, PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    if (CheckHardnessRange(m_current))
        ReadCurveTable(aRows);
    else
        Prompts().Prompt(kHardnessOutOfRange, PromptButtons::Ok, PromptIcon::Warning);
    // Current() follows m_current, so the flag and the time of the curve being left must be stored
    // before m_current moves.
    Current().defined = aControls.inUse ? 1 : 0;
    Current().temperTime = aControls.timeHours;
    m_current = aCurve;
    return true;
}

// Converts the active points of the current curve to another scale, all or none. The values are
// collected first and written only when each one converted, so a refusal leaves both points and
// scale as they were. An unknown or unchanged scale returns false without a message.
bool CTempCurveDlg::OnScaleChanged(int aScale)
{
    STemperCurve& c = Current();
    if (aScale < 0 || aScale > 3 || aScale == c.hardnessScale)
        return false;
    const int from = HardnessScaleColumn(c.hardnessScale);
    const int to = HardnessScaleColumn(aScale);
    std::vector<double> converted;
    bool                ok = CheckHardnessRange(m_current) && from >= 0 && to >= 0;
    for (const STemperPoint& p : c.points)
    {
        if (!ok)
            break;
        if (p.active == 0)
            continue;
        const double value = ConvertHardnessScale(p.hardness, from, to);
        ok = value >= 0.0;
        converted.push_back(value);
    }
    if (!ok)
    {
        Prompts().Prompt(kHardnessOutOfRange, PromptButtons::Ok, PromptIcon::Warning);
        return false;
    }
    std::size_t k = 0;
    // k moves on active points only, the same ones the loop above converted, so each point gets
    // its own value.
    for (STemperPoint& p : c.points)
        if (p.active != 0)
            p.hardness = converted[k++];
    c.hardnessScale = aScale;
    return true;
}

bool CTempCurveDlg::OnInsertCurves()
{
    bool changed = false;
    if (m_source == 1)
    {
        SFileRequest request;
        request.fileName = CString(L"*.DXS");
        // "Kalorix projekt (*.DXS)|*.DXS||": the description before the first bar.
        const CString filter = FormatPromptText(3651, {CString(L"Kalorix")});
        // If the text has no bar, Find gives -1, max turns that into 0 and the description is
        // empty.
        request.filters = {{filter.Left(std::max(0, filter.Find(L'|'))), CString(L"*.DXS")}};
        const std::optional<std::filesystem::path> path = PickFileFor(FileDialogKind::Projects, request);
        if (!path)
            return false;
        // The import fills a separate object, so m_curves is replaced only after a successful
        // import with copied above zero.
        CTemperingCurves imported;
        int              copied = 0;
        const int        group = m_doc.metalurg.GetContext()->MetalurgType;
        // A project without curves leaves the user's curves as they are.
        if (m_doc.ImportTemperingCurvesFromProject(*path, group, imported, &copied) && copied > 0)
        {
            m_curves = imported;
            changed = true;
        }
    }
    else
        changed = CurvesFromActiveTempering();
    // This only warns: the inserted curves stay and the return value is unaffected. The loop stops
    // at the first bad curve so that the message appears once. OnOK repeats the test and does
    // refuse.
    for (int c = 0; c < kShownCurves; ++c)
        if (!CheckHardnessRange(c))
        {
            Prompts().Prompt(kHardnessOutOfRange, PromptButtons::Ok, PromptIcon::Warning);
            break;
        }
    return changed;
}

// Builds the shown curves from the document's tempering table. Row k gives the point at 100 * k
// degrees Celsius, so rows 1 to 8 span 100 to 800, and each curve reads its own column. The result
// is false only without a table; switching curves off still counts as a change.
bool CTempCurveDlg::CurvesFromActiveTempering()
{
    if (!m_doc.detailBuffer)
        return false;
    const TemperTable9& table = *m_doc.detailBuffer;
    const int columns[kShownCurves] = {3, 2, 1};  // martensite, bainite, pearlite
    for (int c = 0; c < kShownCurves; ++c)
    {
        STemperCurve& curve = m_curves.phaseCurves[static_cast<std::size_t>(c)];
        const int     column = columns[c];
        bool          positive = true;
        // A single value not above zero in the column, row 0 included, switches the curve off and
        // leaves its old points in place.
        for (const auto& row : table)
            positive = positive && row[static_cast<std::size_t>(column)] > 0.0;
        if (!positive)
        {
            curve.defined = 0;
            continue;
        }
        curve.points.clear();
        for (std::size_t k = 1; k <= 8; ++k)
            curve.points.push_back({100.0 * static_cast<double>(k), table[k][static_cast<std::size_t>(column)], 1});
        curve.temperTime = 3.0;
        curve.defined = 1;
        // The hardness values were copied unconverted, so the curve must take over the table's
        // scale with them.
        curve.hardnessScale = m_doc.detailBufferScale;
    }
    return true;
}

// Continues the curve by the distance between its last two active points. Temperatures 200 and 350
// with hardness 300 and 260 give 500 and 300, because absolute differences are added. The results
// are capped at 800 and 2500, so temperatures 600 and 750 give 800 instead of 900.
STemperPoint CTempCurveDlg::pointAfterLast() const
{
    const std::vector<STemperPoint>& points = Current().points;
    const STemperPoint*              last = nullptr;
    const STemperPoint*              before = nullptr;
    for (auto it = points.rbegin(); it != points.rend(); ++it)
    {
        if (it->active == 0)
            continue;
        if (!last)
            last = &*it;
        else
        {
            before = &*it;
            break;
        }
    }
    // A curve from a file may lack a second active point, or any.
    if (!last)
        return {kLowestC, 160.0, 1};
    // One active point gives no distance to repeat, so the step is 100 degrees and the hardness
    // stays the same.
    if (!before)
        return {std::min(kHighestC, last->temperature + 100.0), last->hardness, 1};
    return {std::min(kHighestC, last->temperature + std::fabs(last->temperature - before->temperature)),
            std::min(kHighestHardness, last->hardness + std::fabs(last->hardness - before->hardness)), 1};
}

int CTempCurveDlg::AddPoint()
{
    Current().points.push_back(pointAfterLast());
    return PointCount();
}

// Rows count from 1, so row 1 is point 0; a row outside the points appends a point instead. The
// new point goes in front of the focused one, halfway to the nearest active point before it: 200
// with hardness 300 and 400 with hardness 200 give 300 with hardness 250.
int CTempCurveDlg::InsertPoint(int aFocusRow)
{
    const int focus = aFocusRow - 1;
    if (focus < 0 || focus >= PointCount())
        return AddPoint();
    std::vector<STemperPoint>& points = Current().points;
    // F is a copy because the insertion shifts the elements and may reallocate them. A points into
    // the vector, so it must not be used after the insertion.
    const STemperPoint         F = points[static_cast<std::size_t>(focus)];
    const STemperPoint*        A = nullptr;
    for (int i = focus - 1; i >= 0 && !A; --i)
        if (points[static_cast<std::size_t>(i)].active != 0)
            A = &points[static_cast<std::size_t>(i)];
    STemperPoint point{0.0, 0.0, 1};
    if (A)
    {
        point.temperature = (A->temperature + F.temperature) / 2.0;
        point.hardness = (A->hardness + F.hardness) / 2.0;
    }
    else
    {
        // With no active point in front, 100 degrees and hardness 10 take its place: a focused
        // point at 300 with hardness 200 gives 200 with hardness 105. The max takes effect only
        // when F itself lies below those values.
        point.temperature = std::max(kLowestC, (F.temperature + kLowestC) / 2.0);
        point.hardness = std::max(10.0, (F.hardness + 10.0) / 2.0);
    }
    points.insert(points.begin() + focus, point);
    return PointCount();
}

// Returns the new number of points, or -1 when nothing was deleted. The row counts from 1, as in
// InsertPoint.
int CTempCurveDlg::DeletePoint(int aFocusRow)
{
    const int point = aFocusRow - 1;
    if (PointCount() <= 1 || point < 0 || point >= PointCount())
        return -1;
    std::vector<STemperPoint>& points = Current().points;
    if (IsPointActive(point))
    {
        // The last two active points stay, whatever asked for the deletion.
        if (ActivePointCount() <= 2)
            return -1;
        points.erase(points.begin() + point);
        return PointCount();
    }
    const int inactive = PointCount() - ActivePointCount();
    // The question appears only with two or more inactive points. Yes removes all of them; any
    // other answer removes just the focused one.
    if (inactive >= 2 &&
        Prompts().Prompt(kDeleteInactiveQuestion, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes)
        std::erase_if(points, [](const STemperPoint& p) { return p.active == 0; });
    else
        points.erase(points.begin() + point);
    return PointCount();
}

bool CTempCurveDlg::SwitchPoint(int aRow)
{
    const int point = aRow - 1;
    if (point < 0 || point >= PointCount())
        return false;
    STemperPoint& p = Current().points[static_cast<std::size_t>(point)];
    // Switching a point on is always allowed. Switching one off needs at least three active
    // points, so two remain, the same minimum that DeletePoint keeps.
    if (p.active == 0 || ActivePointCount() > 2)
    {
        p.active = p.active == 0 ? 1 : 0;
        return true;
    }
    return false;
}

bool CTempCurveDlg::OnOK(const STempCurveControls& aControls, const std::vector<SCurvePointText>& aRows)
{
    ReadCurveTable(aRows);
    Current().defined = aControls.inUse ? 1 : 0;
    Current().temperTime = aControls.timeHours;
    m_curves.useEditedCurves = 1;

    bool anyInUse = false;
    for (int c = 0; c < kShownCurves; ++c)
        anyInUse = anyInUse || m_curves.phaseCurves[static_cast<std::size_t>(c)].defined != 0;
    CTemperingCurves& stored = steelCurves();
    // With no shown curve in use, only the stored flag is cleared. The method still succeeds, but
    // the other edits in the working copy are not stored.
    if (!anyInUse)
    {
        stored.useEditedCurves = 0;
        return true;
    }
    for (int c = 0; c < kShownCurves; ++c)
        if (!CheckHardnessRange(c))
        {
            Prompts().Prompt(kHardnessOutOfRange, PromptButtons::Ok, PromptIcon::Warning);
            return false;
        }
    // Equal temperatures are tested before the order, because activeTemperaturesAscend lets them
    // pass. Curves not in use skip this test but not the order test below.
    for (int c = 0; c < CTemperingCurves::kCurveCount; ++c)
        if (m_curves.phaseCurves[static_cast<std::size_t>(c)].defined != 0 && !CheckDistinctTemperatures(c))
        {
            Prompts().Prompt(kEqualTemperatures, PromptButtons::Ok, PromptIcon::Warning);
            return false;
        }
    for (int c = 0; c < CTemperingCurves::kCurveCount; ++c)
    {
        if (activeTemperaturesAscend(m_curves.phaseCurves[static_cast<std::size_t>(c)]))
            continue;
        // Agreeing sorts the points of all curves, inactive ones included. Either answer then ends
        // in false with nothing stored. The window must show the sorted points before the next
        // OnOK, or ReadCurveTable would write the old row order over them.
        if (Prompts().Prompt(kSortQuestion, PromptButtons::OkCancel, PromptIcon::Question) == PromptAnswer::Ok)
            for (STemperCurve& curve : m_curves.phaseCurves)
                std::stable_sort(curve.points.begin(), curve.points.end(),
                                 [](const STemperPoint& a, const STemperPoint& b) { return a.temperature < b.temperature; });
        return false;
    }
    // Whether this changed the project is the page's to say (EditChangedStored).
    m_curves.CopyToMetalurg(*m_doc.metalurg.GetContext(), m_doc.metalurgTemperTables);
    // Reached only when all checks have passed, so a refused OnOK leaves the document's curves as
    // they were. The stored set carries useEditedCurves = 1 from above.
    stored = m_curves;
    return true;
}

// The working copy is simply not written back. The stored use flag is cleared only if no stored
// curve is defined, so it does not stay on with nothing behind it.
void CTempCurveDlg::OnCancel()
{
    CTemperingCurves& stored = steelCurves();
    for (const STemperCurve& curve : stored.phaseCurves)
        if (curve.defined != 0)
            return;
    stored.useEditedCurves = 0;
}

// Redraws the working curves into the graph, reusing its first subset if there is one. With
// aKeepZoom the visible range is saved first and put back at the end.
void CTempCurveDlg::UpdateCurveGraph(C2DGraphSet& aGraph, bool aKeepZoom) const
{
    double     xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    const bool remember = aGraph.GetSubSetCount() > 0 && aKeepZoom;
    if (remember)
    {
        aGraph.GetXRange(&xMin, &xMax);
        aGraph.GetSubSet(0)->GetYRange(&yMin, &yMax);
    }
    C2DGraphSubSet* subset = nullptr;
    if (aGraph.GetSubSetCount() == 0)
    {
        subset = new C2DGraphSubSet(C2DAxis::GetThisClass());
        aGraph.SetLeftTopSubSet(subset, true);
    }
    else
    {
        subset = aGraph.GetSubSet(0);
        RemoveCurves(*subset);
    }

    aGraph.SetXTitle(CStringEx(3046) + CString(L" |[") + GetTemperatureUnitLabel() + CString(L"]"));
    subset->SetYStep(100.0);
    subset->SetTitle(HardnessHeader());
    SetPageGraphFont(aGraph);
    ShowMainGrids(aGraph, *subset);
    aGraph.SetShowHidden(true);
    aGraph.SetHiddenColor(kGrey);

    // Low starts at the top of the range and high at the bottom, so the first point within the
    // ranges sets both ends.
    double TLow = toDisplay(kHighestC), THigh = toDisplay(kLowestC);
    double HLow = kHighestHardness, HHigh = 0.0;
    bool   drawn = false;
    const int scale = Current().hardnessScale;
    for (int c = 0; c < kShownCurves; ++c)
    {
        const STemperCurve& curve = m_curves.phaseCurves[static_cast<std::size_t>(c)];
        // All curves share one hardness axis, so a curve in another scale than the current one's
        // is left out.
        if (curve.defined == 0 || curve.hardnessScale != scale || m_curves.GetActivePointCount(c) == 0)
            continue;
        // Allocated only after the skip test, so each array made here is passed on through
        // AddGraph.
        auto* points = new CObArray;
        for (const STemperPoint& p : curve.points)
        {
            if (p.active == 0)
                continue;
            const double T = toDisplay(p.temperature);
            points->Add(new C2DPoint(T, p.hardness));
            TLow = std::min(TLow, T);
            THigh = std::max(THigh, T);
            HLow = std::min(HLow, p.hardness);
            HHigh = std::max(HHigh, p.hardness);
            drawn = true;
        }
        const bool     current = c == m_current;
        _2D_GRAPH_DATA data;
        data.name = CTemperingCurves::GetCurveName(c) + CString(L" [") + FormatUserNumber(curve.temperTime, 1) +
                    CString(L" hrs]");
        data.points = points;
        data.ownPoints = true;
        data.connect = true;
        data.colour = current ? kRed : kGrey;
        data.width = current ? 50 : 10;
        data.markType = current ? 3 : 0;
        // Works together with SetShowHidden and SetHiddenColor above: the other curves are marked
        // hidden but still shown in grey behind the current one's emphasis.
        data.hidden = !current;
        subset->AddGraph(data);
    }
    if (drawn)
    {
        // The unzoomed range is the first zoom entry, which the axis limits then round outward.
        aGraph.SetXOriginalRange(TLow, THigh);
        subset->SetYOriginalRange(HLow, HHigh);
        // Rounds outward to whole hundreds of the display unit, so 130 to 620 becomes 100 to 700.
        // The hardness limits are used as found.
        aGraph.SetXMin(std::floor(TLow / 100.0) * 100.0);
        aGraph.SetXMax(std::ceil(THigh / 100.0) * 100.0);
        subset->SetYMin(HLow);
        subset->SetYMax(HHigh);
    }
    else
    {
        // Nothing to scale to: the curves' temperature range and the whole hardness range.
        aGraph.SetXMin(toDisplay(kLowestC));
        aGraph.SetXMax(toDisplay(kHighestC));
        subset->SetYMin(0.0);
        subset->SetYMax(kHighestHardness);
        aGraph.SetXOriginalRange(toDisplay(kLowestC), toDisplay(kHighestC));
        subset->SetYOriginalRange(0.0, kHighestHardness);
    }
    // The saved range goes back last, since the limits set above would otherwise replace it. A
    // zero xMax or yMin is treated as no saved range for that axis.
    if (remember && aGraph.GetZoomLevel() > 0)
    {
        if (xMax != 0.0)
            aGraph.SetXRange(xMin, xMax);
        if (yMin != 0.0 && yMin <= yMax)
            subset->SetYRange(yMin, yMax);
    }
}
