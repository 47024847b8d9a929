// The program's prompts as wx dialogs: message boxes with the catalogue's texts, and the
// GTK file, folder, colour and font choosers.
#pragma once

#include "platform/prompt.h"

#include <wx/font.h>
#include <wx/string.h>

class CWxPrompt : public IPrompt
{
public:
    PromptAnswer                         Prompt(const SPromptRequest& aRequest) override;
    std::optional<std::filesystem::path> PickFile(const SFileRequest& aRequest) override;
    std::optional<std::filesystem::path> PickFolder(const CString& aTitle,
                                                    const std::filesystem::path& aInitial) override;
    std::optional<std::uint32_t>         PickColour(std::uint32_t aInitial) override;
    std::optional<LOGFONT>               PickFont(const LOGFONT& aInitial, COLORREF* aColourInOut) override;
    using IPrompt::Prompt;
};

/// The wx font of a font record on a screen of aPixelsPerInch: face name, size (a negative
/// height is the character height in pixels, a positive one the cell height, taken as the
/// same; 0 the default size), weight, italic, underline, strike-out.
wxFont FontFromLogFont(const LOGFONT& aFont, int aPixelsPerInch);
/// The font record of a wx font: aBase with the face name, the character height in pixels as
/// a negative height, weight, italic, underline and strike-out of aFont.
LOGFONT LogFontFromFont(const wxFont& aFont, const LOGFONT& aBase, int aPixelsPerInch);

/// The wildcard text of a file dialog for the given filters.
wxString FileDialogWildcard(const std::vector<SFileFilter>& aFilters);
