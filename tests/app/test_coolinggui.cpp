// The cooling calculation behind its progress dialog, on the shipped templates: what the worker
// posts and the dialog shows, "Zavřít" after a run whose results the window thread stored,
// "Storno" during the second active sequence, and a failure that closes the dialog and shows
// its message.
#include "app/cooling/dlgtempcalcprogress.h"
#include "ui/text/numbertext.h"
#include "tests/support/wxtestsupport.h"
#include "tests/thermal/cooling/coolingtest.h"

#include "platform/prompt.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/timer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace coolingtest;

namespace
{
/// A 40 x 30 bar with three sequences: water 30 s, still air (inactive), still air 300 s with
/// aLastSteps fixed steps; two points chosen.
CShape3153 ThreeSequenceBar(int aLastSteps = 10)
{
    CShape3153 bar = DefaultShape(kShapeBar, 1);
    bar.GetSide(0)->value = 40.0;
    bar.GetSide(1)->value = 30.0;
    dynamic_cast<CShapePointsBarData&>(*bar.pointsData).flags = {1, 1, 0, 0, 0, 0, 0, 0};
    for (int s = 0; s < bar.GetSideCount(); ++s)
    {
        CSide22& side = *bar.GetSide(s);
        side.AddSection(std::make_unique<CCoolingSection22>(*side.GetSectionAt(1)));
        side.GetSectionAt(1)->active = 0;
        side.GetSectionAt(2)->stepCount = aLastSteps;
    }
    return bar;
}

class CoolingProgress : public ::testing::Test
{
protected:
    CoolingProgress() : m_scope(m_prompt) { SetConstantSteel(m_doc); }

    /// Runs the calculation behind the dialog; aWatch is called every 20 ms while it is open.
    SCoolingRunResult run(const CShape3153& aShape, SCoolingCalcSettings aSettings,
                          std::function<void(CDlgTempCalcProgress&)> aWatch)
    {
        SCoolingRunResult result;
        wxTimer           timer;
        int               ticks = 0;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (m_dialog)
                aWatch(*m_dialog);
            if (++ticks > 3000 && m_dialog && !m_dialog->IsWorkerRunning())
                m_dialog->EndModal(wxID_CANCEL);  // a test that went wrong must not hang
        });
        timer.Start(20);
        auto calc = std::make_unique<CCoolingCalc>(m_doc, aShape, std::move(aSettings));
        {
            CDlgTempCalcProgress dialog(nullptr, std::move(calc), [this](CCoolingCalc& aCalc) {
                EXPECT_TRUE(aCalc.StoreResults(m_doc));
            });
            m_dialog = &dialog;
            m_answer = dialog.ShowModal();
            m_dialog = nullptr;
            result = dialog.GetResult();
            m_texts = dialog.GetTexts();
            m_positions = dialog.GetPositions();
        }
        timer.Stop();
        return result;
    }

    CScriptedPrompt       m_prompt;
    CPromptScope          m_scope;
    CDurenoxDoc           m_doc;
    CDlgTempCalcProgress* m_dialog = nullptr;
    int                   m_answer = 0;
    std::vector<wxString> m_texts;
    std::vector<int>      m_positions;
};
} // namespace

TEST_F(CoolingProgress, RunPostsItsSectionsAndEndsWithClose)
{
    bool closed = false;
    const SCoolingRunResult result = run(ThreeSequenceBar(), Settings(), [&](CDlgTempCalcProgress& aDialog) {
        if (!aDialog.IsFinished() || closed)
            return;
        // Stored while the dialog still shows "Zavřít".
        EXPECT_EQ(m_doc.projects.GetSize(), 1);
        EXPECT_EQ(aDialog.GetButton()->GetLabel(), wxString(L"Zavřít"));
        EXPECT_EQ(aDialog.GetTitle(), wxString(L"Výpočet byl úspěšně dokončen!"));
        EXPECT_EQ(aDialog.GetGauge()->GetValue(), 100);
        SettleWindows();
        SaveScreenshot(aDialog, "cooling-progress");
        closed = true;
        aDialog.PressButton();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_answer, wxID_OK);
    EXPECT_EQ(result.status, SCoolingRunResult::kDone);
    EXPECT_EQ(m_texts, (std::vector<wxString>{L"Počítám - sekvence 1", L"Počítám - sekvence 3",
                                              L"Výpočet byl úspěšně dokončen!"}));
    std::vector<int> positions = m_positions;
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    EXPECT_EQ(positions, (std::vector<int>{2, 50, 97, 100}));
    EXPECT_EQ(m_doc.curves.GetSize(), 2);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(CoolingProgress, StornoInTheSecondActiveSequenceLeavesTheDocumentUnmodified)
{
    int presses = 0;
    const SCoolingRunResult result =
        run(ThreeSequenceBar(200000), Settings(), [&](CDlgTempCalcProgress& aDialog) {
            const auto& texts = aDialog.GetTexts();
            if (presses == 0 && std::find(texts.begin(), texts.end(), wxString(L"Počítám - sekvence 3")) != texts.end())
            {
                // Pressed twice: the request stays, the dialog closes once the worker ends.
                for (; presses < 2; ++presses)
                {
                    aDialog.PressButton();
                    EXPECT_TRUE(aDialog.IsCancelRequested());
                    EXPECT_TRUE(aDialog.IsShown());
                }
            }
        });
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(m_answer, wxID_CANCEL);
    EXPECT_EQ(result.status, SCoolingRunResult::kCancelled);
    EXPECT_EQ(m_doc.projects.GetSize(), 0);
    EXPECT_EQ(m_doc.curves.GetSize(), 0);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(CoolingProgress, MissingTemplateClosesTheDialogAndShowsItsMessage)
{
    SCoolingCalcSettings settings = Settings();
    settings.dataFolder = "/nonexistent";
    const SCoolingRunResult result = RunCoolingCalculation(
        nullptr, std::make_unique<CCoolingCalc>(m_doc, ThreeSequenceBar(), settings),
        [](CCoolingCalc&) { ADD_FAILURE() << "a failed run has nothing to store"; });
    EXPECT_EQ(result.status, SCoolingRunResult::kFailed);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3384});
    EXPECT_EQ(m_doc.projects.GetSize(), 0);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(CoolingProgress, NoTimeStepShowsItsSequenceAndStepSettings)
{
    SCoolingCalcSettings settings = Settings();
    settings.adaptiveSteps = true;
    settings.allowedTemperatureChange = 0.0;
    settings.growthRatio = 1.5;
    const SCoolingRunResult result =
        RunCoolingCalculation(nullptr, std::make_unique<CCoolingCalc>(m_doc, ThreeSequenceBar(), settings),
                              [](CCoolingCalc&) { ADD_FAILURE() << "a failed run has nothing to store"; });
    EXPECT_EQ(result.status, SCoolingRunResult::kFailed);
    ASSERT_EQ(m_prompt.m_shown.size(), 1u);
    const SPromptRequest& shown = m_prompt.m_shown[0];
    EXPECT_EQ(shown.id, static_cast<std::uint32_t>(kCoolingMsgNoAdaptiveStep));
    const std::string text = FormatPromptText(shown.id, shown.args).ToUtf8();
    EXPECT_NE(text.find("sekvenci 1 "), std::string::npos) << text;
    EXPECT_NE(text.find("změna teploty 0 K"), std::string::npos) << text;
    EXPECT_NE(text.find("kroků 1" + std::string(1, static_cast<char>(UserDecimalSeparator())) + "5"), std::string::npos)
        << text;
    EXPECT_EQ(m_doc.projects.GetSize(), 0);
}

TEST_F(CoolingProgress, StepsKeptUnconvergedAreToldOnceTheRunIsStored)
{
    // One iteration a step: every fixed step is kept unconverged. The run is done and stored,
    // and after "Zavřít" a warning names the sequence and time of the first such step, the
    // limit and their number.
    SCoolingCalcSettings settings = Settings();
    settings.maxIterations = 1;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CDlgTempCalcProgress*>(window); dialog && dialog->IsFinished())
                dialog->PressButton();  // "Zavřít"
    });
    timer.Start(20);
    const SCoolingRunResult result =
        RunCoolingCalculation(nullptr, std::make_unique<CCoolingCalc>(m_doc, ThreeSequenceBar(), settings),
                              [&](CCoolingCalc& aCalc) { EXPECT_TRUE(aCalc.StoreResults(m_doc)); });
    timer.Stop();
    EXPECT_EQ(result.status, SCoolingRunResult::kDone);
    EXPECT_EQ(m_doc.projects.GetSize(), 1);
    ASSERT_EQ(m_prompt.m_shown.size(), 1u);
    const SPromptRequest& shown = m_prompt.m_shown[0];
    EXPECT_EQ(shown.id, static_cast<std::uint32_t>(kCoolingMsgUnconverged));
    EXPECT_EQ(shown.icon, PromptIcon::Warning);
    const std::string text = FormatPromptText(shown.id, shown.args).ToUtf8();
    EXPECT_NE(text.find("sekvence 1 v čase 3 s nekonvergoval ani po 1 iteracích; takových kroků je ve výpočtu 20"),
              std::string::npos)
        << text;
}

// --- the page ---------------------------------------------------------------------------------

#include "app/cooling/coolingcalcdlg.h"
#include "app/cooling/coolingcalcpage.h"
#include "app/cooling/dlgcoolingcondition.h"
#include "app/sxcombo.h"
#include "ui/commandids.h"
#include "app/core/appsettings.h"
#include "app/core/coolingmedia.h"
#include "app/steelpage.h"
#include "project/bodies/shape.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablectrlex.h"
#include "thermal/cooling/mediadb.h"
#include "ui/table/tablevariants.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <string>

namespace
{
class CoolingPageWindow : public CoolingProgress
{
protected:
    CoolingPageWindow() { SetCurrentSettings(&m_settings); }
    /// The page in a frame of its own, on the document as the test prepared it.
    void open()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Výpočet ochlazování"), wxDefaultPosition, wxSize(1200, 560));
        m_page = new CCoolingCalcDlg(m_doc);
        m_page->SetRunSettings([] { return Settings(); });
        m_page->Create(m_frame);
        m_frame->Show();
        EXPECT_TRUE(WaitUntilDrawn(*m_frame)) << "the page did not appear";
    }
    ~CoolingPageWindow() override
    {
        if (m_frame)
            m_frame->Destroy();
        SettleWindows(2);
        SetCurrentSettings(nullptr);
    }
    /// Lets the window paint fully before its picture is taken (no window manager here).
    void picture(const std::string& aName)
    {
        if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); !folder || !*folder)
            return;
        m_frame->Move(0, 0);
        m_frame->Raise();
        SaveScreenshot(*m_frame, aName);
    }
    /// The shown body as an engineer sets it up before a run: 850 °C, sequence 1 sixty seconds
    /// in the shipped database's still water on every side, sequence 2 ten minutes in still
    /// air, depths of 2 and 5 mm; aDimensions (mm) in the order of the dimension grid. Goes
    /// through the page's own logic, then refreshes the page as a change of the project does.
    void setUpRealistically(const std::vector<double>& aDimensions)
    {
        CCoolingPage& logic = m_page->Logic();
        CShape3153*   shape = logic.GetShape();
        ASSERT_TRUE(shape);
        const std::vector<SDimensionRow> rows = logic.GetDimensionRows();
        ASSERT_EQ(rows.size(), aDimensions.size());
        logic.StoreDimensions(aDimensions);
        logic.Fields().initialTemperature = CString(L"850");
        ASSERT_TRUE(logic.Save(true));
        while (logic.GetSequenceCount() < 2)
            ASSERT_NE(logic.ExecuteCommand(kCmdSequenceAdd, 0) & kCoolingModified, 0u);
        logic.SetSequenceDuration(0, 60.0);
        logic.SetSequenceSteps(0, 60);
        logic.SetSequenceDuration(1, 600.0);
        logic.SetSequenceSteps(1, 120);
        CMediaList media;
        ASSERT_EQ(LoadMediaDatabase(DataFolder() / "Database", media), 1);
        const CCoolingMedium22* water = nullptr;
        for (int m = 0; m < media.GetSize(); ++m)
            if (media[m]->name.ToUtf8() == "voda 20°C klid")
                water = media[m];
        ASSERT_TRUE(water);
        for (int side = 0; side < shape->GetSideCount(); ++side)
        {
            CMediumEditor editor(*shape, side, 0, 0);  // the condition sheet's "Převzít" and OK
            editor.TakeDatabaseMedium(*water);
            editor.Commit();
        }
        m_page->UpdatePage();
        SettleWindows();
        // The depths as typed into the point page's edits, then stored as the page stores them.
        if (CCoolingCalcPage* points = m_page->PointPage())
        {
            for (size_t row = 0; points->DepthEdit(row); ++row)
                points->DepthEdit(row)->ChangeValue(row % 2 ? wxS("5") : wxS("2"));
            ASSERT_TRUE(points->Save(true));
            m_page->UpdatePage();
            SettleWindows();
        }
        // The page shows what was set up.
        EXPECT_EQ(m_page->InitialTemperatureBox()->GetValue(), wxS("850"));
        const CTableHardCalc& grid = *m_page->SequenceGrid();
        EXPECT_EQ(grid.GetRowCount(), 2 * (shape->GetSideCount() + 5));
        EXPECT_EQ(grid.GetItemText(5, 3).ToUtf8(), "voda 20°C klid");
        EXPECT_EQ(grid.GetItemText(shape->GetSideCount() + 5 + 5, 3).ToUtf8(), "vzduch 20°C klid");
        if (CCoolingCalcPage* points = m_page->PointPage(); points && points->DepthEdit(1))
        {
            EXPECT_EQ(points->DepthEdit(0)->GetValue(), wxS("2"));
            EXPECT_EQ(points->DepthEdit(1)->GetValue(), wxS("5"));
        }
    }
    COLORREF background(int aRow, int aCol) const
    {
        STableItem item;
        item.row = aRow;
        item.col = aCol;
        item.mask = TIF_BKCOLOUR;
        m_page->SequenceGrid()->GetItem(&item);
        return item.bkColour;
    }

    CAppSettings     m_settings;
    wxFrame*         m_frame = nullptr;
    CCoolingCalcDlg* m_page = nullptr;
};
} // namespace

TEST_F(CoolingPageWindow, GridFollowsTheBodyAndItsSequences)
{
    open();
    CTableHardCalc& grid = *m_page->SequenceGrid();
    EXPECT_EQ(m_page->ShapeCombo()->GetCount(), 5u);
    EXPECT_EQ(grid.GetRowCount(), 1 * (2 + 5));  // the bar: one sequence, two sides
    EXPECT_EQ(m_page->DimensionGrid()->GetRowCount(), 3);
    EXPECT_EQ(background(0, 1), kSequenceActive);
    const auto* run = dynamic_cast<wxButton*>(m_page->FindWindow(CCoolingCalcDlg::kRun));
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->GetBitmap().IsOk());  // the button shows its picture beside its text

    // A right click on a sequence row opens its menu; "Přidat novou sekvenci" appends one.
    m_page->OnTableNotify(CCoolingCalcDlg::kSequenceGrid, TN_RIGHT_CLICK, 2, 1);
    EXPECT_EQ(background(0, 1), kSequenceSelected);
    m_page->OnTableCommand(CCoolingCalcDlg::kSequenceGrid, CommandId(kCmdSequenceAdd), 2, 1);
    SettleWindows();
    EXPECT_EQ(grid.GetRowCount(), 2 * (2 + 5));
    EXPECT_EQ(grid.GetItemText(7 + 2, 3).ToUtf8(), "Celkový čas: 200.0000 s");
    EXPECT_TRUE(m_doc.IsModified());
    for (int tick : {1257, 1258, 1259, 1260, 1261, 1262, 1263, 1264})
        m_page->PointPage()->Tick(tick, true);
    setUpRealistically({50.0, 50.0});
    EXPECT_EQ(grid.GetItemText(7 + 2, 3).ToUtf8(), "Celkový čas: 660.0000 s");
    picture("cooling-page-bar");

}

// The tree boxes open and close the blocks by hiding their rows, also across a refill; a side's
// "Upravit" is a push button whose press opens the side's sheet.
TEST_F(CoolingPageWindow, TreeBoxesCloseBlocksAndUpravitIsAButton)
{
    open();
    CTableHardCalc& grid = *m_page->SequenceGrid();
    ASSERT_EQ(grid.GetRowCount(), 7);  // the bar: heading, four settings rows (the last heads the sides), two sides
    const auto* button = dynamic_cast<const CGridButtonCell*>(grid.GetCell(5, 2));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->m_text.ToUtf8(), "Upravit");

    auto press = [&](int aRow, int aCol, int aDx) { PressGridCell(grid, aRow, aCol, aDx); };
    auto shown = [&] {
        std::string rows;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            rows += grid.IsRowShown(r) ? '1' : '0';
        return rows;
    };
    auto open = [&](int aRow) { return dynamic_cast<const CGridTreeCellBaseEx&>(*grid.GetCell(aRow, 0)).m_expanded; };
    EXPECT_EQ(shown(), "1111111");
    press(4, 0, 10);  // the sides' box (level 2)
    EXPECT_EQ(shown(), "1111100");
    EXPECT_FALSE(open(4));
    press(0, 0, 10);  // the sequence's box
    EXPECT_EQ(shown(), "1000000");
    EXPECT_FALSE(open(0));
    press(0, 0, 10);
    EXPECT_EQ(shown(), "1111100") << "the sides stay closed inside the opened sequence";

    // A second sequence: the first one's blocks stay as they were, the new one is open.
    m_page->OnTableCommand(CCoolingCalcDlg::kSequenceGrid, CommandId(kCmdSequenceAdd), 2, 1);
    SettleWindows();
    EXPECT_EQ(shown(), "11111001111111");
    press(4, 0, 10);
    EXPECT_EQ(shown(), std::string(14, '1'));
    setUpRealistically({50.0, 50.0});
    EXPECT_EQ(shown(), std::string(14, '1'));
    picture("cooling-page-tree");

    // "Upravit" opens the side's sheet.
    int sheets = 0;
    std::function<void()> closeSheet = [&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* sheet = dynamic_cast<CDlgCoolingCondition*>(window); sheet && sheet->IsModal())
            {
                ++sheets;
                sheet->EndModal(wxID_CANCEL);
                return;
            }
        wxTheApp->CallAfter(closeSheet);
    };
    wxTheApp->CallAfter(closeSheet);
    press(5, 2, 20);
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(shown(), std::string(14, '1'));
}

TEST_F(CoolingPageWindow, NonSymmetricRingHasFourSides)
{
    m_doc.CreateDefaultShapes();
    m_doc.config.currentShape = 3;
    m_doc.shapes.variantFlags[3] = 0;
    open();
    EXPECT_EQ(m_page->ShapeCombo()->GetStringSelection(), wxString(L"Prstenec"));
    EXPECT_EQ(m_page->SequenceGrid()->GetRowCount(), 1 * (4 + 5));
    EXPECT_EQ(m_page->DimensionGrid()->GetRowCount(), 4);
    for (const SPointTick& tick : m_page->PointPage()->State().GetLayout()->ticks)
        m_page->PointPage()->Tick(tick.control, true);
    setUpRealistically({120.0, 200.0, 50.0});
    picture("cooling-page-ring");
}

TEST_F(CoolingPageWindow, PointPageChoosesPointsAndChecksDepths)
{
    open();
    CCoolingCalcPage* points = m_page->PointPage();
    ASSERT_TRUE(points);
    EXPECT_STREQ(points->State().GetLayout()->className, "CCoolingCalcBarPage");
    ASSERT_TRUE(points->TickBox(1261));
    EXPECT_FALSE(points->DepthEdit(0)->IsEnabled());
    m_doc.SetModifiedFlag(false);
    const wxImage before = points->GetPicture().ConvertToImage();
    ASSERT_TRUE(before.IsOk());
    points->Tick(1261, true);
    EXPECT_TRUE(points->DepthEdit(0)->IsEnabled());
    // The arrow of the depth below side A is drawn into the picture (13 x 9 at 64, 53).
    const wxImage after = points->GetPicture().ConvertToImage();
    EXPECT_EQ(after.GetRed(70, 57), 0xE0);
    EXPECT_EQ(after.GetGreen(70, 57), 0);
    EXPECT_EQ(after.GetGreen(30, 100), before.GetGreen(30, 100));
    EXPECT_TRUE(m_doc.IsModified());
    points->DepthEdit(0)->ChangeValue(wxS("2.35"));
    points->Spin(0, 1);
    EXPECT_EQ(points->DepthEdit(0)->GetValue(), wxString(L"2.4"));
    const auto& data = dynamic_cast<const CShapePointsBarData&>(*m_page->Logic().GetShape()->pointsData);
    EXPECT_EQ(data.flags[4], 1);
    EXPECT_DOUBLE_EQ(data.depths[0], 2.4);

    // A depth of 0 keeps the user on the page, whether its point is chosen or not.
    points->DepthEdit(3)->ChangeValue(wxS("0"));
    EXPECT_FALSE(m_page->MayLeave());
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3287});
    points->DepthEdit(3)->ChangeValue(wxS("25"));
    EXPECT_TRUE(m_page->MayLeave());
}

namespace
{
/// A pixel of the outline's stroke (dark blue), not of the fill, the background or the grey
/// symmetry line.
bool IsStroke(const wxImage& aImage, int aX, int aY)
{
    if (aX < 0 || aY < 0 || aX >= aImage.GetWidth() || aY >= aImage.GetHeight())
        return false;
    const int r = aImage.GetRed(aX, aY), b = aImage.GetBlue(aX, aY);
    return r < 120 && b - r > 25;
}

bool StrokeNear(const wxImage& aImage, int aX, int aY, int aRadius)
{
    for (int dy = -aRadius; dy <= aRadius; ++dy)
        for (int dx = -aRadius; dx <= aRadius; ++dx)
            if (dx * dx + dy * dy <= aRadius * aRadius && IsStroke(aImage, aX + dx, aY + dy))
                return true;
    return false;
}

/// The middle between the first stroke pixels met from (aX, aY) in direction -(aDx, aDy) and
/// +(aDx, aDy), along that direction; -1 when either side has none.
double MiddleBetweenStrokes(const wxImage& aImage, int aX, int aY, int aDx, int aDy)
{
    auto reach = [&](int aSign) {
        for (int k = 0; k < 200; ++k)
            if (IsStroke(aImage, aX + aSign * k * aDx, aY + aSign * k * aDy))
                return k;
        return -1;
    };
    const int back = reach(-1), ahead = reach(1);
    return back < 0 || ahead < 0 ? -1.0 : (aDx ? aX : aY) + 0.5 * (ahead - back);
}
} // namespace

// The profiles' pictures carry their named points where the page draws the marks: a surface
// point's mark on the outline, a centre point's mark halfway between the two faces.
TEST_F(CoolingPageWindow, ProfilePicturesPutTheirMarksOnTheNamedPoints)
{
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Profily"), wxDefaultPosition, wxSize(1000, 560));
    auto*                                    row = new wxBoxSizer(wxHORIZONTAL);
    std::vector<std::unique_ptr<CShape3153>> shapes;
    for (int type : {kShapeTH29, kShapeTH34, kShapeTH36, kShapeTK24})
    {
        SCOPED_TRACE(type);
        shapes.push_back(std::make_unique<CShape3153>());
        CShape3153& shape = *shapes.back();
        ASSERT_TRUE(shape.BuildDefault(type, 1));
        auto* page = new CCoolingCalcPage(m_frame, shape, [] {}, [] { return true; });
        row->Add(page, 0, wxALL, 4);
        const SPictureSize size = PointPictureSize(shape.pointsPicture);
        const wxImage bare = PictureBundle(("cooling-points-" + std::to_string(shape.pointsPicture)).c_str())
                                 .GetBitmap(wxSize(size.width, size.height))
                                 .ConvertToImage();
        ASSERT_TRUE(bare.IsOk());
        ASSERT_EQ(bare.GetWidth(), size.width);
        for (const SPointTick& tick : page->State().GetLayout()->ticks)
            page->Tick(tick.control, true);
        const wxImage marked = page->GetPicture().ConvertToImage();
        ASSERT_EQ(marked.GetWidth(), size.width);
        ASSERT_EQ(marked.GetHeight(), size.height);
        for (const SPointTick& tick : page->State().GetLayout()->ticks)
        {
            SCOPED_TRACE(tick.control);
            const int x = tick.markX + 2, y = tick.markY + 2;  // the centre of the 5 x 5 mark
            EXPECT_GT(marked.GetRed(x, y), 200);                // the red mark is drawn
            EXPECT_LT(marked.GetGreen(x, y), 60);
            switch (tick.tick)
            {
            case 3:  // head centre: between the head's outer and inner face, on the symmetry line
                EXPECT_NEAR(MiddleBetweenStrokes(bare, x, y, 0, 1), y, 2.0);
                break;
            case 4:  // foot centre: halfway up the foot
                EXPECT_NEAR(MiddleBetweenStrokes(bare, x, y, 0, 1), y, 2.0);
                EXPECT_FALSE(IsStroke(bare, x, y));
                break;
            case 7:  // wall centre: between the wall's faces
                EXPECT_NEAR(MiddleBetweenStrokes(bare, x, y, 1, 0), x, 2.0);
                break;
            default:  // a point of the surface
                EXPECT_TRUE(StrokeNear(bare, x, y, 2));
            }
        }
    }
    m_frame->SetSizer(row);
    m_frame->Layout();
    m_frame->Show();
    picture("cooling-profiles");
}

TEST_F(CoolingPageWindow, RunFromThePageStoresItsCurves)
{
    open();
    m_page->PointPage()->Tick(1257, true);
    m_page->PointPage()->Tick(1258, true);
    m_doc.CreateDefaultCurve();                      // which the run replaces
    m_prompt.m_answers.push_back(PromptAnswer::Ok);  // "Stávající ochlazovací křivky budou ... smazány"
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CDlgTempCalcProgress*>(w); dialog && dialog->IsFinished())
                dialog->PressButton();
    });
    timer.Start(20);
    m_page->OnCalcCoolingCurves();
    timer.Stop();
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3245});
    EXPECT_EQ(m_prompt.m_shown[0].defaultAnswer, PromptAnswer::Cancel);  // Enter does not run
    ASSERT_EQ(m_doc.projects.GetSize(), 1);
    EXPECT_EQ(m_doc.curves.GetSize(), 2);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(CoolingPageWindow, SidesOfDifferentSequenceCountsAreRefusedBeforeTheProgressDialog)
{
    open();
    CShape3153& shape = *m_page->Logic().GetShape();
    ASSERT_GE(shape.GetSideCount(), 2);
    CSide22& second = *shape.GetSide(1);
    second.AddSection(std::make_unique<CCoolingSection22>(*second.GetSectionAt(0)));
    bool dialogOpened = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CDlgTempCalcProgress*>(w))
            {
                dialogOpened = true;
                if (dialog->IsFinished())
                    dialog->PressButton();
            }
    });
    timer.Start(20);
    m_page->OnCalcCoolingCurves();
    timer.Stop();
    EXPECT_FALSE(dialogOpened);
    ASSERT_EQ(m_prompt.m_shown.size(), 1u);
    EXPECT_EQ(m_prompt.m_shown[0].id, static_cast<std::uint32_t>(kCoolingMsgSequenceCount));
    const std::string text = FormatPromptText(m_prompt.m_shown[0].id, m_prompt.m_shown[0].args).ToUtf8();
    const std::string sequence = "Sekvence " + std::to_string(second.GetSectionCount());
    EXPECT_EQ(text.rfind(sequence, 0), 0u) << text;
    EXPECT_NE(text.find(second.name.ToUtf8()), std::string::npos) << text;
    EXPECT_EQ(m_doc.projects.GetSize(), 0);
}

// --- the condition sheet ----------------------------------------------------------------------

#include "app/cooling/dlgcoolingcondition.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tablevariants.h"

#include <wx/combobox.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
std::string FileText(const std::filesystem::path& aPath)
{
    std::ifstream      in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ConditionSheet : public ::testing::Test
{
protected:
    ConditionSheet()
        : m_scope(m_prompt), m_folder(std::filesystem::temp_directory_path() / ("kx_sheet_" + std::to_string(::getpid())))
    {
        SetCurrentSettings(&m_settings);
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        for (const char* name : {"media.xsd", "media_cz.xmed"})
            std::filesystem::copy_file(DataFolder() / "Database" / name, m_folder / name);
        EXPECT_TRUE(m_bar.BuildDefault(kShapeBar, 1));
    }
    ~ConditionSheet() override
    {
        SetCurrentSettings(nullptr);
        std::filesystem::remove_all(m_folder);
    }
    /// Runs the sheet; aWatch is called once, when it is up.
    int run(std::function<void(CDlgCoolingCondition&)> aWatch)
    {
        CDlgCoolingCondition sheet(nullptr, wxS("Způsob ochlazování - Sekvence č. 1 - Strana A"), m_bar, 0, 0, m_folder);
        wxTimer timer;
        bool    done = false;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (done || !sheet.IsShown())
                return;
            done = true;
            aWatch(sheet);
        });
        timer.Start(50);
        const int answer = sheet.ShowModal();
        timer.Stop();
        return answer;
    }
    void picture(wxWindow& aWindow, const std::string& aName)
    {
        if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); !folder || !*folder)
            return;
        aWindow.Move(0, 0);
        aWindow.Raise();
        SaveScreenshot(aWindow, aName);
    }

    CScriptedPrompt       m_prompt;
    CPromptScope          m_scope;
    CAppSettings          m_settings;
    std::filesystem::path m_folder;
    CShape3153            m_bar;
};
} // namespace

TEST_F(ConditionSheet, DatabaseMediumBecomesTheSidesMediumOnOk)
{
    const std::string database = FileText(m_folder / "media_cz.xmed");
    CString           first;
    const int answer = run([&](CDlgCoolingCondition& aSheet) {
        EXPECT_EQ(aSheet.FindWindow(wxID_CANCEL)->GetLabel(), wxS("Storno"));
        CDlgCoolMedium& page = *aSheet.EditorPage();
        ASSERT_GT(page.DatabaseBox()->GetCount(), 0u);
        first = FromWx(page.DatabaseBox()->GetString(0));
        page.TakeFromDatabase();
        SettleWindows();
        EXPECT_EQ(page.Table()->GetRowCount(), aSheet.Editor().GetMedium().alphas.GetSize() + 1);
        picture(aSheet, "cooling-medium-editor");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        aSheet.GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_EQ(answer, wxID_OK);
    const CCoolingMedium22& medium = m_bar.GetSide(0)->GetSectionAt(0)->medium;
    EXPECT_EQ(medium.heatTransferModel, CCoolingMedium::kCoefficients);
    EXPECT_EQ(medium.tableName, first);
    EXPECT_EQ(m_bar.GetSide(1)->GetSectionAt(0)->medium.heatTransferModel, CCoolingMedium::kFreeAir);
    // The database did not change: its file was not written.
    EXPECT_EQ(FileText(m_folder / "media_cz.xmed"), database);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(ConditionSheet, DatabasePageAndCancel)
{
    const int answer = run([&](CDlgCoolingCondition& aSheet) {
        ASSERT_TRUE(aSheet.SetActivePage(1));
        CDlgDatabaseMedium& page = *aSheet.DatabasePage();
        EXPECT_GT(page.NameBox()->GetCount(), 0u);
        EXPECT_GT(page.Table()->GetRowCount(), 2);
        SettleWindows();
        picture(aSheet, "cooling-media-database");
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        aSheet.GetEventHandler()->ProcessEvent(cancel);
    });
    EXPECT_EQ(answer, wxID_CANCEL);
    EXPECT_EQ(m_bar.GetSide(0)->GetSectionAt(0)->medium.heatTransferModel, CCoolingMedium::kFreeAir);
}

// --- the medium-temperature dialog --------------------------------------------------------------

#include "app/cooling/dlgmediumtemp.h"

#include <wx/checkbox.h>

TEST_F(ConditionSheet, MediumTemperatureDialogKeepsItsRules)
{
    m_settings.m_temperatureUnit = 1;
    CCoolingMedium22 medium;
    medium.heatTransferModel = CCoolingMedium::kCoefficients;
    medium.mediumTemperatureKind = 1;
    medium.heatEnergy.fromPreviousSection = 1;
    CDlgMediumTemp dialog(nullptr, MediumTempValuesOf(medium, true, 1), 1);
    // The first sequence has no previous one: cleared and disabled.
    EXPECT_FALSE(dialog.FromPrevious()->GetValue());
    EXPECT_FALSE(dialog.FromPrevious()->IsEnabled());
    EXPECT_FALSE(dialog.AirTemperature()->IsEnabled());
    EXPECT_EQ(dialog.AirTemperature()->GetValue(), wxString(L"68"));
    // A mass of 0 is refused naming it; the table shows the mass kept.
    dialog.Table()->SetItemText(1, 2, CString(L"0"));
    dialog.OnTableEndEdit(1120, 1, 2);
    SettleWindows();
    EXPECT_DOUBLE_EQ(dialog.GetValues().mass, 100.0);
    EXPECT_EQ(dialog.Table()->GetItemText(1, 2).ToUtf8(), "100");
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{kMediumTempMsgNoHeatBalance});
    EXPECT_EQ(m_prompt.m_shown[0].args, std::vector<CString>{L"Hmotnost"});
    dialog.AirTemperature()->ChangeValue(wxS("x"));
    EXPECT_FALSE(dialog.TransferDataFromWindow());
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{kMediumTempMsgNoHeatBalance, 38132}));
    dialog.AirTemperature()->ChangeValue(wxS("68"));
    EXPECT_TRUE(dialog.TransferDataFromWindow());
    StoreMediumTempValues(dialog.GetValues(), medium, 1);
    EXPECT_DOUBLE_EQ(medium.airTemperature, 20.0);
    EXPECT_EQ(medium.heatEnergy.fromPreviousSection, 0);
}

// --- monitoring points and the body choice -------------------------------------------------------

#include "app/cooling/dlgmonitoringpoints.h"
#include "graph2d/graphset.h"
#include "graph2d/wx/labelwnd.h"

TEST_F(CoolingProgress, MonitoringPointsOfARunAreCopiedIntoTheCurves)
{
    // A real run gives the record; its two points go into the project's curves.
    bool closed = false;
    run(ThreeSequenceBar(), Settings(), [&](CDlgTempCalcProgress& aDialog) {
        if (aDialog.IsFinished() && !closed)
        {
            closed = true;
            aDialog.PressButton();
        }
    });
    ASSERT_EQ(m_doc.projects.GetSize(), 1);
    const C2DFEMProject25& record = *m_doc.projects[0];
    ASSERT_EQ(record.monitoringPoints.GetSize(), 2);
    m_doc.curves.RemoveAll();
    int refills = 0;
    {
        CDlgMonitoringPoints dialog(nullptr, record, m_doc, [&] { ++refills; });
        EXPECT_EQ(dialog.GetChosen(), 0);
        EXPECT_EQ(dialog.PointBox()->GetCount(), 2u);
        dialog.Choose(1);
        ASSERT_TRUE(dialog.Graph()->GetGraphSet());
        EXPECT_EQ(dialog.Graph()->GetGraphSet()->GetSubtitle(), record.monitoringPoints[1]->name);
        if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        {
            dialog.Show();
            dialog.Move(0, 0);
            dialog.Raise();
            SaveScreenshot(dialog, "cooling-monitoring-points");
            dialog.Hide();
        }
        dialog.CopyChosen();  // two points: the dialog stays
        EXPECT_EQ(m_doc.curves.GetSize(), 1);
        EXPECT_EQ(m_doc.curves[0]->name, record.monitoringPoints[1]->name);
    }
    EXPECT_EQ(refills, 1);

    CDlgBodyTemperaturesImport choice(nullptr, {L"první", L"druhá"});
    EXPECT_EQ(choice.BodyBox()->GetString(1), wxString::FromUTF8("druhá"));
    EXPECT_EQ(choice.GetChosenIndex(), std::nullopt);  // not closed with OK: no body
    choice.BodyBox()->SetSelection(1);
    EXPECT_TRUE(choice.TransferDataFromWindow());
    EXPECT_EQ(choice.GetChosenIndex(), 1);
}

TEST_F(ConditionSheet, DatabaseOnItsOwnSavesAOnePointTableOnlyWhenChanged)
{
    const std::string before = FileText(m_folder / "media_cz.xmed");
    {
        CDlgDatabaseMediumGlobal dialog(nullptr, m_folder);
        ASSERT_GT(dialog.Database().GetCount(), 0);
        EXPECT_TRUE(dialog.TransferDataFromWindow());  // nothing changed: nothing written
        EXPECT_EQ(FileText(m_folder / "media_cz.xmed"), before);
        // A new medium reduced to one point: the dialog on its own saves it as it is.
        dialog.Database().AddNew();
        dialog.Page()->ShowSelected();
        dialog.Page()->OnTableMessage(1064, TM_DELETE_ROW, 0);
        EXPECT_EQ(dialog.Database().GetShown()->alphas.GetSize(), 1);
        EXPECT_TRUE(dialog.TransferDataFromWindow());
        EXPECT_TRUE(m_prompt.ShownIds().empty());
    }
    EXPECT_NE(FileText(m_folder / "media_cz.xmed"), before);
    CMediaDatabaseState again(m_folder);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetMedia()[again.GetCount() - 1]->name.ToUtf8(), "nové médium");
}
