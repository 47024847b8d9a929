// What every page does with the graph its window shows when it builds that graph anew: the
// zoom steps of the old graph go (they name ranges and subsets that no longer exist), and the
// labels that show the graph are told, so that their windows draw it again (a graph window
// keeps its picture until a label asks for a redraw). The hardening and tempering pages, which
// put their curves into one subset again at every edit, share the steps of that redraw here:
// the kept zoom, the curves' subset or the empty placeholder, the look and the ranges.
#pragma once

#include "platform/gditypes.h"

class C2DGraphSet;
class C2DGraphSubSet;
class CObArray;
class CString;

/// Data-change flags a rebuilt graph announces: titles, font, axes and grid. (0x20, curve
/// names only, would leave the graph label's picture as it is.)
constexpr unsigned kGraphRebuiltFlags = 0x1 | 0x2 | 0x4 | 0x8;

/// Before a rebuild: back to the unzoomed ranges, then every subset removed.
void StartGraphRebuild(C2DGraphSet& aGraph);
/// After a rebuild: every label that shows aGraph draws it again.
void AnnounceGraphRebuilt(C2DGraphSet& aGraph);

/// The ranges a zoomed graph shows, taken before a page puts its curves in anew and given back
/// after, so that an edit keeps the user's zoom.
class CKeptZoom
{
public:
    /// With aKeep and a graph that has a subset: takes the graph's x range and the y range of
    /// its first subset. The zoom level is taken in any case.
    CKeptZoom(const C2DGraphSet& aGraph, bool aKeep);

    /// When ranges were taken from a zoomed graph (level above 0): aGraph's x range becomes the
    /// taken one, and aSubset's y range too unless the taken one is empty (min above max).
    void Restore(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset) const;

private:
    bool   m_taken = false;
    int    m_zoomLevel = 0;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
};

/// Every curve of aSubset removed, last first. Unlike C2DGraphSubSet::RemoveAllGraphs this keeps
/// the graph's zoom steps, so that a redraw which keeps the user's zoom does not overwrite the
/// unzoomed ranges with it.
void RemoveCurves(C2DGraphSubSet& aSubset);
/// A page's graph without curves: no subtitle, and an empty placeholder subset appended after
/// the curves' subset once (not again at every redraw).
void ShowEmptyGraph(C2DGraphSet& aGraph);
/// The subset that takes a page's curves: the graph's only subset, emptied of its curves (the
/// zoom steps stay); with no subset, or with the placeholder beside it, every subset goes and a
/// new one is put at the left top (owned by the graph).
C2DGraphSubSet& TakeCurveSubset(C2DGraphSet& aGraph);
/// The font of the axes' numbers and texts in the pages' graphs: the graph's font 8 high, in the
/// central European character set.
void SetPageGraphFont(C2DGraphSet& aGraph);
/// The main grids of the x axis and of aSubset's y axis on, drawn in the style of their aux grids.
void ShowMainGrids(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset);
/// The look of the pages' temperature graphs: x title aXTitle, y title "Teplota" with the
/// display unit, a blue title and the red subtitle aSubtitle, a y step of 100, main grids drawn
/// in the aux grids' style, the graph font 8 high in the central European character set.
void StyleTemperatureGraph(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset, const CString& aXTitle,
                           const CString& aSubtitle);
/// Appends a connected curve named aName through aPoints (C2DPoint objects; the graph owns them
/// from now on) with aColour, line width aWidth (1/100 mm), mark type aMarkType and marks of
/// 100 × 100.
void AddPageCurve(C2DGraphSubSet& aSubset, const CString& aName, CObArray* aPoints, COLORREF aColour, int aWidth,
                  int aMarkType);
/// The unzoomed ranges of the curves: shown now, and kept as the ranges a zoom reset returns to.
void SetOriginalRanges(C2DGraphSet& aGraph, C2DGraphSubSet& aSubset, double aXMin, double aXMax, double aYMin,
                       double aYMax);
/// A page window's graph before its first drawing: no subsets, bold title (12) and subtitle (10)
/// fonts in the central European character set.
void PreparePageGraph(C2DGraphSet& aGraph);
