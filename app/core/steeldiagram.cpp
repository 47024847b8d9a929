/*
 * Turns the point lists of a diagram calculation into one graph. BuildSteelDiagram opens the
 * rebuild, sets axes and ranges, hands a new sub-set to the graph, adds the curves to it and
 * closes with AnnounceGraphRebuilt. Temperatures go through ConvertTemperature on the way in, so
 * points and axis ends share the display unit, while times are taken over as they are.
 */
#include "app/core/steeldiagram.h"

#include "app/core/appsettings.h"
#include "app/core/pagegraph.h"
#include "graph2d/axis.h"
#include "graph2d/graphset.h"
#include "platform/stringtable.h"

#include <cmath>

namespace
{

struct SCurveLook
{
    std::uint32_t nameId;
    COLORREF      colour;
};

// F, P_S, P_F, B_S, B_F, M_S, M_F in the order of CMetal::DiagramLists.
constexpr SCurveLook kLineLooks[] = {
    {3004, RGB(255, 0, 0)},   {3005, RGB(0, 128, 0)},   {3007, RGB(0, 128, 0)}, {3006, RGB(0, 0, 255)},
    {3008, RGB(0, 0, 255)},   {3010, RGB(255, 0, 255)}, {3012, RGB(255, 0, 255)},
};
constexpr SCurveLook kAc3Look = {3013, RGB(158, 80, 80)};
constexpr SCurveLook kAc1Look = {3015, RGB(158, 80, 80)};

void addCurve(C2DGraphSubSet& aSubSet, const CMetal::PointList& aList, const SCurveLook& aLook)
{
    if (aList.IsEmpty())
        return;
    // The curve owns converted copies: the calculation object rebuilds its lists on the next
    // run, and its own points stay in °C.
    auto* points = new CObArray;
    points->Reserve(aList.GetSize());
    for (const auto& point : aList)
        points->Add(new C2DPoint(point->GetX(), ConvertTemperature(point->GetY(), true)));
    _2D_GRAPH_DATA data;
    data.name = CStringEx(aLook.nameId);
    data.points = points;
    data.ownPoints = true;
    data.connect = true;
    data.colour = aLook.colour;
    data.width = 50;
    data.markType = 0;
    aSubSet.AddGraph(data);
}
} // namespace

double DiagramYMinimum(double aMfDisplay)
{
    const double lowest = ConvertTemperature(100.0, true);
    // Negating the comparison makes a NaN take this branch too, so it gets the default axis end.
    if (!(aMfDisplay < lowest))
        return lowest;
    const double hundreds = std::trunc(aMfDisplay / 100.0);
    // Examples: 60 truncates to 0 and gives 0; −30 also truncates to 0 but gives −100; −100 gives
    // −200, leaving room below the value.
    return aMfDisplay > 0 ? 100.0 * hundreds : 100.0 * (hundreds - 1.0);
}

void BuildSteelDiagram(C2DGraphSet& aGraph, const CMetal& aMetal, const SMetContext& aContext)
{
    StartGraphRebuild(aGraph);
    auto* subset = new C2DGraphSubSet(C2DAxis::GetThisClass());

    aGraph.SetXTitle(CStringEx(3047) + CStringEx(3068));
    aGraph.SetXMin(0.1);
    aGraph.SetXMax(100000.0);
    aGraph.SetXScale(1);

    subset->SetYStep(100.0);
    subset->SetTitle(CStringEx(3046) + CString(L" |[") + GetTemperatureUnitLabel() + CString(L"]"));
    subset->SetYMax(ConvertTemperature(1000.0, true));
    subset->SetYMin(DiagramYMinimum(ConvertTemperature(aContext.M_F.T0, true)));

    SetPageGraphFont(aGraph);
    aGraph.SetLeftTopSubSet(subset);
    ShowMainGrids(aGraph, *subset);

    // Lists and looks are paired by index alone. The loop stops at the shorter of the two, and a
    // null list is skipped without shifting the colours of those after it.
    for (std::size_t i = 0; i < std::size(kLineLooks) && i < aMetal.DiagramLists.size(); ++i)
        if (aMetal.DiagramLists[i])
            addCurve(*subset, *aMetal.DiagramLists[i], kLineLooks[i]);
    // A list from an earlier calculation is not enough: without a positive Ac3 in the context the
    // curve is left out.
    if (aContext.Ac3 > 0 && aMetal.DiagramAcLists.size() > 0 && aMetal.DiagramAcLists[0])
        addCurve(*subset, *aMetal.DiagramAcLists[0], kAc3Look);
    if (aContext.Ac1 > 0 && aMetal.DiagramAcLists.size() > 1 && aMetal.DiagramAcLists[1])
        addCurve(*subset, *aMetal.DiagramAcLists[1], kAc1Look);
    // A diagram calculation samples no cooling curve: its list stays empty and is not drawn.
    AnnounceGraphRebuilt(aGraph);
}
