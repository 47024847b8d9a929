// Column charts: one filled bar per point standing on the zero line of the value axis, the bars
// of several column series side by side within one unit of the category axis (80 % of it
// shared by the series that take a slot; a series paired with another is drawn in its
// partner's slot). Bars are clipped to the plot.
//
// Stored form: the filled part (polygonchart.h), version 1, int32 vertical, int32 has-pair and
// the paired column chart object (normally a reference to a curve written before), then the
// point list.
#pragma once

#include "graph2d/polygonchart.h"

#include <memory>

class C2DColumnChartSkeleton : public C2DPolygonChartSkeleton
{
    KX_DECLARE_RUNTIME(C2DColumnChartSkeleton)

public:
    C2DColumnChartSkeleton() = default;
    ~C2DColumnChartSkeleton() override;

    void Init(const _2D_GRAPH_DATA& aData) override;
    void Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom) override;
    /// Inside a bar: the cursor at distance 0 with the bar's data point.
    C2DGraph* HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX, int aCursorY,
                      CPoint* aDevicePoint, double* aDistance, C2DPoint* aValuePoint, int* aIndex) override;
    bool IntersectsRect(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis, double x1, double x2, double y1, double y2) override;
    /// The point range, with the bars: the category widened by half a unit, the values
    /// reaching 0.
    void GetYRange(double x1, double x2, double& aYMin, double& aYMax) const override;
    void GetXRange(double& aXMin, double& aXMax) const override;
    C2DGraph* CreateStored() const override;

    /// Series count, slot index and bar width from the column series of the whole graph set
    /// (the axes mapped). With no series taking a slot there are no bars.
    void LayoutColumns(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis);
    /// The bar of point aIndex (data units); false, and an empty polygon, for a value of 0 or
    /// when the layout leaves no slot.
    bool GetColumnPolygon(int aIndex, CPolygon& aPolygon) const;

    bool   IsVertical() const { return m_vertical; }
    void   SetVertical(bool aOn) { m_vertical = aOn; }
    int    GetPairedSeries() const { return m_pairedSeries; }
    void   SetPairedSeries(int aSerialId) { m_pairedSeries = aSerialId; }
    int    GetSeriesCount() const { return m_seriesCount; }
    int    GetSlotIndex() const { return m_slotIndex; }
    double GetBarWidth() const { return m_barWidth; }
    void   SetMaxBarWidth(int aHimetric) { m_maxBarWidth = aHimetric; }

    /// A partner read as a new object inside this chart's record belongs to the subset that
    /// lists it further on: the subset takes it from here. Nullptr when aGraph is not such a
    /// partner.
    static std::unique_ptr<C2DGraph> ClaimLoadedPartner(const C2DGraph* aGraph);

    void Serialize(CArchive& ar) override;

protected:
    void copyFields(C2DColumnChartSkeleton& aCopy) const;

private:
    bool   m_vertical = true;
    int    m_pairedSeries = 0;
    int    m_seriesCount = -1;
    int    m_slotIndex = -1;
    double m_barWidth = 800.0;
    int    m_maxBarWidth = 0;  ///< HIMETRIC; 0 or above 800 means 800
    std::unique_ptr<C2DGraph> m_loadedPartner;  ///< see ClaimLoadedPartner
};

class C2DColumnChart : public TOwnPointsChart<C2DColumnChart, C2DColumnChartSkeleton>
{
    KX_DECLARE_RUNTIME(C2DColumnChart)
};
