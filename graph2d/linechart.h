// Line charts: the points drawn as a polyline (or loose points) with a mark at every point,
// and the point mark CMark they draw.
//
// Stored forms: CMark version 1, int32 type, colour, width, height (a bitmap mark, type 30 and
// above, is stored as a grey 5 mm filled square). C2DLineChart: the curve part, version 1,
// int32 connected, the CMark object, int32 reserved, then the point list.
#pragma once

#include "graph2d/graph.h"

#include <memory>

/// A point mark: 0 none, 1/2 filled/hollow square, 3/4 circle, 5/6 triangle, 7/8 diamond,
/// 9 asterisk, 10 to 29 nothing, 30 and above a registered bitmap. Sizes in HIMETRIC.
class CMark : public CObject
{
    KX_DECLARE_RUNTIME(CMark)

public:
    enum
    {
        None = 0,
        FilledSquare = 1,
        HollowSquare = 2,
        FilledCircle = 3,
        HollowCircle = 4,
        FilledTriangle = 5,
        HollowTriangle = 6,
        FilledDiamond = 7,
        HollowDiamond = 8,
        Asterisk = 9,
        FirstBitmap = 30
    };

    CMark() = default;
    CMark(int aType, COLORREF aColour, int aWidth, int aHeight)
        : m_type(aType), m_colour(aColour), m_width(aWidth), m_height(aHeight) {}

    virtual CMark* Clone() const { return new CMark(m_type, m_colour, m_width, m_height); }
    /// Draws the mark centred on (x, y) (logical units) at its physical size.
    virtual void   Draw(CDC* aDC, int x, int y);
    /// Width and height: the fields, or a bitmap's size in pixels ((0, 0) when not registered).
    CSize          GetSize() const;

    int      GetType() const { return m_type; }
    void     SetType(int aType) { m_type = aType; }
    COLORREF GetColor() const { return m_colour; }
    void     SetColor(COLORREF aColour) { m_colour = aColour; }
    int      GetWidth() const { return m_width; }
    int      GetHeight() const { return m_height; }
    void     SetSize(int aWidth, int aHeight)
    {
        m_width = aWidth;
        m_height = aHeight;
    }

    void Serialize(CArchive& ar) override;

private:
    int      m_type = FilledSquare;
    COLORREF m_colour = 0;
    int      m_width = 150;
    int      m_height = 150;
};

/// A picture registered as a bitmap mark.
struct MARK_BITMAP
{
    int key = 0;     ///< mark type, 30 and above
    int width = 0;   ///< pixels
    int height = 0;
};

/// The bitmap mark of a type, or nullptr. Nothing registers bitmaps in this program, so the
/// registry stays empty and bitmap marks draw nothing.
const MARK_BITMAP* FindMarkBitmap(int aType);

class C2DLineChartSkeleton : public C2DPointSkeleton
{
    KX_DECLARE_RUNTIME(C2DLineChartSkeleton)

public:
    /// Connected, with a filled black square mark of 150 × 150 HIMETRIC.
    C2DLineChartSkeleton() : m_mark(std::make_unique<CMark>()) {}

    void Init(const _2D_GRAPH_DATA& aData) override;
    void Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom) override;
    C2DGraph* HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX, int aCursorY,
                      CPoint* aDevicePoint, double* aDistance, C2DPoint* aValuePoint, int* aIndex) override;
    bool IntersectsRect(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis, double x1, double x2, double y1, double y2) override;
    void DrawLegendSample(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom) override;
    C2DGraph* CreateStored() const override;

    virtual void     SetConnected(bool aOn) { m_connected = aOn; }
    virtual bool     IsConnected() const { return m_connected; }
    virtual void     SetMarkType(int aType) { m_mark->SetType(aType); }
    virtual int      GetMarkType() const { return m_mark->GetType(); }
    virtual void     SetMarkColor(COLORREF aColour) { m_mark->SetColor(aColour); }
    COLORREF         GetMarkColor() const { return m_mark->GetColor(); }
    /// The mark colour by the curve's drawing rule.
    virtual COLORREF GetMarkDrawColor(CDC* aDC, bool aRaw) const { return drawColorOf(m_mark->GetColor(), aDC, aRaw); }
    virtual void     SetMarkSize(int aWidth, int aHeight) { m_mark->SetSize(aWidth, aHeight); }
    virtual CSize    GetMarkSize() const { return m_mark->GetSize(); }
    const CMark&     GetMark() const { return *m_mark; }

    void Serialize(CArchive& ar) override;

protected:
    /// This curve's own fields into aCopy (a line chart that gets its points apart).
    void copyFields(C2DLineChartSkeleton& aCopy) const;

private:
    /// A pen of the curve's draw colour and width, selected while it lives.
    void drawPolyline(CDC* aDC);

    bool                   m_connected = true;
    std::unique_ptr<CMark> m_mark;
    int                    m_reserved = 0;  ///< kept and stored, not used
};

class C2DLineChart : public TOwnPointsChart<C2DLineChart, C2DLineChartSkeleton>
{
    KX_DECLARE_RUNTIME(C2DLineChart)
};
