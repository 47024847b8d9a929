#include "app/rootview.h"

#include "app/core/curvedatabaselist.h"

#include "app/bodypage.h"
#include "app/childframe.h"
#include "app/cooling/coolingcalcdlg.h"
#include "app/databasepage.h"
#include "app/durenoxapp.h"
#include "app/durenoxwxdoc.h"
#include "app/durenoxproject.h"
#include "app/mainframe.h"
#include "app/hardeningpage.h"
#include "app/steelpage.h"
#include "app/tabpage.h"
#include "app/temperingpage.h"
#include "ui/draw/wxtext.h"
#include "ui/table/gridctrl.h"

#include <wx/panel.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(CRootView, wxView);
wxIMPLEMENT_CLASS(CValidityHint, wxObject);
wxIMPLEMENT_CLASS(CDisplayUnitsHint, wxObject);

namespace
{
/// An input page whose content comes with its own work: an empty white page with its title.
class CPendingInputPage : public CTabPage
{
public:
    using CTabPage::CTabPage;
};

int indexOf(ProjectPage aPage)
{
    return static_cast<int>(aPage);
}

std::filesystem::path databasesFolder()
{
    const CAppSettings* settings = CurrentSettings();
    return settings ? std::filesystem::path(settings->m_databasesFolder.ToUtf8()) : std::filesystem::path();
}
} // namespace

bool CRootView::OnCreate(wxDocument* aDoc, long aFlags)
{
    if (!wxView::OnCreate(aDoc, aFlags))
        return false;
    CMainFrame* parent = MainFrame();
    if (!parent)
        return false;
    auto* frame = new CChildFrame(aDoc, this, parent);
    m_panel = new wxPanel(frame);
    m_tabs = new CTabCtrlEx(m_panel);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tabs, 1, wxEXPAND);
    m_panel->SetSizer(sizer);
    m_panel->Bind(wxEVT_HELP, [this](wxHelpEvent&) { ShowPageHelp(); });
    createPages();
    SwitchToPage(ProjectPage::Steel);
    frame->Show();
    return true;
}

void CRootView::createPages()
{
    CDurenoxWxDoc*   doc = GetProjectDocument();
    CDurenoxProject* project = doc ? dynamic_cast<CDurenoxProject*>(&doc->Project()) : nullptr;
    // The pages show the program's databases, the same in every project window.
    SCurveDatabases* databases = ProgramDatabases();
    for (const SInputPageInfo& info : InputPages())
    {
        CTabPage* page = nullptr;
        if (info.page == ProjectPage::Steel && project)
        {
            auto* steel = new CSteelPropertiesPage(project->Document());
            steel->Create(m_tabs);
            page = steel;
        }
        else if (info.page == ProjectPage::CoolingCurves && project && databases)
        {
            auto* hardening = new CHardeningDlg(project->Document(), databases->coolingCurves, databasesFolder());
            // Every change of the curves or of the active one refills the toolbar's curve combo.
            hardening->Logic().SetCurvesChanged([project] {
                if (CMainFrame* frame = MainFrame())
                    frame->FillCoolingCurveCombo(project);
            });
            hardening->Create(m_tabs);
            page = hardening;
        }
        else if (info.page == ProjectPage::CoolingCalc && project)
        {
            auto* cooling = new CCoolingCalcDlg(project->Document());
            cooling->SetRunSettings([] {
                SCoolingCalcSettings s;
                if (const CAppSettings* settings = CurrentSettings())
                {
                    s.dataFolder = settings->GetDataFolder().ToUtf8();
                    s.databaseFolder = settings->m_databasesFolder.ToUtf8();
                    s.allowedTemperatureChange = settings->m_tempDifferenceC;
                    s.growthRatio = settings->m_timeStepRatio;
                }
#ifdef KALORIX_SOURCE_DATA
                if (s.dataFolder.empty())
                    s.dataFolder = KALORIX_SOURCE_DATA;
#endif
                return s;
            });
            // The windows that show results go before a run's results replace them; the new
            // curves reach the toolbar's combo and every view, and the input window is shown.
            cooling->SetBeforeStore([this] {
                if (CDurenoxWxDoc* doc = GetProjectDocument())
                    doc->CloseAllButRootView();
            });
            cooling->SetAfterRun([this, project] {
                if (CMainFrame* frame = MainFrame())
                    frame->FillCoolingCurveCombo(project);
                if (CDurenoxWxDoc* doc = GetProjectDocument())
                {
                    doc->UpdateAllViews();
                    doc->ShowInputFrame();
                }
            });
            cooling->Create(m_tabs);
            page = cooling;
        }
        else if (info.page == ProjectPage::Tempering && project && databases)
        {
            auto* tempering = new CTemperAnnealPage(project->Document(), databases->regimes, databasesFolder());
            tempering->Create(m_tabs);
            page = tempering;
        }
        else if (info.page == ProjectPage::Bodies && project)
        {
            auto* bodies = new CImportDlg(project->Document());
            // A deleted body takes the result windows that may show it along.
            bodies->SetCloseResultFrames([this] {
                if (CDurenoxWxDoc* doc = GetProjectDocument())
                    doc->CloseResultFrames(false);
            });
            bodies->Create(m_tabs);
            page = bodies;
        }
        else
        {
            page = new CPendingInputPage(info.templateId, info.captionId);
            page->Create(m_tabs);
        }
        m_tabs->AddPage(page, page->GetCaption(), false);
        m_pages[static_cast<size_t>(indexOf(info.page))] = page;
    }
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CRootView::onPageChanging, this);
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CRootView::onPageChanged, this);
    if (CDurenoxWxDoc* doc = GetProjectDocument())
        doc->Project().SetActivePage(ProjectPage::Steel);
}

void CRootView::RemakePages()
{
    // The databases' changes go to their files first, as when the window closes.
    FlushDatabases(Databases());
    StopBodyPreview();
    // No page is shown while they go: no page is left and none activated on the way.
    m_tabs->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CRootView::onPageChanging, this);
    m_tabs->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CRootView::onPageChanged, this);
    m_pages.fill(nullptr);
    m_current = ProjectPage::None;
    m_tabs->DeleteAllPages();
    createPages();
    SwitchToPage(ProjectPage::Steel);
}

CTabPage* CRootView::GetPage(ProjectPage aPage) const
{
    const int i = indexOf(aPage);
    return i >= 0 && i < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(i)] : nullptr;
}

CDurenoxWxDoc* CRootView::GetProjectDocument() const
{
    return wxDynamicCast(GetDocument(), CDurenoxWxDoc);
}

bool CRootView::SwitchToPage(ProjectPage aPage)
{
    CTabPage* page = GetPage(aPage);
    if (!page || aPage == m_current)
        return true;
    if (CTabPage* current = GetPage(m_current); current && !current->MayLeave())
    {
        m_tabs->ChangeSelection(static_cast<size_t>(indexOf(m_current)));
        return false;
    }
    m_tabs->ChangeSelection(static_cast<size_t>(indexOf(aPage)));
    afterSwitch(aPage);
    return true;
}

void CRootView::afterSwitch(ProjectPage aPage)
{
    m_current = aPage;
    // The project knows its page before the texts that depend on it are written.
    if (CDurenoxWxDoc* doc = GetProjectDocument())
        doc->Project().SetActivePage(aPage);
    RefreshStatusText();
}

void CRootView::RefreshStatusText()
{
    const SInputPageInfo* info = FindInputPage(m_current);
    CMainFrame*           frame = MainFrame();
    if (info && frame)
        frame->SetPageStatusText(CatalogueText(info->statusId));
}

void CRootView::ShowPageHelp()
{
    const SInputPageInfo* info = FindInputPage(m_current);
    OpenHelpContext(info ? 0x10000u + info->templateId : 0u);
}

void CRootView::onPageChanging(wxBookCtrlEvent& aEvent)
{
    if (aEvent.GetEventObject() != m_tabs)
    {
        aEvent.Skip();
        return;
    }
    if (CTabPage* current = GetPage(m_current); current && !current->MayLeave())
    {
        aEvent.Veto();
        // GTK may have moved its selection already; put it back once it is done.
        m_tabs->CallAfter([this] {
            const int current = static_cast<int>(m_current);
            if (m_tabs->GetSelection() != current)
                m_tabs->ChangeSelection(static_cast<size_t>(current));
        });
    }
}

void CRootView::onPageChanged(wxBookCtrlEvent& aEvent)
{
    if (aEvent.GetEventObject() != m_tabs)
    {
        aEvent.Skip();
        return;
    }
    const int selected = aEvent.GetSelection();
    if (selected < 0 || selected >= static_cast<int>(m_pages.size()) || selected == static_cast<int>(m_current))
        return;
    afterSwitch(static_cast<ProjectPage>(selected));
    m_pages[static_cast<size_t>(selected)]->OnActivatePage();
}

void CRootView::OnUpdate(wxView* /*aSender*/, wxObject* aHint)
{
    // Other display units: every page shows the stored values in them, and none reads its
    // fields, which still hold numbers in the units of before.
    if (wxDynamicCast(aHint, CDisplayUnitsHint))
    {
        for (CTabPage* page : m_pages)
            if (page)
                page->ShowStoredValues();
        return;
    }
    // Steel, cooling curves, cooling calculation, heat-treated bodies, tempering.
    auto* validity = wxDynamicCast(aHint, CValidityHint);
    for (CTabPage* page : m_pages)
    {
        if (!page)
            continue;
        const bool valid = page->UpdatePage();
        if (validity && !valid)
            validity->m_valid = false;
    }
}

bool CRootView::OnClose(bool aDeleteWindow)
{
    if (!wxView::OnClose(aDeleteWindow))
        return false;
    // The databases are the program's: their changes are written, and what cannot be written
    // stays with the program, shown by the other windows, for a later close or the end.
    FlushDatabases(Databases());
    StopBodyPreview();
    Activate(false);
    return true;
}

std::vector<IDatabasePage*> CRootView::DatabasePages() const
{
    std::vector<IDatabasePage*> pages;
    for (CTabPage* page : m_pages)
        if (auto* database = dynamic_cast<IDatabasePage*>(page))
            pages.push_back(database);
    return pages;
}

std::vector<ICurveDatabase*> CRootView::Databases() const
{
    std::vector<ICurveDatabase*> databases;
    for (IDatabasePage* page : DatabasePages())
        databases.push_back(&page->Database());
    return databases;
}

void CRootView::StopBodyPreview()
{
    if (auto* bodies = dynamic_cast<CImportDlg*>(GetPage(ProjectPage::Bodies)))
        bodies->ReleasePreview();
}

bool CRootView::ConfirmTypedInView()
{
    if (!TakeOpenEdits(m_panel))
        return false;
    // The databases' names typed, written with the project's databases.
    for (IDatabasePage* page : DatabasePages())
        if (!page->TakeTypedName())
            return false;
    CTabPage* current = GetPage(m_current);
    return !current || current->MayLeave();
}
