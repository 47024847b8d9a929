// The program's prompt under a display: a question asked on a worker thread is shown by the
// main thread, a worker stopped meanwhile gives its question up, and a font taken from the
// toolkit's chooser keeps the text's underline and strike-out.
#include "app/wxprompt.h"
#include "tests/app/messageboxes.h"
#include "tests/support/waitfor.h"

#include <gtest/gtest.h>

#include <wx/thread.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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
