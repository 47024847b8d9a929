// CTitle: the header of a contour plot, a title line and a comment line centred in a band at
// the top of the plot window.
#pragma once

#include "contour/model/selrect.h"
#include "contour/modelgl/baseobject.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

namespace ContourSpace
{

/// Each line has its own font, colour and show flag; the band is as high as both lines, shown
/// or not. The plot makes one title, draws it in a viewport of its own over the band (view y
/// from +1 at the band's top to -1 at its bottom) and owns it.
class CTitle : public CBaseObject
{
    KX_DECLARE_RUNTIME(CTitle)

public:
    CTitle();

    bool IsType(int aKind) const override { return aKind == kKindTitle; }
    /// The shown, non-empty lines, centred by the widths Measure took.
    void Draw() override;
    /// Measures both lines in their print-scaled fonts on aDc (the plot window's device).
    void Measure(CDC& aDc) override;
    /// Takes the viewport; the band and the frame follow from the block height.
    void SetWin(const CWin& aWin) override;
    /// Visible and the window pixel lies in the band.
    bool HitTest(int aX, int aY) override;
    void Serialize(CArchive& ar) override;

    /// Height of the band: the full heights of both fonts on the screen, print-scaled.
    int GetBlockHeight() const;
    /// Character height of the title font, print-scaled.
    int GetTitleTextHeight() const;
    /// Baseline of the comment below the band's top: the comment's character height under the
    /// title font's full height, print-scaled.
    int GetCommentBaseline() const;
    /// The fonts with their heights print-scaled.
    LOGFONT GetScaledTitleFont() const;
    LOGFONT GetScaledCommentFont() const;

    const LOGFONT& GetTitleFont() const { return m_titleFont; }
    void           SetTitleFont(const LOGFONT& aFont) { m_titleFont = aFont; }
    const LOGFONT& GetCommentFont() const { return m_commentFont; }
    void           SetCommentFont(const LOGFONT& aFont) { m_commentFont = aFont; }
    const CString& GetTitle() const { return m_title; }
    void           SetTitle(const CString& aText) { m_title = aText; }
    const CString& GetComment() const { return m_comment; }
    void           SetComment(const CString& aText) { m_comment = aText; }
    COLORREF       GetTitleColor() const { return m_titleColour; }
    void           SetTitleColor(COLORREF c) { m_titleColour = c; }
    COLORREF       GetCommentColor() const { return m_commentColour; }
    void           SetCommentColor(COLORREF c) { m_commentColour = c; }
    bool           IsTitleShown() const { return m_showTitle; }
    void           ShowTitle(bool aShow) { m_showTitle = aShow; }
    bool           IsCommentShown() const { return m_showComment; }
    void           ShowComment(bool aShow) { m_showComment = aShow; }
    COLORREF       GetBackColor() const { return m_backColour; }
    void           SetBackColor(COLORREF c) { m_backColour = c; }
    COLORREF       GetFrameColor() const { return m_frameColour; }
    void           SetFrameColor(COLORREF c) { m_frameColour = c; }

    const CSelRect& GetSelRect() const { return m_selRect; }
    const CRect&    GetBandRect() const { return m_band; }

private:
    /// Draws one line centred across the band with its baseline aBaseline pixels down.
    void drawLine(const LOGFONT& aFont, const CString& aText, COLORREF aColour, int aWidth, int aBaseline);

    CSelRect m_selRect;
    LOGFONT  m_titleFont;
    LOGFONT  m_commentFont;
    CString  m_comment;
    CString  m_title;
    COLORREF m_commentColour = 0;
    COLORREF m_titleColour = 0;
    bool     m_showTitle = false;
    bool     m_showComment = false;
    COLORREF m_backColour = RGB(255, 255, 255);   ///< kept for the style dialog's font bar
    COLORREF m_frameColour = RGB(255, 255, 255);  ///< kept for the style dialog's font bar
    CRect    m_band;
    int      m_titleWidth = 0;  ///< pixels, from Measure
    int      m_commentWidth = 0;
};

} // namespace ContourSpace
