#include "app/wxprompt.h"

#include "ui/draw/wxtext.h"

#include "platform/unicode.h"

#include <wx/colordlg.h>
#include <wx/dcscreen.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/msgdlg.h>
#include <wx/app.h>
#include <wx/thread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{
constexpr std::uint32_t kProgramTitle = 101;

wxWindow* dialogParent()
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return top && top->IsShown() ? top : nullptr;
}

PromptAnswer showMessage(const SPromptRequest& aRequest)
{
    long style = wxCENTRE;
    switch (aRequest.buttons)
    {
    case PromptButtons::Ok: style |= wxOK; break;
    case PromptButtons::OkCancel: style |= wxOK | wxCANCEL; break;
    case PromptButtons::YesNo: style |= wxYES_NO; break;
    case PromptButtons::YesNoCancel: style |= wxYES_NO | wxCANCEL; break;
    }
    switch (aRequest.icon)
    {
    case PromptIcon::None: style |= wxICON_NONE; break;
    case PromptIcon::Information: style |= wxICON_INFORMATION; break;
    case PromptIcon::Warning: style |= wxICON_WARNING; break;
    case PromptIcon::Error: style |= wxICON_ERROR; break;
    case PromptIcon::Question: style |= wxICON_QUESTION; break;
    }
    // Enter presses the default button: the first one unless the request names another.
    switch (DefaultAnswer(aRequest))
    {
    case PromptAnswer::Cancel: style |= wxCANCEL_DEFAULT; break;
    case PromptAnswer::No: style |= wxNO_DEFAULT; break;
    default: break;
    }
    const wxString caption = CatalogueText(aRequest.captionId ? aRequest.captionId : kProgramTitle);
    wxMessageDialog dialog(dialogParent(), ToWx(FormatPromptText(aRequest.id, aRequest.args)), caption, style);
    if (!aRequest.reason.IsEmpty())
        dialog.SetExtendedMessage(ToWx(aRequest.reason));
    // The toolkit's stock labels would come in the toolkit's language, not the program's.
    switch (aRequest.buttons)
    {
    case PromptButtons::Ok: dialog.SetOKLabel(wxS("OK")); break;
    case PromptButtons::OkCancel: dialog.SetOKCancelLabels(wxS("OK"), wxS("Storno")); break;
    case PromptButtons::YesNo: dialog.SetYesNoLabels(wxS("Ano"), wxS("Ne")); break;
    case PromptButtons::YesNoCancel: dialog.SetYesNoCancelLabels(wxS("Ano"), wxS("Ne"), wxS("Storno")); break;
    }
    switch (dialog.ShowModal())
    {
    case wxID_YES: return PromptAnswer::Yes;
    case wxID_NO: return PromptAnswer::No;
    case wxID_CANCEL: return PromptAnswer::Cancel;
    default: return PromptAnswer::Ok;
    }
}

/// A question that a worker hands to the main thread: the answer, or that the worker gave it up.
struct SHandedQuestion
{
    std::mutex                  mutex;
    std::condition_variable     answered;
    std::optional<PromptAnswer> answer;
    bool                        givenUp = false;
};
} // namespace

PromptAnswer CWxPrompt::Prompt(const SPromptRequest& aRequest)
{
    if (wxIsMainThread())
        return showMessage(aRequest);
    if (!wxTheApp)
        return DefaultAnswer(aRequest);
    // The toolkit may only be called on the main thread: the question is shown there, and the
    // worker waits for the answer, or until its owner asks it to stop (an owner that waits for
    // the worker to end shows nothing meanwhile).
    auto question = std::make_shared<SHandedQuestion>();
    wxTheApp->CallAfter([question, aRequest] {
        {
            const std::lock_guard lock(question->mutex);
            if (question->givenUp)
                return;
        }
        const PromptAnswer answer = showMessage(aRequest);
        {
            const std::lock_guard lock(question->mutex);
            question->answer = answer;
        }
        question->answered.notify_one();
    });
    std::unique_lock lock(question->mutex);
    while (!question->answer)
    {
        if (PromptStopRequested())
        {
            question->givenUp = true;
            return DefaultAnswer(aRequest);
        }
        question->answered.wait_for(lock, std::chrono::milliseconds(50));
    }
    return *question->answer;
}

wxString FileDialogWildcard(const std::vector<SFileFilter>& aFilters)
{
    wxString wildcard;
    for (const SFileFilter& filter : aFilters)
    {
        if (!wildcard.empty())
            wildcard += wxS("|");
        wildcard += ToWx(filter.description) + wxS(" (") + ToWx(filter.patterns) + wxS(")|") + ToWx(filter.patterns);
    }
    return wildcard;
}

std::optional<std::filesystem::path> CWxPrompt::PickFile(const SFileRequest& aRequest)
{
    // A save dialog asks nothing itself: the name typed may not be the file written
    // (PickSaveFile completes it and asks about that file).
    const long style = aRequest.save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(dialogParent(), ToWx(aRequest.title), PathToWx(aRequest.folder), ToWx(aRequest.fileName),
                        aRequest.filters.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                 : FileDialogWildcard(aRequest.filters),
                        style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    if (aRequest.chosenFilter)
        *aRequest.chosenFilter = dialog.GetFilterIndex();
    return PathFromWx(dialog.GetPath());
}

std::optional<std::vector<std::filesystem::path>> CWxPrompt::PickFiles(const SFileRequest& aRequest)
{
    wxFileDialog dialog(dialogParent(), ToWx(aRequest.title), PathToWx(aRequest.folder), ToWx(aRequest.fileName),
                        aRequest.filters.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                 : FileDialogWildcard(aRequest.filters),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    wxArrayString paths;
    dialog.GetPaths(paths);
    std::vector<std::filesystem::path> chosen;
    for (const wxString& path : paths)
        chosen.push_back(PathFromWx(path));
    return chosen;
}

std::optional<std::filesystem::path> CWxPrompt::PickFolder(const CString& aTitle, const std::filesystem::path& aInitial)
{
    wxDirDialog dialog(dialogParent(), ToWx(aTitle), PathToWx(aInitial), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return PathFromWx(dialog.GetPath());
}

std::optional<std::uint32_t> CWxPrompt::PickColour(std::uint32_t aInitial)
{
    const wxColour initial(aInitial & 0xFF, (aInitial >> 8) & 0xFF, (aInitial >> 16) & 0xFF);
    const wxColour chosen = wxGetColourFromUser(dialogParent(), initial);
    if (!chosen.IsOk())
        return std::nullopt;
    return static_cast<std::uint32_t>(chosen.Red()) | (static_cast<std::uint32_t>(chosen.Green()) << 8) |
           (static_cast<std::uint32_t>(chosen.Blue()) << 16);
}

std::optional<LOGFONT> CWxPrompt::PickFont(const LOGFONT& aInitial, COLORREF* aColourInOut)
{
    const int  ppi = ScreenPixelsPerInch();
    wxFontData data;
    data.SetInitialFont(FontFromLogFont(aInitial, ppi));
    data.EnableEffects(aColourInOut != nullptr);
    if (aColourInOut)
        data.SetColour(ToWxColour(*aColourInOut));
    wxFontDialog dialog(dialogParent(), data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    const wxFontData& chosen = dialog.GetFontData();
    if (!chosen.GetChosenFont().IsOk())
        return std::nullopt;
    if (aColourInOut && chosen.GetColour().IsOk())
        *aColourInOut = FromWxColour(chosen.GetColour());
    return FontFromPicker(aInitial, LogFontFromFont(chosen.GetChosenFont(), aInitial, ppi));
}
