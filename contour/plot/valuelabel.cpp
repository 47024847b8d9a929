#include "contour/plot/valuelabel.h"

#include "contour/modelgl/glfont.h"
#include "contour/modelgl/pagedraw.h"
#include "contour/plot/pagefonts.h"
#include "graph2d/syscolor.h"
#include "ui/draw/dc.h"

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CLabel, CBaseObject)

namespace
{
CString FormatNumber(double aValue, int aDecimals)
{
    CString text;
    text.Format(L"%.*lf", aDecimals, aValue);
    return text;
}
} // namespace

CLabel::CLabel() : m_font(PageFont(10)), m_background(GetSysColor(COLOR_INFOBK)) {}

CLabel::CLabel(const CLabel& aOther) : CBaseObject(aOther)
{
    CopyFrom(aOther);
}

void CLabel::CopyFrom(const CLabel& aOther)
{
    if (&aOther == this)
        return;
    Copy(aOther);
    m_hung = aOther.m_hung;
    m_anchorOffset = aOther.m_anchorOffset;
    m_selRect = aOther.m_selRect;
    m_anchorDrag = aOther.m_anchorDrag;
    m_draggingAnchor = aOther.m_draggingAnchor;
    m_anchor = aOther.m_anchor;
    m_modelPoint = aOther.m_modelPoint;
    m_value = aOther.m_value;
    m_decimals = aOther.m_decimals;
    m_bodyId = aOther.m_bodyId;
    m_rotationCentre = aOther.m_rotationCentre;
    m_rotationAngle = aOther.m_rotationAngle;
    m_text = aOther.m_text;
    m_font = aOther.m_font;
    m_colour = aOther.m_colour;
    m_background = aOther.m_background;
}

void CLabel::Measure(CDC& aDc)
{
    m_hung.Measure(aDc, m_font, m_text);
}

void CLabel::SetValue(double aValue, int aDecimals)
{
    const CString old = FormatNumber(m_value, m_decimals);
    m_value = aValue;
    m_decimals = aDecimals;
    const CString number = FormatNumber(aValue, aDecimals);
    const int     at = m_text.Find(old);
    if (at < 0)
        m_text = number;
    else
        m_text = m_text.Left(at) + number + m_text.Mid(at + old.GetLength());
}

void CLabel::SetNumber(double aValue)
{
    SetValue(aValue, m_decimals);
    MeasureOnScreen(*this);
}

void CLabel::SetDecimals(int aDecimals)
{
    SetValue(m_value, aDecimals);
    MeasureOnScreen(*this);
}

void CLabel::SetText(const CString& aText)
{
    m_text = aText;
    MeasureOnScreen(*this);
}

void CLabel::SetFont(const LOGFONT& aFont)
{
    m_font = aFont;
    MeasureOnScreen(*this);
}

void CLabel::ResetText()
{
    m_text = FormatNumber(m_value, m_decimals);
    MeasureOnScreen(*this);
}

void CLabel::ResetRotation()
{
    m_rotationAngle = 0.0;
    m_rotationCentre = {};
}

CDblPoint CLabel::GetTurnedAnchor() const
{
    return TurnAbout(m_anchor, m_rotationCentre, m_rotationAngle);
}

void CLabel::SetTurnedAnchor(CDblPoint aWorld)
{
    m_anchor = TurnAbout(aWorld, m_rotationCentre, -m_rotationAngle);
}

CPoint CLabel::anchorPixel() const
{
    return WorldToScreen(GetViewport(), GetTurnedAnchor());
}

CRect CLabel::GetDrawnRect(CPoint aCorner) const
{
    const CRect& box = m_hung.GetBox();
    return {aCorner.x, aCorner.y - ScaleY(box.Height()), aCorner.x + ScaleX(box.Width()), aCorner.y};
}

void CLabel::Draw()
{
    if (!IsVisible())
        return;
    CPassFonts   fonts(*this);
    const auto   font = fonts.Make(ScaledFont(m_font, *this));
    const CPoint corner = m_hung.GetRestCorner();
    const CWin&  win = GetViewport();
    DrawBox(win, GetDrawnRect(corner), m_background, m_colour, 1.1);
    DrawTextAt(win, font.get(), m_text, corner.x + 5, corner.y - ScaleY(m_hung.GetTextSize().cy) / 2, m_colour);
    DrawLine(win, corner, anchorPixel(), m_colour, 1.1);
}

bool CLabel::HitTest(int aX, int aY)
{
    return IsVisible() && m_hung.Contains(aX, aY);
}

bool CLabel::HitAnchor(int aX, int aY) const
{
    return IsVisible() && NearPixel(anchorPixel(), {aX, aY});
}

void CLabel::showBoxFeedback(COverlay& aOverlay)
{
    const CPoint corner = m_hung.GetDragCorner();
    m_feedback.Show(aOverlay, {CDragFeedback::Outline(GetDrawnRect(corner)),
                               CDragFeedback::Line(corner, anchorPixel())});
}

void CLabel::Place(int aX, int aY, CDblPoint aAnchor, CDblPoint aModelPoint, double aValue, int aDecimals,
                   COverlay& aOverlay)
{
    m_hung.SetCorner({aX, aY});
    m_anchor = aAnchor;
    m_modelPoint = aModelPoint;
    SetValue(aValue, aDecimals);
    MeasureOnScreen(*this);
    m_hung.BeginDrag(aX, aY);
    showBoxFeedback(aOverlay);
}

void CLabel::BeginMove(int aX, int aY, COverlay& aOverlay)
{
    m_hung.BeginDrag(aX, aY);
    MeasureOnScreen(*this);
    showBoxFeedback(aOverlay);
}

void CLabel::MoveTo(int aX, int aY, COverlay& aOverlay)
{
    MeasureOnScreen(*this);
    m_hung.DragTo(GetViewport(), aX, aY);
    showBoxFeedback(aOverlay);
}

void CLabel::EndMove()
{
    m_feedback.Clear(*this);
    m_hung.EndDrag();
}

void CLabel::BeginMoveAnchor(int aX, int aY, COverlay& aOverlay)
{
    const CPoint a = anchorPixel();
    m_anchorOffset = {a.x - aX, a.y - aY};
    m_anchorDrag = {aX, aY};
    m_draggingAnchor = true;
    m_feedback.Clear(aOverlay);
    MeasureOnScreen(*this);
}

CPoint CLabel::GetAnchorMousePoint(int aX, int aY) const
{
    return {aX + m_anchorOffset.cx, aY + m_anchorOffset.cy};
}

void CLabel::MoveAnchorTo(int aX, int aY, COverlay& aOverlay, bool aMeasureFirst, bool aOnBody)
{
    if (aMeasureFirst)
        MeasureOnScreen(*this);
    m_anchorDrag = {aX, aY};
    if (aOnBody)
    {
        m_feedback.Clear(aOverlay);
        return;
    }
    const CPoint a = GetAnchorMousePoint(aX, aY);
    std::vector<COverlayFigure> figures = CDragFeedback::Cross(a, 4);
    figures.push_back(CDragFeedback::Line(m_hung.GetCorner(), a));
    m_feedback.Show(aOverlay, std::move(figures));
}

void CLabel::EndMoveAnchor()
{
    m_feedback.Clear(*this);
    m_draggingAnchor = false;
    m_anchorOffset = {};
}

} // namespace ContourSpace
