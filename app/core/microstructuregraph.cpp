#include "app/core/microstructuregraph.h"

#include "graph2d/axis.h"
#include "graph2d/graphset.h"
#include "graph2d/point.h"

#include <algorithm>
#include <string>

namespace
{
constexpr COLORREF kGridColour = RGB(192, 192, 192);

/// One column chart of a value of every pass on a new axis; the axis starts at 0 and ends
/// aHeadroom above the largest value when that is positive.
C2DGraphSubSet* columnAxis(const std::vector<SPassResult>& aResults, double SPassResult::*aValue, const char* aName,
                           const char* aTitle, COLORREF aColour, double aHeadroom)
{
    auto*   subset = new C2DGraphSubSet(C2DAxis::GetThisClass());
    auto*   points = new CObArray;
    double  largest = 0;
    for (const SPassResult& r : aResults)
    {
        points->Add(new C2DPoint(r.pass, r.*aValue));
        largest = std::max(largest, r.*aValue);
    }
    _2D_GRAPH_DATA data;
    data.name = CString::FromUtf8(aName);
    data.toolTipText = data.name;
    data.points = points;
    data.ownPoints = true;
    data.column = true;
    data.width = 25;
    data.colour = aColour;
    data.outlineColour = RGB(0, 0, 0);
    data.brush = GetGraphBrush(0);
    subset->AddGraph(data);
    subset->SetTitle(CString::FromUtf8(aTitle));
    subset->SetYMin(0);
    if (largest > 0)
        subset->SetYMax(largest + aHeadroom);
    subset->SetMainGrid(true);
    subset->GetYAxis()->SetMainGridColor(kGridColour);
    return subset;
}
} // namespace

void BuildMicrostructureGraph(C2DGraphSet& aGraph, const std::vector<SPassResult>& aResults)
{
    aGraph.ZoomReset();
    aGraph.RemoveAllSubSets();
    aGraph.SetLeftTopSubSet(columnAxis(aResults, &SPassResult::grainSize, "Grain size", "Grain size|[um]",
                                       RGB(255, 0, 0), 10.0),
                            true);
    aGraph.SetRightTopSubSet(columnAxis(aResults, &SPassResult::residualStrain, "Residual strain",
                                        "Residual strain|[-]", RGB(0, 255, 0), 0.1),
                             true);

    const int passes = static_cast<int>(aResults.size());
    aGraph.SetXTitle(CString(L"Pass"));
    aGraph.SetXMinMax(0.0, passes + 1.0);
    aGraph.SetXStep(1.0);
    aGraph.AddXNumberFormat(-300, 300, CString(L"%.lf"));
    std::vector<AXIS_NUMBER_TEXT> texts;
    for (int k = 1; k <= passes; ++k)
        texts.push_back({static_cast<double>(k), CString::FromUtf8(std::to_string(k))});
    CAxis& x = *aGraph.GetXAxis();
    x.SetNumberTexts(texts);
    x.SetNumberTextsOn(true);
    aGraph.SetXMainGrid(true);
    x.SetMainGridColor(kGridColour);
}
