// The heat-treated body page and the initial-temperature dialog in the whole program: a rod
// gets an isotherm in the dialog behind button 1394, is calculated, and its body is shown on
// the body page with its preview, time steps and balance button, saved as a picture and
// deleted again.
#include "app/bodypage.h"
#include "app/cooling/coolingcalcdlg.h"
#include "app/cooling/coolingcalcpage.h"
#include "app/cooling/dlginittempdistribution.h"
#include "app/cooling/dlgtempcalcprogress.h"
#include "app/dlgimportwnd.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/reportpictures.h"
#include "app/rootview.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/wx/contourwnd.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/app/coolingprogram.h"
#include "tests/app/programtest.h"
#include "ui/table/tablelistener.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

void clickCheck(wxCheckBox& aBox, bool aValue)
{
    aBox.SetValue(aValue);
    wxCommandEvent click(wxEVT_CHECKBOX, aBox.GetId());
    click.SetInt(aValue ? 1 : 0);
    click.SetEventObject(&aBox);
    aBox.GetEventHandler()->ProcessEvent(click);
    programtest::Settle();
}
} // namespace

TEST(BodiesInTheProgram, IsothermDialogThenTheCalculatedRodOnTheBodyPage)
{
    programtest::SCoolingPageShown shown;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(shown));
    CDurenoxWxDoc*   doc = shown.doc;
    CRootView*       view = shown.view;
    CDurenoxDoc&     data = *shown.data;
    CCoolingCalcDlg* cooling = shown.page;

    // The round rod.
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(*cooling, wxS("Kruhová tyč")));
    CShape3153* shape = cooling->Logic().GetShape();
    ASSERT_TRUE(shape && shape->type == kShapeRod);

    // Button 1394 follows the non-uniform check box and opens the dialog with its isotherms.
    EXPECT_FALSE(cooling->TemperatureDialogButton()->IsEnabled());
    clickCheck(*cooling->NonUniformBox(), true);
    ASSERT_TRUE(cooling->TemperatureDialogButton()->IsEnabled());
    bool done = false;
    programtest::Watch<CDlgInitTempDistribution>(
        [&](CDlgInitTempDistribution& aDialog) {
            if (done)
                return;
            done = true;
            EXPECT_FALSE(aDialog.OkButton()->IsEnabled());
            aDialog.ChooseMode(CNonuniformInitTemp::kIsotherms);
            EXPECT_TRUE(aDialog.OkButton()->IsEnabled());
            aDialog.OnTableCommand(CDlgInitTempDistribution::kIsothermTable, CommandId(kCmdIsothermAdd), 1, 0);
            EXPECT_EQ(aDialog.Table()->GetRowCount(), 3);
            aDialog.Table()->SetItemText(2, 1, L"600");  // as typed: the redraw reads the table
            aDialog.Redraw();
            EXPECT_TRUE(aDialog.PreviewWindow()->GetManager()->HasBodies());
            programtest::SaveWindowPicture(aDialog, "app-init-temperature");
            aDialog.Confirm();
        },
        [&] {
            wxCommandEvent click(wxEVT_BUTTON, CCoolingCalcDlg::kTemperatureDialog);
            click.SetEventObject(cooling->TemperatureDialogButton());
            cooling->TemperatureDialogButton()->GetEventHandler()->ProcessEvent(click);
        });
    ASSERT_TRUE(done);
    shape = cooling->Logic().GetShape();
    ASSERT_EQ(shape->nonuniformInitTemp->isotherms.size(), 1u);
    EXPECT_DOUBLE_EQ(shape->nonuniformInitTemp->isotherms[0].distance, shape->GetSideValue(0) / 4.0);
    EXPECT_DOUBLE_EQ(shape->nonuniformInitTemp->isotherms[0].temperature, 600.0);
    EXPECT_TRUE(data.IsModified());

    // The rod calculated from that field: one body on the body page.
    programtest::RunCoolingCalculation(*cooling);
    ASSERT_EQ(data.projects.GetSize(), 1);
    ASSERT_TRUE(view->SwitchToPage(ProjectPage::Bodies));
    auto* bodies = dynamic_cast<CImportDlg*>(view->GetPage(ProjectPage::Bodies));
    ASSERT_NE(bodies, nullptr);
    bodies->UpdatePage();
    programtest::Settle(10);
    EXPECT_EQ(bodies->BodyList()->GetRowCount(), 2);
    EXPECT_EQ(bodies->BodyList()->GetItemText(1, 2), L"Kalorix");
    EXPECT_GT(bodies->TimeStepCombo()->GetCount(), 1u);
    EXPECT_EQ(bodies->TimeStepCombo()->GetSelection(), static_cast<int>(bodies->TimeStepCombo()->GetCount()) - 1);
    EXPECT_TRUE(bodies->BalanceButton()->IsEnabled());
    EXPECT_TRUE(bodies->PreviewWindow()->GetManager()->HasBodies());
    EXPECT_NE(bodies->DescriptionText()->GetValue().Find(wxS("nerovnoměrná počáteční teplota")), wxNOT_FOUND);
    bodies->SelectTimeStep(0);
    bodies->SelectTimeStep(static_cast<int>(bodies->TimeStepCombo()->GetCount()) - 1);
    programtest::SaveWindowPicture(*MainFrame(), "app-bodies-page");

    // The balance button (no result window is installed in this suite: nothing opens) and the
    // report's picture of the body's temperatures, the preview at its window's size.
    bodies->ClickBalance();
    CReportPictures pictures(*doc);
    const fs::path  picture = g_home / "temperatures.png";
    ASSERT_TRUE(pictures.SaveActualTemperatures(picture));
    const wxImage image(wxString::FromUTF8(picture.string()), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), bodies->PreviewWindow()->GetClientSize().GetWidth() / 4 * 4);
    EXPECT_GT(image.CountColours(), 20u);  // the coloured field and its scale, not an empty plot
    {
        CScriptedPrompt failed;
        CPromptScope    scope(failed);
        const CString   nowhere = CString::FromUtf8((g_home / "missing" / "t.png").string());
        EXPECT_FALSE(bodies->SavePreviewImage(nowhere));
        ASSERT_EQ(failed.ShownIds(), std::vector<std::uint32_t>{3999});
        EXPECT_EQ(failed.m_shown[0].args[0], nowhere);
        EXPECT_EQ(FormatPromptText(3999, failed.m_shown[0].args), nowhere + L"  " + failed.m_shown[0].args[1]);
    }

    // Tempering for the next structure run: the minutes field opens with its mode and takes
    // what Enter confirms.
    EXPECT_FALSE(bodies->MinutesField()->IsEnabled());
    wxCommandEvent mode(wxEVT_RADIOBUTTON, CImportDlg::kTempering);
    mode.SetEventObject(bodies->ModeButton(1));
    bodies->ModeButton(1)->SetValue(true);
    bodies->ModeButton(1)->GetEventHandler()->ProcessEvent(mode);
    EXPECT_TRUE(bodies->MinutesField()->IsEnabled());
    EXPECT_EQ(data.projects[0]->temperMode, C2DFEMProject25::kSimpleTempering);
    bodies->MinutesField()->ChangeValue(wxS("90"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, CImportDlg::kMinutes);
    enter.SetEventObject(bodies->MinutesField());
    bodies->MinutesField()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_DOUBLE_EQ(data.projects[0]->temperTime, 1.5);

    // Insert opens the import dialog; closed without OK it adds nothing.
    bool offered = false;
    programtest::Watch<CDlgImportWnd>(
        [&](CDlgImportWnd& aDialog) {
            if (offered)
                return;
            offered = true;
            aDialog.EndModal(wxID_CANCEL);
        },
        [&] { bodies->RunCommand(kCmdBodyInsert, 1); });
    EXPECT_TRUE(offered);
    EXPECT_EQ(data.projects.GetSize(), 1);

    // A second body: its radio makes it current, with its own texts.
    auto copy = std::make_unique<C2DFEMProject25>(*data.projects[0]);
    copy->name = L"kopie";
    copy->notice = L"druhá";
    data.projects.Add(std::move(copy));
    ASSERT_TRUE(bodies->UpdatePage());
    bodies->SelectBody(2);
    EXPECT_EQ(data.config.currentBody, 1);
    EXPECT_EQ(bodies->BodyList()->GetItemText(2, 1), L"kopie");
    EXPECT_TRUE(bodies->PreviewWindow()->GetManager()->HasBodies());

    // Deleting the current second body makes the first current; deleting the only body
    // leaves none and an empty preview.
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    prompt.m_answers.push_back(PromptAnswer::Ok);
    bodies->RunCommand(kCmdBodyDelete, 2);
    EXPECT_EQ(data.config.currentBody, 0);
    EXPECT_EQ(data.projects[0]->name, CString(L"Kruhová tyč"));
    prompt.m_answers.push_back(PromptAnswer::Ok);
    bodies->RunCommand(kCmdBodyDelete, 1);
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3303, 3303}));
    EXPECT_EQ(data.projects.GetSize(), 0);
    EXPECT_EQ(data.config.currentBody, -1);
    EXPECT_EQ(bodies->BodyList()->GetRowCount(), 1);
    EXPECT_FALSE(bodies->BalanceButton()->IsEnabled());
    EXPECT_FALSE(bodies->TimeStepCombo()->IsEnabled());
    EXPECT_FALSE(bodies->PreviewWindow()->GetManager()->HasBodies());

    // A run while the body page shows typed tempering: the run puts its new body first and
    // makes it current, and the page's refresh leaves that body its own tempering; the typed
    // minutes stay with the body they were typed for.
    ASSERT_TRUE(view->SwitchToPage(ProjectPage::CoolingCalc));
    programtest::RunCoolingCalculation(*cooling);
    ASSERT_TRUE(view->SwitchToPage(ProjectPage::Bodies));
    ASSERT_TRUE(bodies->UpdatePage());
    programtest::Settle();
    bodies->ModeButton(1)->SetValue(true);
    bodies->ModeButton(1)->GetEventHandler()->ProcessEvent(mode);
    bodies->MinutesField()->ChangeValue(wxS("150"));
    bodies->MinutesField()->GetEventHandler()->ProcessEvent(enter);
    ASSERT_EQ(data.projects.GetSize(), 1);
    ASSERT_DOUBLE_EQ(data.projects[0]->temperTime, 2.5);
    const C2DFEMProject25* typedFor = data.projects[0];
    ASSERT_TRUE(view->SwitchToPage(ProjectPage::CoolingCalc));
    programtest::RunCoolingCalculation(*cooling);
    ASSERT_TRUE(view->SwitchToPage(ProjectPage::Bodies));
    ASSERT_TRUE(bodies->UpdatePage());
    programtest::Settle();
    ASSERT_EQ(data.projects.GetSize(), 2);
    EXPECT_EQ(data.projects[1], typedFor);
    EXPECT_DOUBLE_EQ(data.projects[1]->temperTime, 2.5);
    EXPECT_DOUBLE_EQ(data.projects[0]->temperTime, 1.0);
    EXPECT_EQ(bodies->MinutesField()->GetValue(), wxS("60"));
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_bodyapp", g_home);
}
