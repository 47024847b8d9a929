#include "results/core/resultpanels.h"

#include "app/core/appsettings.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/legend.h"
#include "graph2d/syscolor.h"
#include "graph2d/textlabel.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/document.h"
#include "project/resultwindows.h"
#include "project/fem2d/femproject.h"
#include "project/records/chem.h"
#include "results/core/resultlabels.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr COLORREF kAcColour = RGB(158, 80, 80);

/// Name (legend), tooltip text and colour of the transformation lines, in the order of the
/// calculation object's quench lists.
struct SLineLook
{
    std::uint32_t nameId;
    std::uint32_t tipId;
    COLORREF      colour;
};
constexpr SLineLook kLineLooks[] = {
    {3074, 3019, RGB(255, 0, 0)},   {3075, 3020, RGB(0, 128, 0)},   {3075, 3021, RGB(0, 128, 0)},
    {3076, 3022, RGB(0, 0, 255)},   {3076, 3023, RGB(0, 0, 255)},   {3077, 3024, RGB(255, 0, 255)},
    {3077, 3025, RGB(255, 0, 255)},
};
/// The tooltip texts of the curves the legend leaves out: one entry per phase stays.
constexpr std::uint32_t kNotInLegend[] = {3021, 3023, 3025, 3031, 3032};

CString unitTitle(std::uint32_t aTextId)
{
    return CStringEx(aTextId) + CString(L" |[") + GetTemperatureUnitLabel() + CString(L"]");
}

double display(double aCelsius)
{
    return ConvertTemperature(aCelsius, true);
}

/// The points of aList with their temperatures in the display unit; the curve will own them.
template <class List> CObArray* displayPoints(const List& aList)
{
    auto* points = new CObArray;
    points->Reserve(aList.GetSize());
    for (int i = 0; i < aList.GetSize(); ++i)
        points->Add(new C2DPoint(aList[i]->GetX(), display(aList[i]->GetY())));
    return points;
}

/// The hardness row: HV, HB and HRC each followed by " /", then HSH; "-" for a value missing.
/// "%.0lf" rounds once, as every other result window shows its hardness: adding 0.5 first would
/// round up a second time.
CString hardnessRow(const SMechProperties& aValues)
{
    const double values[] = {aValues.HV, aValues.HB, aValues.HRC};
    const std::uint32_t names[] = {3460, 3461, 3462};
    CString row;
    for (int i = 0; i < 3; ++i)
    {
        CString piece(L" - /");
        if (values[i] >= 0)
            piece.Format(L" %.0lf %s /", values[i], CStringEx(names[i]).GetString());
        row += piece;
    }
    CString piece(L" - ");
    if (aValues.HSH >= 0)
        piece.Format(L" %.0lf %s", aValues.HSH, CStringEx(3500).GetString());
    return row + piece;
}

/// "Mez kluzu" and "Mez pevnosti" with the stress unit, each when aShownIf's value is there.
void addStrengthRows(CTextLabel& aText, const SMechProperties& aValues, const SMechProperties& aShownIf)
{
    const CString unit = CString(L" ") + GetStressUnitLabel();
    if (aShownIf.Re >= 0)
        AddFormattedValueRow(aText, CStringEx(3096) + unit, ConvertStressToDisplay(aValues.Re));
    if (aShownIf.Rm >= 0)
        AddFormattedValueRow(aText, CStringEx(3097) + unit, ConvertStressToDisplay(aValues.Rm));
}

/// The properties after tempering, as the two tempering panels list them below their headings.
void addTemperedRows(CTextLabel& aText, const SMetContext& aContext)
{
    AddTextRow(aText, hardnessRow(aContext.MechTemper));
    addStrengthRows(aText, aContext.MechTemper, aContext.MechQuench);
    AddValueRow(aText, 3102, aContext.MechTemper.KCV);
}

C2DGraphSubSet* newAxis()
{
    return new C2DGraphSubSet(C2DAxis::GetThisClass());
}

/// What the nickel of a steel record holds: its own nickel; of a steel block (the model's
/// input), the steel's nickel and copper.
CString nickelName(const CChem25&)
{
    return LoadCatalogueText(3366);
}
CString nickelName(const SMetContext&)
{
    return ModelNickelName();
}

/// The contents of the elements other than 0; aSteel is a steel record or a steel block.
template <class Steel> CString chemistrySubtitle(const Steel& aSteel)
{
    struct SElement
    {
        double  value;
        CString format;
    };
    const SElement elements[] = {
        {aSteel.C, L"C=%.3f"},   {aSteel.Mn, L"  Mn=%.3f"}, {aSteel.Si, L"  Si=%.3f"}, {aSteel.Cr, L"  Cr=%.3f"},
        {aSteel.V, L"  V=%.3f"}, {aSteel.Ti, L"  Ti=%.3f"}, {aSteel.Nb, L"  Nb=%.3f"}, {aSteel.Al, L"  Al=%.3f"},
        {aSteel.N, L"  N=%.3f"}, {aSteel.Mo, L"  Mo=%.3f"}, {aSteel.Ni, L"  " + nickelName(aSteel) + L"=%.3f"},
        {aSteel.B, L"  B=%.4f"}, {aSteel.W, L"  W=%.3f"},
    };
    CString subtitle;
    for (const SElement& element : elements)
        if (element.value != 0)
            subtitle.AppendFormat(element.format.GetString(), element.value);
    return subtitle;
}

/// The set's title in bold dark red and its subtitle, both in the central European set.
void setTitles(C2DGraphSet& aSet, const CString& aTitle, const CString& aSubtitle)
{
    SetResultTitles(aSet, aTitle, aSubtitle, 10);
}

/// A panel's text label on the info background, owned by aGraph's label.
CTextLabel* newTextLabel(CLabelManager& aPage, C2DLabel& aGraph)
{
    auto* text = new CTextLabel(&aPage, nullptr);
    text->SetBkColor(GetSysColor(COLOR_INFOBK));
    text->SetBkMode(2);
    text->SetOwner(&aGraph);
    return text;
}

C2DLegend* newLegend(CLabelManager& aPage, C2DLabel& aGraph)
{
    auto* legend = new C2DLegend(&aPage, aGraph.GetGraphSet(), nullptr);
    legend->SetBkColor(GetSysColor(COLOR_INFOBK));
    legend->SetBkMode(2);
    legend->SetOwner(&aGraph);
    return legend;
}

/// Lays the graph out and puts the panel's labels on the page in their order.
void addPanel(CLabelManager& aPage, C2DLabel* aGraph, CTextLabel* aText, C2DLegend* aLegend)
{
    aGraph->OnInitialUpdate();
    aPage.AddLabel(aGraph, false);
    aPage.AddLabel(aText, false);
    if (aLegend)
        aPage.AddLabel(aLegend, false);
    aPage.Invalidate(true);
}

void addMarker(C2DGraphSubSet& aAxis, double aX, double aY, COLORREF aColour)
{
    auto* points = new CObArray;
    points->Add(new C2DPoint(aX, aY));
    _2D_GRAPH_DATA data;
    data.points = points;
    data.ownPoints = true;
    data.connect = false;
    data.inLegend = false;
    data.width = 50;
    data.markType = 3;
    data.markWidth = 200;
    data.markHeight = 200;
    data.markColour = aColour;
    aAxis.AddGraph(data);
}

/// A curve of the tempering-curves panel with its lookup copy and the range of its values.
struct STemperSeries
{
    std::vector<C2DPoint> points;
    double                lowest = DBL_MAX;
    double                highest = 0.0;

    void Track(double aValue)
    {
        lowest = std::min(lowest, aValue);
        highest = std::max(highest, aValue);
    }
    CObArray* Copy() const
    {
        auto* copy = new CObArray;
        for (const C2DPoint& point : points)
            copy->Add(new C2DPoint(point));
        return copy;
    }
};

double hardnessIn(const SMechProperties& aValues, int aScale)
{
    switch (aScale)
    {
    case 0: return aValues.HV;
    case 1: return aValues.HB;
    case 2: return aValues.HRC;
    case 3: return aValues.HSH;
    default: return -1.0;
    }
}

std::uint32_t hardnessTitleId(int aScale)
{
    switch (aScale)
    {
    case 0: return 3123;
    case 1: return 3124;
    case 2: return 3320;
    case 3: return 3501;
    default: return 0;
    }
}
} // namespace

double QuenchAxisMinimum(double aMfC)
{
    const double mf = std::trunc(aMfC / 100.0 - 1.0) * 100.0;
    return display(std::min(0.0, mf));
}

double QuenchAxisMaximum(double aTopC)
{
    return std::trunc(std::trunc(display(aTopC) + 50.0) / 100.0) * 100.0 + 100.0;
}

std::vector<double> TemperingTemperatures(double aAc1C)
{
    std::vector<double> temperatures;
    if (!std::isfinite(aAc1C))
        return temperatures;
    const double top = std::trunc(std::ceil(aAc1C));
    for (double t = 100.0; top >= 100.0 && t <= top; t += 10.0)
    {
        if (top - t < 10.0)
            t = top;
        temperatures.push_back(t);
    }
    return temperatures;
}

int InterpolateY(double aX, const std::vector<C2DPoint>& aPoints, double& aY)
{
    if (aPoints.empty())
    {
        aY = 0.0;
        return 0;
    }
    if (aX < aPoints.front().GetX() || aX > aPoints.back().GetX())
        return 0;
    for (std::size_t i = aPoints.size() - 1; i > 0; --i)
    {
        const C2DPoint& a = aPoints[i - 1];
        const C2DPoint& b = aPoints[i];
        if (!(a.GetX() <= aX && aX <= b.GetX()))
            continue;
        // Two points at one x: the later one holds.
        aY = b.GetX() == a.GetX() ? b.GetY() : a.GetY() + (b.GetY() - a.GetY()) * (aX - a.GetX()) / (b.GetX() - a.GetX());
        return 0;
    }
    // No segment holds x: a single point has none.
    return 1;
}

namespace
{
/// What a quench panel draws: the steel block of the run, the calculation with its diagram
/// lines, the chemistry, curves in grey and the one in black.
struct SQuenchSource
{
    const SMetContext&                  context;
    const CMetal&                       metal;
    CString                             chemistry;
    std::vector<const CCoolingCurve25*> grey;
    const CCoolingCurve25*              black = nullptr;
};

void quenchPanel(CLabelManager& aPage, const SQuenchSource& aSource, const CCoolingCurve25& aCurve, bool aSecondPanel)
{
    const SMetContext& c = aSource.context;
    auto*              graph = new C2DLabel(&aPage, nullptr);
    C2DGraphSet&       set = *graph->GetGraphSet();
    SetPageGraphFont(set);

    set.SetXTitle(CStringEx(3047) + CStringEx(3068));
    set.SetXMin(0.1);
    set.SetXMax(100000.0);
    set.SetXScale(1);
    set.SetXStep(1000000.0);

    C2DGraphSubSet* axis = newAxis();
    axis->SetTitle(unitTitle(3046));
    axis->SetYStep(100.0);
    double top = std::max(0.0, c.Ac3);
    for (const CCoolingCurve25* curve : aSource.grey)
        top = std::max(top, curve->GetMaxTemperature());
    if (aSource.black)
        top = std::max(top, aSource.black->GetMaxTemperature());
    axis->SetYMin(QuenchAxisMinimum(c.M_F.T0));
    axis->SetYMax(QuenchAxisMaximum(top));

    // The other curves in grey, the highlighted one black over them.
    for (const CCoolingCurve25* curve : aSource.grey)
    {
        CCoolingCurve25::GraphPoints points;
        curve->BuildGraphPoints(points);
        _2D_GRAPH_DATA data = ResultLineData(curve->name, curve->name, displayPoints(points), RGB(138, 138, 138), 10);
        data.inLegend = false;
        axis->AddGraph(data);
    }
    if (aSource.black)
    {
        const CCoolingCurve25& curve = *aSource.black;
        CCoolingCurve25::GraphPoints points;
        curve.BuildGraphPoints(points);
        _2D_GRAPH_DATA data = ResultLineData(curve.name, curve.name, displayPoints(points), RGB(0, 0, 0), 50);
        data.inLegend = false;
        axis->AddGraph(data);
    }

    // The transformation lines; the last list, the calculation's own cooling curve, is not drawn.
    const auto& lines = aSource.metal.QuenchDiagramLists;
    for (std::size_t i = 0; i + 1 < lines.size() && i < std::size(kLineLooks); ++i)
        if (lines[i] && !lines[i]->IsEmpty())
            axis->AddGraph(ResultLineData(CStringEx(kLineLooks[i].nameId), CStringEx(kLineLooks[i].tipId),
                                    displayPoints(*lines[i]), kLineLooks[i].colour, 50));
    const auto& acLines = aSource.metal.QuenchAcLists;
    for (std::size_t i = 0; i < acLines.size(); ++i)
    {
        if (!acLines[i] || acLines[i]->IsEmpty() || (i == 0 && !(c.Ac3 > 0)) || (i == 1 && !(c.Ac1 > 0)))
            continue;
        const CString name = i == 0 ? CStringEx(3031) : i == 1 ? CStringEx(3032) : CString();
        axis->AddGraph(ResultLineData(name, name, displayPoints(*acLines[i]), kAcColour, 50));
    }
    set.SetXGrid(true);
    ShowMainGrids(set, *axis);
    set.SetLeftTopSubSet(axis);

    CString title;
    title.Format(CStringEx(3033).GetString(), aCurve.name.GetString());
    setTitles(set, title, aSource.chemistry);

    C2DLegend* legend = newLegend(aPage, *graph);
    for (int i = 0; i < axis->GetGraphCount(); ++i)
    {
        C2DGraph* curve = axis->GetGraph(i);
        for (std::uint32_t id : kNotInLegend)
            if (curve->GetToolTipText() == CStringEx(id))
                curve->SetInLegend(false);
    }

    CTextLabel* text = newTextLabel(aPage, *graph);
    CString     heading;
    heading.Format(CStringEx(3088).GetString(), GetTemperatureUnitLabel().GetString());
    AddTextRow(*text, heading, true);
    AddValueRow(*text, 3084, display(c.Ac3));
    AddValueRow(*text, 3085, display(c.Ac1));
    AddValueRow(*text, 3626, display(c.M_S.T0));
    AddValueRow(*text, 3627, display(c.M_F.T0));
    AddTextRow(*text, CStringEx(3089), true);
    const double shares[] = {c.XF, c.XP, c.XB, c.XM, c.XA};
    for (int i = 0; i < 5; ++i)
        AddValueRow(*text, 3090 + static_cast<std::uint32_t>(i), shares[i]);
    if (c.Outcome != 2)
    {
        AddTextRow(*text, CStringEx(3527), true);
        AddTextRow(*text, hardnessRow(c.MechQuench));
        addStrengthRows(*text, c.MechQuench, c.MechQuench);
        if (c.MetalurgType == 21)
        {
            AddValueRow(*text, 3098, c.MechQuench.A5);
            AddFormattedValueRow(*text, CStringEx(3099) + CString(L" ") + GetTemperatureUnitLabel(),
                                 display(c.MechQuench.TransitionTemp));
        }
    }

    const CSize extent = CLabelManager::GetLogicalExtent();
    const int   right = aSecondPanel ? extent.cx * 9 / 15 - 75 : extent.cx;
    graph->SetPosition(0, 0, right, extent.cy);
    graph->PlaceInCorner(*text, EdgeBottom, EdgeRight);
    graph->PlaceInCorner(*legend, EdgeTop, EdgeRight);
    addPanel(aPage, graph, text, legend);
}

/// The regimes in grey with aOwn red over them, and the properties after tempering.
void regimePanel(CLabelManager& aPage, const SMetContext& c, const std::vector<const CTemperingCurve20*>& aGrey,
                 const CTemperingCurve20* aOwn)
{
    auto*              graph = new C2DLabel(&aPage, nullptr);
    C2DGraphSet&       set = *graph->GetGraphSet();
    SetPageGraphFont(set);

    set.SetXTitle(CStringEx(3047) + CStringEx(3111));
    set.SetXMin(0.0);
    C2DGraphSubSet* axis = newAxis();
    axis->SetTitle(unitTitle(3046));
    axis->SetYMin(display(0.0));
    axis->SetYMax(std::trunc(display(c.Ac1) / 100.0) * 100.0 + 100.0);
    axis->SetYStep(100.0);
    ShowMainGrids(set, *axis);

    // The shares after quenching, as the point result view shows them.
    CString subtitle;
    const double shares[] = {c.XF, c.XP, c.XB, c.XM};
    for (int i = 0; i < 4; ++i)
        if (shares[i] != 0)
            subtitle.AppendFormat(L"%s = %.1lf %% ", CStringEx(3074 + static_cast<std::uint32_t>(i)).GetString(),
                                  shares[i]);
    setTitles(set, CStringEx(3063), subtitle);
    set.SetSubtitleColor(RGB(0, 0, 0));

    double    earliest = DBL_MAX;
    double    latest = -DBL_MAX;
    auto      addRegime = [&](const CTemperingCurve20& aRegime, COLORREF aColour) {
        auto* points = new CObArray;
        for (int k = 0; k < aRegime.GetPointCount(); ++k)
        {
            if (!aRegime.IsPointActive(k))
                continue;
            earliest = std::min(earliest, aRegime.times[k]);
            latest = std::max(latest, aRegime.times[k]);
            points->Add(new C2DPoint(aRegime.times[k] / 60.0, display(aRegime.temperatures[k])));
        }
        _2D_GRAPH_DATA data = ResultLineData(aRegime.name, aRegime.name, points, aColour, 50);
        data.markType = 1;
        data.markWidth = 100;
        data.markHeight = 100;
        axis->AddGraph(data);
    };
    for (const CTemperingCurve20* regime : aGrey)
        addRegime(*regime, RGB(128, 128, 128));
    const CTemperingCurve20* ownRegime = aOwn;
    if (ownRegime)
        addRegime(*ownRegime, RGB(255, 0, 0));
    if (earliest <= latest)
    {
        auto* points = new CObArray;
        points->Add(new C2DPoint(earliest / 60.0, display(c.Ac1)));
        points->Add(new C2DPoint(latest / 60.0, display(c.Ac1)));
        axis->AddGraph(ResultLineData(CStringEx(3015), CStringEx(3015), points, kAcColour, 50));
    }
    set.SetLeftTopSubSet(axis);

    CTextLabel* text = newTextLabel(aPage, *graph);
    AddTextRow(*text, CStringEx(3526), true);
    AddTextRow(*text, CString(L"(") + (ownRegime ? ownRegime->name : CString()) + CString(L")"), true);
    addTemperedRows(*text, c);

    const CSize extent = CLabelManager::GetLogicalExtent();
    graph->SetPosition(extent.cx * 9 / 15 - 75, 0, extent.cx, extent.cy);
    graph->PlaceInCorner(*text, EdgeTop, EdgeRight);
    addPanel(aPage, graph, text, nullptr);
}

/// Hardness and strengths after tempering at 100 °C … Ac1 for aCurve's tempering time, each
/// run on a copy of aSteel; the phase detail of the last run goes to aDetail.
void temperCurvesPanel(CLabelManager& aPage, const CMetalurg& aSteel, const CCorrections* aCorrections,
                       int aMechOption, int scale, const CCoolingCurve25& aCurve,
                       std::unique_ptr<TemperTable9>& aDetail)
{
    const SMetContext& c = *aSteel.GetContext();
    auto*              graph = new C2DLabel(&aPage, nullptr);
    C2DGraphSet&       set = *graph->GetGraphSet();
    SetPageGraphFont(set);

    set.SetXTitle(unitTitle(3523));
    set.SetXMajorTickStyle(7);
    set.SetXMin(std::floor(display(100.0) / 100.0) * 100.0);
    set.SetXMax(std::ceil(display(c.Ac1) / 100.0) * 100.0);
    set.SetXStep(100.0);
    C2DGraphSubSet* hardnessAxis = newAxis();
    const std::uint32_t hardnessTitle = hardnessTitleId(scale);
    hardnessAxis->SetTitle(hardnessTitle ? CStringEx(hardnessTitle) : CString());
    C2DGraphSubSet* strengthAxis = newAxis();
    CString strengthTitle;
    strengthTitle.Format(CStringEx(3122).GetString(), GetStressUnitLabel().GetString());
    strengthAxis->SetTitle(strengthTitle);
    ShowMainGrids(set, *hardnessAxis);
    strengthAxis->SetMainGrid(true);
    strengthAxis->SetMainGridStyle(strengthAxis->GetAuxGridStyle());

    CString minutes = FormatNumberShort(aCurve.temperTime * 60.0);
    CString subtitle;
    subtitle.Format(CStringEx(3524).GetString(), minutes.GetString());
    setTitles(set, CStringEx(3525), subtitle);

    // One tempering run per temperature on a copy of the steel block; the model's codes are
    // not looked at: a value it cannot give stays negative and is left out.
    STemperSeries hardness, yield, tensile;
    const double       shares[4] = {c.XF, c.XP, c.XB, c.XM};
    CMetal             metal;
    metal.SetDrawLists(false);
    auto               detail = std::make_unique<TemperTable9>();
    for (double t : aCorrections ? TemperingTemperatures(c.Ac1) : std::vector<double>())
    {
        CMetalurg copy;
        copy.Copy(aSteel);
        CCoolingCurve25 step;
        step.temperTime = aCurve.temperTime;
        step.temperTemperature = t;
        CTemperingCurve20 regime;
        step.MakeGenericTemperingCurve(regime);
        int               errorOut = 0;
        SCurveCalcMessage message;
        detail = std::make_unique<TemperTable9>();
        TemperOneCurve(metal, copy, *aCorrections, &regime, shares, aMechOption, *detail, errorOut, message);
        const SMechProperties& after = copy.GetContext()->MechTemper;
        const double           x = display(t);
        const double           value = hardnessIn(after, scale);
        hardness.Track(value);
        if (value >= 0)
            hardness.points.emplace_back(x, value);
        // Strengths the model cannot give (negative) are left out as hardness is.
        if (after.Re >= 0)
        {
            yield.points.emplace_back(x, ConvertStressToDisplay(after.Re));
            yield.Track(yield.points.back().GetY());
        }
        if (after.Rm >= 0)
        {
            tensile.points.emplace_back(x, ConvertStressToDisplay(after.Rm));
            tensile.Track(tensile.points.back().GetY());
        }
    }
    aDetail = std::move(detail);

    const double at = display(aCurve.temperTemperature);
    struct SMarker
    {
        const STemperSeries* series;
        C2DGraphSubSet*      axis;
        COLORREF             colour;
    };
    for (const SMarker& marker : {SMarker{&hardness, hardnessAxis, RGB(255, 0, 0)},
                                  SMarker{&yield, strengthAxis, RGB(0, 0, 255)},
                                  SMarker{&tensile, strengthAxis, RGB(0, 255, 0)}})
    {
        double y = 0.0;
        InterpolateY(at, marker.series->points, y);
        if (y > 0)
            addMarker(*marker.axis, at, y, marker.colour);
    }
    const CString hardnessName = hardnessAxis->GetTitle();
    if (!hardness.points.empty())
        hardnessAxis->AddGraph(ResultLineData(hardnessName, hardnessName, hardness.Copy(), RGB(255, 0, 0), 50));
    if (!tensile.points.empty())
        strengthAxis->AddGraph(ResultLineData(CStringEx(3126), CStringEx(3126), tensile.Copy(), RGB(0, 255, 0), 50));
    if (!yield.points.empty())
        strengthAxis->AddGraph(ResultLineData(CStringEx(3127), CStringEx(3127), yield.Copy(), RGB(0, 0, 255), 50));

    if (!hardness.points.empty())
    {
        hardnessAxis->SetYMin(std::max(std::floor(hardness.lowest / 10.0) * 10.0 - 10.0, 0.0));
        hardnessAxis->SetYMax(std::ceil(hardness.highest / 10.0) * 10.0);
    }
    if (!yield.points.empty() || !tensile.points.empty())
    {
        strengthAxis->SetYMin(std::max(std::floor(std::min(tensile.lowest, yield.lowest) / 10.0) * 10.0 - 10.0, 0.0));
        strengthAxis->SetYMax(std::ceil(std::max(tensile.highest, yield.highest) / 10.0) * 10.0);
    }
    set.SetLeftTopSubSet(hardnessAxis);
    set.SetRightTopSubSet(strengthAxis);

    CTextLabel* text = newTextLabel(aPage, *graph);
    AddTextRow(*text, CStringEx(3526), true);
    CString heading;
    heading.Format(CStringEx(3528).GetString(), minutes.GetString(), FormatNumberShort(at).GetString(),
                   GetTemperatureUnitLabel().GetString());
    AddTextRow(*text, heading, true);
    addTemperedRows(*text, c);

    const CSize extent = CLabelManager::GetLogicalExtent();
    const int   left = extent.cx * 9 / 15 - 75;
    graph->SetPosition(left, 0, extent.cx, extent.cy);
    graph->PlaceInCorner(*text, EdgeBottom, EdgeLeft);
    C2DLegend* legend = newLegend(aPage, *graph);
    graph->PlaceInCorner(*legend, EdgeTop, EdgeRight);
    addPanel(aPage, graph, text, legend);
}

} // namespace

void ShowQuenchResults(CLabelManager& aPage, const SCurveRun& aRun, bool aSecondPanel)
{
    const CCoolingCurve25* own = aRun.Curve();
    if (!own)
        return;
    SQuenchSource source{*aRun.steel.GetContext(), aRun.metal, chemistrySubtitle(aRun.chemistry), {}, own};
    for (const CCoolingCurve25& curve : aRun.curves)
        if (&curve != own)
            source.grey.push_back(&curve);
    quenchPanel(aPage, source, *own, aSecondPanel);
}

void ShowTemperingRegime(CLabelManager& aPage, const SCurveRun& aRun)
{
    const CCoolingCurve25* curve = aRun.Curve();
    if (!curve)
        return;
    const int                             own = curve->regimeIndex;
    const int                             count = static_cast<int>(aRun.regimes.size());
    std::vector<const CTemperingCurve20*> grey;
    for (int i = 0; i < count; ++i)
        if (i != own)
            grey.push_back(&aRun.regimes[static_cast<std::size_t>(i)]);
    regimePanel(aPage, *aRun.steel.GetContext(), grey,
                own >= 0 && own < count ? &aRun.regimes[static_cast<std::size_t>(own)] : nullptr);
}

void ShowTemperingCurves(CLabelManager& aPage, const SCurveRun& aRun, int aScale, std::unique_ptr<TemperTable9>& aDetail)
{
    if (const CCoolingCurve25* curve = aRun.Curve())
        temperCurvesPanel(aPage, aRun.steel, &aRun.corrections, aRun.ownTemperingCurves, aScale, *curve, aDetail);
}

bool RebuildPointPage(CLabelManager& aPage, const C2DFEMProject25& aRecord, const CMetal& aMetal,
                      const CCoolingCurve25& aCurve, bool aTempered, int aScale)
{
    while (aPage.GetLabelCount() > 0)
        aPage.RemoveLabel(0);
    const SMetContext& c = *aRecord.metalurg.GetContext();
    const SQuenchSource source{c, aMetal, chemistrySubtitle(c), {}, &aCurve};
    std::unique_ptr<TemperTable9> detail;
    switch (aCurve.temperMode)
    {
    case CCoolingCurve25::kNoTempering: quenchPanel(aPage, source, aCurve, false); break;
    case CCoolingCurve25::kSimpleTempering:
        quenchPanel(aPage, source, aCurve, aTempered);
        if (aTempered)
            temperCurvesPanel(aPage, aRecord.metalurg, &aRecord.corrections, 1, aScale, aCurve, detail);
        break;
    case CCoolingCurve25::kRegimeTempering:
        quenchPanel(aPage, source, aCurve, aTempered);
        // The record's regime, grey under red as the project's panel draws its own.
        if (aTempered)
            regimePanel(aPage, c, {&aRecord.temperRegime}, &aRecord.temperRegime);
        break;
    default: return false;
    }
    return true;
}

bool RebuildResultPage(CLabelManager& aPage, const SCurveRun& aRun, int aScale, std::unique_ptr<TemperTable9>& aDetail)
{
    while (aPage.GetLabelCount() > 0)
        aPage.RemoveLabel(0);
    const CCoolingCurve25* curve = aRun.Curve();
    if (!curve)
        return false;
    switch (curve->temperMode)
    {
    case CCoolingCurve25::kNoTempering: ShowQuenchResults(aPage, aRun, false); break;
    case CCoolingCurve25::kSimpleTempering:
        ShowQuenchResults(aPage, aRun, aRun.tempered);
        if (aRun.tempered)
            ShowTemperingCurves(aPage, aRun, aScale, aDetail);
        break;
    case CCoolingCurve25::kRegimeTempering:
        ShowQuenchResults(aPage, aRun, aRun.tempered);
        if (aRun.tempered)
            ShowTemperingRegime(aPage, aRun);
        break;
    default: break;
    }
    return true;
}
