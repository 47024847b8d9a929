// Curves of a graph. C2DGraph carries what every curve has (name, tooltip text, colour, line
// width and style, display flags, selection) and the operations the plot, the legend, the
// property pages and the exports call on any curve. C2DPointSkeleton adds what every
// point-based curve has: initialisation from _2D_GRAPH_DATA, range queries, interpolation and
// the text export; it reads its points only through GetPointCount and GetPoint. The concrete
// charts keep their points in a C2DPoints list (linechart.h, polygonchart.h, columnchart.h).
//
// Every drawing and hit test gets the plot rectangle in logical units and maps the graph set's
// x axis to (left, right) and the subset's y axis to (bottom, top) while it runs. Point values
// are data units; a point whose coordinates are not finite numbers is skipped.
//
// Stored part written first by every curve: version byte 2 (reading 1 and 2), name, tooltip
// text, int32 colour and width, int32 has-style and the CLineStyle object, int32 drawing mode,
// interactive and in-legend, and (version 2) int32 hidden.
#pragma once

#include "graph2d/obarray.h"
#include "graph2d/point.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <functional>
#include <memory>

class CAxis;
class CBrush;
class CDC;
class CLineStyle;
class C2DGraphSet;
class C2DGraphSubSet;

/// What a page or view fills in to add a curve (C2DGraphSubSet::AddGraph).
struct _2D_GRAPH_DATA
{
    CString     name;
    CString     toolTipText;
    CObArray*   points = nullptr;   ///< C2DPoint objects; see ownPoints
    bool        ownPoints = true;   ///< the curve deletes the points and the array
    bool        connect = true;     ///< line charts join their points
    COLORREF    colour = 255;
    int         width = 0;          ///< HIMETRIC
    CLineStyle* lineStyle = nullptr;  ///< Not owned: one of the graph set's styles
    int         markType = 1;       ///< filled square
    COLORREF    markColour = 0;
    int         markWidth = 150;    ///< HIMETRIC
    int         markHeight = 150;
    bool        polygon = false;
    bool        clip = true;        ///< polygon charts are clipped to the plot
    bool        red = false;        ///< with polygon: drawn whole, hit near its outline
    bool        column = false;
    bool        verticalColumns = true;
    int         pairedSeries = 0;   ///< serial id of the column chart whose slot this one shares
    CBrush*     brush = nullptr;    ///< Not owned: one of the graph brush list
    COLORREF    outlineColour = 0;
    bool        interactive = true;
    bool        inLegend = true;
    bool        hidden = false;
};

/// Clips a segment given in scale coordinates to [xmin, xmax] × [ymin, ymax] and moves both ends
/// to its visible part. False when nothing is visible (also for coordinates that are not finite
/// numbers).
bool ClipSegment(C2DPoint& aP1, C2DPoint& aP2, double aXMin, double aXMax, double aYMin, double aYMax);

/// Length of the logical vector (x2 − x1, y2 − y1) in hundredths of a millimetre.
double GetHimetricDistance(CDC* aDC, int x1, int y1, int x2, int y2);

/// Where a hit test looks: 2 mm around the cursor and within the plot rectangle, as scale
/// coordinates of the two axes (x0 <= x1, y0 <= y1).
struct SHitBox
{
    double x0, x1, y0, y1;
};
SHitBox GetHitBox(CDC* aDC, const CAxis& aX, const CAxis& aY, int aLeft, int aTop, int aRight, int aBottom,
                  int aCursorX, int aCursorY);

/// The points of the segment a–b (scale coordinates) that a hit test weighs: where the segment
/// is clipped to the box, the foot of the perpendicular from the cursor when it falls on the
/// segment, else both ends. Each goes to aCandidate(device point, scale point).
void HitSegment(const CAxis& aX, const CAxis& aY, C2DPoint a, C2DPoint b, const SHitBox& aBox, int aCursorX,
                int aCursorY, const std::function<void(CPoint, const C2DPoint&)>& aCandidate);

class C2DGraph : public CObject
{
    KX_DECLARE_RUNTIME(C2DGraph)

public:
    /// A new curve takes the next serial id of the program (the first is 1).
    C2DGraph();
    C2DGraph(const C2DGraph&) = delete;
    C2DGraph& operator=(const C2DGraph&) = delete;
    ~C2DGraph() override;

    /// A new curve of the same concrete class that owns copies of the points.
    virtual C2DGraph* Clone() const = 0;
    /// Copies serial id, texts, colour, width, line style (the same object), drawing mode and
    /// flags; clears selection changed.
    void Copy(const C2DGraph& aSource);

    C2DGraphSubSet* GetOwner() const { return m_owner; }
    void            SetOwner(C2DGraphSubSet* aOwner) { m_owner = aOwner; }
    /// The owner's graph set, or nullptr.
    C2DGraphSet*    GetGraphSet() const;
    int             GetSerialId() const { return m_serialId; }

    virtual void    SetName(const CString& aName) { m_name = aName; }
    virtual CString GetName() const { return m_name; }
    virtual void    SetToolTipText(const CString& aText) { m_toolTipText = aText; }
    virtual CString GetToolTipText() const { return m_toolTipText; }

    virtual void     SetColor(COLORREF aColour) { m_colour = aColour; }
    COLORREF         GetColor() const { return m_colour; }
    /// The colour to draw with: the colour itself when aRaw; else the highlight colour when
    /// selected (unless the set says not to), the set's hidden colour when hidden and shown;
    /// XORed with the background in the XOR drawing mode.
    virtual COLORREF GetDrawColor(CDC* aDC, bool aRaw) const;

    virtual void        SetWidth(int aWidth) { m_width = aWidth; }
    virtual int         GetWidth() const { return m_width; }
    /// The style (not owned) the segments are drawn with, or nullptr for plain lines. A style
    /// that is shared by curves rather than owned by a set is kept alive by every curve that
    /// uses it.
    virtual void        SetLineStyle(CLineStyle* aStyle);
    virtual CLineStyle* GetLineStyle() const { return m_lineStyle; }

    int  GetDrawMode() const { return m_drawMode; }
    void SetDrawMode(int aMode) { m_drawMode = aMode; }

    virtual void SetInteractive(bool aOn) { m_interactive = aOn; }
    virtual bool IsInteractive() const { return m_interactive; }
    virtual void SetInLegend(bool aOn) { m_inLegend = aOn; }
    virtual bool IsInLegend() const { return m_inLegend; }
    virtual void SetHidden(bool aOn) { m_hidden = aOn; }
    virtual bool IsHidden() const { return m_hidden; }
    virtual void SetSelected(bool aOn);
    virtual bool IsSelected() const { return m_selected; }
    bool         IsSelectionChanged() const { return m_selectionChanged; }
    void         SetSelectionChanged(bool aOn) { m_selectionChanged = aOn; }

    /// y at x: a point with exactly this x, else the first pair of points around it.
    virtual bool GetYAt(double x, double& y) const { return false; }
    /// The y range over [x1, x2]: DBL_MAX and −DBL_MAX when nothing lies there.
    virtual void GetYRange(double x1, double x2, double& aYMin, double& aYMax) const;

    /// The curve when it lies near the cursor (logical units), with the point nearest to it on
    /// the device, its distance in HIMETRIC, its values and its point index (−1 between
    /// points); nullptr otherwise.
    virtual C2DGraph* HitTest(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom, int aCursorX, int aCursorY,
                              CPoint* aDevicePoint, double* aDistance, C2DPoint* aValuePoint, int* aIndex);
    /// Whether the curve passes through the value rectangle [x1, x2] × [y1, y2].
    virtual bool IntersectsRect(CDC* aDC, CAxis* aXAxis, CAxis* aYAxis, double x1, double x2, double y1, double y2);

    /// Sets the curve's drawing mode on the DC (EndDraw puts the previous one back).
    virtual void BeginDraw(CDC* aDC);
    /// Draws the curve into the plot rectangle (logical units).
    virtual void Draw(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom);
    virtual void EndDraw(CDC* aDC);
    /// The curve's picture in a legend rectangle (logical units).
    virtual void DrawLegendSample(CDC* aDC, int aLeft, int aTop, int aRight, int aBottom) {}
    /// One segment in logical units, by the line style when there is one.
    virtual void DrawSegment(CDC* aDC, int x1, int y1, int x2, int y2);

    /// A stored copy of a curve whose class cannot be stored: a concrete chart that owns
    /// copies of the points; nullptr in the base.
    virtual C2DGraph* CreateStored() const { return nullptr; }
    /// Appends the curve as text (formats 1 and 2) to aOut.
    virtual void ExportText(CString& aOut, int aFormat) const {}

    void Serialize(CArchive& ar) override;

protected:
    /// Maps the set's x axis and the subset's y axis onto the plot rectangle while it lives.
    class AxisMapping
    {
    public:
        AxisMapping(const C2DGraph& aGraph, int aLeft, int aTop, int aRight, int aBottom);
        ~AxisMapping();
        AxisMapping(const AxisMapping&) = delete;
        AxisMapping& operator=(const AxisMapping&) = delete;
        /// Both axes exist.
        bool   IsValid() const { return m_x && m_y; }
        CAxis* X() const { return m_x; }
        CAxis* Y() const { return m_y; }

    private:
        CAxis*              m_x = nullptr;
        CAxis*              m_y = nullptr;
        std::pair<int, int> m_xBefore, m_yBefore;
    };

    /// The pen width of the curve in logical units: the mean of the width's x and y components.
    int  logicalWidth(CDC* aDC) const;
    /// A colour by the drawing rule of GetDrawColor.
    COLORREF drawColorOf(COLORREF aColour, CDC* aDC, bool aRaw) const;

private:
    C2DGraphSubSet*             m_owner = nullptr;  ///< Not owned
    int                         m_serialId;
    CString                     m_name;
    CString                     m_toolTipText;
    COLORREF                    m_colour = 255;
    int                         m_width = 0;
    CLineStyle*                 m_lineStyle = nullptr;  ///< Not owned (see SetLineStyle)
    std::shared_ptr<CLineStyle> m_sharedStyle;          ///< keeps a curve-borne style alive
    int                         m_drawMode = R2_COPYPEN;
    bool                        m_interactive = true;
    bool                        m_inLegend = true;
    bool                        m_hidden = false;
    bool                        m_selected = false;
    bool                        m_selectionChanged = false;
    int                         m_savedDrawMode = R2_COPYPEN;
};

/// A curve whose points come from GetPointCount and GetPoint.
class C2DPointSkeleton : public C2DGraph
{
    KX_DECLARE_RUNTIME(C2DPointSkeleton)

public:
    bool GetYAt(double x, double& y) const override;
    void GetYRange(double x1, double x2, double& aYMin, double& aYMax) const override;
    void ExportText(CString& aOut, int aFormat) const override;

    /// Takes the record's texts, colour, width, style and flags; the charts add their own
    /// fields and attach the points.
    virtual void Init(const _2D_GRAPH_DATA& aData);
    virtual int  GetPointCount() const = 0;
    /// Point aIndex; an index outside the points raises CInvalidArgException.
    virtual void GetPoint(C2DPoint& aPoint, int aIndex) const = 0;
    /// Smallest and greatest x: DBL_MAX and −DBL_MAX without points.
    virtual void GetXRange(double& aXMin, double& aXMax) const;
};

/// The point list of a concrete chart: an array of C2DPoint objects that it owns or borrows.
///
/// Stored object of schema 1: version byte 1, int32 count, then the C2DPoint objects.
class C2DPoints : public CObject
{
    KX_DECLARE_RUNTIME(C2DPoints)

public:
    C2DPoints() = default;
    C2DPoints(const C2DPoints&) = delete;
    C2DPoints& operator=(const C2DPoints&) = delete;
    ~C2DPoints() override { Release(); }

    /// Releases the current list and takes aPoints; with aOwned the list deletes the points
    /// and the array.
    void Attach(CObArray* aPoints, bool aOwned);
    /// Deletes the points and the array when owned; the list is then empty.
    void Release();
    /// A new owned array with a copy of every point of aOther (none when it has no array).
    void CopyFrom(const C2DPoints& aOther);
    void Assign(const C2DPoints& aOther) { CopyFrom(aOther); }

    int  GetCount() const { return m_points ? m_points->GetSize() : 0; }
    /// A copy of point aIndex; an index outside raises CInvalidArgException.
    void GetAt(C2DPoint& aPoint, int aIndex) const;
    /// The point itself; an index outside raises CInvalidArgException.
    const C2DPoint& PointAt(int aIndex) const;
    bool IsOwned() const { return m_owned; }

    void Serialize(CArchive& ar) override;

private:
    CObArray* m_points = nullptr;  ///< owned with the points when m_owned
    bool      m_owned = false;
};

/// A curve kind that keeps its points itself: the skeleton draws, hit-tests and stores the
/// curve's own fields, the point list follows them in the stored record. Derived is the stored
/// class (its run-time class names the record); the skeleton gives copyFields.
template <class Derived, class Skeleton>
class TOwnPointsChart : public Skeleton
{
public:
    void Init(const _2D_GRAPH_DATA& aData) override
    {
        Skeleton::Init(aData);
        m_points.Attach(aData.points, aData.ownPoints);
    }
    C2DGraph* Clone() const override
    {
        auto copy = std::make_unique<Derived>();
        this->copyFields(*copy);
        copy->GetPoints().Assign(m_points);
        return copy.release();
    }
    int        GetPointCount() const override { return m_points.GetCount(); }
    void       GetPoint(C2DPoint& aPoint, int aIndex) const override { m_points.GetAt(aPoint, aIndex); }
    C2DPoints& GetPoints() { return m_points; }

    void Serialize(CArchive& ar) override
    {
        Skeleton::Serialize(ar);
        m_points.Serialize(ar);
    }

private:
    C2DPoints m_points;
};
