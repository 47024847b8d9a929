#include "contour/plot/labelbox.h"

#include "contour/modelgl/baseobject.h"
#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/plothost.h"
#include "contour/plot/pagefonts.h"
#include "ui/draw/dc.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace ContourSpace
{

CSize EvenTextExtent(CDC& aDc, const LOGFONT& aFont, const CString& aText)
{
    CSize size = TextExtent(aDc, aFont, aText);
    size.cx += size.cx & 1;
    size.cy += size.cy & 1;
    return size;
}

void MeasureOnScreen(CBaseObject& aObject)
{
    CFontMeasureDevice screen;
    CDC                dc(screen);
    aObject.Measure(dc);
}

CDblPoint TurnAbout(CDblPoint aPoint, CDblPoint aCentre, double aDegrees)
{
    const double vx = aPoint.x - aCentre.x;
    const double vy = aPoint.y - aCentre.y;
    const double r = std::hypot(vx, vy);
    const double theta = std::atan2(vy, vx) + aDegrees * std::numbers::pi / 180.0;
    return {aCentre.x + r * std::cos(theta), aCentre.y + r * std::sin(theta)};
}

bool NearPixel(CPoint a, CPoint b)
{
    return std::abs(a.x - b.x) < 10 && std::abs(a.y - b.y) < 10;
}

void CHungBox::Measure(CDC& aDc, const LOGFONT& aFont, const CString& aText)
{
    m_textSize = EvenTextExtent(aDc, aFont, aText);
    const int cy = m_textSize.cy;
    m_box = CRect(0, 0, m_textSize.cx, cy);
    m_box.InflateRect(cy >> 2, cy >> 3);
    m_box.OffsetRect(-m_box.left, -m_box.top);
}

bool CHungBox::Contains(int aX, int aY) const
{
    const CRect box(m_corner.x, m_corner.y - m_box.Height(), m_corner.x + m_box.Width(), m_corner.y);
    return box.PtInRect({aX, aY});
}

void CHungBox::BeginDrag(int aX, int aY)
{
    m_offset = {m_corner.x - aX, m_corner.y - aY};
    m_rest = m_corner;
    m_corner = {aX, aY};
    m_dragged = true;
}

void CHungBox::DragTo(const CWin& aWin, int aX, int aY)
{
    const CRect c = aWin.GetRect();
    const int   band = aWin.GetTitleHeight();
    const int   dx = m_offset.cx;
    const int   dy = m_offset.cy;
    const int   w = m_box.Width();
    const int   h = m_box.Height();
    int         x = aX;
    int         y = aY;
    if (x + dx + w + 1 >= c.right)
        x = c.right - dx - w - 1;
    if (c.left >= x + dx - 1)
        x = c.left - dx + 1;
    if (band + c.top >= y + dy - h - 2)
        y = c.top + band + h - dy + 2;
    if (y + dy + 1 >= c.bottom)
        y = c.bottom - dy - 1;
    m_corner = {x, y};
    m_dragged = true;
}

void CHungBox::EndDrag()
{
    m_corner = GetDragCorner();
    m_offset = {};
    m_dragged = false;
}

void CDragFeedback::Show(COverlay& aOverlay, std::vector<COverlayFigure> aFigures)
{
    Clear(aOverlay);
    for (const COverlayFigure& figure : aFigures)
        aOverlay.Toggle(figure);
    m_shown = std::move(aFigures);
}

void CDragFeedback::Clear(COverlay& aOverlay)
{
    for (const COverlayFigure& figure : m_shown)
        aOverlay.Toggle(figure);
    m_shown.clear();
}

void CDragFeedback::Clear(const CBaseObject& aObject)
{
    if (IPlotHost* host = aObject.GetManager())
        Clear(host->GetOverlay());
    m_shown.clear();
}

COverlayFigure CDragFeedback::Outline(const CRect& aRect)
{
    COverlayFigure figure;
    figure.closed = true;
    figure.points = {{aRect.left, aRect.top}, {aRect.right, aRect.top}, {aRect.right, aRect.bottom},
                     {aRect.left, aRect.bottom}};
    return figure;
}

COverlayFigure CDragFeedback::Line(CPoint a, CPoint b)
{
    COverlayFigure figure;
    figure.points = {a, b};
    return figure;
}

std::vector<COverlayFigure> CDragFeedback::Cross(CPoint c, int h)
{
    return {Line({c.x - h, c.y - h}, {c.x + h + 1, c.y + h + 1}), Line({c.x - h, c.y + h}, {c.x + h + 1, c.y - h - 1})};
}

} // namespace ContourSpace
