#include "graph2d/wx/graphsettings.h"

#include "graph2d/wx/graphexporter.h"
#include "graph2d/wx/graphwindows.h"
#include "graph2d/wx/propertysheet.h"

#include "graph2d/workbookexport.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/utils.h>

namespace
{
const char* FontGroup = "/2D font/";
bool        g_initialised = false;

/// A written workbook opens in the desktop's default application for its type.
bool OpenWithDesktop(const std::filesystem::path& aPath)
{
    return wxLaunchDefaultApplication(wxString::FromUTF8(aPath.string()));
}

struct SIntField
{
    const char* name;
    long        fallback;
};
constexpr SIntField IntFields[] = {
    {"Height", 0},   {"Width", 0},        {"Escapement", 0},    {"Orientation", 0},   {"Weight", 0},
    {"Italic", 0},   {"Underline", 0},    {"StrikeOut", 0},     {"CharSet", 1},       {"OutPrecision", 0},
    {"ClipPrecision", 0}, {"Quality", 0}, {"PitchAndFamily", 0},
};

std::int32_t* IntSlot(LOGFONT& aFont, int aIndex)
{
    switch (aIndex)
    {
    case 0: return &aFont.lfHeight;
    case 1: return &aFont.lfWidth;
    case 2: return &aFont.lfEscapement;
    case 3: return &aFont.lfOrientation;
    case 4: return &aFont.lfWeight;
    default: return nullptr;
    }
}

std::uint8_t* ByteSlot(LOGFONT& aFont, int aIndex)
{
    std::uint8_t* bytes[] = {&aFont.lfItalic,       &aFont.lfUnderline,    &aFont.lfStrikeOut,
                             &aFont.lfCharSet,      &aFont.lfOutPrecision, &aFont.lfClipPrecision,
                             &aFont.lfQuality,      &aFont.lfPitchAndFamily};
    return aIndex >= 5 && aIndex < 13 ? bytes[aIndex - 5] : nullptr;
}
} // namespace

wxConfigBase* CGraphFontConfig::config() const
{
    return m_config ? m_config : wxConfigBase::Get();
}

std::optional<LOGFONT> CGraphFontConfig::LoadFont()
{
    wxConfigBase* cfg = config();
    if (!cfg)
        return std::nullopt;
    LOGFONT font;
    for (int i = 0; i < 13; ++i)
    {
        long value = IntFields[i].fallback;
        cfg->Read(wxString(FontGroup) + IntFields[i].name, &value, IntFields[i].fallback);
        if (std::int32_t* slot = IntSlot(font, i))
            *slot = static_cast<std::int32_t>(value);
        else if (std::uint8_t* byte = ByteSlot(font, i))
            *byte = static_cast<std::uint8_t>(value);
    }
    if (font.lfHeight == 0)
        return std::nullopt;
    const std::wstring face = cfg->Read(wxString(FontGroup) + "FaceName", "Arial").ToStdWstring();
    std::u16string     utf16;
    for (wchar_t c : face.empty() ? std::wstring(L"Arial") : face)
        if (c < 0x10000)
            utf16 += static_cast<char16_t>(c);
    SetFaceName(font, utf16.c_str());
    return font;
}

void CGraphFontConfig::SaveFont(const LOGFONT& aFont)
{
    wxConfigBase* cfg = config();
    if (!cfg)
        return;
    LOGFONT font = aFont;
    for (int i = 0; i < 13; ++i)
    {
        long value = 0;
        if (std::int32_t* slot = IntSlot(font, i))
            value = *slot;
        else if (std::uint8_t* byte = ByteSlot(font, i))
            value = *byte;
        cfg->Write(wxString(FontGroup) + IntFields[i].name, value);
    }
    std::wstring face;
    for (int i = 0; i < 32 && font.lfFaceName[i]; ++i)
        face += static_cast<wchar_t>(font.lfFaceName[i]);
    cfg->Write(wxString(FontGroup) + "FaceName", wxString(face));
    cfg->Flush();
}

long InitializeOle(wxConfigBase* aConfig)
{
    static CGraphFontConfig store;
    static C2DSheetRunner   sheets;
    store = CGraphFontConfig(aConfig);
    Set2DSheetRunner(&sheets);
    static CGraphWindows windows;
    InstallPageCommands();
    C2DLabel::SetFontStore(&store);
    SetWorkbookOpener(OpenWithDesktop);
    C2DLabel::SetWindows(&windows);
    C2DLegend::SetWindows(&windows);
    g_initialised = true;
    return 0;
}

void UninitializeOle()
{
    if (!g_initialised)
        return;
    C2DLabel::SetFontStore(nullptr);
    SetWorkbookOpener(nullptr);
    C2DLabel::SetWindows(nullptr);
    C2DLegend::SetWindows(nullptr);
    Set2DSheetRunner(nullptr);
    if (wxTheClipboard)
        wxTheClipboard->Flush();
    g_initialised = false;
}
