// The property and structure contour windows in the program, on a 60 mm rod and a 60E1 rail of
// 42CrMo4 each quenched in the shipped still water and cooled on in still air, their structure
// run tempering at 600 °C for 2 h:
// 32825 and 32826 are enabled on the body page; the property window holds 2 x 3 panes with
// means and follows the hardness scale; a pick on the section reaches the point calculation, a
// click beside it changes nothing and Esc ends picking; the point's window closed after the
// user went to another project leaves that project in front; five and four phases open two
// structure windows each; the rail's panes outline the sample and label its mean; closing the
// program stops the contour plots before the windows go.
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/reportpictures.h"
#include "app/rootview.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/wx/plotcanvas.h"
#include "contour/plot/title.h"
#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/dlgtitlesubtitle.h"
#include "graph2d/labelmanager.h"
#include "graph2d/textlabel.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "results/contourdialogs.h"
#include "results/contourframes.h"
#include "results/contourviews.h"
#include "results/pointview.h"
#include "results/resultwindows.h"
#include "tests/app/programtest.h"
#include "tests/project/structurechecks.h"
#include "tests/results/resultsapptest.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "tests/support/wxtestsupport.h"
#include "ui/commandids.h"
#include "ui/draw/wxtext.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/image.h>
#include <wx/radiobut.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using namespace coolingtest;

namespace
{
fs::path g_home;

CMainFrame& frame()
{
    return *MainFrame();
}

bool enabled(int aId)
{
    wxUpdateUIEvent update(CommandId(aId));
    update.SetEventObject(&frame());
    frame().ProcessWindowEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

/// The document's contour windows of aKind, in the order of their first panes.
template <class Frame> std::vector<Frame*> windowsOf(CDurenoxWxDoc& aDoc)
{
    std::vector<Frame*> found;
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* pane = wxDynamicCast(view, CContourResultView))
            if (auto* owner = dynamic_cast<Frame*>(CContourPaneFrame::GetOwnerFrame(pane->GetFrame()));
                owner && std::find(found.begin(), found.end(), owner) == found.end())
                found.push_back(owner);
    return found;
}

std::vector<int> codesOf(const CContourPaneFrame& aFrame)
{
    std::vector<int> codes;
    for (int r = 0; r < aFrame.GetRowCount(); ++r)
        for (int c = 0; c < aFrame.GetColumnCount(); ++c)
            if (auto* m = wxDynamicCast(aFrame.GetPaneView(r, c), CMechanicalView))
                codes.push_back(m->GetQuantity());
            else if (auto* s = wxDynamicCast(aFrame.GetPaneView(r, c), CStructureView))
                codes.push_back(s->GetPhase());
    return codes;
}

/// The text windows on a pane's plot.
std::vector<CString> labelsOf(CContourResultView& aView)
{
    std::vector<CString> texts;
    const ContourSpace::CContourManager& plot = aView.Plot();
    for (int i = 0; i < plot.GetObjectCount(); ++i)
        if (auto* label = dynamic_cast<ContourSpace::CTextLabel*>(plot.GetObjectAt(i)))
            texts.push_back(label->GetDisplayText());
    return texts;
}

/// Command 32826 with the stages aMode and the means box as aMeans.
void openProperties(int aMode, bool aMeans, bool* aMeansCheckedFirst = nullptr)
{
    programtest::Watch<CMechanicalFrameDlg>(
        [&](CMechanicalFrameDlg& aDialog) {
            if (aMeansCheckedFirst)
                *aMeansCheckedFirst = aDialog.GetMeansBox()->GetValue();
            aDialog.GetStageButton(aMode)->SetValue(true);
            aDialog.GetMeansBox()->SetValue(aMeans);
            aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32826); });
    programtest::Settle();
}

/// Command 32825 with the phases of aPhases checked.
void openStructure(const std::set<int>& aPhases)
{
    programtest::Watch<CDlgStructOptions>(
        [&](CDlgStructOptions& aDialog) {
            for (int k = 0; k < 5; ++k)
                aDialog.GetPhaseBox(k)->SetValue(aPhases.count(k) == 1);
            aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32825); });
    programtest::Settle();
}

/// A left-button release at plot pixel aAt of aView's canvas, as the mouse gives it.
void releaseAt(CContourResultView& aView, CPoint aAt)
{
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(aAt.x, aAt.y));
    up.SetEventObject(aView.GetCanvas());
    aView.GetCanvas()->GetEventHandler()->ProcessEvent(up);
    programtest::Settle();
}

void pressEscape(CContourResultView& aView)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_ESCAPE;
    key.SetEventObject(aView.GetCanvas());
    aView.GetCanvas()->GetEventHandler()->ProcessEvent(key);
    programtest::Settle();
}

/// The document's point window; null when none is open.
CBodyPointResultView* pointWindow(CDurenoxWxDoc& aDoc)
{
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* point = wxDynamicCast(view, CBodyPointResultView))
            return point;
    return nullptr;
}

/// The rows of every text box of aView's page, in page order.
std::vector<CString> pageRows(CLabelView& aView)
{
    std::vector<CString> rows;
    for (int i = 0; i < aView.GetManager()->GetLabelCount(); ++i)
        if (auto* text = dynamic_cast<CTextLabel*>(aView.GetManager()->GetLabel(i)))
            for (int k = 0; k < text->GetTokenCount(); ++k)
                rows.push_back(text->GetToken(k)->GetText());
    return rows;
}

/// The middle of element aElement of aRecord.
ContourSpace::CDblPoint elementMiddle(const C2DFEMProject25& aRecord, int aElement = 0)
{
    double x = 0.0, y = 0.0;
    const C2DElement& e = *aRecord.elements[aElement];
    for (int k = 0; k < e.nodes.GetSize(); ++k)
    {
        x += aRecord.nodes[e.nodes[k] - 1]->x / e.nodes.GetSize();
        y += aRecord.nodes[e.nodes[k] - 1]->y / e.nodes.GetSize();
    }
    return {x, y};
}

/// The middle of the element of aRecord whose middle lies nearest to x = aX [m].
ContourSpace::CDblPoint elementMiddleNear(const C2DFEMProject25& aRecord, double aX)
{
    ContourSpace::CDblPoint best = elementMiddle(aRecord);
    for (int i = 1; i < aRecord.elements.GetSize(); ++i)
        if (const ContourSpace::CDblPoint m = elementMiddle(aRecord, i); std::abs(m.x - aX) < std::abs(best.x - aX))
            best = m;
    return best;
}

/// A 60E1 rail quenched as the rod is.
CShape3153 rail()
{
    CShape3153 shape;
    for (int s = 0; s < 4; ++s)
        shape.sides.Add(std::make_unique<CSide22>());
    shape.SetKindDefaults(kShapeRail60E1, 0);
    SetShippedQuench(shape);
    return shape;
}
} // namespace

TEST(ContourViewsInTheProgram, RodPropertyWindowPicksPointsAndFollowsTheScale)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    CDurenoxWxDoc*  doc = resultsapp::CooledProject(QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    EXPECT_TRUE(enabled(32825));
    EXPECT_TRUE(enabled(32826));

    bool meansFirst = true;
    openProperties(kStagesBoth, true, &meansFirst);
    EXPECT_FALSE(meansFirst);  // a rod has no sample: the box starts unchecked
    const std::vector<CMechanicalFrame*> windows = windowsOf<CMechanicalFrame>(*doc);
    ASSERT_EQ(windows.size(), 1u);
    CMechanicalFrame& properties = *windows[0];
    EXPECT_EQ(properties.GetRowCount() * properties.GetColumnCount(), 6);
    EXPECT_EQ(codesOf(properties), MechanicalPaneGrid(kStagesBoth, true, true, properties.GetRowCount() == 3, 5, 9).codes);
    auto* hardness = wxDynamicCast(properties.GetPaneView(0, 0), CMechanicalView);
    ASSERT_NE(hardness, nullptr);
    EXPECT_TRUE(hardness->Plot().IsBound());
    const std::vector<CString> means = labelsOf(*hardness);
    ASSERT_EQ(means.size(), 1u);
    EXPECT_EQ(means[0].Left(16), CString(L"Střední hodnota:"));
    EXPECT_EQ(means[0].Right(3), CString(L" HV"));
    programtest::SaveWindowPicture(properties, "results-mechanical", true);

    // The report takes the panes row by row, each drawn off screen at its size.
    CReportPictures pictures(*doc);
    EXPECT_EQ(pictures.MechanicalPanes(), codesOf(properties));
    const fs::path pane = g_home / "pane.png";
    ASSERT_TRUE(pictures.SaveMechanicalPane(5, pane));
    EXPECT_FALSE(pictures.SaveMechanicalPane(6, g_home / "none.png"));
    const wxImage picture(wxString::FromUTF8(pane.string()), wxBITMAP_TYPE_PNG);
    const wxSize  last = properties.GetPane(properties.GetRowCount() - 1, properties.GetColumnCount() - 1)->GetClientSize();
    EXPECT_EQ(picture.GetWidth(), last.x / 4 * 4);
    EXPECT_EQ(picture.GetHeight(), last.y / 4 * 4);
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
    {
        EXPECT_TRUE(pictures.SaveMechanicalPane(0, fs::path(folder) / "results-mechanical-report-pane.png"));
    }

    // HRC in the toolbar: the hardness panes show 7 and 11, the strengths stay.
    data.OnHardnessComboChange(2);
    programtest::Settle();
    std::vector<int> codes = codesOf(properties);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 7) + std::count(codes.begin(), codes.end(), 11), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 13), 1);
    // HB: the rebuilt pane's mean replaces the former one.
    data.OnHardnessComboChange(1);
    programtest::Settle();
    const std::vector<CString> hb = labelsOf(*hardness);
    ASSERT_EQ(hb.size(), 1u);
    EXPECT_EQ(hb[0].Right(3), CString(L" HB"));

    // Picking: a click on the section computes the point; beside it nothing changes; Esc ends.
    programtest::RunCommand(32847);
    ASSERT_EQ(data.pointPickMode, 1);
    DropPickedPointsOfContourViews(*doc);
    EXPECT_FALSE(hardness->Plot().IsInteractionEnabled());
    const C2DFEMProject25& record = *hardness->GetRecord();
    releaseAt(*hardness, hardness->Plot().BodyToScreen(elementMiddle(record)));
    EXPECT_EQ(data.pointPicked, 1);
    EXPECT_EQ(data.quenchResult, 1);
    EXPECT_EQ(data.temperResult, 1);
    // The point's window opens; a second point refills it.
    ASSERT_TRUE(data.GetResultWindows()->IsOpen(ResultViewKind::BodyPoint));
    const ContourSpace::CDblPoint middle = elementMiddle(record);
    releaseAt(*hardness, hardness->Plot().BodyToScreen({middle.x * 0.5, middle.y * 0.5}));
    std::size_t points = 0;
    for (wxView* view : doc->GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view); result && result->ResultKind() == ResultViewKind::BodyPoint)
            ++points;
    EXPECT_EQ(points, 1u);
    const double x = data.pickedX, y = data.pickedY;
    data.quenchResult = 0;
    const wxSize size = hardness->GetCanvas()->GetClientSize();
    releaseAt(*hardness, CPoint(2, size.y / 2));
    EXPECT_EQ(data.pickedX, x);
    EXPECT_EQ(data.pickedY, y);
    EXPECT_EQ(data.quenchResult, 0);
    pressEscape(*hardness);
    EXPECT_EQ(data.pointPickMode, 0);
    EXPECT_EQ(data.pointPicked, 0);

    // Closing the window as the user does ends picking too, and takes every pane along.
    properties.Activate();
    programtest::Settle();
    programtest::RunCommand(32847);
    ASSERT_EQ(data.pointPickMode, 1);
    EXPECT_TRUE(properties.Close());
    programtest::Settle();
    EXPECT_EQ(data.pointPickMode, 0);
    EXPECT_TRUE(windowsOf<CMechanicalFrame>(*doc).empty());
    for (wxView* view : doc->GetViewsVector())
        EXPECT_EQ(wxDynamicCast(view, CContourResultView), nullptr);
    EXPECT_TRUE(prompt.ShownIds().empty());
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ContourViewsInTheProgram, PointsArePickedAgainAfterTheirWindowClosesAndKeepTheBodysTempering)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    // The 60 mm bar quenched from 850 °C in the shipped still water, then in still air.
    CDurenoxWxDoc* doc = resultsapp::CooledProject(QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    // The body tempered along the project's regime, run again.
    if (data.regimes.GetSize() == 0)
        data.CreateDefaultRegime();
    C2DFEMProject25& body = *data.projects[0];
    Use42CrMo4(data);  // the steel page shown meanwhile left its own steel in the document
    body.temperMode = C2DFEMProject25::kRegimeTempering;
    body.regimeIndex = 0;
    CInlineStructureRunHost run;
    ASSERT_EQ(data.RunStructureCalculation(run), 1);
    ASSERT_EQ(body.hasTemperResults, 1);
    openProperties(kStagesBoth, false);
    const std::vector<CMechanicalFrame*> windows = windowsOf<CMechanicalFrame>(*doc);
    ASSERT_EQ(windows.size(), 1u);
    CMechanicalFrame& properties = *windows[0];
    auto*             hardness = wxDynamicCast(properties.GetPaneView(0, 0), CMechanicalView);
    ASSERT_NE(hardness, nullptr);
    // Two thirds of the way out from the axis of the 30 mm radius.
    const CPoint middle = hardness->Plot().BodyToScreen(elementMiddleNear(*hardness->GetRecord(), 0.02));

    // The point tool and a click on the section, the point's window closed as the user closes
    // it, and again: each round the tool is offered and the click opens the point's window.
    // The rounds after the first have the project's regimes edited, then deleted: the point
    // is tempered as the body was, and its window shows the same.
    struct SRound
    {
        const char*           what;
        std::function<void()> change;
        const char*           picture;  ///< of the point's window; null: none
    };
    const SRound rounds[] = {
        {"as run", [] {}, "results-point-window"},
        {"picked again", [] {}, nullptr},
        {"regimes edited",
         [&] {
             for (int k = 0; k < data.regimes[0]->GetPointCount(); ++k)
                 data.regimes[0]->temperatures[k] = 250.0;
             doc->UpdateAllViews();
         },
         nullptr},
        {"regimes deleted",
         [&] {
             data.DeleteRegimes();
             doc->UpdateAllViews();
         },
         "results-point-regimes-deleted"},
    };
    std::vector<CString> firstRows;
    for (const SRound& round : rounds)
    {
        SCOPED_TRACE(round.what);
        round.change();
        properties.Activate();
        programtest::Settle();
        ASSERT_TRUE(enabled(32847));
        if (!data.pointPickMode)
            programtest::RunCommand(32847);
        ASSERT_EQ(data.pointPickMode, 1);
        releaseAt(*hardness, middle);
        CBodyPointResultView* point = pointWindow(*doc);
        ASSERT_NE(point, nullptr);
        const std::vector<CString> rows = pageRows(*point);
        if (firstRows.empty())
        {
            firstRows = rows;
            // The contour window with its cross, the point's window out of the way.
            point->GetFrame()->Hide();
            programtest::SaveWindowPicture(properties, "results-mechanical-picked", true);
            point->GetFrame()->Show();
        }
        EXPECT_EQ(rows, firstRows);
        if (round.picture)
            programtest::SaveWindowPicture(*point->GetFrame(), round.picture);
        ASSERT_TRUE(point->GetFrame()->Close());
        programtest::Settle();
        EXPECT_EQ(pointWindow(*doc), nullptr);
        EXPECT_EQ(data.pointPickMode, 0);
    }

    // The point's window closed after the user went to another project: that project's tab
    // stays in front and keeps the commands.
    programtest::RunCommand(32847);
    releaseAt(*hardness, middle);
    CBodyPointResultView* point = pointWindow(*doc);
    ASSERT_NE(point, nullptr);
    auto* other = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(other, nullptr);
    programtest::Settle();
    ASSERT_EQ(frame().ActiveProject(), other);
    ASSERT_TRUE(point->GetFrame()->Close());
    programtest::Settle();
    EXPECT_EQ(pointWindow(*doc), nullptr);
    EXPECT_EQ(frame().ActiveProject(), other);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(other));
    programtest::Settle();

    EXPECT_TRUE(prompt.ShownIds().empty());
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ContourViewsInTheProgram, OptionDialogsOfferWhatTheRecordHas)
{
    // Without tempering results only "pouze po kalení" can be chosen.
    CMechanicalFrameDlg stages(&frame(), false, false);
    EXPECT_FALSE(stages.GetStageButton(0)->IsEnabled());
    EXPECT_FALSE(stages.GetStageButton(2)->IsEnabled());
    EXPECT_TRUE(stages.GetStageButton(1)->GetValue());
    EXPECT_EQ(stages.GetMeansBox()->GetLabel(), wxString::FromUTF8("zobrazit střední hodnoty"));
    EXPECT_EQ(stages.Chosen().firstChoice, kStageQuenchOnly);

    // Only ferrite and martensite present: the others unchecked and disabled; OK waits for a
    // checked phase.
    CDlgStructOptions phases(&frame(), {true, false, false, true, false});
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(phases.GetPhaseBox(k)->IsEnabled(), k == 0 || k == 3) << k;
        EXPECT_EQ(phases.GetPhaseBox(k)->GetValue(), k == 0 || k == 3) << k;
    }
    auto click = [&](int aPhase, bool aOn) {
        wxCheckBox* box = phases.GetPhaseBox(aPhase);
        box->SetValue(aOn);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(aOn ? 1 : 0);
        box->ProcessWindowEvent(event);
    };
    wxWindow* ok = phases.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsEnabled());
    click(0, false);
    click(3, false);
    EXPECT_FALSE(ok->IsEnabled());
    click(3, true);
    EXPECT_TRUE(ok->IsEnabled());
    EXPECT_EQ(phases.Chosen(), (std::array<bool, 5>{false, false, false, true, false}));
}

TEST(ContourViewsInTheProgram, FiveAndFourPhasesOpenTwoStructureWindows)
{
    CDurenoxWxDoc* doc = resultsapp::CooledProject(QuenchedRod());
    ASSERT_NE(doc, nullptr);
    C2DFEMProject25& record = *doc->Document()->projects[0];
    // Every phase offered, whatever the run found.
    record.hasFerrite = record.hasPearlite = record.hasBainite = record.hasMartensite = record.hasAustenite = 1;

    openStructure({0, 1, 2, 3, 4});
    std::vector<CStructureFrame*> windows = windowsOf<CStructureFrame>(*doc);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(codesOf(*windows[0]), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(codesOf(*windows[1]), (std::vector<int>{3, 4}));
    EXPECT_TRUE(windows[0]->GetPaneView(0, 0)->Plot().IsBound());
    windows[0]->Activate();
    programtest::Settle();
    programtest::SaveWindowPicture(*windows[0], "results-structure-5", true);
    // The report takes every structure pane of the project.
    CReportPictures pictures(*doc);
    EXPECT_EQ(pictures.StructureViews(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(pictures.SaveStructureView(4, g_home / "austenite.png"));

    // Opening again replaces both windows.
    openStructure({0, 2, 3, 4});
    windows = windowsOf<CStructureFrame>(*doc);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(codesOf(*windows[0]), (std::vector<int>{0, 2}));
    EXPECT_EQ(codesOf(*windows[1]), (std::vector<int>{3, 4}));
    programtest::SaveWindowPicture(*windows[1], "results-structure-4", true);

    doc->Document()->GetResultWindows()->Close(ResultViewKind::Structure);
    programtest::Settle();
    EXPECT_TRUE(windowsOf<CStructureFrame>(*doc).empty());
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ContourViewsInTheProgram, RailPanesOutlineTheSampleAndLabelItsMean)
{
    CDurenoxWxDoc* doc = resultsapp::CooledProject(rail());
    ASSERT_NE(doc, nullptr);
    bool meansFirst = false;
    openProperties(kStagesBoth, true, &meansFirst);
    EXPECT_TRUE(meansFirst);  // "v místě vzorku", checked at first
    const std::vector<CMechanicalFrame*> windows = windowsOf<CMechanicalFrame>(*doc);
    ASSERT_EQ(windows.size(), 1u);
    for (CContourResultView* view : windows[0]->PaneViews())
    {
        auto& pane = dynamic_cast<CMechanicalView&>(*view);
        ASSERT_NE(pane.GetSample(), nullptr);
        const std::vector<CString> means = labelsOf(pane);
        ASSERT_EQ(means.size(), 1u);
        EXPECT_EQ(means[0].Left(31), CString(L"Střední hodnota v místě vzorku:"));
        // The circle is drawn over every paint.
        const auto figures = pane.Plot().PickFigures();
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_TRUE(figures[0].closed);
    }
    programtest::SaveWindowPicture(*windows[0], "results-mechanical-rail", true);
    doc->Document()->GetResultWindows()->Close(ResultViewKind::Mechanical);
    programtest::Settle();
    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(ContourViewsInTheProgram, ClosingTheProgramStopsTheContourPlotsFirst)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    // A changed project before the contour project: its save question, cancelled, keeps the
    // program open after the contour plots have stopped.
    auto* changed = wxDynamicCast(frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(changed, nullptr);
    changed->Modify(true);
    CDurenoxWxDoc* doc = resultsapp::CooledProject(QuenchedRod());
    ASSERT_NE(doc, nullptr);
    openProperties(kStageQuenchOnly, false);
    const std::vector<CMechanicalFrame*> windows = windowsOf<CMechanicalFrame>(*doc);
    ASSERT_EQ(windows.size(), 1u);
    windows[0]->Activate();
    programtest::Settle();
    ASSERT_EQ(frame().ActiveProject(), doc);
    const std::vector<CContourResultView*> panes = windows[0]->PaneViews();
    ASSERT_EQ(panes.size(), 3u);
    for (CContourResultView* pane : panes)
        ASSERT_TRUE(pane->Plot().IsBound());

    doc->Modify(false);
    prompt.m_answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(frame().Close());
    programtest::Settle();
    for (CContourResultView* pane : panes)
        EXPECT_FALSE(pane->Plot().IsBound());
    EXPECT_EQ(prompt.ShownIds().size(), 1u);

    // A close whose save question for the active project is cancelled stops nothing.
    doc->Modify(true);
    openProperties(kStageQuenchOnly, false);
    const std::vector<CMechanicalFrame*> again = windowsOf<CMechanicalFrame>(*doc);
    ASSERT_EQ(again.size(), 1u);
    again[0]->Activate();
    programtest::Settle();
    prompt.m_answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(frame().Close());
    programtest::Settle();
    for (CContourResultView* pane : again[0]->PaneViews())
        EXPECT_TRUE(pane->Plot().IsBound());

    for (CDurenoxWxDoc* d : {doc, changed})
    {
        d->Modify(false);
        EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(d));
    }
    programtest::Settle();
}

// "Uložit do souboru" of a pane with the name ".png": the question and the file written are
// that file, a PNG, and nothing else is written beside it.
TEST(ContourViewsInTheProgram, APictureNamedOnlyByItsExtensionIsWrittenUnderThatName)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    CDurenoxWxDoc*  doc = resultsapp::CooledProject(QuenchedRod());
    ASSERT_NE(doc, nullptr);
    openProperties(kStageQuenchOnly, false);
    const std::vector<CMechanicalFrame*> windows = windowsOf<CMechanicalFrame>(*doc);
    ASSERT_EQ(windows.size(), 1u);
    CContourResultView* pane = windows[0]->PaneViews().at(0);
    const fs::path      folder = g_home / "obrazy";
    fs::create_directories(folder);
    const fs::path picture = folder / ".png";
    std::ofstream(picture) << "old";

    prompt.m_files.push_back(picture);
    prompt.m_filters.push_back(0);  // the bitmap chosen
    prompt.m_answers.push_back(PromptAnswer::Yes);
    EXPECT_TRUE(pane->Plot().OnCommand(ContourSpace::kCmdSaveToFile));
    programtest::Settle();
    ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
    EXPECT_EQ(prompt.m_shown[0].args.at(0).ToUtf8(), picture.string());
    std::ifstream written(picture, std::ios::binary);
    std::string   signature(8, '\0');
    written.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    doc->Modify(false);
    EXPECT_TRUE(frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_contourviews", g_home);
}

// The panes' plots take the program's style dialogs: a command of the pane's context menu
// reaches that pane only, and its dialog is the program's own.
TEST(ContourViewsInTheProgram, APanesStyleCommandsOpenTheProgramsDialogsForThatPane)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    CDurenoxWxDoc*  doc = resultsapp::CooledProject(QuenchedRod());
    ASSERT_NE(doc, nullptr);
    openProperties(kStagesBoth, false);
    const std::vector<CMechanicalFrame*> windows = windowsOf<CMechanicalFrame>(*doc);
    ASSERT_EQ(windows.size(), 1u);
    CMechanicalFrame& properties = *windows[0];
    auto* hardness = wxDynamicCast(properties.GetPaneView(0, 0), CMechanicalView);
    auto* tempered = wxDynamicCast(properties.GetPaneView(0, 1), CMechanicalView);
    ASSERT_TRUE(hardness && tempered);
    const CString otherTitle = tempered->Plot().GetTitle()->GetTitle();
    // The menu sends its command through the canvas, as a chosen entry does.
    const auto command = [&](int aId) {
        wxCommandEvent event(wxEVT_MENU, aId);
        event.SetEventObject(hardness->GetCanvas());
        hardness->GetCanvas()->ProcessWindowEvent(event);
        return 0;
    };

    DriveModalDialog<ContourSpace::CDlgTitleSubTitle>([&] { return command(39014); },
                                                      [](ContourSpace::CDlgTitleSubTitle& aDialog) {
                                                          auto* edit = dynamic_cast<wxTextCtrl*>(aDialog.FindWindow(10091));
                                                          ASSERT_NE(edit, nullptr);
                                                          edit->SetValue(wxString::FromUTF8("Tvrdost po kalení do vody"));
                                                          PressButton(aDialog, wxID_OK);
                                                      });
    programtest::Settle();
    EXPECT_EQ(hardness->Plot().GetTitle()->GetTitle(), CString(L"Tvrdost po kalení do vody"));
    EXPECT_EQ(tempered->Plot().GetTitle()->GetTitle(), otherTitle);

    // The picture style lists the pane's one body under its name; Cancel leaves it.
    int pages = 0;
    wxString firstTab;
    DriveModalDialog<ContourSpace::CDlgBodySheet>([&] { return command(39019); },
                                                  [&](ContourSpace::CDlgBodySheet& aSheet) {
                                                      pages = aSheet.GetPageCount();
                                                      firstTab = aSheet.GetBookCtrl()->GetPageText(0);
                                                      PressButton(aSheet, wxID_CANCEL);
                                                  });
    EXPECT_GE(pages, 1);
    EXPECT_EQ(FromWx(firstTab), hardness->Plot().GetFirstBody()->GetName());
    programtest::SaveWindowPicture(properties, "results-mechanical-restyled", true);
}
