#include "contour/modelgl/pagedraw.h"

#include "contour/modelgl/glfont.h"
#include "contour/modelgl/overlay.h"
#include "graph2d/syscolor.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace ContourSpace
{

namespace
{
void colour(COLORREF c)
{
    glColor3ub(GetRValue(c), GetGValue(c), GetBValue(c));
}

void vertex(const CWin& aWin, int x, int y)
{
    const CDblPoint p = ScreenToWorld(aWin, x, y, false);
    glVertex3d(p.x, p.y, 0.0);
}
} // namespace

void DrawBox(const CWin& aWin, const CRect& aRect, COLORREF aFill, COLORREF aFrame, double aLineWidth)
{
    const CPoint corners[4] = {{aRect.left, aRect.top}, {aRect.right, aRect.top}, {aRect.right, aRect.bottom},
                               {aRect.left, aRect.bottom}};
    colour(aFill);
    glBegin(GL_QUADS);
    for (const CPoint& c : corners)
        vertex(aWin, c.x, c.y);
    glEnd();
    colour(aFrame);
    glLineWidth(static_cast<float>(aLineWidth));
    glBegin(GL_LINE_LOOP);
    for (const CPoint& c : corners)
        vertex(aWin, c.x, c.y);
    glEnd();
}

void DrawTextAt(const CWin& aWin, CGLFont* aFont, const CString& aText, int x, int y, COLORREF aColour)
{
    if (!aFont)
        return;
    const CDblPoint p = ScreenToWorld(aWin, x, y, false);
    aFont->SetColor(aColour);
    aFont->DrawText(static_cast<float>(p.x), static_cast<float>(p.y), aText.GetString());
}

void DrawTextCentred(const CWin& aWin, CGLFont* aFont, const CString& aText, const CRect& aRect,
                     COLORREF aColour, int aMargin)
{
    if (!aFont)
        return;
    const int width = aFont->GetTextExtentScreen(aText).cx;
    DrawTextAt(aWin, aFont, aText, aRect.left + (aRect.right - aRect.left - width) / 2, aRect.bottom - aMargin,
               aColour);
}

void DrawLine(const CWin& aWin, CPoint a, CPoint b, COLORREF aColour, double aLineWidth)
{
    colour(aColour);
    glLineWidth(static_cast<float>(aLineWidth));
    glBegin(GL_LINES);
    vertex(aWin, a.x, a.y);
    vertex(aWin, b.x, b.y);
    glEnd();
}

void DrawArrowMark(const CWin& aWin, int x, int y, double aAngle, double aLength, COLORREF aColour,
                   double aLineWidth)
{
    constexpr double kSpread = std::numbers::pi / 8;
    for (const double angle : {aAngle + kSpread, aAngle - kSpread})
        DrawLine(aWin, {x, y},
                 {x + static_cast<int>(std::cos(angle) * aLength), y + static_cast<int>(std::sin(angle) * aLength)},
                 aColour, aLineWidth);
}

void DrawXorCross(COverlay& aOverlay, int x, int y, COLORREF aColour, int aHalfSize)
{
    // Combined with the window's colour, the cross shows aColour where the window is bare.
    aOverlay.ToggleCross(x, y, aHalfSize, aColour ^ GetSysColor(COLOR_WINDOW));
}

void DrawXorLabel(COverlay& aOverlay, int x, int y, COLORREF aColour, const CString& aText)
{
    aOverlay.ToggleText(x, y, aText, aColour ^ GetSysColor(COLOR_WINDOW));
}

} // namespace ContourSpace
