// The cooling page of the active project in the whole program, driven as the user drives it:
// the page shown, a shape picked from its list, and the calculation run behind its progress
// dialog.
#pragma once

#include "app/cooling/coolingcalcdlg.h"
#include "app/cooling/dlgtempcalcprogress.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/rootview.h"
#include "tests/app/programtest.h"

#include <gtest/gtest.h>
#include <wx/choice.h>

namespace programtest
{
/// The active project's cooling page and what stands behind it; none of it owned.
struct SCoolingPageShown
{
    CDurenoxWxDoc*   doc = nullptr;
    CRootView*       view = nullptr;
    CDurenoxDoc*     data = nullptr;
    CCoolingCalcDlg* page = nullptr;
};

/// Switches the active project's view to its cooling page and settles; a fatal failure when
/// there is no project or no such page (call it under ASSERT_NO_FATAL_FAILURE).
inline void ShowCoolingPage(SCoolingPageShown& aShown)
{
    aShown.doc = MainFrame()->ActiveProject();
    ASSERT_NE(aShown.doc, nullptr);
    auto* project = dynamic_cast<CDurenoxProject*>(&aShown.doc->Project());
    aShown.view = wxDynamicCast(aShown.doc->GetFirstView(), CRootView);
    ASSERT_TRUE(project && aShown.view);
    aShown.data = &project->Document();
    ASSERT_TRUE(aShown.view->SwitchToPage(ProjectPage::CoolingCalc));
    aShown.page = dynamic_cast<CCoolingCalcDlg*>(aShown.view->GetPage(ProjectPage::CoolingCalc));
    ASSERT_NE(aShown.page, nullptr);
    Settle();
}

/// Picks the shape aName in the page's shape list as a click does, and settles.
inline void ChooseShape(CCoolingCalcDlg& aPage, const wxString& aName)
{
    wxChoice* shapes = aPage.ShapeCombo();
    const int index = shapes->FindString(aName);
    ASSERT_GE(index, 0) << aName;
    shapes->SetSelection(index);
    wxCommandEvent choose(wxEVT_CHOICE, shapes->GetId());
    choose.SetInt(index);
    choose.SetEventObject(shapes);
    shapes->GetEventHandler()->ProcessEvent(choose);
    Settle();
}

/// Runs the page's calculation and answers its progress dialog: "Zavřít" once the run has
/// ended, or with aCancel "Storno" while it still runs (a run that ends first fails the test
/// rather than hangs it).
inline void RunCoolingCalculation(CCoolingCalcDlg& aPage, bool aCancel = false)
{
    bool pressed = false;
    Watch<CDlgTempCalcProgress>(
        [&](CDlgTempCalcProgress& aDialog) {
            if (pressed)
                return;
            if (aDialog.IsFinished())
            {
                pressed = !aCancel;
                EXPECT_FALSE(aCancel) << "the run ended before Storno";
                aDialog.PressButton();  // "Zavřít"
            }
            else if (aCancel && aDialog.IsWorkerRunning())
            {
                pressed = true;
                aDialog.PressButton();  // "Storno"
            }
        },
        [&] { aPage.OnCalcCoolingCurves(); });
    EXPECT_TRUE(pressed);
}
} // namespace programtest
