// The program's prompt under a display: a question asked on a worker thread is shown by the
// main thread, a worker stopped meanwhile gives its question up, a font taken from the
// toolkit's chooser keeps the text's underline and strike-out, and a name typed in the
// toolkit's save dialog is saved as the type its extension names.
#include "app/wxprompt.h"
#include "platform/stringtable.h"
#include "tests/app/messageboxes.h"
#include "tests/support/waitfor.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>

#include <wx/thread.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
/// Answers each dialog of the toolkit's own (message box, font chooser) with aResponse once it
/// is on the screen, as a click on that button would; notes the text of each message box. A
/// dialog shown on another thread than the main one is counted and never reaches the toolkit.
class CRespondInDialogs : public CToolkitDialogWatch
{
public:
    explicit CRespondInDialogs(int aResponse) : m_response(aResponse) {}

    std::atomic<int> m_onMainThread{0};
    std::atomic<int> m_offMainThread{0};
    int              m_responded = 0;

protected:
    int Enter(wxDialog* aDialog) override
    {
        if (!wxIsMainThread())
        {
            ++m_offMainThread;
            return wxID_CANCEL;
        }
        ++m_onMainThread;
        return CToolkitDialogWatch::Enter(aDialog);
    }

    void Poll(void* aDialog) override
    {
        const SToolkit& t = Toolkit();
        if (!t.mapped || !t.respond || !t.mapped(aDialog))
            return;
        StopPolling();
        ++m_responded;
        t.respond(aDialog, m_response);
    }

private:
    const int m_response;
};

constexpr int kGtkResponseOk = -5;
constexpr int kGtkResponseNo = -9;

SPromptRequest deleteQuestion()
{
    SPromptRequest request;
    request.id = 3303;  // "Těleso %s bude smazáno !"
    request.args = {L"tyč"};
    request.buttons = PromptButtons::YesNo;
    request.defaultAnswer = PromptAnswer::No;
    return request;
}

std::u16string faceOf(const LOGFONT& aFont)
{
    return std::u16string(aFont.lfFaceName, std::find(std::begin(aFont.lfFaceName), std::end(aFont.lfFaceName), u'\0'));
}
} // namespace

TEST(WorkerPrompt, AQuestionFromAWorkerIsShownByTheMainThread)
{
    CWxPrompt         prompt;
    CRespondInDialogs boxes(kGtkResponseNo);
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    PromptAnswer      answer = PromptAnswer::Ok;
    std::thread       worker([&] {
        const CPromptStopScope scope(stop);  // so that a failed test still ends
        answer = prompt.Prompt(deleteQuestion());
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    stop = true;
    worker.join();
    EXPECT_EQ(boxes.m_offMainThread.load(), 0);
    EXPECT_EQ(boxes.m_onMainThread.load(), 1);
    ASSERT_EQ(boxes.m_messages.size(), 1u);
    EXPECT_NE(boxes.m_messages[0].find(wxString::FromUTF8("tyč")), wxString::npos);
    EXPECT_EQ(answer, PromptAnswer::No) << "the worker has the answer given on the main thread";
}

TEST(WorkerPrompt, AStoppedWorkerGivesItsQuestionUp)
{
    CWxPrompt         prompt;
    CRespondInDialogs boxes(kGtkResponseNo);
    std::atomic<bool> stop{false};
    PromptAnswer      answer = PromptAnswer::Yes;
    std::thread       worker([&] {
        const CPromptStopScope scope(stop);
        answer = prompt.Prompt(deleteQuestion());
    });
    // The owner asks its worker to stop and waits for it without handling events.
    stop = true;
    worker.join();
    EXPECT_EQ(answer, PromptAnswer::No) << "the default answer";
    // The question it handed over is not shown afterwards.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(boxes.m_onMainThread.load(), 0);
    EXPECT_EQ(boxes.m_offMainThread.load(), 0);
}

TEST(Prompts, AFontFromTheChooserKeepsTheTextsUnderlineAndStrikeOut)
{
    CWxPrompt         prompt;
    CRespondInDialogs select(kGtkResponseOk);
    LOGFONT           initial;
    initial.lfHeight = -16;
    initial.lfWeight = FW_BOLD;
    initial.lfUnderline = 1;
    initial.lfStrikeOut = 1;
    initial.lfCharSet = EASTEUROPE_CHARSET;
    SetFaceName(initial, u"DejaVu Sans");
    COLORREF colour = RGB(200, 0, 0);
    const std::optional<LOGFONT> picked = prompt.PickFont(initial, &colour);
    ASSERT_EQ(select.m_responded, 1);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(faceOf(*picked), u"DejaVu Sans");
    EXPECT_EQ(picked->lfHeight, -16);
    EXPECT_EQ(picked->lfWeight, FW_BOLD);
    EXPECT_EQ(picked->lfCharSet, EASTEUROPE_CHARSET);
    EXPECT_EQ(picked->lfUnderline, 1) << "the chooser offers no underline: the text keeps its own";
    EXPECT_EQ(picked->lfStrikeOut, 1) << "nor strike-out";
    EXPECT_EQ(colour, RGB(200, 0, 0));
}

namespace
{
/// Types aName over the name in each toolkit save dialog, once it is on the screen with the
/// keyboard in it, and presses Enter after aLook has seen it; a dialog that never gets there
/// is cancelled after a few seconds.
class CTypeInSaveDialog : public CToolkitDialogWatch
{
public:
    CTypeInSaveDialog(const char* aName, std::function<void(wxDialog&)> aLook)
        : m_name(aName), m_look(std::move(aLook))
    {
    }

    int  m_pressed = 0;
    bool m_neverReady = false;

protected:
    int Enter(wxDialog* aDialog) override
    {
        m_shown = aDialog;
        return CToolkitDialogWatch::Enter(aDialog);
    }

    void Poll(void* aDialog) override
    {
        const SToolkit& t = Toolkit();
        if (!t.mapped || !t.focus || !t.respond)
            return;
        if (!t.mapped(aDialog) || !t.focus(aDialog))
        {
            if (++m_waited > 100)
            {
                m_neverReady = true;
                StopPolling();
                t.respond(aDialog, -6);  // as "Cancel"
            }
            return;
        }
        if (m_ticks++ == 0)
        {
            wxUIActionSimulator typing;
            typing.Char('a', wxMOD_CONTROL);
            typing.Text(m_name);
        }
        if (m_ticks < 10)
            return;
        StopPolling();
        if (m_look)
            m_look(*m_shown);
        ++m_pressed;
        wxUIActionSimulator().Char(WXK_RETURN);
    }

private:
    const char*                    m_name;
    std::function<void(wxDialog&)> m_look;
    wxDialog*                      m_shown = nullptr;  ///< Not owned: the dialog being shown
    int                            m_waited = 0;       ///< polls before it was ready
    int                            m_ticks = 0;        ///< polls since it was ready
};

/// Where the toolkit's own dialog aDialog lies on the screen (wx knows only its own windows').
wxRect ToolkitWindowRect(wxDialog& aDialog)
{
    static const auto position = ToolkitCall<void (*)(void*, int*, int*)>("gtk_window_get_position");
    static const auto width = ToolkitCall<int (*)(void*)>("gtk_widget_get_allocated_width");
    static const auto height = ToolkitCall<int (*)(void*)>("gtk_widget_get_allocated_height");
    wxRect rect;
    if (position && width && height)
    {
        position(aDialog.GetHandle(), &rect.x, &rect.y);
        rect.width = width(aDialog.GetHandle());
        rect.height = height(aDialog.GetHandle());
    }
    return rect;
}
} // namespace

// The contour picture's save as the user meets it: the toolkit's save dialog as it opens, with
// the first type (the bitmap) chosen, a name typed and Enter. A name that ends with an offered
// type's extension is saved as that type under that name; any other gets the bitmap's.
TEST(Prompts, ANameTypedInTheSaveDialogIsSavedAsTheTypeOfItsExtension)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kalorix-savetypes-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    struct Case
    {
        const char* typed;
        const char* saved;
        int         type;
    };
    const Case cases[] = {
        {"obraz.png", "obraz.png", 2},
        {"a.tif", "a.tif", 3},
        {"vykres.DXF", "vykres.DXF", 5},
        {"obraz.v2", "obraz.v2.bmp", 0},
    };
    CWxPrompt prompt;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        CTypeInSaveDialog type(c.typed, [&c](wxDialog& aDialog) {
            if (c.type == 2)
                SaveScreenshot(GrabScreen(ToolkitWindowRect(aDialog)), "save-picture-typed-png");
        });
        SFileRequest request;
        request.folder = folder;
        request.fileName = LoadCatalogueText(10341);  // "Obrázek", as the plot offers it
        request.filters = FiltersFromText(LoadCatalogueText(10340));
        int chosen = -1;
        request.chosenFilter = &chosen;
        const std::optional<fs::path> saved = PickSaveFile(prompt, request, {});
        EXPECT_FALSE(type.m_neverReady);
        EXPECT_EQ(type.m_pressed, 1);
        EXPECT_EQ(saved, std::optional<fs::path>(folder / c.saved));
        EXPECT_EQ(chosen, c.type);
    }
    fs::remove_all(folder);
}
