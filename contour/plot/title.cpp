#include "contour/plot/title.h"

#include "contour/model/fieldstore.h"
#include "contour/plot/pagefonts.h"
#include "platform/archive.h"
#include "platform/stringtable.h"

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CTitle, CBaseObject)

namespace
{
constexpr std::uint32_t kDefaultTitleText = 10322;
constexpr std::uint32_t kDefaultCommentText = 10323;
} // namespace

CTitle::CTitle()
    : m_selRect(CRect(), 2), m_titleFont(PageFont(14)), m_commentFont(PageFont(12)),
      m_comment(LoadCatalogueText(kDefaultCommentText)), m_title(LoadCatalogueText(kDefaultTitleText))
{
}

LOGFONT CTitle::GetScaledTitleFont() const
{
    return ScaledFont(m_titleFont, *this);
}

LOGFONT CTitle::GetScaledCommentFont() const
{
    return ScaledFont(m_commentFont, *this);
}

int CTitle::GetBlockHeight() const
{
    return ScaleY(ScreenFullHeight(m_titleFont) + ScreenFullHeight(m_commentFont));
}

int CTitle::GetTitleTextHeight() const
{
    return ScaleY(ScreenTextHeight(m_titleFont));
}

int CTitle::GetCommentBaseline() const
{
    return ScaleY(ScreenTextHeight(m_commentFont) + ScreenFullHeight(m_titleFont));
}

void CTitle::SetWin(const CWin& aWin)
{
    CBaseObject::SetWin(aWin);
    const int band = GetBlockHeight();
    GetWin()->SetTitleHeight(band);
    const CWin& win = GetViewport();
    m_band = CRect(1, 1, win.DrawWidth() - 1, band);
    m_selRect.SetRect(m_band.left, m_band.top, m_band.right, m_band.bottom);
}

bool CTitle::HitTest(int aX, int aY)
{
    const CRect& r = m_selRect.GetRect();
    return IsVisible() && aX >= r.left && aX < r.right && aY >= r.top && aY < r.bottom;
}

void CTitle::Measure(CDC& aDc)
{
    m_titleWidth = TextWidth(aDc, GetScaledTitleFont(), m_title);
    m_commentWidth = TextWidth(aDc, GetScaledCommentFont(), m_comment);
}

void CTitle::Draw()
{
    if (!IsVisible())
        return;
    if (m_showTitle && !m_title.IsEmpty())
        drawLine(GetScaledTitleFont(), m_title, m_titleColour, m_titleWidth, GetTitleTextHeight() + 5);
    if (m_showComment && !m_comment.IsEmpty())
        drawLine(GetScaledCommentFont(), m_comment, m_commentColour, m_commentWidth, GetCommentBaseline());
}

void CTitle::drawLine(const LOGFONT& aFont, const CString& aText, COLORREF aColour, int aWidth, int aBaseline)
{
    const CWin& win = GetViewport();
    const int   band = win.GetTitleHeight();
    if (win.DrawWidth() <= 0 || band <= 0)
        return;
    CPassFonts fonts(*this);
    const auto font = fonts.Make(aFont);
    if (!font)
        return;  // like the legend, no text without a glyph font
    font->SetColor(aColour);
    const int    px = win.DrawWidth() / 2 - aWidth / 2;
    const double x = win.GetAspect() * (2.0 * px / win.DrawWidth() - 1);
    const double y = 1 - 2.0 * aBaseline / band;
    font->DrawText(static_cast<float>(x), static_cast<float>(y), aText.GetString());
}

void CTitle::Serialize(CArchive& ar)
{
    CBaseObject::Serialize(ar);
    SerializeFont(ar, m_titleFont);
    SerializeFont(ar, m_commentFont);
    if (ar.IsStoring())
        ar << m_comment << m_title;
    else
        ar >> m_comment >> m_title;
    SerializeColour(ar, m_commentColour);
    SerializeColour(ar, m_titleColour);
    SerializeBool(ar, m_showTitle);
    SerializeBool(ar, m_showComment);
    SerializeColour(ar, m_backColour);
    SerializeColour(ar, m_frameColour);
}

} // namespace ContourSpace
