// The program's prompts as wx dialogs: message boxes with the catalogue's texts, and the
// GTK file, folder, colour and font choosers.
#pragma once

#include "platform/prompt.h"
#include "ui/draw/wxgdi.h"

#include <wx/font.h>
#include <wx/string.h>

/// Messages may be asked on any thread and are shown on the main thread; the pickers are asked
/// by commands, on the main thread only.
class CWxPrompt : public IPrompt
{
public:
    PromptAnswer                         Prompt(const SPromptRequest& aRequest) override;
    std::optional<std::filesystem::path> PickFile(const SFileRequest& aRequest) override;
    std::optional<std::vector<std::filesystem::path>> PickFiles(const SFileRequest& aRequest) override;
    std::optional<std::filesystem::path> PickFolder(const CString& aTitle,
                                                    const std::filesystem::path& aInitial) override;
    std::optional<std::uint32_t>         PickColour(std::uint32_t aInitial) override;
    std::optional<LOGFONT>               PickFont(const LOGFONT& aInitial, COLORREF* aColourInOut) override;
    using IPrompt::Prompt;
};

/// The wildcard text of a file dialog for the given filters.
wxString FileDialogWildcard(const std::vector<SFileFilter>& aFilters);
