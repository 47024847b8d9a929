// Text labels: lines of text made of tokens, each with its own font and colour. Row tokens
// are single lines aligned left, centred or right; paragraph tokens wrap their words to the
// label's inner width. A token that ends its row sends the next one to a new line. The label's
// size follows its text unless its edges are fixed.
#pragma once

#include "graph2d/label.h"
#include "ui/draw/dc.h"

#include <memory>
#include <optional>
#include <vector>

/// One piece of text of a text label. Font heights are in points (positive); no font means
/// the device context's current font.
class CTextToken : public CObject
{
    KX_DECLARE_RUNTIME(CTextToken)

public:
    CTextToken() = default;
    CTextToken(const CString& aText, const LOGFONT* aFont, COLORREF aColour, bool aEndsRow);

    virtual bool  WrapsWords() const { return false; }
    /// Size in logical units for an available width (logical units; 0 when not known).
    virtual CSize GetSize(CDC* aDC, int aWidth) = 0;
    /// Draws the token into a logical rectangle (top above bottom).
    virtual void  Draw(CDC* aDC, const CRect& aRect) = 0;

    CString GetText() const { return m_text; }
    const std::optional<LOGFONT>& GetFont() const { return m_font; }
    COLORREF GetColor() const { return m_colour; }
    bool     EndsRow() const { return m_endsRow; }
    void     SetEndsRow(bool aEndsRow) { m_endsRow = aEndsRow; }

    /// The token's font for aDC (height from points to logical units), nullptr without one.
    std::unique_ptr<CFont> CreateFont(CDC* aDC) const;

    /// Version byte, text, the font as 92 raw bytes when there is one, colour, ends row.
    void Serialize(CArchive& ar) override;

protected:
    /// Selects the token's font while it lives.
    class CFontScope
    {
    public:
        CFontScope(CDC* aDC, const CTextToken& aToken);
        ~CFontScope();

    private:
        CDC*                   m_dc;
        std::unique_ptr<CFont> m_font;
        CFont*                 m_old = nullptr;
    };

private:
    CString                m_text;
    std::optional<LOGFONT> m_font;  ///< height in points
    COLORREF               m_colour = 0;
    bool                   m_endsRow = true;
};

/// A single line aligned by TA_LEFT, TA_CENTER or TA_RIGHT.
class CRow : public CTextToken
{
    KX_DECLARE_RUNTIME(CRow)

public:
    CRow() = default;
    CRow(const CString& aText, const LOGFONT* aFont, COLORREF aColour, unsigned aAlignment, bool aEndsRow)
        : CTextToken(aText, aFont, aColour, aEndsRow), m_alignment(aAlignment) {}

    unsigned GetAlignment() const { return m_alignment; }
    CSize    GetSize(CDC* aDC, int aWidth) override;
    void     Draw(CDC* aDC, const CRect& aRect) override;
    void     Serialize(CArchive& ar) override;

private:
    unsigned m_alignment = TA_LEFT;
};

/// Text laid out by DrawText flags; with DT_WORDBREAK its words wrap.
class CParagraph : public CTextToken
{
    KX_DECLARE_RUNTIME(CParagraph)

public:
    CParagraph() = default;
    CParagraph(const CString& aText, const LOGFONT* aFont, COLORREF aColour, unsigned aFormat, bool aEndsRow)
        : CTextToken(aText, aFont, aColour, aEndsRow), m_format(aFormat) {}

    unsigned GetFormat() const { return m_format; }
    bool     WrapsWords() const override { return (m_format & DT_WORDBREAK) != 0; }
    CSize    GetSize(CDC* aDC, int aWidth) override;
    void     Draw(CDC* aDC, const CRect& aRect) override;
    void     Serialize(CArchive& ar) override;

private:
    unsigned m_format = DT_WORDBREAK;
};

class CTextLabel : public CLabel
{
    KX_DECLARE_RUNTIME(CTextLabel)

public:
    explicit CTextLabel(CLabelManager* aManager = nullptr, CLabelData* aData = nullptr);
    ~CTextLabel() override;

    /// Appends a token; the label owns it.
    void AddToken(CTextToken* aToken);
    void RemoveAllTokens();
    int  GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
    CTextToken* GetToken(int aIndex) const { return m_tokens.at(static_cast<std::size_t>(aIndex)).get(); }

    /// Margins in hundredths of a millimetre.
    CRect GetMargins() const { return m_margins; }
    void  SetMargins(const CRect& aMargins) { m_margins = aMargins; }

    CSize GetSize(CDC* aDC) override;
    void  DrawContents(CDC* aDC) override;
    bool  WndProc(const SLabelEvent& aEvent) override;
    bool  OnCmdMsg(int aCommand) override;

    /// The popup menu 1501 with its check marks as they stand.
    SLabelMenu GetMenu() const;

    void Serialize(CArchive& ar) override;

private:
    CSize marginsLP(CDC* aDC, CSize* aTopLeft = nullptr) const;

    CRect m_margins{200, 200, 200, 200};  ///< left, top, right, bottom in HIMETRIC
    std::vector<std::unique_ptr<CTextToken>> m_tokens;
};
