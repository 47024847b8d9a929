// What the boxed page objects share (text windows, value labels, profile labels): the
// text size they measure, the clamp that keeps a dragged box inside the plot, the turning of
// their anchors with the picture, and the figures they show over the plot while dragged.
#pragma once

#include "contour/model/dblpoint.h"
#include "contour/model/win.h"
#include "contour/modelgl/overlay.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <vector>

class CDC;

namespace ContourSpace
{

class CBaseObject;

/// Size of aText in aFont on aDc, each side raised to the next even number.
CSize EvenTextExtent(CDC& aDc, const LOGFONT& aFont, const CString& aText);

/// aObject's Measure on the measuring device: the screen's sizes, the same on and off screen.
void MeasureOnScreen(CBaseObject& aObject);

/// aPoint turned counter-clockwise by aDegrees about aCentre (world plane, y upwards).
CDblPoint TurnAbout(CDblPoint aPoint, CDblPoint aCentre, double aDegrees);

/// True when the window pixels lie within 9 pixels of each other in both directions.
bool NearPixel(CPoint a, CPoint b);

/// The text box of a label, hung by its lower left corner (the corner, window pixels) and
/// dragged by the pointer. While dragged, the corner follows the pointer and the box lies at
/// the corner plus the offset the pointer took hold of it by.
class CHungBox
{
public:
    /// The text's size on aDc, raised to even numbers, and the box around it: a quarter of the
    /// text height more on either side, an eighth above and below.
    void Measure(CDC& aDc, const LOGFONT& aFont, const CString& aText);
    /// The window pixel lies in the box hung at the corner.
    bool Contains(int aX, int aY) const;

    /// The pointer at (x, y) takes hold of the box.
    void BeginDrag(int aX, int aY);
    /// The pointer moved: the box stays one pixel inside the sides and the bottom of aWin's
    /// client rectangle and two pixels below its title band.
    void DragTo(const CWin& aWin, int aX, int aY);
    /// The box stays where it was dragged to.
    void EndDrag();
    bool IsDragged() const { return m_dragged; }

    CPoint GetCorner() const { return m_corner; }
    void   SetCorner(CPoint aCorner) { m_corner = aCorner; }
    /// Where the box stands: before the drag while dragged, else the corner.
    CPoint GetRestCorner() const { return m_dragged ? m_rest : m_corner; }
    /// Where the dragged box would go.
    CPoint GetDragCorner() const { return {m_corner.x + m_offset.cx, m_corner.y + m_offset.cy}; }
    /// Box size, upper left at the origin; 50 x 50 until measured.
    const CRect& GetBox() const { return m_box; }
    CSize        GetTextSize() const { return m_textSize; }

private:
    CPoint m_corner;
    CSize  m_offset;  ///< box corner minus pointer while dragged, else 0
    CPoint m_rest;
    CRect  m_box{0, 0, 50, 50};
    CSize  m_textSize;
    bool   m_dragged = false;
};

/// The figures one object shows in the plot's overlay while it is dragged. Showing new
/// figures takes the previous ones away, so the overlay holds each object's latest only.
class CDragFeedback
{
public:
    void Show(COverlay& aOverlay, std::vector<COverlayFigure> aFigures);
    /// Takes the figures away from aOverlay.
    void Clear(COverlay& aOverlay);
    /// Takes the figures away from the overlay of aObject's plot; forgets them without one.
    void Clear(const CBaseObject& aObject);
    bool IsShown() const { return !m_shown.empty(); }

    /// An inverted outline of aRect; an inverted line from a to b.
    static COverlayFigure Outline(const CRect& aRect);
    static COverlayFigure Line(CPoint a, CPoint b);
    /// The two inverted diagonals of the square of half size aHalf around aCentre: the mark of
    /// a place where a dragged object would be dropped.
    static std::vector<COverlayFigure> Cross(CPoint aCentre, int aHalf);

private:
    std::vector<COverlayFigure> m_shown;
};

} // namespace ContourSpace
