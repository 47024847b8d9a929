#include "contour/modelgl/overlay.h"

#include "contour/modelgl/glfont.h"

#include <GL/gl.h>

#include <algorithm>

namespace ContourSpace
{

void COverlay::Toggle(const COverlayFigure& aFigure)
{
    const auto shown = std::find(m_figures.begin(), m_figures.end(), aFigure);
    if (shown != m_figures.end())
        m_figures.erase(shown);
    else
        m_figures.push_back(aFigure);
}

void COverlay::TogglePolyline(std::vector<CPoint> aPoints, bool aClosed)
{
    COverlayFigure figure;
    figure.closed = aClosed;
    figure.points = std::move(aPoints);
    Toggle(figure);
}

void COverlay::ToggleRectangle(CPoint a, CPoint b)
{
    TogglePolyline({a, {b.x, a.y}, b, {a.x, b.y}}, true);
}

void COverlay::ToggleCross(int x, int y, int aHalf, COLORREF aColour)
{
    // Each diagonal one pixel longer at its end, as a pen leaves out its last pixel.
    COverlayFigure down;
    down.mode = COverlayFigure::Mode::Xor;
    down.colour = aColour;
    down.points = {{x - aHalf, y - aHalf}, {x + aHalf + 1, y + aHalf + 1}};
    COverlayFigure up = down;
    up.points = {{x - aHalf, y + aHalf}, {x + aHalf + 1, y - aHalf - 1}};
    Toggle(down);
    Toggle(up);
}

void COverlay::ToggleText(int x, int y, const CString& aText, COLORREF aColour)
{
    COverlayFigure label;
    label.mode = COverlayFigure::Mode::Xor;
    label.colour = aColour;
    label.points = {{x, y}};
    label.text = aText;
    Toggle(label);
}

void DrawOverlay(const COverlay& aOverlay, int aWidth, int aHeight, CGLFont* aFont)
{
    if (aOverlay.IsEmpty() || aWidth <= 0 || aHeight <= 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Pixel centres, y downwards like the window's coordinates.
    glOrtho(0.0, aWidth, aHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_COLOR_LOGIC_OP);
    glLineWidth(1.0f);
    for (const COverlayFigure& figure : aOverlay.Figures())
    {
        if (figure.mode == COverlayFigure::Mode::Invert)
        {
            glLogicOp(GL_INVERT);
        }
        else
        {
            glLogicOp(GL_XOR);
            glColor3ub(GetRValue(figure.colour), GetGValue(figure.colour), GetBValue(figure.colour));
        }
        if (!figure.text.IsEmpty())
        {
            // The glyphs rise from the baseline, so the text stands above its point.
            if (aFont && !figure.points.empty())
            {
                aFont->SetColor(figure.colour);
                aFont->DrawText(figure.points[0].x + 0.5f, figure.points[0].y + 0.5f, figure.text.GetString());
            }
            continue;
        }
        glBegin(figure.closed ? GL_LINE_LOOP : GL_LINE_STRIP);
        for (const CPoint& p : figure.points)
            glVertex2d(p.x + 0.5, p.y + 0.5);
        glEnd();
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace ContourSpace
