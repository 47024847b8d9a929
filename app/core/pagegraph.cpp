#include "app/core/pagegraph.h"

#include "app/core/appsettings.h"
#include "graph2d/axis.h"
#include "graph2d/graphset.h"
#include "platform/stringtable.h"

namespace
{
constexpr std::uint8_t kCentralEuropeanCharset = 238;
constexpr COLORREF     kRed = 0x0000FF;
constexpr COLORREF     kBlue = 0xFF0000;
} // namespace

void StartGraphRebuild(C2DGraphSet& aGraph)
{
    aGraph.ZoomReset();
    aGraph.RemoveAllSubSets();
}

void AnnounceGraphRebuilt(C2DGraphSet& aGraph)
{
    aGraph.NotifyLabelsDataChanged(nullptr, kGraphRebuiltFlags, 0);
}

CKeptZoom::CKeptZoom(const C2DGraphSet& aGraph, bool aKeep)
    : m_taken(aKeep && aGraph.GetSubSetCount() > 0), m_zoomLevel(aGraph.GetZoomLevel())
{
    if (m_taken)
    {
        aGraph.GetXRange(&m_xMin, &m_xMax);
        aGraph.GetSubSet(0)->GetYRange(&m_yMin, &m_yMax);
    }
}

void CKeptZoom::Restore(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset) const
{
    if (!m_taken || m_zoomLevel <= 0)
        return;
    aGraph.SetXRange(m_xMin, m_xMax);
    if (m_yMin <= m_yMax)
        aSubset.SetYRange(m_yMin, m_yMax);
}

void RemoveCurves(C2DGraphSubSet& aSubset)
{
    for (int i = aSubset.GetGraphCount() - 1; i >= 0; --i)
        aSubset.RemoveGraph(i);
}

void ShowEmptyGraph(C2DGraphSet& aGraph)
{
    aGraph.SetSubtitle(CString());
    if (aGraph.GetSubSetCount() < 2)
        aGraph.AddSubSet(new C2DGraphSubSet(C2DAxis::GetThisClass()), true, true);
}

C2DGraphSubSet& TakeCurveSubset(C2DGraphSet& aGraph)
{
    if (aGraph.GetSubSetCount() == 1)
    {
        C2DGraphSubSet* subset = aGraph.GetSubSet(0);
        RemoveCurves(*subset);
        return *subset;
    }
    aGraph.RemoveAllSubSets();
    auto* subset = new C2DGraphSubSet(C2DAxis::GetThisClass());
    aGraph.SetLeftTopSubSet(subset, true);
    return *subset;
}

void SetPageGraphFont(C2DGraphSet& aGraph)
{
    LOGFONT font = aGraph.GetFont();
    font.lfHeight = 8;
    font.lfCharSet = kCentralEuropeanCharset;
    aGraph.SetFont(font);
}

void ShowMainGrids(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset)
{
    aGraph.SetXMainGrid(true);
    aGraph.SetXMainGridStyle(aGraph.GetXAuxGridStyle());
    aSubset.SetMainGrid(true);
    aSubset.SetMainGridStyle(aSubset.GetAuxGridStyle());
}

void StyleTemperatureGraph(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset, const CString& aXTitle,
                           const CString& aSubtitle)
{
    aGraph.SetXTitle(aXTitle);
    aSubset.SetTitle(CStringEx(3046) + CString(L" |[") + GetTemperatureUnitLabel() + CString(L"]"));
    aGraph.SetTitleColor(kBlue);
    aGraph.SetSubtitle(aSubtitle);
    aGraph.SetSubtitleColor(kRed);
    aSubset.SetYStep(100.0);
    ShowMainGrids(aGraph, aSubset);
    SetPageGraphFont(aGraph);
}

void AddPageCurve(C2DGraphSubSet& aSubset, const CString& aName, CObArray* aPoints, COLORREF aColour, int aWidth,
                  int aMarkType)
{
    _2D_GRAPH_DATA data;
    data.name = aName;
    data.points = aPoints;
    data.ownPoints = true;
    data.connect = true;
    data.markWidth = 100;
    data.markHeight = 100;
    data.colour = aColour;
    data.width = aWidth;
    data.markType = aMarkType;
    aSubset.AddGraph(data);
}

void SetOriginalRanges(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset, double aXMin, double aXMax, double aYMin,
                       double aYMax)
{
    aGraph.SetXMin(aXMin);
    aGraph.SetXMax(aXMax);
    aSubset.SetYMin(aYMin);
    aSubset.SetYMax(aYMax);
    aSubset.SetYOriginalRange(aYMin, aYMax);
    aGraph.SetXOriginalRange(aXMin, aXMax);
}

void PreparePageGraph(C2DGraphSet& aGraph)
{
    aGraph.RemoveAllSubSets();
    LOGFONT title = aGraph.GetTitleFont();
    title.lfHeight = -12;
    title.lfWeight = 700;
    title.lfCharSet = kCentralEuropeanCharset;
    aGraph.SetTitleFont(title);
    LOGFONT subtitle = aGraph.GetSubtitleFont();
    subtitle.lfHeight = -10;
    subtitle.lfWeight = 700;
    subtitle.lfCharSet = kCentralEuropeanCharset;
    aGraph.SetSubtitleFont(subtitle);
}
