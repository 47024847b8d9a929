#include "contour/plot/profile.h"

#include "contour/modelgl/glfont.h"
#include "contour/modelgl/pagedraw.h"
#include "contour/plot/pagefonts.h"
#include "graph2d/syscolor.h"
#include "ui/draw/dc.h"

#include <numbers>

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CProfile, CBaseObject)
KX_IMPLEMENT_ABSTRACT(CProfileLabel, CBaseObject)

CProfile::CProfile(const CProfile& aOther) : CBaseObject(aOther)
{
    CopyFrom(aOther);
}

void CProfile::CopyFrom(const CProfile& aOther)
{
    if (&aOther == this)
        return;
    Copy(aOther);
    m_modelLine = aOther.m_modelLine;
    m_plotLine = aOther.m_plotLine;
    m_dragging = aOther.m_dragging;
    m_colour = aOther.m_colour;
    m_selectedColour = aOther.m_selectedColour;
    m_mouse = aOther.m_mouse;
    m_centreDx = aOther.m_centreDx;
    m_centreDy = aOther.m_centreDy;
    for (int i = 0; i < 4; ++i)
        m_ends[i] = aOther.m_ends[i];
    m_rotationCentre = aOther.m_rotationCentre;
    m_rotationAngle = aOther.m_rotationAngle;
    m_decimals = aOther.m_decimals;
}

CString CProfile::GetLengthText() const
{
    CString text;
    text.Format(L"%.*lfmm / %.*lfmm", m_decimals, (m_modelLine.xa - m_modelLine.xb) * 1000.0, m_decimals,
                (m_modelLine.ya - m_modelLine.yb) * 1000.0);
    return text;
}

void CProfile::UpdatePixels()
{
    const SProfileLine& l = m_plotLine;
    const CDblPoint     ends[4] = {{l.xb, l.y0}, {l.xa, l.y0}, {l.x0, l.ya}, {l.x0, l.yb}};
    for (int i = 0; i < 4; ++i)
        m_ends[i] = WorldToScreen(GetViewport(), Turned(ends[i]));
}

CPoint CProfile::GetCentrePixel() const
{
    return WorldToScreen(GetViewport(), Turned({m_plotLine.x0, m_plotLine.y0}));
}

void CProfile::ResetRotation()
{
    m_rotationAngle = 0.0;
    m_rotationCentre = {};
}

void CProfile::Draw()
{
    if (!IsVisible())
        return;
    UpdatePixels();
    const COLORREF colour = IsSelected() ? m_selectedColour : m_colour;
    const double   s = ScaleXY(10);
    const double   alpha = m_rotationAngle * std::numbers::pi / 180.0;
    const double   pi = std::numbers::pi;
    const CWin&    win = GetViewport();
    // Each head points outwards: its strokes open back along the line, in pixels (y down).
    const double headings[4] = {-alpha, pi - alpha, pi / 2 - alpha, 1.5 * pi - alpha};
    for (int i = 0; i < 4; ++i)
        DrawArrowMark(win, m_ends[i].x, m_ends[i].y, headings[i], s, colour, 1.1);
    DrawLine(win, m_ends[1], m_ends[0], colour, 1.1);
    DrawLine(win, m_ends[3], m_ends[2], colour, 1.1);
}

bool CProfile::HitTest(int aX, int aY)
{
    return IsVisible() && NearPixel(GetCentrePixel(), {aX, aY});
}

void CProfile::BeginMove(int aX, int aY, COverlay& aOverlay)
{
    m_mouse = {aX, aY};
    const CPoint centre = GetCentrePixel();
    m_centreDx = centre.x - aX;
    m_centreDy = centre.y - aY;
    m_dragging = true;
    m_feedback.Clear(aOverlay);
    UpdatePixels();
}

void CProfile::DragTo(int aX, int aY)
{
    m_mouse = {aX, aY};
    UpdatePixels();
}

void CProfile::ShowDragFeedback(COverlay& aOverlay, bool aOnBody)
{
    if (aOnBody)
        m_feedback.Clear(aOverlay);
    else
        m_feedback.Show(aOverlay, CDragFeedback::Cross(GetCentreMousePoint(m_mouse.x, m_mouse.y), 4));
}

void CProfile::EndMove()
{
    m_feedback.Clear(*this);
    m_dragging = false;
}

CProfileLabel::CProfileLabel() : m_font(PageFont(10)), m_background(GetSysColor(COLOR_INFOBK)) {}

CProfileLabel::CProfileLabel(const CProfileLabel& aOther) : CBaseObject(aOther)
{
    CopyFrom(aOther);
}

void CProfileLabel::CopyFrom(const CProfileLabel& aOther)
{
    if (&aOther == this)
        return;
    Copy(aOther);
    m_hung = aOther.m_hung;
    m_selRect = aOther.m_selRect;
    m_modelLine = aOther.m_modelLine;
    m_plotLine = aOther.m_plotLine;
    m_anchor = aOther.m_anchor;
    m_profileId = aOther.m_profileId;
    m_rotationCentre = aOther.m_rotationCentre;
    m_rotationAngle = aOther.m_rotationAngle;
    m_baseText = aOther.m_baseText;
    m_text = aOther.m_text;
    m_textColour = aOther.m_textColour;
    m_font = aOther.m_font;
    m_frameColour = aOther.m_frameColour;
    m_background = aOther.m_background;
}

void CProfileLabel::ResetRotation()
{
    m_rotationAngle = 0.0;
    m_rotationCentre = {};
}

void CProfileLabel::SetPlotLine(const SProfileLine& aLine)
{
    m_plotLine = aLine;
    m_anchor = {aLine.x0, aLine.y0};
}

void CProfileLabel::Measure(CDC& aDc)
{
    m_hung.Measure(aDc, m_font, m_text);
}

void CProfileLabel::SetText(const CString& aText)
{
    m_text = aText;
    MeasureOnScreen(*this);
}

void CProfileLabel::SetBaseText(const CString& aText)
{
    const int at = m_baseText.IsEmpty() ? -1 : m_text.Find(m_baseText);
    if (at < 0)
        m_text = aText;
    else
        m_text = m_text.Left(at) + aText + m_text.Mid(at + m_baseText.GetLength());
    m_baseText = aText;
    MeasureOnScreen(*this);
}

void CProfileLabel::SetFont(const LOGFONT& aFont)
{
    m_font = aFont;
    MeasureOnScreen(*this);
}

CPoint CProfileLabel::anchorPixel() const
{
    return WorldToScreen(GetViewport(), TurnAbout(m_anchor, m_rotationCentre, m_rotationAngle));
}

CRect CProfileLabel::GetDrawnRect(CPoint aCorner) const
{
    const CRect& box = m_hung.GetBox();
    const int    x = ScaleX(aCorner.x);
    const int    y = ScaleY(aCorner.y);
    return {x, y - ScaleY(box.Height()), x + ScaleX(box.Width()), y};
}

void CProfileLabel::Draw()
{
    if (!IsVisible())
        return;
    CPassFonts fonts(*this);
    const auto font = fonts.Make(ScaledFont(m_font, *this));
    if (!font)
        return;
    const CRect  rect = GetDrawnRect(m_hung.GetRestCorner());
    const CPoint corner{rect.left, rect.bottom};
    const CWin&  win = GetViewport();
    DrawBox(win, rect, m_background, m_frameColour, 1.1);
    DrawTextAt(win, font.get(), m_text, corner.x, corner.y - 5, m_textColour);
    DrawLine(win, corner, anchorPixel(), m_frameColour, 1.1);
}

bool CProfileLabel::HitTest(int aX, int aY)
{
    return IsVisible() && m_hung.Contains(aX, aY);
}

void CProfileLabel::showBoxFeedback(COverlay& aOverlay)
{
    const CPoint corner = m_hung.GetDragCorner();
    m_feedback.Show(aOverlay, {CDragFeedback::Outline(GetDrawnRect(corner)),
                               CDragFeedback::Line(corner, anchorPixel())});
}

void CProfileLabel::BeginMove(int aX, int aY, COverlay& aOverlay)
{
    m_hung.BeginDrag(aX, aY);
    showBoxFeedback(aOverlay);
}

void CProfileLabel::MoveTo(int aX, int aY, COverlay& aOverlay)
{
    m_hung.DragTo(GetViewport(), aX, aY);
    showBoxFeedback(aOverlay);
}

void CProfileLabel::EndMove()
{
    m_feedback.Clear(*this);
    m_hung.EndDrag();
}

} // namespace ContourSpace
