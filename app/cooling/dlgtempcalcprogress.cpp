#include "app/cooling/dlgtempcalcprogress.h"

#include "app/core/coolingpage.h"
#include "platform/prompt.h"
#include "ui/draw/wxtext.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/thread.h>

namespace
{
// What the worker posts (the event's id).
enum
{
    kPostPosition = 90,
    kPostRange = 91,
    kPostText = 92,
    kPostFinished = 93,
    kPostEnd = 94,
    kPostFailed = 95,  ///< the worker failed; the event's int is the message id
};

constexpr int kButtonId = 1;
constexpr int kStringClose = 3718;  // "Zavřít"
} // namespace

/// The worker's side: everything it reports becomes an event queued to the dialog, with its own
/// copy of any text. Nothing here touches a window.
class CDlgTempCalcProgress::CPoster : public IProgress, public ICoolingRunListener
{
public:
    explicit CPoster(wxEvtHandler& aTarget) : m_target(aTarget) {}

    void Start(int aUpper, const CString& aText) override
    {
        post(kPostRange, aUpper);
        if (!aText.IsEmpty())
            post(kPostText, 0, aText);
    }
    void SetPosition(int aPosition) override { post(kPostPosition, aPosition); }
    void Step() override {}
    void End() override {}

    void RunEnded(const SCoolingRunResult& aResult) override
    {
        switch (aResult.status)
        {
        case SCoolingRunResult::kCancelled: post(kPostEnd, 0); break;
        case SCoolingRunResult::kDone:
        case SCoolingRunResult::kFailed:
        {
            // The whole result: its message names the section and its settings (a run that is
            // done may say where its iteration did not converge).
            auto* event = new wxThreadEvent(wxEVT_THREAD, aResult.status == SCoolingRunResult::kDone ? kPostFinished : kPostFailed);
            event->SetPayload(aResult);
            wxQueueEvent(&m_target, event);
            break;
        }
        }
    }

private:
    void post(int aKind, int aValue, const CString& aText = CString())
    {
        auto* event = new wxThreadEvent(wxEVT_THREAD, aKind);
        event->SetInt(aValue);
        if (!aText.IsEmpty())
            event->SetString(wxString(aText.GetString()));
        wxQueueEvent(&m_target, event);
    }

    wxEvtHandler& m_target;
};

CDlgTempCalcProgress::CDlgTempCalcProgress(wxWindow* aParent, std::unique_ptr<CCoolingCalc> aCalc,
                                           std::function<void(CCoolingCalc&)> aFinished)
    : wxDialog(aParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxCAPTION),
      m_calc(std::move(aCalc)), m_finishedHook(std::move(aFinished))
{
    // The layout of the old dialog: 202 x 46 dialog units, the bar above the button.
    SetClientSize(ConvertDialogToPixels(wxSize(202, 46)));
    m_gauge = new wxGauge(this, 1407, 100, ConvertDialogToPixels(wxPoint(7, 7)), ConvertDialogToPixels(wxSize(188, 9)));
    m_button = new wxButton(this, kButtonId, L"Storno", ConvertDialogToPixels(wxPoint(76, 25)),
                            ConvertDialogToPixels(wxSize(50, 14)));
    m_poster = std::make_unique<CPoster>(*this);

    Bind(wxEVT_INIT_DIALOG, &CDlgTempCalcProgress::onInit, this);
    Bind(wxEVT_THREAD, &CDlgTempCalcProgress::onWorker, this);
    Bind(wxEVT_BUTTON, &CDlgTempCalcProgress::onButton, this, kButtonId);
    Bind(wxEVT_BUTTON, &CDlgTempCalcProgress::onCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &CDlgTempCalcProgress::onClose, this);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& aEvent) {
        if (aEvent.GetKeyCode() != WXK_ESCAPE)
        {
            aEvent.Skip();
            return;
        }
        // Esc ends the dialog only when no worker is left to post to it.
        if (!IsWorkerRunning())
            EndModal(m_finished ? wxID_OK : wxID_CANCEL);
    });
    CentreOnParent();
}

CDlgTempCalcProgress::~CDlgTempCalcProgress()
{
    // No event may be queued to a window that is gone: the worker ends before the dialog.
    if (m_thread)
    {
        m_thread->RequestCancel();
        m_thread->Join();
    }
}

void CDlgTempCalcProgress::onInit(wxInitDialogEvent& aEvent)
{
    aEvent.Skip();
    m_gauge->SetRange(100);
    if (!m_calc || m_thread)
        return;
    m_thread = std::make_unique<CCoolingCalcThread>(std::move(m_calc), *m_poster, *m_poster);
    m_thread->Start();
}

void CDlgTempCalcProgress::endWorker()
{
    if (m_thread)
        m_thread->Join();
}

void CDlgTempCalcProgress::onWorker(wxThreadEvent& aEvent)
{
    switch (aEvent.GetId())
    {
    case kPostPosition:
        m_positions.push_back(aEvent.GetInt());
        m_gauge->SetValue(std::clamp(aEvent.GetInt(), 0, m_gauge->GetRange()));
        break;
    case kPostRange:
        m_gauge->SetRange(std::clamp(aEvent.GetInt(), 1, 0xFFFF));
        break;
    case kPostText:
        m_texts.push_back(aEvent.GetString());
        SetTitle(aEvent.GetString());
        break;
    case kPostFinished:
        endWorker();
        m_finished = true;
        m_result = aEvent.GetPayload<SCoolingRunResult>();
        m_button->SetLabel(CatalogueText(kStringClose));
        if (m_finishedHook && m_thread)
            m_finishedHook(m_thread->GetCalc());
        break;
    case kPostEnd:
        endWorker();
        m_result.status = SCoolingRunResult::kCancelled;
        EndModal(IsCancelRequested() ? wxID_CANCEL : wxID_OK);
        break;
    case kPostFailed:
        // The old dialog stayed open with nothing left to wait for: the dialog closes and
        // whoever opened it shows the message.
        endWorker();
        m_result = aEvent.GetPayload<SCoolingRunResult>();
        EndModal(wxID_CANCEL);
        break;
    default: break;
    }
}

void CDlgTempCalcProgress::PressButton()
{
    if (m_finished)
        EndModal(wxID_OK);
    else if (m_thread)
        m_thread->RequestCancel();
}

void CDlgTempCalcProgress::onButton(wxCommandEvent&)
{
    PressButton();
}

void CDlgTempCalcProgress::onCancel(wxCommandEvent&)
{
    if (!IsWorkerRunning())
        EndModal(m_finished ? wxID_OK : wxID_CANCEL);
}

void CDlgTempCalcProgress::onClose(wxCloseEvent& aEvent)
{
    if (IsWorkerRunning() && aEvent.CanVeto())
    {
        aEvent.Veto();
        return;
    }
    EndModal(m_finished ? wxID_OK : wxID_CANCEL);
}

SCoolingRunResult RunCoolingCalculation(wxWindow* aParent, std::unique_ptr<CCoolingCalc> aCalc,
                                        std::function<void(CCoolingCalc&)> aFinished)
{
    SCoolingRunResult result;
    {
        CDlgTempCalcProgress dialog(aParent, std::move(aCalc), std::move(aFinished));
        dialog.ShowModal();
        result = dialog.GetResult();
    }
    // A failure, or a run that is done with a warning.
    if (result.status != SCoolingRunResult::kCancelled && result.messageId)
        Prompts().Prompt(static_cast<std::uint32_t>(result.messageId), PromptButtons::Ok,
                         result.status == SCoolingRunResult::kFailed ? PromptIcon::Error : PromptIcon::Warning,
                         CoolingRunMessageArgs(result));
    return result;
}
