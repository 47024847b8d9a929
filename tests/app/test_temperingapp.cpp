// Tempering after quenching in the whole program: the hardening and body pages show the
// tempering that is stored and that the structure run applies, with regimes deleted through
// the tempering page; and the pages take back only what the user typed.
#include "app/bodypage.h"
#include "app/dlgprogress.h"
#include "app/hardeningpage.h"
#include "app/steelpage.h"
#include "app/temperingpage.h"
#include "platform/prompt.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"
#include "project/document.h"
#include "tests/app/coolingprogram.h"
#include "tests/app/programtest.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

/// The active project's view and document, with the view on aPage.
struct SProject
{
    CRootView*   view = nullptr;
    CDurenoxDoc* data = nullptr;
};
/// Shows aPage of aView as a click on its tab does.
bool Activate(CRootView& aView, ProjectPage aPage)
{
    if (!aView.SwitchToPage(aPage))
        return false;
    programtest::Settle();
    CTabPage* page = aView.GetPage(aPage);
    return page && page->OnActivatePage();
}

void ShowPage(SProject& aProject, ProjectPage aPage)
{
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(shown));
    aProject.view = shown.view;
    aProject.data = shown.data;
    ASSERT_TRUE(Activate(*aProject.view, aPage));
    programtest::Settle();
}

/// A click on a radio button, as the user makes it.
void Click(wxRadioButton& aRadio)
{
    aRadio.SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, aRadio.GetId());
    click.SetEventObject(&aRadio);
    aRadio.GetEventHandler()->ProcessEvent(click);
    programtest::Settle();
}

/// Entry aIndex picked in aCombo.
void Pick(wxChoice& aCombo, int aIndex)
{
    aCombo.SetSelection(aIndex);
    wxCommandEvent picked(wxEVT_CHOICE, aCombo.GetId());
    picked.SetEventObject(&aCombo);
    picked.SetInt(aIndex);
    aCombo.GetEventHandler()->ProcessEvent(picked);
    programtest::Settle();
}

/// "Vymazat režim" on the tempering page's first regime, answered OK, aCount times.
void DeleteRegimes(SProject& aProject, int aCount)
{
    ASSERT_TRUE(Activate(*aProject.view, ProjectPage::Tempering));
    auto* page = dynamic_cast<CTemperAnnealPage*>(aProject.view->GetPage(ProjectPage::Tempering));
    ASSERT_NE(page, nullptr);
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    for (int i = 0; i < aCount; ++i)
    {
        prompt.m_answers.push_back(PromptAnswer::Ok);
        page->OnTableCommand(CTemperAnnealPage::kRegimeTable, CommandId(kCmdRegimeDelete), 1, 0);
        programtest::Settle();
    }
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>(static_cast<std::size_t>(aCount), 3239));
}

/// The tool bar's structure calculation; the log of its progress dialog (empty when none
/// showed), taken with its button once the run ended. A message of the run is answered and
/// goes into aShown when given.
std::vector<wxString> RunStructure(std::vector<std::uint32_t>* aShown = nullptr)
{
    CScriptedPrompt       prompt;
    CPromptScope          scope(prompt);
    std::vector<wxString> log;
    programtest::Watch<CDlgProgress>(
        [&](CDlgProgress& aDialog) {
            // Ended: the worker gone after the first line (a failed run keeps its stop button).
            if (aDialog.IsRunning() || aDialog.LogList()->GetItemCount() < 2 || !log.empty())
                return;
            programtest::Settle();
            for (long i = 0; i < aDialog.LogList()->GetItemCount(); ++i)
                log.push_back(aDialog.LogList()->GetItemText(i));
            wxCommandEvent click(wxEVT_BUTTON, CDlgProgress::kButtonId);
            click.SetEventObject(aDialog.Button());
            aDialog.Button()->GetEventHandler()->ProcessEvent(click);
        },
        [] { programtest::RunCommand(32827); });
    if (aShown)
        *aShown = prompt.ShownIds();
    return log;
}

bool Mentions(const std::vector<wxString>& aLog, std::uint32_t aId)
{
    return std::find(aLog.begin(), aLog.end(), CatalogueText(aId)) != aLog.end();
}

wxRadioButton* Radio(wxWindow& aPage, int aId)
{
    return wxDynamicCast(aPage.FindWindow(aId), wxRadioButton);
}
} // namespace

// Without regimes a curve's own tempering is shown and computed as stored; only a regime
// tempering, which cannot be chosen then, is none, on the page and in the run alike.
TEST(TemperingInTheProgram, HardeningPageWithoutRegimes)
{
    SProject project;
    ASSERT_NO_FATAL_FAILURE(ShowPage(project, ProjectPage::CoolingCurves));
    CDurenoxDoc& data = *project.data;
    auto* page = dynamic_cast<CHardeningDlg*>(project.view->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(page, nullptr);
    if (data.curves.IsEmpty())
        page->OnTableCommand(CHardeningDlg::kCurveList, CommandId(kCmdCurveAdd), 1, 0);
    ASSERT_GT(data.curves.GetSize(), 0);
    ASSERT_NO_FATAL_FAILURE(DeleteRegimes(project, data.regimes.GetSize()));
    ASSERT_TRUE(data.regimes.IsEmpty());

    ASSERT_TRUE(Activate(*project.view, ProjectPage::CoolingCurves));
    programtest::Settle();
    CCoolingCurve25& curve = *data.curves[data.config.currentCoolingCurve];
    ASSERT_EQ(curve.temperMode, 0);
    EXPECT_FALSE(Radio(*page, CHardeningDlg::kModeRegime)->IsEnabled());

    // "popouštění" clicked: stored, shown, and the project changed.
    data.SetModifiedFlag(false);
    Click(*Radio(*page, CHardeningDlg::kModeMinutes));
    EXPECT_EQ(curve.temperMode, 1);
    EXPECT_TRUE(data.IsModified());
    EXPECT_TRUE(Radio(*page, CHardeningDlg::kModeMinutes)->GetValue());
    EXPECT_TRUE(page->FindWindow(CHardeningDlg::kMinutes)->IsEnabled());
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Steel));
    ASSERT_TRUE(Activate(*project.view, ProjectPage::CoolingCurves));
    programtest::Settle();
    EXPECT_EQ(curve.temperMode, 1);
    EXPECT_TRUE(Radio(*page, CHardeningDlg::kModeMinutes)->GetValue());
    // The run tempers, as the page shows.
    RunStructure();
    EXPECT_EQ(data.quenchResult, 1);
    EXPECT_EQ(data.temperResult, 1);

    // A stored tempering of 120 min at 550 °C stays on show: the picture of the page.
    curve.temperTime = 2.0;
    curve.temperTemperature = 550.0;
    ASSERT_TRUE(page->UpdatePage());
    programtest::Settle();
    EXPECT_EQ(wxDynamicCast(page->FindWindow(CHardeningDlg::kMinutes), wxTextCtrl)->GetValue(), wxS("120"));
    EXPECT_EQ(wxDynamicCast(page->FindWindow(CHardeningDlg::kTemperature), wxTextCtrl)->GetValue(), wxS("550"));
    programtest::SaveWindowPicture(*MainFrame(), "hardening-tempering-without-regimes");

    // A regime tempering kept from an older file: none on the page and in the run, and the
    // page stores nothing of it.
    curve.temperMode = 2;
    curve.regimeIndex = 0;
    data.SetModifiedFlag(false);
    ASSERT_TRUE(page->UpdatePage());
    programtest::Settle();
    EXPECT_TRUE(Radio(*page, CHardeningDlg::kModeNone)->GetValue());
    EXPECT_FALSE(Radio(*page, CHardeningDlg::kModeRegime)->IsEnabled());
    std::vector<std::uint32_t> shown;
    RunStructure(&shown);
    EXPECT_TRUE(shown.empty()) << "no word of a missing regime";
    EXPECT_EQ(data.quenchResult, 1);
    EXPECT_EQ(data.temperResult, 0);
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Steel));
    EXPECT_EQ(curve.temperMode, 2);
    EXPECT_EQ(curve.regimeIndex, 0);
    EXPECT_FALSE(data.IsModified());
}

// A body tempered by a regime that is then deleted shows a regime tempering without a
// regime, which the run refuses; once the last regime is gone it shows and computes none.
TEST(TemperingInTheProgram, BodyPageWithItsRegimeDeleted)
{
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(shown));
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(*shown.page, wxS("Kruhová tyč")));
    programtest::RunCoolingCalculation(*shown.page);
    CDurenoxDoc& data = *shown.data;
    ASSERT_EQ(data.projects.GetSize(), 1);
    SProject project{shown.view, shown.data};

    data.CreateDefaultRegime();
    auto second = std::make_unique<CTemperingCurve20>(*data.regimes[0]);
    second->name = L"druhý";
    data.regimes.Add(std::move(second));

    ASSERT_TRUE(Activate(*project.view, ProjectPage::Bodies));
    auto* bodies = dynamic_cast<CImportDlg*>(project.view->GetPage(ProjectPage::Bodies));
    ASSERT_NE(bodies, nullptr);
    ASSERT_TRUE(bodies->UpdatePage());
    programtest::Settle();
    auto* combo = wxDynamicCast(bodies->FindWindow(CImportDlg::kRegime), wxChoice);
    ASSERT_NE(combo, nullptr);
    Click(*bodies->ModeButton(2));
    Pick(*combo, 0);
    C2DFEMProject25& body = *data.projects[0];
    EXPECT_EQ(body.temperMode, 2);
    EXPECT_EQ(body.regimeIndex, 0);

    // Its regime deleted: stored without a regime, shown so, and the run says so.
    ASSERT_NO_FATAL_FAILURE(DeleteRegimes(project, 1));
    EXPECT_EQ(body.regimeIndex, -1);
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Bodies));
    programtest::Settle();
    EXPECT_TRUE(bodies->ModeButton(2)->GetValue());
    EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(combo->IsEnabled());
    EXPECT_EQ(body.regimeIndex, -1);
    std::vector<wxString> log = RunStructure();
    EXPECT_TRUE(Mentions(log, 3344)) << "Nezadaná popouštěcí křivka!";
    EXPECT_EQ(body.regimeIndex, -1);

    // The remaining regime picked: stored, the project changed.
    data.SetModifiedFlag(false);
    Pick(*combo, 0);
    EXPECT_EQ(body.regimeIndex, 0);
    EXPECT_TRUE(data.IsModified());

    // The last regime deleted: none on the page, none in the run.
    ASSERT_NO_FATAL_FAILURE(DeleteRegimes(project, 1));
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Bodies));
    programtest::Settle();
    EXPECT_TRUE(bodies->ModeButton(0)->GetValue());
    EXPECT_FALSE(bodies->ModeButton(2)->IsEnabled());
    log = RunStructure();
    EXPECT_FALSE(Mentions(log, 3344));
    EXPECT_EQ(body.resultTemperMode, C2DFEMProject25::kNoTempering);
    EXPECT_EQ(body.hasTemperResults, 0);
    EXPECT_EQ(body.temperMode, 2) << "the stored choice stays";
}

// A body's stored tempering that the page would refuse is refused by the tool bar's structure
// run with the curve runs' message, before anything is computed: 720 °C typed while the steel
// allowed it, then Ni raised on the steel page so that Ac1 fell below it; and, as an older file
// holds them, 900 °C above Ac1 and 2 min. No progress dialog shows, and the body's results and
// the project stay as they were.
TEST(TemperingInTheProgram, TheBodysRunRefusesAStoredTemperingThePageWouldRefuse)
{
    // No message box waits for an answer: every one is told here.
    CScriptedPrompt quiet;
    CPromptScope    quietScope(quiet);
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(shown));
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(*shown.page, wxS("Kruhová tyč")));
    programtest::RunCoolingCalculation(*shown.page);
    CDurenoxDoc& data = *shown.data;
    ASSERT_GE(data.projects.GetSize(), 1);
    ASSERT_EQ(data.config.currentBody, 0);  // the new body, first
    SProject project{shown.view, shown.data};
    C2DFEMProject25& body = *data.projects[0];

    // A carbon and low-alloy steel picked on the steel page and computed there: its Ac1 lies
    // above 720 °C.
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Steel));
    auto* steel = dynamic_cast<CSteelPropertiesPage*>(project.view->GetPage(ProjectPage::Steel));
    ASSERT_NE(steel, nullptr);
    auto* group = wxDynamicCast(steel->FindWindow(CSteelPropertiesPage::kSteelList), wxChoice);
    ASSERT_NE(group, nullptr);
    const int carbonSteels = group->FindString(wxString::FromUTF8("uhlíkové a legované oceli"));
    ASSERT_NE(carbonSteels, wxNOT_FOUND);
    const int steelBefore = group->GetSelection();
    Pick(*group, carbonSteels);
    CTableCtrlEx& composition = *steel->CompositionTable();
    int           nickel = -1;
    for (int row = 1; row < composition.GetRowCount(); ++row)
        if (composition.GetItemText(row, 0).Trim() == L"Ni")
            nickel = row;
    ASSERT_GT(nickel, 0);
    ASSERT_TRUE(WaitUntilDrawn(*composition.GetGridWindow()));
    TypeIntoCell(composition, nickel, 2, wxS("0.1"));
    ASSERT_GT(data.metalurg.GetContext()->Ac1, 725.0);

    // 720 °C typed on the body page, Enter: stored; the run tempers with it.
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Bodies));
    auto* bodies = dynamic_cast<CImportDlg*>(project.view->GetPage(ProjectPage::Bodies));
    ASSERT_NE(bodies, nullptr);
    Click(*bodies->ModeButton(1));
    auto* temperature = wxDynamicCast(bodies->FindWindow(CImportDlg::kTemperature), wxTextCtrl);
    ASSERT_NE(temperature, nullptr);
    temperature->ChangeValue(wxS("720"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CImportDlg::kTemperature);
    enter.SetEventObject(temperature);
    temperature->GetEventHandler()->ProcessEvent(enter);
    programtest::Settle();
    ASSERT_EQ(body.temperTemperature, 720.0);
    ASSERT_FALSE(RunStructure().empty());
    ASSERT_EQ(body.hasQuenchResults, 1);
    ASSERT_EQ(body.resultTemperTemperature, 720.0);

    // Ni raised until Ac1 lies below 720 °C.
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Steel));
    TypeIntoCell(composition, nickel, 2, wxS("2"));
    ASSERT_LT(data.metalurg.GetContext()->Ac1, 720.0);
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Bodies));

    const struct
    {
        const char*   what;
        double        hours, temperatureC;
        std::uint32_t message;
    } cases[] = {
        {"720 °C above Ac1 fallen", 1.0, 720.0, 3530},
        {"900 °C", 1.0, 900.0, 3530},
        {"2 min", 2.0 / 60.0, 500.0, 3529},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        body.temperTime = c.hours;
        body.temperTemperature = c.temperatureC;
        data.SetModifiedFlag(false);
        const std::int64_t stamp = body.timeStamp;
        const double       hv = body.nodes[0]->quench.HV;
        std::vector<std::uint32_t> refused;
        EXPECT_TRUE(RunStructure(&refused).empty()) << "no progress dialog";
        ASSERT_EQ(refused, std::vector<std::uint32_t>{c.message});
        EXPECT_EQ(body.timeStamp, stamp);
        EXPECT_EQ(body.resultTemperTemperature, 720.0);
        EXPECT_EQ(body.nodes[0]->quench.HV, hv);
        EXPECT_FALSE(data.IsModified());
    }
    EXPECT_TRUE(quiet.ShownIds().empty());
    // The project's steel as it was for the tests after this one.
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Steel));
    Pick(*group, steelBefore);
}

// Values with more decimals than their fields show survive the pages' refresh (as on opening
// the project) and every page switch, and nothing asks to be saved.
TEST(TemperingInTheProgram, PagesLeftAloneRewriteNothing)
{
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(shown));
    if (shown.data->projects.IsEmpty())
    {
        ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(*shown.page, wxS("Kruhová tyč")));
        programtest::RunCoolingCalculation(*shown.page);
    }
    SProject     project{shown.view, shown.data};
    CDurenoxDoc& data = *project.data;
    ASSERT_GT(data.projects.GetSize(), 0);
    if (data.curves.IsEmpty())
        data.CreateDefaultCurve();
    if (data.config.currentCoolingCurve < 0)
        data.config.currentCoolingCurve = 0;
    C2DFEMProject25& body = *data.projects[0];
    CCoolingCurve25& curve = *data.curves[data.config.currentCoolingCurve];
    auto*            cooling = dynamic_cast<CCoolingCalcDlg*>(project.view->GetPage(ProjectPage::CoolingCalc));
    ASSERT_NE(cooling, nullptr);
    CShape3153& shape = *cooling->Logic().GetShape();

    shape.initialTemperature = 850.1234567;
    body.heatTreatedLength = 1.23456789;
    body.temperTemperature = 550.1234567;
    curve.temperTemperature = 550.1234567;
    curve.temperTime = 1.23456789;
    ASSERT_TRUE(Activate(*project.view, ProjectPage::Steel));
    data.SetModifiedFlag(false);
    for (ProjectPage page : {ProjectPage::CoolingCalc, ProjectPage::Bodies, ProjectPage::CoolingCurves,
                             ProjectPage::Tempering, ProjectPage::CoolingCalc, ProjectPage::Steel})
    {
        ASSERT_TRUE(Activate(*project.view, page));
        programtest::Settle();
        if (CTabPage* shownPage = project.view->GetPage(page))
        {
            ASSERT_TRUE(shownPage->UpdatePage());
        }
    }
    EXPECT_EQ(shape.initialTemperature, 850.1234567);
    EXPECT_EQ(body.heatTreatedLength, 1.23456789);
    EXPECT_EQ(body.temperTemperature, 550.1234567);
    EXPECT_EQ(curve.temperTemperature, 550.1234567);
    EXPECT_EQ(curve.temperTime, 1.23456789);
    EXPECT_FALSE(data.IsModified());
}

// The points tables show fewer digits than a point holds: an edit of one point takes what was
// typed and leaves every other point, as stored, through the edit and a page switch.
TEST(TemperingInTheProgram, PointTablesKeepThePointsNotTyped)
{
    SProject project;
    ASSERT_NO_FATAL_FAILURE(ShowPage(project, ProjectPage::Steel));
    CDurenoxDoc& data = *project.data;
    if (data.curves.IsEmpty())
        data.CreateDefaultCurve();
    if (data.config.currentCoolingCurve < 0)
        data.config.currentCoolingCurve = 0;
    if (data.regimes.IsEmpty())
        data.CreateDefaultRegime();
    if (data.config.currentRegime < 0)
        data.config.currentRegime = 0;

    struct SCase
    {
        const char*                            name;
        ProjectPage                            page;
        std::function<CTableEx*()>             table;
        std::function<double&(int)>            time;         ///< seconds, point i
        std::function<double&(int)>            temperature;  ///< °C, point i
    };
    CCoolingCurve25&   curve = *data.curves[data.config.currentCoolingCurve];
    CTemperingCurve20& regime = *data.regimes[data.config.currentRegime];
    const auto page = [&project](ProjectPage aPage) { return project.view->GetPage(aPage); };
    const SCase cases[] = {
        {"hardening page's curve points", ProjectPage::CoolingCurves,
         [&] { return dynamic_cast<CHardeningDlg&>(*page(ProjectPage::CoolingCurves)).PointsTable(); },
         [&](int i) -> double& { return curve.times[i]; }, [&](int i) -> double& { return curve.temperatures[i]; }},
        {"tempering page's regime points", ProjectPage::Tempering,
         [&] { return dynamic_cast<CTemperAnnealPage&>(*page(ProjectPage::Tempering)).PointTable(); },
         [&](int i) -> double& { return regime.times[i]; }, [&](int i) -> double& { return regime.temperatures[i]; }},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first point gets digits beyond what its cells show; the second is the one edited.
        c.time(0) += 0.00123456789;
        c.temperature(0) += 0.00123456789;
        const double keptTime = c.time(0);
        const double keptTemperature = c.temperature(0);
        const double typed = std::floor(c.temperature(1)) - 1.0;
        ASSERT_TRUE(Activate(*project.view, c.page));
        CTableEx* table = c.table();
        ASSERT_NE(table, nullptr);
        ASSERT_GE(table->GetRowCount(), 3);

        TypeIntoCell(*table, 2, 1, wxString::Format(wxS("%.0f"), typed));
        programtest::Settle();
        EXPECT_EQ(c.temperature(1), typed);
        EXPECT_EQ(c.time(0), keptTime);
        EXPECT_EQ(c.temperature(0), keptTemperature);

        ASSERT_TRUE(Activate(*project.view, ProjectPage::Steel));
        ASSERT_TRUE(Activate(*project.view, c.page));
        ASSERT_TRUE(page(c.page)->UpdatePage());
        EXPECT_EQ(c.time(0), keptTime);
        EXPECT_EQ(c.temperature(0), keptTemperature);
        EXPECT_EQ(c.temperature(1), typed);
    }
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_temperingapp", g_home);
}
