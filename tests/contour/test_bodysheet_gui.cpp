// The body property sheet on a display of its own, opened through the plot dialogs' body-sheet
// call on a scalar and a material body and driven as a user drives it: clicks on the grid's
// check boxes, colour buttons and labels, the mirror choice, the rotation values and the
// extrusion depths typed and confirmed with Enter; OK hands the edits back, Cancel and Escape
// leave the record as it was. Pictures of the pages when KALORIX_SCREENSHOTS names a folder.
#include "contour/model/sim3d.h"
#include "contour/model/symmetry.h"
#include "contour/plot/wx/dlgaxisym.h"
#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/dlgplane.h"
#include "contour/plot/wx/gridbtncellex.h"
#include "contour/plot/wx/objectgrid.h"
#include "contour/plot/wx/pageobject.h"
#include "contour/plot/wx/pageobjectsymetry.h"
#include "contour/plot/wx/plotcursors.h"
#include "contour/plot/wx/plotdialogswx.h"
#include "platform/prompt.h"
#include "ui/table/cellcheck.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>

using namespace ContourSpace;

namespace
{
constexpr int kScalarPage = 0, kMaterialPage = 1, kSymmetryPage = 2;
// Rows of the scalar body's grid.
constexpr int kElementsRow = 1, kContourRow = 4, kFillRow = 5;

CBodyProperties record(int aType, const wchar_t* aName, int aRole)
{
    CBodyProperties p;
    p.typeCode = aType;
    p.name = aName;
    p.role = aRole;
    p.visible = 1;
    p.gridLinesPresent = p.hasNodes = 1;
    p.showOutline = p.showFill = 1;
    p.elementColour = RGB(200, 0, 0);
    p.fillColour = RGB(0, 160, 0);
    return p;
}

struct BodySheet : ::testing::Test
{
    CScriptedPrompt     prompts;
    CPromptScope        scope{prompts};
    CPlotDialogsWx      dialogs;
    SBodySheetValues    values;
    wxUIActionSimulator sim;

    BodySheet()
    {
        SetPlotPictureFolder(std::filesystem::path(KALORIX_SOURCE_DATA) / "pictures");
        values.toolName = L"Nástroj";
        values.blankName = L"Polotovar";
        values.coordinateSymbol = true;
        values.bodies = {record(CFEMBody::Scalar, L"Teplota", 1), record(CFEMBody::Material, L"Struktura", 0)};
        values.model = std::make_unique<CFEMModel>();
        for (const CBodyProperties& p : values.bodies)
        {
            auto body = std::make_unique<CFEMBody>();
            body->type = p.typeCode;
            body->name = p.name;
            values.model->AddBody(std::move(body));
        }
    }

    /// Runs the sheet; aSteps acts on it from inside its modal loop and must end it.
    int run(const std::function<void(CDlgBodySheet&)>& aSteps)
    {
        return DriveModalDialog<CDlgBodySheet>([&] { return dialogs.RunBodySheet(nullptr, values); },
                                               [&](CDlgBodySheet& aSheet) {
                                                   aSteps(aSheet);
                                                   EXPECT_FALSE(aSheet.IsModal()) << "the steps left the sheet open";
                                               });
    }

    /// A picture of the sheet as it stands (the suites draw without animations).
    static void shot(wxDialog& aSheet, const std::string& aName) { SaveScreenshot(aSheet, aName); }

    static void select(CDlgBodySheet& aSheet, int aPage)
    {
        aSheet.GetBookCtrl()->SetSelection(static_cast<size_t>(aPage));
        SettleWindows(10);
    }

    template <class T> static T* control(wxWindow& aParent, int aId)
    {
        auto* found = dynamic_cast<T*>(aParent.FindWindow(aId));
        EXPECT_NE(found, nullptr) << aId;
        return found;
    }

    /// A click as the user makes it, then time for the grid to report it.
    void clickAt(const wxPoint& aScreen)
    {
        sim.MouseMove(aScreen);
        SettleWindows(3);
        sim.MouseClick();
        SettleWindows(10);
    }

    /// Clicks the centre of button aButton of cell (aRow, 1), or of cell (aRow, aCol) itself.
    void clickCell(CObjectGrid& aGrid, int aRow, int aCol, int aButton = -1)
    {
        wxRect area = aGrid.CellClientRect(aRow, aCol);
        if (aButton >= 0)
        {
            const auto* cell = dynamic_cast<const CGridBtnCellEx*>(aGrid.GetCell(aRow, aCol));
            ASSERT_NE(cell, nullptr);
            area = cell->ButtonRect(aButton, area, aGrid.CheckWidth(), aGrid.ButtonWidth());
        }
        clickAt(aGrid.ClientToScreen(wxPoint(area.x + area.width / 2, area.y + area.height / 2)));
    }

    static bool checkedInGrid(CObjectGrid& aGrid, int aRow)
    {
        return dynamic_cast<const CGridBtnCellEx*>(aGrid.GetCell(aRow, 1))->m_checked;
    }
};
} // namespace

TEST_F(BodySheet, PagesPerBodyAndTheExtendedPageAfterThem)
{
    values.firstPage = kMaterialPage;
    run([&](CDlgBodySheet& aSheet) {
        EXPECT_EQ(aSheet.GetTitle(), wxString::FromUTF8("Styl obrázku"));
        ASSERT_EQ(aSheet.GetPageCount(), 3);
        wxBookCtrlBase* book = aSheet.GetBookCtrl();
        EXPECT_EQ(book->GetPageText(0), wxS("Teplota"));
        EXPECT_EQ(book->GetPageText(1), wxS("Struktura"));
        EXPECT_EQ(book->GetPageText(2), wxString::FromUTF8("Rozšířený styl"));
        EXPECT_EQ(book->GetSelection(), kMaterialPage);  // the page of the clicked body
        // Each page and the sheet were made from the model's page templates and keep copies.
        EXPECT_EQ(aSheet.GetTemplate().GetPageClass(), CDlgBodySheet::GetThisClass());
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(aSheet.GetPage(i)->GetTemplate(), nullptr) << i;
        EXPECT_EQ(aSheet.GetPage(2)->GetTemplate()->GetPageClass(), CPageObjectSymetry::GetThisClass());
        EXPECT_EQ(control<wxButton>(aSheet, wxID_CANCEL)->GetLabel(), wxString::FromUTF8("Zrušit"));
        // The material body: eight rows, its role in row 0, "materiály" check-only.
        auto* grid = dynamic_cast<CPageObject*>(aSheet.GetPage(kMaterialPage))->GetGrid();
        EXPECT_EQ(grid->GetRowCount(), 8);
        EXPECT_EQ(grid->GetItemText(0, 1), CString(L"Nástroj"));
        EXPECT_EQ(grid->GetItemText(4, 0), CString(L"materiály"));
        EXPECT_FALSE(dynamic_cast<const CGridBtnCellEx*>(grid->GetCell(4, 1))->m_hasColour);
        EXPECT_EQ(grid->GetSwatches()->GetImageCount(), 6);
        PressButton(aSheet, wxID_CANCEL);
    });
}

TEST_F(BodySheet, ASheetTemplateOfAnotherClassOpensNoSheet)
{
    values.model->pages = std::make_unique<CPagesManager>();
    values.model->pages->SetSheetTemplate(std::make_unique<CPage>(&classCPageObject, nullptr));
    bool opened = false;
    wxTheApp->CallAfter([&opened] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            {
                opened = true;
                dialog->EndModal(wxID_OK);
            }
    });
    EXPECT_EQ(dialogs.RunBodySheet(nullptr, values), IDCANCEL);
    SettleWindows(3);
    EXPECT_FALSE(opened);
}

TEST_F(BodySheet, AGivenSizeGoesToTheTabsAndEachPageFitsItWhenShown)
{
    run([&](CDlgBodySheet& aSheet) {
        EXPECT_FALSE(aSheet.IsSized());
        CPropertyPageBase* scalar = aSheet.GetPage(kScalarPage);
        CPropertyPageBase* material = aSheet.GetPage(kMaterialPage);
        EXPECT_TRUE(scalar->NeedsResize()) << "shown before the sheet had a size of its own";
        aSheet.ResizeSheet(360, 260);
        SettleWindows(3);
        EXPECT_TRUE(aSheet.IsSized());
        EXPECT_EQ(aSheet.GetBookCtrl()->GetSize(), wxSize(360, 260));
        const int tabs = aSheet.GetTabItemHeight();
        EXPECT_GT(tabs, 10);
        const CSize fitted(352, 260 - tabs - 8);
        EXPECT_EQ(scalar->GetFittedSize(), fitted) << "the shown page fits at once";
        EXPECT_FALSE(scalar->NeedsResize());
        EXPECT_EQ(material->GetFittedSize(), CSize()) << "the others when they are shown";
        EXPECT_TRUE(material->NeedsResize());
        select(aSheet, kMaterialPage);
        EXPECT_EQ(material->GetFittedSize(), fitted);
        EXPECT_FALSE(material->NeedsResize());

        // OK and Cancel in a row at the bottom right, as tall as each other.
        aSheet.LayoutButtons(ESheetButtonEdge::Bottom, ESheetButtonAlign::Right);
        const wxRect ok(aSheet.ScreenToClient(control<wxButton>(aSheet, wxID_OK)->GetScreenPosition()),
                        control<wxButton>(aSheet, wxID_OK)->GetSize());
        const wxRect cancel(aSheet.ScreenToClient(control<wxButton>(aSheet, wxID_CANCEL)->GetScreenPosition()),
                            control<wxButton>(aSheet, wxID_CANCEL)->GetSize());
        const wxSize client = aSheet.GetClientSize();
        const int margin = aSheet.GetTabMargins().left;
        EXPECT_EQ(ok.y, cancel.y);
        EXPECT_EQ(ok.height, cancel.height);
        EXPECT_LT(ok.GetRight(), cancel.x);
        EXPECT_EQ(cancel.GetRight() + 1, client.x - margin);
        EXPECT_EQ(cancel.GetBottom() + 1, client.y - margin);
        PressButton(aSheet, wxID_CANCEL);
    });
}

TEST_F(BodySheet, GridClicksEditTheRecordsAndOkHandsThemBack)
{
    prompts.m_colours.push_back(RGB(1, 2, 3));
    const int answer = run([&](CDlgBodySheet& aSheet) {
        auto* page = dynamic_cast<CPageObject*>(aSheet.GetPage(kScalarPage));
        CObjectGrid& grid = *page->GetGrid();
        // Check box of "prvky sítě".
        clickCell(grid, kElementsRow, 1, CGridBtnCellEx::kCheckBox);
        EXPECT_TRUE(checkedInGrid(grid, kElementsRow));
        // Its colour button: the picker starts at the row's colour, the swatch takes the answer.
        clickCell(grid, kElementsRow, 1, CGridBtnCellEx::kColourButton);
        ASSERT_EQ(prompts.m_colourRequests.size(), 1u);
        EXPECT_EQ(prompts.m_colourRequests[0], RGB(200, 0, 0));
        EXPECT_TRUE(checkedInGrid(grid, kElementsRow));  // the colour click left the check box alone
        // The label "vrstevnice": contour lines on every body, fill off on this one.
        clickCell(grid, kContourRow, 0);
        EXPECT_TRUE(checkedInGrid(grid, kContourRow));
        EXPECT_FALSE(checkedInGrid(grid, kFillRow));
        ClickCheckBox(*page, CPageObject::kShowSymbolId, false);
        shot(aSheet, "contour-bodysheet-object");
        PressButton(aSheet, wxID_OK);
    });
    ASSERT_EQ(answer, IDOK);
    const CBodyProperties& scalar = values.bodies[0];
    EXPECT_EQ(scalar.showElements, 1);
    EXPECT_EQ(scalar.elementColour, RGB(1, 2, 3));
    EXPECT_EQ(scalar.showContourLines, 1);
    EXPECT_EQ(scalar.showFill, 0);
    EXPECT_EQ(values.bodies[1].showContourLines, 1);  // the label's broadcast
    EXPECT_EQ(values.bodies[1].showFill, 0);  // and so does the fill exclusion
    EXPECT_EQ(values.bodies[1].showElements, 0);
    EXPECT_FALSE(values.coordinateSymbol);
}

TEST_F(BodySheet, CancelAndEscapeLeaveTheRecordAsItCame)
{
    values.model->modelKind = kModelExtrusion;
    values.symmetry = std::make_unique<CSymetryManager>();
    values.symmetry->AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kXAxis));
    const CSymetryManager* mirror = values.symmetry.get();
    for (const int key : {0, static_cast<int>(WXK_ESCAPE)})
    {
        SCOPED_TRACE(key);
        const int answer = run([&](CDlgBodySheet& aSheet) {
            CObjectGrid& grid = *dynamic_cast<CPageObject*>(aSheet.GetPage(kScalarPage))->GetGrid();
            clickCell(grid, 0, 0);  // "Typ": every body hidden, the rows greyed
            EXPECT_EQ(aSheet.State().Record(1).visible, 0);
            EXPECT_TRUE(dynamic_cast<const CGridBtnCellEx*>(grid.GetCell(kElementsRow, 1))->m_greyed);
            clickCell(grid, 0, 0);  // and shown again
            clickCell(grid, kElementsRow, 0);
            EXPECT_EQ(aSheet.State().Record(1).showElements, 1);
            select(aSheet, kSymmetryPage);
            auto& page = *dynamic_cast<CPageObjectSymetry*>(aSheet.GetPage(kSymmetryPage));
            ClickRadioButton(page, CPageObjectSymetry::kMirrorIds[3]);
            ClickCheckBox(page, CPageObjectSymetry::kBody3DId, true);
            if (key == 0)
                PressButton(aSheet, wxID_CANCEL);
            else
            {
                // Escape in the extrusion grid is the sheet's Cancel.
                auto* plane = dynamic_cast<CDlgPlane*>(page.GetEmbedded());
                ASSERT_NE(plane, nullptr);
                plane->GetGrid()->SetFocus();
                SettleWindows(5);
                sim.Char(WXK_ESCAPE);
                EXPECT_TRUE(WaitFor([&] { return !aSheet.IsModal(); }));
            }
        });
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_EQ(values.bodies[0].visible, 1);
        EXPECT_EQ(values.bodies[1].showElements, 0);
        EXPECT_EQ(values.symmetry.get(), mirror);
        EXPECT_EQ(values.symmetry->GetCount(), 1);
        EXPECT_FALSE(values.sim3D);
    }
}

TEST_F(BodySheet, RotationRefusesNoSegmentsAndStoresTheChosenAngle)
{
    values.model->modelKind = kModelRotation;
    const int answer = run([&](CDlgBodySheet& aSheet) {
        select(aSheet, kSymmetryPage);
        auto& page = *dynamic_cast<CPageObjectSymetry*>(aSheet.GetPage(kSymmetryPage));
        auto* body3D = control<wxCheckBox>(page, CPageObjectSymetry::kBody3DId);
        EXPECT_EQ(body3D->GetLabel(), wxString::FromUTF8("Otočení"));
        ClickRadioButton(page, CPageObjectSymetry::kMirrorIds[3]);  // "úplná symetrie"
        EXPECT_FALSE(body3D->IsEnabled());
        shot(aSheet, "contour-bodysheet-symmetry");
        ClickRadioButton(page, CPageObjectSymetry::kMirrorIds[2]);  // "symetrie podle X"
        ClickCheckBox(page, CPageObjectSymetry::kBody3DId, true);
        EXPECT_FALSE(control<wxRadioButton>(page, CPageObjectSymetry::kMirrorIds[1])->IsEnabled());
        auto* rotation = dynamic_cast<CDlgAxiSym*>(page.GetEmbedded());
        ASSERT_NE(rotation, nullptr);
        ClickRadioButton(*rotation, CDlgAxiSym::kAngleIds[1]);  // "180°"
        EXPECT_EQ(control<wxTextCtrl>(*rotation, CDlgAxiSym::kAngleEditId)->GetValue(), wxS("180"));
        auto* segments = control<wxTextCtrl>(*rotation, CDlgAxiSym::kSegmentsEditId);
        // No segments, too many, or no number: refused, and the sheet stays.
        for (const char* typed : {"0", "361", "9a"})
        {
            segments->ChangeValue(typed);
            PressButton(aSheet, wxID_OK);
            ASSERT_TRUE(aSheet.IsModal()) << typed;
        }
        EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>(3, kRotationValuesRefused));
        segments->ChangeValue(wxS("12"));
        shot(aSheet, "contour-bodysheet-axisym");
        // Enter in the segments field is the sheet's OK.
        segments->SetFocus();
        SettleWindows(5);
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return !aSheet.IsModal(); }));
    });
    ASSERT_EQ(answer, IDOK);
    ASSERT_TRUE(values.sim3D);
    ASSERT_EQ(values.sim3D->GetCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto* step = dynamic_cast<const CSim3DRotate*>(values.sim3D->GetStep(i));
        ASSERT_NE(step, nullptr);
        EXPECT_DOUBLE_EQ(step->GetSweepAngle(), 180.0);
        EXPECT_EQ(step->GetSegmentCount(), 12);
    }
    ASSERT_TRUE(values.symmetry);
    ASSERT_EQ(values.symmetry->GetCount(), 1);
    EXPECT_TRUE(dynamic_cast<const CSymetryStepDiscrete*>(values.symmetry->GetStep(0))->IsXAxis());
}

// What was typed into the rotation's fields is taken before a button of the sheet acts: "9a"
// (or 0) typed as the segments, then "180°" clicked: one message (10461), "90°" still chosen,
// the text still in the field (before, the button put the old 9 back over it without a word).
// 12 typed there is taken before the click, which then acts.
TEST_F(BodySheet, TheRotationsTypedSegmentsAreTakenBeforeAnotherAngle)
{
    values.model->modelKind = kModelRotation;
    const int answer = run([&](CDlgBodySheet& aSheet) {
        select(aSheet, kSymmetryPage);
        auto& page = *dynamic_cast<CPageObjectSymetry*>(aSheet.GetPage(kSymmetryPage));
        ClickCheckBox(page, CPageObjectSymetry::kBody3DId, true);
        auto* rotation = dynamic_cast<CDlgAxiSym*>(page.GetEmbedded());
        ASSERT_NE(rotation, nullptr);
        auto* quarter = control<wxRadioButton>(*rotation, CDlgAxiSym::kAngleIds[0]);
        auto* half = control<wxRadioButton>(*rotation, CDlgAxiSym::kAngleIds[1]);
        auto* segments = control<wxTextCtrl>(*rotation, CDlgAxiSym::kSegmentsEditId);
        ASSERT_TRUE(quarter->GetValue());
        const auto typeSegments = [&](const char* aText) {
            segments->SetFocus();
            segments->SelectAll();
            SettleWindows(5);
            sim.Text(aText);
            SettleWindows(5);
        };
        const wxPoint halfOnScreen = half->GetScreenRect().GetPosition() + wxPoint(8, half->GetSize().y / 2);
        for (const char* refused : {"9a", "0"})
        {
            SCOPED_TRACE(refused);
            prompts.m_shown.clear();
            typeSegments(refused);
            clickAt(halfOnScreen);
            EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{kRotationValuesRefused});
            EXPECT_TRUE(quarter->GetValue());
            EXPECT_FALSE(half->GetValue());
            EXPECT_EQ(segments->GetValue(), wxString(refused));
        }
        shot(aSheet, "contour-bodysheet-rotation-0-kept");
        prompts.m_shown.clear();
        typeSegments("12");
        clickAt(halfOnScreen);
        EXPECT_TRUE(prompts.ShownIds().empty());
        EXPECT_TRUE(half->GetValue());
        EXPECT_EQ(control<wxTextCtrl>(*rotation, CDlgAxiSym::kAngleEditId)->GetValue(), wxS("180"));
        EXPECT_EQ(segments->GetValue(), wxS("12"));
        PressButton(aSheet, wxID_OK);
        if (aSheet.IsModal())
        {
            ADD_FAILURE() << "OK refused what the sheet shows";
            PressButton(aSheet, wxID_CANCEL);
        }
    });
    ASSERT_EQ(answer, IDOK);
    ASSERT_TRUE(values.sim3D);
    const auto* step = dynamic_cast<const CSim3DRotate*>(values.sim3D->GetStep(0));
    ASSERT_NE(step, nullptr);
    EXPECT_DOUBLE_EQ(step->GetSweepAngle(), 180.0);
    EXPECT_EQ(step->GetSegmentCount(), 12);
}

TEST_F(BodySheet, EnterInTheExtrusionGridStoresTheTypedDepth)
{
    values.model->modelKind = kModelExtrusion;
    values.model->surfaceIn3D = 1;
    const int answer = run([&](CDlgBodySheet& aSheet) {
        select(aSheet, kSymmetryPage);
        auto& page = *dynamic_cast<CPageObjectSymetry*>(aSheet.GetPage(kSymmetryPage));
        auto* body3D = control<wxCheckBox>(page, CPageObjectSymetry::kBody3DId);
        EXPECT_EQ(body3D->GetLabel(), wxString::FromUTF8("Protažení"));
        EXPECT_FALSE(body3D->IsEnabled());  // the surface is on
        ClickCheckBox(page, CPageObjectSymetry::kSurface3DId, false);
        ClickCheckBox(page, CPageObjectSymetry::kBody3DId, true);
        ClickRadioButton(page, CPageObjectSymetry::kMirrorIds[1]);  // "symetrie podle Y"
        auto* plane = dynamic_cast<CDlgPlane*>(page.GetEmbedded());
        ASSERT_NE(plane, nullptr);
        CTableCtrlEx& grid = *plane->GetGrid();
        ASSERT_EQ(grid.GetRowCount(), 3);
        EXPECT_EQ(grid.GetItemText(0, 1), CString(L"Protažení [mm]"));
        EXPECT_EQ(grid.GetItemText(2, 0), CString(L"Struktura"));
        EXPECT_EQ(grid.GetItemText(1, 1), CString(L"10"));
        shot(aSheet, "contour-bodysheet-plane");
        // A depth typed into the first body's row, then Enter: "-5" is refused and the sheet
        // stays, "25" ends it.
        grid.SetFocus();
        grid.SetGridCursor(1, 1);
        for (const char* typed : {"-5", "25"})
        {
            if (!grid.IsCellEditControlShown())
                grid.EnableCellEditControl();
            SettleWindows(5);
            ASSERT_TRUE(grid.IsCellEditControlShown());
            wxGridCellEditor* editor = grid.GetCellEditor(1, 1);
            auto*             text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
            editor->DecRef();
            text->SetFocus();
            text->SetValue(typed);
            SettleWindows(5);
            sim.Char(WXK_RETURN);
            if (typed[0] == '-')
            {
                ASSERT_TRUE(WaitFor([&] { return !prompts.ShownIds().empty(); }));
                ASSERT_TRUE(aSheet.IsModal());
                EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{MSG_CELL_REAL_RANGE});
            }
            else
                EXPECT_TRUE(WaitFor([&] { return !aSheet.IsModal(); }));
        }
    });
    ASSERT_EQ(answer, IDOK);
    ASSERT_TRUE(values.sim3D);
    ASSERT_EQ(values.sim3D->GetCount(), 2);
    EXPECT_DOUBLE_EQ(dynamic_cast<const CSim3DPlane*>(values.sim3D->GetStep(0))->GetDepth(), 0.025);
    EXPECT_DOUBLE_EQ(dynamic_cast<const CSim3DPlane*>(values.sim3D->GetStep(1))->GetDepth(), 0.01);
    EXPECT_EQ(values.model->surfaceIn3D, 0);
    ASSERT_TRUE(values.symmetry);
    EXPECT_TRUE(dynamic_cast<const CSymetryStepDiscrete*>(values.symmetry->GetStep(0))->IsYAxis());
}
