// The microstructure sheet's windows on a display of their own, without the rest of the
// program: the per-pass result dialog closed by the keyboard and by its button as a user closes
// it, and the sheet's edit that holds no value.
#include "app/dlgmic.h"
#include "graph2d/wx/labelwnd.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace
{
std::vector<SPassResult> threePasses()
{
    return {{1, 120.0, 0.4}, {2, 80.0, 0.3}, {3, 45.0, 0.2}};
}

/// Shows the result dialog modally and lets aClose close it as the user would; what ShowModal
/// returned, or -1 when the dialog was still open after aClose and had to be ended by the test.
int closedBy(const std::function<void(CMicrostructureResultDlg&, wxUIActionSimulator&)>& aClose)
{
    CMicrostructureResultDlg dialog(nullptr, threePasses());
    bool                     closed = false;
    const int                answer = DriveModalDialog<CMicrostructureResultDlg>(
        [&] { return dialog.ShowModal(); },
        [&](CMicrostructureResultDlg& aShown) {
            aShown.Raise();
            wxUIActionSimulator sim;
            aClose(aShown, sim);
            closed = WaitFor([&] { return !aShown.IsModal(); }, std::chrono::seconds(10));
        });
    return closed ? answer : -1;
}
} // namespace

TEST(MicrostructureResultDialog, EscapeClosesIt)
{
    // The graph has the focus, as after a click on it: Escape still reaches the dialog.
    EXPECT_EQ(closedBy([](CMicrostructureResultDlg& aDialog, wxUIActionSimulator& aSim) {
                  ASSERT_NE(aDialog.GraphWindow(), nullptr);
                  aDialog.GraphWindow()->SetFocus();
                  ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == aDialog.GraphWindow(); }));
                  aSim.Char(WXK_ESCAPE);
              }),
              wxID_CANCEL);
}

TEST(MicrostructureResultDialog, CloseButtonClosesIt)
{
    EXPECT_EQ(closedBy([](CMicrostructureResultDlg& aDialog, wxUIActionSimulator& aSim) {
                  wxWindow* button = aDialog.FindWindow(CMicrostructureResultDlg::kClose);
                  ASSERT_NE(button, nullptr);
                  ASSERT_TRUE(button->IsShownOnScreen());
                  const wxRect rect = button->GetScreenRect();
                  aSim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
                  SettleWindows(3);
                  aSim.MouseClick();
              }),
              wxID_CANCEL);
}

TEST(MicrostructureSheet, SpareEditHoldsNoValueAndItsChangesDoNothing)
{
    auto* sheet = new CMic(nullptr);
    auto* spare = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(CMic::kSpare));
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->GetValue().empty());
    const wxString start = dynamic_cast<wxTextCtrl*>(sheet->FindWindow(CMic::kStartTemperature))->GetValue();
    const CMicrostructureSheet before = sheet->Logic();

    spare->SetValue(wxS("1250"));  // sends the change notification
    SettleWindows(3);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(sheet->FindWindow(CMic::kStartTemperature))->GetValue(), start);
    EXPECT_EQ(sheet->Logic().startTemperature, before.startTemperature);
    EXPECT_EQ(sheet->Logic().initialGrainSize, before.initialGrainSize);
    EXPECT_EQ(sheet->Logic().resultGrainSize, before.resultGrainSize);
    sheet->Destroy();
    SettleWindows(3);
}
