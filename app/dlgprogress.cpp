/*
 * Runs a calculation on a worker thread behind a modal dialog with a log list, a gauge and one
 * button. Execute blocks in ShowModal; the dialog's init event starts the worker, whose reports
 * reach the widgets through CallAfter, so these change on the window's thread in the order posted.
 * The button, Escape and the close box meet in endRun, which stops a run still going, waits for it
 * and picks the modal result. The atomic m_running tells the window's thread whether the worker is
 * still busy.
 */
#include "app/dlgprogress.h"

#include "ui/draw/wxtext.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <chrono>

namespace
{
constexpr std::uint32_t kColumnTitle = 3335;  // "Stav výpočtu"
constexpr std::uint32_t kStopText = 3315;     // "Zastavit"
} // namespace

// --- what the worker reports, posted to the window's thread ---------------------------------------

void CDlgProgress::CPoster::Start(int aUpper, const CString&)
{
    // The range is kept at 1 or more, so an upper bound of 0 still gives a valid gauge.
    m_dialog.CallAfter([d = &m_dialog, aUpper] { d->m_gauge->SetRange(std::max(aUpper, 1)); });
}

void CDlgProgress::CPoster::SetPosition(int aPosition)
{
    // This callback runs directly on the worker thread, before the gauge move is posted, so it
    // must not touch widgets.
    if (m_dialog.m_onWorkerPosition)
        m_dialog.m_onWorkerPosition(aPosition);
    m_dialog.CallAfter([d = &m_dialog, aPosition] {
        // Clamped on delivery against the range then set: with a range of 40, position 45 shows as
        // 40.
        d->m_gauge->SetValue(std::clamp(aPosition, 0, d->m_gauge->GetRange()));
    });
}

void CDlgProgress::CPoster::End()
{
}

void CDlgProgress::CPoster::OnLogLine(std::uint32_t aLineId, std::uint32_t aButtonTextId)
{
    m_dialog.CallAfter([d = &m_dialog, aLineId, aButtonTextId] { d->appendLine(aLineId, aButtonTextId); });
}

// --- the dialog ------------------------------------------------------------------------------------

CDlgProgress::CDlgProgress(wxWindow* aParent)
    : wxDialog(aParent, wxID_ANY, wxS("Výpočet strukturních podílů a mechanických vlastností"))
{
    const wxSize size = ConvertDialogToPixels(wxSize(313, 100));
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(size.x, -1),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_gauge = new wxGauge(this, kGaugeId, 1, wxDefaultPosition, wxSize(-1, ConvertDialogToPixels(wxSize(0, 10)).y));
    m_button = new wxButton(this, kButtonId, CatalogueText(kStopText));
    m_button->SetDefault();

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_list, 1, wxEXPAND | wxALL, 7);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The hidden gauge keeps its space, so the button stays put when onWorkerDone hides it.
    row->Add(m_gauge, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 7);
    row->Add(m_button, 0, wxALIGN_CENTER_VERTICAL);
    all->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 7);
    SetSizer(all);
    SetClientSize(size);
    Layout();

    // One column as wide as the list less a vertical scroll bar.
    const int width = m_list->GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    m_list->InsertColumn(0, CatalogueText(kColumnTitle), wxLIST_FORMAT_LEFT, std::max(width, 50));
    CentreOnParent();

    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& aEvent) {
        aEvent.Skip();
        startWorker();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); }, kButtonId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelRequest(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelRequest(); });
    // Esc gives the run up whatever the button offers.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& aEvent) {
        if (aEvent.GetKeyCode() == WXK_ESCAPE)
            OnCancelRequest();
        else
            aEvent.Skip();
    });
}

CDlgProgress::~CDlgProgress()
{
    // A dialog never left while its worker runs; should it be, the worker is stopped first.
    if (m_run && m_running.load())
        m_run->RequestStop();
    if (m_worker.joinable())
        m_worker.join();
}

bool CDlgProgress::Execute(CStructureRun& aRun)
{
    // The worker uses aRun, so it is joined before m_run is cleared and the caller gets the object
    // back. Resetting m_started lets the same dialog run again.
    m_run = &aRun;
    m_started = false;
    const int answer = ShowModal();
    if (m_worker.joinable())
        m_worker.join();
    m_run = nullptr;
    return answer == wxID_OK && aRun.GetOutcome() == CStructureRun::Outcome::kFinished;
}

void CDlgProgress::startWorker()
{
    if (m_started || !m_run)
        return;
    m_started = true;
    // Set before the thread exists, so a stop request arriving at once already sees a run to wait
    // for.
    m_running.store(true);
    CStructureRun* run = m_run;
    m_worker = std::thread([this, run] {
        run->Run(m_poster, &m_poster);
        m_running.store(false);
        CallAfter([this] { onWorkerDone(); });
    });
}

void CDlgProgress::onWorkerDone()
{
    if (m_worker.joinable())
        m_worker.join();
    if (m_run && m_run->GetOutcome() == CStructureRun::Outcome::kFinished)
    {
        wxBell();
        m_gauge->Hide();
        Layout();
    }
}

void CDlgProgress::appendLine(std::uint32_t aLineId, std::uint32_t aButtonTextId)
{
    m_button->SetLabel(CatalogueText(aButtonTextId));
    const long item = m_list->InsertItem(m_list->GetItemCount(), CatalogueText(aLineId));
    m_list->EnsureVisible(item);
}

void CDlgProgress::waitForWorker()
{
    // The worker's posted lines and gauge moves are handled meanwhile; it never waits for us.
    while (m_running.load())
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    if (m_worker.joinable())
        m_worker.join();
    // Delivers what the worker posted after the loop's last Yield, including onWorkerDone, while
    // m_run is still set.
    wxTheApp->Yield(true);
}

void CDlgProgress::OnStop()
{
    endRun(false);
}

void CDlgProgress::OnCancelRequest()
{
    endRun(true);
}

void CDlgProgress::endRun(bool aCancel)
{
    if (!IsModal())
        return;
    // Read once, before the wait clears the flag: a run interrupted here ends with wxID_CANCEL
    // even if it still manages to finish. wxID_OK needs the button pressed after a finished run.
    const bool stopped = m_running.load();
    if (stopped)
    {
        m_run->RequestStop();
        waitForWorker();
    }
    const bool finished = !aCancel && !stopped && m_run && m_run->GetOutcome() == CStructureRun::Outcome::kFinished;
    EndModal(finished ? wxID_OK : wxID_CANCEL);
}
