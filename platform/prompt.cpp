#include "platform/prompt.h"

#include "platform/stringtable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iterator>

namespace
{
class CDefaultPrompt : public IPrompt
{
public:
    PromptAnswer Prompt(const SPromptRequest& aRequest) override
    {
        std::fprintf(stderr, "kalorix: message %u: %s%s%s\n", aRequest.id,
                     FormatPromptText(aRequest.id, aRequest.args).ToUtf8().c_str(),
                     aRequest.reason.IsEmpty() ? "" : " ", aRequest.reason.ToUtf8().c_str());
        return DefaultAnswer(aRequest);
    }
    std::optional<std::filesystem::path> PickFile(const SFileRequest&) override { return std::nullopt; }
    std::optional<std::vector<std::filesystem::path>> PickFiles(const SFileRequest&) override { return std::nullopt; }
    std::optional<std::filesystem::path> PickFolder(const CString&, const std::filesystem::path&) override
    {
        return std::nullopt;
    }
    std::optional<std::uint32_t> PickColour(std::uint32_t) override { return std::nullopt; }
    std::optional<LOGFONT>       PickFont(const LOGFONT&, COLORREF*) override { return std::nullopt; }
};

CDefaultPrompt g_default;
IPrompt*       g_prompt = nullptr;
IFileDialogFolders* g_fileDialogFolders = nullptr;  ///< Not owned
} // namespace

PromptAnswer IPrompt::Prompt(std::uint32_t aId, PromptButtons aButtons, PromptIcon aIcon, std::vector<CString> aArgs,
                             std::optional<PromptAnswer> aDefault)
{
    SPromptRequest request;
    request.id = aId;
    request.args = std::move(aArgs);
    request.buttons = aButtons;
    request.icon = aIcon;
    request.defaultAnswer = aDefault;
    return Prompt(request);
}

PromptAnswer IPrompt::PromptFailure(std::uint32_t aId, std::vector<CString> aArgs, const CString& aReason)
{
    SPromptRequest request;
    request.id = aId;
    request.args = std::move(aArgs);
    request.icon = PromptIcon::Error;
    request.reason = aReason;
    return Prompt(request);
}

IPrompt& Prompts()
{
    return g_prompt ? *g_prompt : g_default;
}

void SetPrompts(IPrompt* aPrompt)
{
    g_prompt = aPrompt;
}

void SetFileDialogFolders(IFileDialogFolders* aFolders)
{
    g_fileDialogFolders = aFolders;
}

std::optional<std::filesystem::path> PickFileFor(FileDialogKind aKind, SFileRequest aRequest)
{
    if (aRequest.folder.empty() && g_fileDialogFolders)
        aRequest.folder = g_fileDialogFolders->StartFolder(aKind);
    std::optional<std::filesystem::path> chosen = Prompts().PickFile(aRequest);
    if (chosen && g_fileDialogFolders)
        g_fileDialogFolders->Chosen(aKind, *chosen);
    return chosen;
}

namespace
{
bool endsWithNoCase(const std::string& aText, const std::string& aEnd)
{
    return aText.size() >= aEnd.size() &&
           std::equal(aEnd.begin(), aEnd.end(), aText.end() - static_cast<std::ptrdiff_t>(aEnd.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
}
} // namespace

namespace
{
/// The extensions of filter aFilter's type: those of its plain "*.ext" patterns ("*.txt;*.TXT"),
/// each with its other spelling, the first the one a name gets.
std::vector<std::string> typeExtensions(const SFileFilter& aFilter)
{
    // One type, two spellings: a name in either is of the type whichever the pattern names.
    static const char* const kSpellings[][2] = {{".jpg", ".jpeg"}, {".tif", ".tiff"}};
    std::vector<std::string> extensions;
    const std::string        patterns = aFilter.patterns.ToUtf8();
    for (std::size_t start = 0; start <= patterns.size();)
    {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = patterns.substr(start, end - start);
        start = end + 1;
        if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
            pattern.find_first_of("*?", 1) != std::string::npos)
            continue;
        const std::string extension = pattern.substr(1);
        extensions.push_back(extension);
        for (const auto& spellings : kSpellings)
            for (int i = 0; i < 2; ++i)
                if (extension.size() == std::strlen(spellings[i]) && endsWithNoCase(extension, spellings[i]))
                    extensions.push_back(spellings[1 - i]);
    }
    return extensions;
}

bool endsWithAny(const std::string& aName, const std::vector<std::string>& aExtensions)
{
    return std::any_of(aExtensions.begin(), aExtensions.end(),
                       [&aName](const std::string& aExtension) { return endsWithNoCase(aName, aExtension); });
}
} // namespace

SSaveTarget SaveTargetOf(const std::filesystem::path& aPath, const std::vector<SFileFilter>& aFilters, int aChosen)
{
    const bool offered = aChosen >= 0 && static_cast<std::size_t>(aChosen) < aFilters.size();
    const std::vector<std::string> chosen =
        offered ? typeExtensions(aFilters[static_cast<std::size_t>(aChosen)]) : std::vector<std::string>{};
    std::string       name = aPath.filename().string();
    const std::size_t last = name.find_last_not_of('.');
    // Nothing but dots names a folder ("."), never a file to complete.
    if (last == std::string::npos)
        return {aPath, aChosen};
    name.erase(last + 1);
    if (endsWithAny(name, chosen))
        return {aPath.parent_path() / name, aChosen};
    for (std::size_t i = 0; i < aFilters.size(); ++i)
        if (endsWithAny(name, typeExtensions(aFilters[i])))
            return {aPath.parent_path() / name, static_cast<int>(i)};
    if (chosen.empty())
        return {aPath, aChosen};
    return {aPath.parent_path() / (name + chosen.front()), aChosen};
}

std::filesystem::path WithDefaultExtension(const std::filesystem::path& aPath, const std::string& aExtension)
{
    if (aExtension.empty())
        return aPath;
    return SaveTargetOf(aPath, {{CString(), CString::FromUtf8("*" + aExtension)}}, 0).path;
}

namespace
{
using Picker = std::function<std::optional<std::filesystem::path>(const SFileRequest&)>;

std::optional<std::filesystem::path> pickSaveFile(IPrompt& aPrompt, const Picker& aPick, SFileRequest aRequest,
                                                  const std::string& aExtension, const SaveNameCheck& aAccept)
{
    int filter = 0;
    if (!aRequest.chosenFilter)
        aRequest.chosenFilter = &filter;
    aRequest.save = true;
    for (;;)
    {
        const std::optional<std::filesystem::path> picked = aPick(aRequest);
        if (!picked)
            return std::nullopt;
        // A caller's extension is the one type it writes, whatever the filters show.
        std::filesystem::path path;
        if (aExtension.empty())
        {
            const SSaveTarget target = SaveTargetOf(*picked, aRequest.filters, *aRequest.chosenFilter);
            path = target.path;
            *aRequest.chosenFilter = target.type;
        }
        else
            path = WithDefaultExtension(*picked, aExtension);
        if (aAccept && !aAccept(path))
            return std::nullopt;
        const CString shown = CString::FromUtf8(path.string());
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
            aPrompt.Prompt(ID_SAVE_NAME_IS_FOLDER, PromptButtons::Ok, PromptIcon::Warning, {shown});
        else if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)) ||
                 aPrompt.Prompt(ID_REPLACE_FILE, PromptButtons::YesNo, PromptIcon::Warning, {shown}) ==
                     PromptAnswer::Yes)
            return path;
        aRequest.folder = path.parent_path();
        aRequest.fileName = CString::FromUtf8(path.filename().string());
    }
}
} // namespace

std::optional<std::filesystem::path> PickSaveFile(IPrompt& aPrompt, SFileRequest aRequest,
                                                  const std::string& aExtension, const SaveNameCheck& aAccept)
{
    return pickSaveFile(aPrompt, [&aPrompt](const SFileRequest& aPicked) { return aPrompt.PickFile(aPicked); },
                        std::move(aRequest), aExtension, aAccept);
}

std::optional<std::filesystem::path> PickSaveFileFor(FileDialogKind aKind, SFileRequest aRequest,
                                                     const std::string& aExtension)
{
    return pickSaveFile(Prompts(), [aKind](const SFileRequest& aPicked) { return PickFileFor(aKind, aPicked); },
                        std::move(aRequest), aExtension, {});
}

std::vector<SFileFilter> FiltersFromText(const CString& aText)
{
    std::vector<SFileFilter> filters;
    int                      start = 0;
    for (;;)
    {
        const int bar = aText.Find(L'|', start);
        if (bar < 0)
            break;
        const int next = aText.Find(L'|', bar + 1);
        const CString description = aText.Mid(start, bar - start);
        if (description.IsEmpty())
            break;
        filters.push_back({description, next < 0 ? aText.Mid(bar + 1) : aText.Mid(bar + 1, next - bar - 1)});
        if (next < 0)
            break;
        start = next + 1;
    }
    return filters;
}

std::size_t PromptPlaceholderLength(const std::wstring& aText, std::size_t aAt)
{
    // The conversions the catalogue's texts use: flags "-+0#", a width, a precision, the
    // length modifiers h, l, L, then the conversion letter. A space is no flag here: "25% austenitu"
    // and "5% je" are plain text, not conversions with a space flag.
    const std::size_t size = aText.size();
    if (aAt >= size || aText[aAt] != L'%')
        return 0;
    std::size_t j = aAt + 1;
    while (j < size && std::wcschr(L"-+0#", aText[j]) && aText[j] != L'\0')
        ++j;
    while (j < size && std::iswdigit(static_cast<wint_t>(aText[j])))
        ++j;
    if (j < size && aText[j] == L'.')
    {
        ++j;
        while (j < size && std::iswdigit(static_cast<wint_t>(aText[j])))
            ++j;
    }
    while (j < size && (aText[j] == L'h' || aText[j] == L'l' || aText[j] == L'L'))
        ++j;
    if (j < size && aText[j] != L'\0' && std::wcschr(L"diouxXeEfFgGcs", aText[j]))
        return j + 1 - aAt;
    return 0;
}

CString FormatPromptText(std::uint32_t aId, const std::vector<CString>& aArgs)
{
    const CString       format = CStringEx(aId);
    const std::wstring& f = format.str();
    CString             text;
    size_t              next = 0;
    for (size_t i = 0; i < f.size(); ++i)
    {
        if (f[i] == L'%' && i + 1 < f.size() && f[i + 1] == L'%')
        {
            text += L'%';
            ++i;
            continue;
        }
        const std::size_t length = PromptPlaceholderLength(f, i);
        if (length == 0)
        {
            text += f[i];
            continue;
        }
        if (next < aArgs.size())
            text += aArgs[next];
        ++next;
        i += length - 1;
    }
    return text;
}

LOGFONT FontFromPicker(const LOGFONT& aInitial, const LOGFONT& aPicked)
{
    LOGFONT font = aInitial;
    std::copy(std::begin(aPicked.lfFaceName), std::end(aPicked.lfFaceName), font.lfFaceName);
    font.lfHeight = aPicked.lfHeight;
    font.lfWeight = aPicked.lfWeight;
    font.lfItalic = aPicked.lfItalic;
    return font;
}

PromptAnswer DefaultAnswer(PromptButtons aButtons)
{
    switch (aButtons)
    {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
    default: return PromptAnswer::Ok;
    }
}

bool DestroyingQuestion(std::uint32_t aId)
{
    static constexpr std::uint32_t kDestroying[] = {
        3129,   // "Ochlazovací médium \"%s\" bude vymazáno!"
        3238,   // "Ochlazovací křivka \"%s\" bude vymazána!"
        3239,   // "Teplotní režim \"%s\" bude vymazán!"
        3245,   // "Stávající ochlazovací křivky budou po výpočtu smazány a nahrazeny novými!"
        3303,   // "Těleso %s bude smazáno !"
        3495,   // "Neaktivní řádky budou vymazány!"
        3496,   // "Vybraný řádek bude vymazán!"
        3630,   // "Technická zpráva aktuálního Projektu bude smazána!"
        3740,   // "Opravdu chcete smazat?"
        30024,  // another project's report: "Nahradit ji …?"
        30025,  // another project's report: "Smazat ji?"
        30031,  // a report command on another project's report: "Nahradit ji …?"
        30032,  // deleting another project's report: "Smazat ji?"
        30037,  // the last entry removed: "… smaže se celá zpráva … Smazat ji?"
        30041,  // a report whose entries are not known written anew: "… Pokračovat?"
        30045,  // database changes not written: "Zavřít přesto a tyto změny ztratit?"
        ID_REPLACE_FILE,
    };
    return std::find(std::begin(kDestroying), std::end(kDestroying), aId) != std::end(kDestroying);
}

bool DestroyingDialog(std::uint32_t aTemplate)
{
    static constexpr std::uint32_t kDestroying[] = {
        322,  // "Smazat projekt": deletes the project file, and its report when ticked
    };
    return std::find(std::begin(kDestroying), std::end(kDestroying), aTemplate) != std::end(kDestroying);
}

PromptAnswer DialogEnterAnswer(std::uint32_t aTemplate)
{
    return DestroyingDialog(aTemplate) ? KeepingAnswer(PromptButtons::OkCancel) : PromptAnswer::Ok;
}

PromptAnswer KeepingAnswer(PromptButtons aButtons)
{
    switch (aButtons)
    {
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel: return PromptAnswer::Cancel;
    case PromptButtons::YesNo: return PromptAnswer::No;
    default: return PromptAnswer::Ok;
    }
}

PromptAnswer DefaultAnswer(const SPromptRequest& aRequest)
{
    if (aRequest.defaultAnswer)
        return *aRequest.defaultAnswer;
    return DestroyingQuestion(aRequest.id) ? KeepingAnswer(aRequest.buttons) : DefaultAnswer(aRequest.buttons);
}

PromptAnswer CScriptedPrompt::Prompt(const SPromptRequest& aRequest)
{
    m_shown.push_back(aRequest);
    if (m_answers.empty())
        return DefaultAnswer(aRequest);
    const PromptAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::vector<std::filesystem::path>> CScriptedPrompt::PickFiles(const SFileRequest& aRequest)
{
    m_fileRequests.push_back(aRequest);
    if (m_fileLists.empty())
        return std::nullopt;
    std::optional<std::vector<std::filesystem::path>> chosen = m_fileLists.front();
    m_fileLists.pop_front();
    return chosen;
}

std::optional<std::filesystem::path> CScriptedPrompt::PickFile(const SFileRequest& aRequest)
{
    m_fileRequests.push_back(aRequest);
    if (aRequest.chosenFilter)
        *aRequest.chosenFilter = 0;
    if (m_files.empty())
        return std::nullopt;
    if (!m_filters.empty())
    {
        if (aRequest.chosenFilter)
            *aRequest.chosenFilter = m_filters.front();
        m_filters.pop_front();
    }
    auto file = m_files.front();
    m_files.pop_front();
    return file;
}

std::optional<std::filesystem::path> CScriptedPrompt::PickFolder(const CString&, const std::filesystem::path&)
{
    if (m_files.empty())
        return std::nullopt;
    auto folder = m_files.front();
    m_files.pop_front();
    return folder;
}

std::optional<std::uint32_t> CScriptedPrompt::PickColour(std::uint32_t aInitial)
{
    m_colourRequests.push_back(aInitial);
    if (m_colours.empty())
        return std::nullopt;
    const std::optional<std::uint32_t> colour = m_colours.front();
    m_colours.pop_front();
    return colour;
}

std::optional<LOGFONT> CScriptedPrompt::PickFont(const LOGFONT& aInitial, COLORREF* aColourInOut)
{
    m_fontRequests.push_back(aInitial);
    if (m_fonts.empty())
        return std::nullopt;
    const std::optional<SFontChoice> choice = m_fonts.front();
    m_fonts.pop_front();
    if (!choice)
        return std::nullopt;
    if (aColourInOut)
        *aColourInOut = choice->colour;
    return choice->font;
}

std::vector<std::uint32_t> CScriptedPrompt::ShownIds() const
{
    std::vector<std::uint32_t> ids;
    for (const SPromptRequest& r : m_shown)
        ids.push_back(r.id);
    return ids;
}

namespace
{
thread_local const std::atomic<bool>* t_promptStop = nullptr;
} // namespace

CPromptStopScope::CPromptStopScope(const std::atomic<bool>& aStop) : m_previous(t_promptStop)
{
    t_promptStop = &aStop;
}

CPromptStopScope::~CPromptStopScope()
{
    t_promptStop = m_previous;
}

bool PromptStopRequested()
{
    return t_promptStop && t_promptStop->load();
}

CPromptScope::CPromptScope(IPrompt& aPrompt) : m_previous(g_prompt)
{
    g_prompt = &aPrompt;
}

CPromptScope::~CPromptScope()
{
    g_prompt = m_previous;
}
