#include "contour/plot/coordinate.h"

#include "contour/plot/pagefonts.h"
#include "ui/draw/dc.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CCoordinate, CBaseObject)

namespace
{
/// View length of an arm on the screen, and of its head.
constexpr double kArm = 0.2;
constexpr double kHead = 0.03;
/// Printed head length, logical units.
constexpr int kPrintedHead = 10;
constexpr double kHeadSpread = std::numbers::pi / 8;
} // namespace

CCoordinate::CCoordinate() : m_font(PageFont(8)) {}

CBaseObject& CCoordinate::Copy(const CBaseObject& aOther)
{
    CBaseObject::Copy(aOther);
    if (&aOther == this || !aOther.IsKindOf(GetThisClass()))
        return *this;
    const auto& other = static_cast<const CCoordinate&>(aOther);
    m_naming = other.m_naming;
    m_font = other.m_font;
    m_firstColour = other.m_firstColour;
    m_colour = other.m_colour;
    m_firstPoint = other.m_firstPoint;
    m_origin = other.m_origin;
    m_armLength = other.m_armLength;
    m_secondLength = other.m_secondLength;
    m_angle = other.m_angle;
    return *this;
}

CDblPoint CCoordinate::GetDrawPoint() const
{
    const CPoint pixel = WorldToScreen(GetViewport(), m_origin);
    return ScreenToWorld(GetViewport(), pixel.x, pixel.y, false);
}

void CCoordinate::Draw()
{
    if (!IsVisible())
        return;
    const CDblPoint p = GetDrawPoint();
    glLineWidth(1.1f);
    glColor3ub(0, 0, 0);
    glBegin(GL_LINES);
    const double lines[6][4] = {
        {p.x, p.y, p.x + kArm, p.y},
        {p.x, p.y, p.x, p.y + kArm},
        {p.x - kHead, p.y + kArm - kHead, p.x, p.y + kArm},
        {p.x + kHead, p.y + kArm - kHead, p.x, p.y + kArm},
        {p.x + kArm, p.y, p.x + kArm - kHead, p.y - kHead},
        {p.x + kArm, p.y, p.x + kArm - kHead, p.y + kHead},
    };
    for (const auto& l : lines)
    {
        glVertex3d(l[0], l[1], 0.0);
        glVertex3d(l[2], l[3], 0.0);
    }
    glEnd();
}

void CCoordinate::DrawOnDC(CDC& aDc)
{
    if (!IsVisible())
        return;
    const int saved = aDc.SaveDC();
    CPen   pen(PS_SOLID, 0, m_colour);
    CBrush brush(m_colour);
    CFont  font;
    font.CreateFontIndirect(ScaledFont(m_font, *this));
    aDc.SelectObject(&pen);
    aDc.SelectObject(&brush);
    aDc.SelectObject(&font);

    const CPoint o = WorldToScreen(GetViewport(), m_origin);
    const int    c = ScaleXY(m_armLength);
    auto line = [&](int x1, int y1, int x2, int y2) {
        aDc.MoveTo(x1, y1);
        aDc.LineTo(x2, y2);
    };
    line(o.x, o.y, o.x, o.y - c);
    line(o.x, o.y, o.x + c, o.y);
    const int h = ScaleXY(kPrintedHead);
    const struct
    {
        CPoint tip;
        double angle;
    } heads[2] = {{{o.x, o.y - c}, std::numbers::pi / 2}, {{o.x + c, o.y}, std::numbers::pi}};
    for (const auto& head : heads)
        for (const double angle : {head.angle + kHeadSpread, head.angle - kHeadSpread})
            line(head.tip.x, head.tip.y, head.tip.x + static_cast<int>(std::cos(angle) * h),
                 head.tip.y + static_cast<int>(std::sin(angle) * h));

    if (m_naming == kRadialAxial || m_naming == kPlanar)
    {
        const int d = static_cast<int>(std::cos(kHeadSpread) * kPrintedHead);
        aDc.SetBkMode(TRANSPARENT);
        aDc.SetTextAlign(TA_CENTER);
        aDc.TextOut(o.x + c - d, o.y, m_naming == kRadialAxial ? L"r" : L"x");
        aDc.SetTextAlign(TA_RIGHT);
        aDc.TextOut(o.x - d / 2, o.y + d / 2 - c, m_naming == kRadialAxial ? L"z" : L"y");
    }
    aDc.RestoreDC(saved);
}

} // namespace ContourSpace
