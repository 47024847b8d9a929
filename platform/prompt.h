// The one way the program asks the user anything: message boxes by catalogue number, and the
// file, folder, colour and font pickers. The program installs the wx implementation; tests install
// CScriptedPrompt, which answers from a script and records what was asked.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptIcon { None, Information, Warning, Error, Question };
enum class PromptAnswer { Ok, Cancel, Yes, No };

/// A message box: catalogue text aId with the arguments put in place of its %s / %d
/// conversions, in order. A caption id of 0 uses the program's title.
struct SPromptRequest
{
    std::uint32_t        id = 0;
    std::vector<CString> args;
    PromptButtons        buttons = PromptButtons::Ok;
    PromptIcon           icon = PromptIcon::Warning;
    std::uint32_t        captionId = 0;
    CString              reason;  ///< the system's reason for a failure, shown below the text; may be empty
    /// The answer of the button that Enter presses; none: the keeping answer of a question
    /// that destroys (DestroyingQuestion), else the first button (OK or Yes).
    std::optional<PromptAnswer> defaultAnswer;
};

/// One choice of a file picker's type list: "Kalorix projekt" with "*.DXS;*.dxs".
struct SFileFilter
{
    CString description;
    CString patterns;  ///< ";"-separated
};

struct SFileRequest
{
    bool                     save = false;  ///< a save dialog; it asks nothing about replacing a file:
                                            ///< PickSaveFile asks about the file to be written
    CString                  title;
    std::filesystem::path    folder;        ///< folder to start in; empty: the picker's choice
    CString                  fileName;      ///< proposed name
    std::vector<SFileFilter> filters;
    int*                     chosenFilter = nullptr;  ///< out, when set: the 0-based filter the user chose;
                                                      ///< of PickSaveFile, the type written
};

class IPrompt
{
public:
    virtual ~IPrompt() = default;

    /// Shows the message and waits for the answer. May be asked on a worker thread: the
    /// program's prompt then shows it on the main thread (CPromptStopScope).
    virtual PromptAnswer Prompt(const SPromptRequest& aRequest) = 0;
    /// The chosen file, nullopt when cancelled.
    virtual std::optional<std::filesystem::path> PickFile(const SFileRequest& aRequest) = 0;
    /// Several files of an open picker, in the picker's order; nullopt when cancelled.
    virtual std::optional<std::vector<std::filesystem::path>> PickFiles(const SFileRequest& aRequest) = 0;
    /// The chosen folder, nullopt when cancelled.
    virtual std::optional<std::filesystem::path> PickFolder(const CString& aTitle,
                                                            const std::filesystem::path& aInitial) = 0;
    /// The chosen colour as 0x00BBGGRR, nullopt when cancelled.
    virtual std::optional<std::uint32_t> PickColour(std::uint32_t aInitial) = 0;
    /// The chosen font, nullopt when cancelled. The result keeps aInitial's fields that a
    /// picker does not show (FontFromPicker: underline, strike-out, width, angles, charset, ...).
    /// aColourInOut (may be null): the text colour to start with and, when a font was chosen,
    /// the colour chosen.
    virtual std::optional<LOGFONT> PickFont(const LOGFONT& aInitial, COLORREF* aColourInOut) = 0;

    /// Shorthand for a message with the given buttons; aDefault as SPromptRequest::defaultAnswer.
    PromptAnswer Prompt(std::uint32_t aId, PromptButtons aButtons = PromptButtons::Ok,
                        PromptIcon aIcon = PromptIcon::Warning, std::vector<CString> aArgs = {},
                        std::optional<PromptAnswer> aDefault = std::nullopt);
    /// Shorthand for a failure message (OK, error icon) with the system's reason below it.
    PromptAnswer PromptFailure(std::uint32_t aId, std::vector<CString> aArgs, const CString& aReason);
};

/// The installed prompt. Before one is installed: one that answers every message with its
/// default button and cancels every picker, writing the message to stderr.
IPrompt& Prompts();
/// Installs aPrompt (not owned; must outlive its use); nullptr goes back to the default.
void SetPrompts(IPrompt* aPrompt);

/// A message asked on a worker thread is shown by the main thread, and the worker waits for the
/// answer. An owner that may wait for its worker to end without handling events (it joins the
/// thread once it has asked it to stop) would never show the question: the worker names the
/// owner's stop flag with this scope, and a question still unanswered once the flag is set is
/// given up with its default answer.
class CPromptStopScope
{
public:
    /// For the calling thread, until the scope ends; aStop must outlive the scope.
    explicit CPromptStopScope(const std::atomic<bool>& aStop);
    ~CPromptStopScope();
    CPromptStopScope(const CPromptStopScope&) = delete;
    CPromptStopScope& operator=(const CPromptStopScope&) = delete;

private:
    const std::atomic<bool>* m_previous;  ///< Not owned
};
/// Whether the stop flag that the calling thread named (CPromptStopScope) is set; false
/// without one.
bool PromptStopRequested();

/// The workspace folder a file dialog belongs to.
enum class FileDialogKind
{
    Projects,  ///< project files, and what is taken out of them
    Reports,   ///< exports
    Imports,   ///< imported curves and graphs
};

/// Where file dialogs start. The program installs its rule (its settings' folders); the
/// libraries below it only name the kind of their dialog.
class IFileDialogFolders
{
public:
    virtual ~IFileDialogFolders() = default;
    /// The folder a dialog of aKind starts in; empty: where the picker chooses.
    virtual std::filesystem::path StartFolder(FileDialogKind aKind) const = 0;
    /// aFile was chosen in a dialog of aKind.
    virtual void Chosen(FileDialogKind aKind, const std::filesystem::path& aFile) = 0;
};

/// Installs aFolders (not owned; must outlive its use); nullptr: none, dialogs start where the
/// picker chooses.
void SetFileDialogFolders(IFileDialogFolders* aFolders);
/// Prompts().PickFile for a dialog of aKind: a request without a folder starts in the installed
/// rule's folder, and the chosen file is told to the rule.
std::optional<std::filesystem::path> PickFileFor(FileDialogKind aKind, SFileRequest aRequest);

/// Catalogue text of the question before a save replaces what exists under its final name (its path).
inline constexpr std::uint32_t ID_REPLACE_FILE = 40160;
/// Catalogue text of the message that a save's final name is a folder (its path).
inline constexpr std::uint32_t ID_SAVE_NAME_IS_FOLDER = 30040;

/// The file a save writes and the type it is written as.
struct SSaveTarget
{
    std::filesystem::path path;      ///< the final name
    int                   type = 0;  ///< the 0-based filter whose type the file is
};

/// The file a save writes for the name aPath typed in a dialog that offers the types aFilters,
/// aChosen the one chosen: the one rule of every save dialog. Trailing dots are dropped; a name
/// that then ends in any case with an extension of an offered type is that type under that
/// name, the chosen type first, else the first in order ("obraz.png" with a bitmap chosen:
/// "obraz.png" as PNG); any other name gets the chosen type's first extension and is of that
/// type ("data.csv" with text chosen: "data.csv.txt"). A type's extensions are those of its
/// plain "*.ext" patterns, with the other spelling of ".jpg"/".jpeg" and of ".tif"/".tiff". A
/// name of dots only (a folder), or one that matches no type while the chosen one has no plain
/// pattern, is left as typed, of the chosen type.
SSaveTarget SaveTargetOf(const std::filesystem::path& aPath, const std::vector<SFileFilter>& aFilters, int aChosen);

/// SaveTargetOf for a save of the one type of aExtension (".DXS"): "X3.dxs" stays, "Kalení 1.5"
/// and "X3." become "Kalení 1.5.DXS" and "X3.DXS", "data.csv" of ".txt" "data.csv.txt". An
/// empty aExtension leaves the name as typed.
std::filesystem::path WithDefaultExtension(const std::filesystem::path& aPath, const std::string& aExtension);

/// Called with a save picker's final name before anything is asked about it; false refuses the
/// name (the caller has told the user why) and the picker ends as cancelled.
using SaveNameCheck = std::function<bool(const std::filesystem::path&)>;

/// The save picker of a file the program writes; it asks about that file. The name picked is
/// made final first (SaveTargetOf): with aExtension, the one type written, it is one of that
/// extension; with an empty aExtension, one of the types the request's filters offer, whose
/// index aRequest.chosenFilter (when set) gets: the type the name's extension chose, else the
/// filter chosen. aAccept, when set, may refuse the final name. When something exists under it
/// (a link counts, even one that leads nowhere: writing would follow it), the user is asked
/// once whether to replace it (ID_REPLACE_FILE), Enter answering No, which keeps the file and
/// shows the picker again with that name. A final name that is a folder is told
/// (ID_SAVE_NAME_IS_FOLDER) and the picker shows again. The picker itself asks nothing.
/// The final name, nullopt when cancelled or refused.
std::optional<std::filesystem::path> PickSaveFile(IPrompt& aPrompt, SFileRequest aRequest,
                                                  const std::string& aExtension, const SaveNameCheck& aAccept = {});
/// PickSaveFile through Prompts() for a dialog of aKind: the start folder and the file chosen
/// as PickFileFor.
std::optional<std::filesystem::path> PickSaveFileFor(FileDialogKind aKind, SFileRequest aRequest,
                                                     const std::string& aExtension);

/// A catalogue filter text "description|pattern|…||" as the filters of a file picker.
std::vector<SFileFilter> FiltersFromText(const CString& aText);

/// What the program's font picker gives back: the face, height, weight and italic that the
/// user picked (aPicked) on aInitial, which keeps every field the picker does not show. The
/// toolkit's chooser offers no underline and no strike-out, so a text keeps them.
LOGFONT FontFromPicker(const LOGFONT& aInitial, const LOGFONT& aPicked);

/// The length of the conversion ("%s", "%d", "%.1lf", "%02X") that starts at aAt of aText; 0
/// where the '%' there is plain text ("25% austenitu", "1.2 %!").
std::size_t PromptPlaceholderLength(const std::wstring& aText, std::size_t aAt);
/// The text of a request: the catalogue text with its arguments in place of its conversions
/// (PromptPlaceholderLength), in order; "%%" is one '%'; every other character as written.
CString FormatPromptText(std::uint32_t aId, const std::vector<CString>& aArgs);
/// The answer of the default button of a button set (Ok, Ok, Yes, Yes).
PromptAnswer DefaultAnswer(PromptButtons aButtons);
/// Whether the first answer of question aId deletes or replaces the user's files or data (a
/// report, a database record, a curve, a row, a body): the one list of such questions.
bool DestroyingQuestion(std::uint32_t aId);
/// Whether OK of the program's dialog aTemplate (its template number) deletes or replaces the
/// user's files: the one list of such dialogs ("Smazat projekt").
bool DestroyingDialog(std::uint32_t aTemplate);
/// The answer of the button that Enter presses in dialog aTemplate, the button that has the
/// keyboard when it opens: Cancel where its OK destroys (DestroyingDialog), else Ok.
PromptAnswer DialogEnterAnswer(std::uint32_t aTemplate);
/// The answer of a button set that leaves everything as it is: Cancel where there is one, else No
/// (Ok for a message).
PromptAnswer KeepingAnswer(PromptButtons aButtons);
/// The answer of a request's default button: the one it names; else, for a destroying question,
/// the keeping one; else that of its buttons.
PromptAnswer DefaultAnswer(const SPromptRequest& aRequest);

/// A prompt for tests: answers messages and pickers from queues (the default button and
/// "cancelled" when a queue is empty) and records every message request.
class CScriptedPrompt : public IPrompt
{
public:
    PromptAnswer                          Prompt(const SPromptRequest& aRequest) override;
    std::optional<std::filesystem::path>  PickFile(const SFileRequest& aRequest) override;
    std::optional<std::vector<std::filesystem::path>> PickFiles(const SFileRequest& aRequest) override;
    std::optional<std::filesystem::path>  PickFolder(const CString& aTitle,
                                                     const std::filesystem::path& aInitial) override;
    std::optional<std::uint32_t>          PickColour(std::uint32_t aInitial) override;
    std::optional<LOGFONT>                PickFont(const LOGFONT& aInitial, COLORREF* aColourInOut) override;
    using IPrompt::Prompt;

    /// The message numbers asked so far, in order.
    std::vector<std::uint32_t> ShownIds() const;

    /// An answer of the font picker.
    struct SFontChoice
    {
        LOGFONT  font;
        COLORREF colour = 0;  ///< given back when the caller asked for a colour
    };

    std::deque<PromptAnswer>                         m_answers;
    std::deque<std::optional<std::filesystem::path>> m_files;
    std::deque<std::optional<std::vector<std::filesystem::path>>> m_fileLists;  ///< answers of PickFiles
    std::deque<int>                                  m_filters;       ///< filters chosen with the files; none left: 0
    std::deque<std::optional<SFontChoice>>           m_fonts;         ///< font answers; none left: cancelled
    std::deque<std::optional<std::uint32_t>>         m_colours;       ///< colour answers; none left: cancelled
    std::vector<std::uint32_t>                       m_colourRequests;  ///< the initial colours asked with
    std::vector<SPromptRequest>                      m_shown;
    std::vector<SFileRequest>                        m_fileRequests;
    std::vector<LOGFONT>                             m_fontRequests;  ///< the initial fonts asked with
};

/// Installs a prompt for the lifetime of a scope and puts the previous one back.
class CPromptScope
{
public:
    explicit CPromptScope(IPrompt& aPrompt);
    ~CPromptScope();
    CPromptScope(const CPromptScope&) = delete;
    CPromptScope& operator=(const CPromptScope&) = delete;

private:
    IPrompt* m_previous;  ///< Not owned
};
