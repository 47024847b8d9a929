#include "ui/draw/wxgdi.h"

#include "platform/unicode.h"

#include <wx/dcscreen.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

int ScreenPixelsPerInch()
{
    const int ppi = wxScreenDC().GetPPI().GetHeight();
    return ppi > 0 ? ppi : 96;
}

wxFont FontFromLogFont(const LOGFONT& aFont, int aPixelsPerInch)
{
    const int ppi = aPixelsPerInch > 0 ? aPixelsPerInch : ScreenPixelsPerInch();
    wxFont    font = *wxNORMAL_FONT;
    const std::u16string face(aFont.lfFaceName,
                              std::find(std::begin(aFont.lfFaceName), std::end(aFont.lfFaceName), u'\0'));
    if (!face.empty())
        font.SetFaceName(wxString(Utf16ToWide(face)));
    // Sizes in points, so that the record comes back unchanged (a pixel size would come back
    // as the line height).
    if (aFont.lfHeight != 0)
        font.SetFractionalPointSize(std::abs(static_cast<double>(aFont.lfHeight)) * 72.0 / ppi);
    if (aFont.lfWeight > 0)
        font.SetNumericWeight(std::clamp(static_cast<int>(aFont.lfWeight), 1, 1000));
    font.SetStyle(aFont.lfItalic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    font.SetUnderlined(aFont.lfUnderline != 0);
    font.SetStrikethrough(aFont.lfStrikeOut != 0);
    return font;
}

LOGFONT LogFontFromFont(const wxFont& aFont, const LOGFONT& aBase, int aPixelsPerInch)
{
    if (!aFont.IsOk())
        return aBase;
    const int ppi = aPixelsPerInch > 0 ? aPixelsPerInch : ScreenPixelsPerInch();
    LOGFONT   result = aBase;
    const std::u16string face = WideToUtf16(aFont.GetFaceName().ToStdWstring());
    SetFaceName(result, face.c_str());
    result.lfHeight = -static_cast<std::int32_t>(std::lround(aFont.GetFractionalPointSize() * ppi / 72.0));
    result.lfWeight = aFont.GetNumericWeight();
    result.lfItalic = aFont.GetStyle() != wxFONTSTYLE_NORMAL ? 1 : 0;
    result.lfUnderline = aFont.GetUnderlined() ? 1 : 0;
    result.lfStrikeOut = aFont.GetStrikethrough() ? 1 : 0;
    return result;
}

LOGFONT LogFontFromFont(const wxFont& aFont)
{
    LOGFONT base;
    base.lfCharSet = DEFAULT_CHARSET;
    return LogFontFromFont(aFont, base);
}
