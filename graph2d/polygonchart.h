// Filled curves. C2DPolygonChartSkeleton is the base of every filled curve (polygons and
// column bars): a fill brush from the graph brush list, an outline colour and the clip flag.
// C2DPolygonChart draws its points as one closed polygon, clipped to the plot when asked and
// hit inside; C2DRedPolygonChart draws the same polygon whole and is hit near its outline.
//
// Stored form of the filled part: the curve part, version 1, int32 has-brush (then int32 the
// brush's index in the graph brush list), int32 outline colour, int32 clip. The polygon charts
// add their point list.
#pragma once

#include "graph2d/graph.h"
#include "graph2d/polygon.h"

#include <vector>

class C2DPolygonChartSkeleton : public C2DPointSkeleton
{
    KX_DECLARE_RUNTIME(C2DPolygonChartSkeleton)

public:
    C2DPolygonChartSkeleton() = default;

    void Init(const _2D_GRAPH_DATA& aData) override;
    /// The legend rectangle filled with the brush and outlined.
    void DrawLegendSample(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom) override;
    void Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom) override;
    C2DGraph* HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX, int aCursorY,
                      CPoint* aDevicePoint, double* aDistance, C2DPoint* aValuePoint, int* aIndex) override;
    bool IntersectsRect(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis, double x1, double x2, double y1, double y2) override;
    C2DGraph* CreateStored() const override;

    CBrush*  GetBrush() const { return m_brush; }
    void     SetBrush(CBrush* aBrush) { m_brush = aBrush; }
    COLORREF GetOutlineColor() const { return m_outlineColour; }
    void     SetOutlineColor(COLORREF aColour) { m_outlineColour = aColour; }
    bool     GetClip() const { return m_clip; }
    void     SetClip(bool aOn) { m_clip = aOn; }

    void Serialize(CArchive& ar) override;

protected:
    /// Copies the curve and the filled part's fields.
    void copyFields(C2DPolygonChartSkeleton& aCopy) const;
    /// The polygon of all points with finite coordinates (data units).
    void buildPolygon(CPolygon& aPolygon) const;
    /// Fills and outlines pieces given in data units, with the axes mapped.
    void drawPieces(CDC* aDC, const CAxis& aX, const CAxis& aY, const std::vector<const CPolygon*>& aPieces);
    /// The plot rectangle as a polygon in data units.
    static void rangePolygon(const CAxis& aX, const CAxis& aY, CPolygon& aPolygon);

private:
    CBrush*  m_brush = nullptr;  ///< Not owned: one of the graph brush list
    COLORREF m_outlineColour = 255;
    bool     m_clip = true;
};

class C2DPolygonChart : public TOwnPointsChart<C2DPolygonChart, C2DPolygonChartSkeleton>
{
    KX_DECLARE_RUNTIME(C2DPolygonChart)
};

class C2DRedPolygonChartSkeleton : public C2DPolygonChartSkeleton
{
    KX_DECLARE_RUNTIME(C2DRedPolygonChartSkeleton)

public:
    /// The whole polygon, never clipped.
    void Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom) override;
    /// Near an edge between consecutive points (2 mm), as a line chart's segments.
    C2DGraph* HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX, int aCursorY,
                      CPoint* aDevicePoint, double* aDistance, C2DPoint* aValuePoint, int* aIndex) override;
    /// An edge between consecutive points passes through the rectangle.
    bool IntersectsRect(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis, double x1, double x2, double y1, double y2) override;
    C2DGraph* CreateStored() const override;
};

class C2DRedPolygonChart : public TOwnPointsChart<C2DRedPolygonChart, C2DRedPolygonChartSkeleton>
{
    KX_DECLARE_RUNTIME(C2DRedPolygonChart)
};
