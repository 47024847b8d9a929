#include "contour/model/win.h"

#include "platform/archive.h"

namespace ContourSpace
{

void CWin::SetRect(int aLeft, int aTop, int aRight, int aBottom)
{
    m_left = aLeft;
    m_top = aTop;
    m_right = aRight;
    m_bottom = aBottom;
}

void CWin::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_zoomX << m_zoomY << m_originX << m_originY;
    else
        ar >> m_zoomX >> m_zoomY >> m_originX >> m_originY;
}

CPoint WorldToScreen(const CWin& aWin, CDblPoint p)
{
    if (!aWin.HasDrawingArea())
        return {0, 0};
    const double w = aWin.DrawWidth();
    const double h = aWin.DrawHeight();
    const double X = p.x * aWin.GetZoomX() + aWin.GetOriginX();
    const double Y = p.y * aWin.GetZoomY() + aWin.GetOriginY();
    const int x = static_cast<int>(((w * X) / aWin.GetAspect()) * 0.5 + 0.5 * w);
    const int y = static_cast<int>(h * (1 - Y) * 0.5) + aWin.GetTitleHeight();
    return {x, y};
}

CDblPoint ScreenToWorld(const CWin& aWin, int aPx, int aPy, bool aApplyView)
{
    if (!aWin.HasDrawingArea())
        return {0, 0};
    const double py = aPy - aWin.GetTitleHeight();
    const double w = aWin.DrawWidth();
    const double h = aWin.DrawHeight();
    double x = aWin.GetAspect() * (2 * aPx / w - 1);
    double y = 1 - (2 * py) / h;
    if (aApplyView)
    {
        x = (x - aWin.GetOriginX()) / aWin.GetZoomX();
        y = (y - aWin.GetOriginY()) / aWin.GetZoomY();
    }
    return {x, y};
}

double PixelsToWorldY(const CWin& aWin, int n)
{
    return aWin.HasDrawingArea() ? (2.0 * n) / (aWin.GetZoomY() * aWin.DrawHeight()) : 0.0;
}

double PixelsToWorldX(const CWin& aWin, int n)
{
    return aWin.HasDrawingArea() ? (2.0 * aWin.GetAspect() * n) / (aWin.GetZoomX() * aWin.DrawWidth()) : 0.0;
}

} // namespace ContourSpace
