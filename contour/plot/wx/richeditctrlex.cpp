#include "contour/plot/wx/richeditctrlex.h"

#include "contour/model/pickers.h"
#include "contour/plot/labeldialogrules.h"
#include "ui/draw/textlayout.h"
#include "platform/unicode.h"
#include "ui/draw/wxgdi.h"
#include "ui/draw/wxtext.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ContourSpace
{

namespace
{
std::u16string faceOf(const CHARFORMAT& aFormat)
{
    return std::u16string(aFormat.szFaceName);
}

LOGFONT logFontOf(const CHARFORMAT& aFormat, COLORREF* aColour)
{
    LOGFONT font;
    COLORREF colour = 0;
    CharFormatToLogFont(aFormat, &font, aColour ? aColour : &colour, ScreenPixelsPerInch());
    return font;
}
} // namespace

CRichEditCtrlEx::CRichEditCtrlEx(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos, const wxSize& aSize)
    : wxRichTextCtrl(aParent, aId, wxString(), aPos, aSize, wxRE_MULTILINE | wxWANTS_CHARS | wxBORDER_SUNKEN)
{
    Bind(wxEVT_KEY_DOWN, &CRichEditCtrlEx::onKeyDown, this);
}

wxRichTextAttr CRichEditCtrlEx::AttrFromCharFormat(const CHARFORMAT& aFormat)
{
    wxRichTextAttr attr;
    if (aFormat.dwMask & CFM_FACE)
    {
        // Several stored names draw in one family (Arial, MS Sans Serif): each run of text
        // keeps its own name as its character style's name.
        const wxString stored(Utf16ToWide(faceOf(aFormat)));
        attr.SetFontFaceName(wxString(InstalledFamily(stored.ToStdWstring())));
        attr.SetCharacterStyleName(stored);
        m_storedFaces[stored] = {aFormat.bCharSet, aFormat.bPitchAndFamily};
    }
    if (aFormat.dwMask & CFM_SIZE)
        attr.SetFontPointSize(static_cast<int>(std::lround(aFormat.yHeight / 20.0)));  // whole points: the height comes back to the pixel
    if (aFormat.dwMask & CFM_BOLD)
        attr.SetFontWeight(aFormat.dwEffects & CFE_BOLD ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    if (aFormat.dwMask & CFM_ITALIC)
        attr.SetFontStyle(aFormat.dwEffects & CFE_ITALIC ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    if (aFormat.dwMask & CFM_UNDERLINE)
        attr.SetFontUnderlined((aFormat.dwEffects & CFE_UNDERLINE) != 0);
    if (aFormat.dwMask & CFM_STRIKEOUT)
        attr.SetFontStrikethrough((aFormat.dwEffects & CFE_STRIKEOUT) != 0);
    if (aFormat.dwMask & CFM_COLOR)
        attr.SetTextColour(ToWxColour(aFormat.dwEffects & CFE_AUTOCOLOR ? kWindowTextColour : aFormat.crTextColor));
    return attr;
}

CHARFORMAT CRichEditCtrlEx::CharFormatFromAttr(const wxTextAttr& aAttr) const
{
    CHARFORMAT format;
    format.cbSize = kCharFormatSize;
    if (aAttr.HasFontFaceName())
    {
        wxString name = aAttr.GetFontFaceName();
        if (aAttr.HasCharacterStyleName() &&
            wxString(InstalledFamily(aAttr.GetCharacterStyleName().ToStdWstring())) == name)
            name = aAttr.GetCharacterStyleName();
        std::u16string face = WideToUtf16(name.ToStdWstring());
        if (const auto stored = m_storedFaces.find(name); stored != m_storedFaces.end())
        {
            format.bCharSet = stored->second.charSet;
            format.bPitchAndFamily = stored->second.pitchAndFamily;
            format.dwMask |= CFM_CHARSET;
        }
        face.resize(std::min<size_t>(face.size(), std::size(format.szFaceName) - 1));
        std::copy(face.begin(), face.end(), format.szFaceName);
        format.dwMask |= CFM_FACE;
    }
    if (aAttr.HasFontPointSize())
    {
        format.yHeight = static_cast<std::int32_t>(aAttr.GetFontSize() * 20);
        format.dwMask |= CFM_SIZE;
    }
    const auto effect = [&](bool aHas, bool aOn, std::uint32_t aMask, std::uint32_t aEffect) {
        if (!aHas)
            return;
        format.dwMask |= aMask;
        if (aOn)
            format.dwEffects |= aEffect;
    };
    effect(aAttr.HasFontWeight(), aAttr.GetFontWeight() >= wxFONTWEIGHT_SEMIBOLD, CFM_BOLD, CFE_BOLD);
    effect(aAttr.HasFontItalic(), aAttr.GetFontStyle() != wxFONTSTYLE_NORMAL, CFM_ITALIC, CFE_ITALIC);
    effect(aAttr.HasFontUnderlined(), aAttr.GetFontUnderlined(), CFM_UNDERLINE, CFE_UNDERLINE);
    effect(aAttr.HasFontStrikethrough(), aAttr.GetFontStrikethrough(), CFM_STRIKEOUT, CFE_STRIKEOUT);
    if (aAttr.HasTextColour())
    {
        format.crTextColor = FromWxColour(aAttr.GetTextColour());
        format.dwMask |= CFM_COLOR;
    }
    return format;
}

void CRichEditCtrlEx::SetRows(const CRowArray& aRows)
{
    Clear();
    for (const auto& row : aRows)
    {
        CHARFORMAT format;
        LogFontToCharFormat(row->font, row->colour, &format, ScreenPixelsPerInch());
        const long start = GetLastPosition();
        WriteText(ToWx(row->text));
        Newline();
        SetStyle(start, GetLastPosition(), AttrFromCharFormat(format));
    }
    SetInsertionPoint(0);
}

CRowArray CRichEditCtrlEx::GetRows() const
{
    CRowArray  rows;
    const int  lines = GetNumberOfLines();
    for (int line = 0; line < lines; ++line)
    {
        const wxString text = GetLineText(line);
        if (text.empty() && line == lines - 1)
            break;
        wxRichTextAttr attr;
        const long     start = XYToPosition(0, line);
        // The format of the paragraph's first character (its own style when it is empty).
        if (!const_cast<CRichEditCtrlEx*>(this)->GetStyle(start, attr))
            continue;
        auto row = std::make_unique<tag_ROW>();
        row->text = FromWx(text);
        row->font = logFontOf(CharFormatFromAttr(attr), &row->colour);
        rows.push_back(std::move(row));
    }
    return rows;
}

void CRichEditCtrlEx::SetTabSize(int aCharacters)
{
    m_tabSize = aCharacters;
    applyTabStops();
    SetSelection(0, 0);
    SetInsertionPoint(0);
}

void CRichEditCtrlEx::applyTabStops()
{
    wxRichTextParagraphLayoutBox& buffer = GetBuffer();
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
    {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || paragraph->GetRange().GetLength() <= 1)
            continue;  // an empty line keeps its stops
        wxRichTextAttr attr;
        GetStyle(paragraph->GetRange().GetStart(), attr);
        wxArrayInt stops;
        for (int stop : TabStopsOfLine(logFontOf(CharFormatFromAttr(attr), nullptr), m_tabSize))
            stops.push_back(stop);
        wxRichTextAttr tabs;
        tabs.SetTabs(stops);
        SetStyleEx(paragraph->GetRange(), tabs, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY | wxRICHTEXT_SETSTYLE_WITH_UNDO);
    }
}

void CRichEditCtrlEx::SelectWholeLines()
{
    long start = GetInsertionPoint(), end = start;
    if (HasSelection())
        GetSelection(&start, &end);
    if (end < start)
        return;
    long x = 0, first = 0, last = 0;
    if (!PositionToXY(start, &x, &first) || !PositionToXY(end, &x, &last))
        return;
    SetSelection(XYToPosition(0, first), XYToPosition(0, last) + GetLineLength(last));
}

bool CRichEditCtrlEx::ChooseSelectionFont()
{
    long start = 0, end = 0;
    GetSelection(&start, &end);
    if (start < 0 || end <= start)
        return false;
    wxRichTextAttr attr;
    GetStyle(start, attr);
    COLORREF colour = 0;
    LOGFONT  font = logFontOf(CharFormatFromAttr(attr), &colour);
    if (!PickFont(&font, &colour))
        return false;
    CHARFORMAT format;
    LogFontToCharFormat(font, colour, &format, ScreenPixelsPerInch());
    SetStyle(start, end, AttrFromCharFormat(format));
    applyTabStops();
    SetSelection(start, end);
    return true;
}

void CRichEditCtrlEx::onKeyDown(wxKeyEvent& aEvent)
{
    // Tab needs nothing of ours: the field takes it as a character (it wants all keys).
    const int key = aEvent.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
    {
        // The line break goes in first; the new line then gets the stops of its own font.
        aEvent.Skip();
        CallAfter([this] {
            long start = 0, end = 0;
            GetSelection(&start, &end);
            const long caret = GetInsertionPoint();
            applyTabStops();
            if (start >= 0 && end > start)
                SetSelection(start, end);
            else
                SetInsertionPoint(caret);
        });
        return;
    }
    aEvent.Skip();
}

} // namespace ContourSpace
