// The cut, cycle and point windows in the program, on a 60 mm rod cooled in water and then in
// air, its structure run tempering at 600 °C for 2 h: 32823 on the body page asks for the cut
// (a refused interval keeps the dialog open) and opens the property cut, which follows the
// hardness scale; the temperature cut shows the mean once; 32823 on the hardening page opens
// the cycle window with both tables; the report takes their pictures. A bar's dialogs choose
// its second cut. The point window opens over the main window, a second point reuses it, 32851
// is enabled while it has the focus, and a key closes it.
#include "app/core/curvedatabase.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/reportpictures.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "results/core/cutgraphs.h"
#include "results/cutdialogs.h"
#include "results/cutviews.h"
#include "results/cycleframe.h"
#include "results/pointview.h"
#include "results/resultwindows.h"
#include "tests/app/displayunits.h"
#include "tests/app/programtest.h"
#include "tests/results/resultsapptest.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "ui/draw/dc.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxtext.h"
#include "ui/table/gridctrl.h"
#include "ui/text/numbertext.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mdi.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace coolingtest;

namespace
{
fs::path g_home;

template <class T> std::vector<T*> viewsOf(CDurenoxWxDoc& aDoc)
{
    std::vector<T*> found;
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* typed = dynamic_cast<T*>(view))
            found.push_back(typed);
    return found;
}

/// A 60 mm rod quenched in the shipped still water and cooled on in still air, run with
/// tempering.
CDurenoxWxDoc* cooledRod()
{
    return resultsapp::CooledProject(QuenchedRod());
}

/// The cooling curve of node aNode of aRecord, as a pick at that node gives it.
CCoolingCurve25 nodeCurve(const C2DFEMProject25& aRecord, int aNode, int aTemperMode)
{
    const C2DNode23& node = *aRecord.nodes.GetAt(aNode);
    CCoolingCurve25  curve;
    curve.name = L"zkopírovaná z tělesa";
    for (int k = 0; k < node.times.GetSize(); ++k)
    {
        curve.times.Add(node.times[k]);
        curve.temperatures.Add(node.temperatures[k]);
        curve.pointFlags.Add(1);
    }
    curve.temperMode = aTemperMode;
    curve.temperTime = 2.0;
    curve.temperTemperature = 600.0;
    return curve;
}

/// Whether aPath is a PNG picture that loads.
bool isPicture(const fs::path& aPath)
{
    wxImage image;
    return fs::exists(aPath) && image.LoadFile(wxString::FromUTF8(aPath.string()), wxBITMAP_TYPE_PNG) && image.IsOk();
}

/// A click on radio button aButton: it is chosen and tells its dialog.
void choose(wxRadioButton& aButton)
{
    aButton.SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, aButton.GetId());
    click.SetEventObject(&aButton);
    click.SetInt(1);
    aButton.ProcessWindowEvent(click);
}

/// A drawing device that draws through another one, as the window does, and keeps each text.
class CTextTap : public IDrawDevice
{
public:
    explicit CTextTap(IDrawDevice& aDevice) : m_device(aDevice) {}

    SDeviceCaps GetCaps() const override { return m_device.GetCaps(); }
    void        SetClip(const CRgn* aRegion) override { m_device.SetClip(aRegion); }
    void StrokePolyline(const SDevPoint* aPoints, int aCount, bool aClosed, const SDeviceStroke& aStroke) override
    {
        m_device.StrokePolyline(aPoints, aCount, aClosed, aStroke);
    }
    void FillPolygons(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount, bool aOddEven,
                      const SDeviceFill& aFill) override
    {
        m_device.FillPolygons(aPoints, aCounts, aPolygonCount, aOddEven, aFill);
    }
    SFontMetrics GetFontMetrics(const SDeviceFont& aFont) override { return m_device.GetFontMetrics(aFont); }
    double GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont) override
    {
        return m_device.GetTextWidth(aText, aFont);
    }
    void DrawText(SDevPoint aTopLeft, double aAngleDeg, const std::wstring& aText, const SDeviceFont& aFont,
                  COLORREF aColour) override
    {
        m_texts.push_back(aText);
        m_device.DrawText(aTopLeft, aAngleDeg, aText, aFont, aColour);
    }

    std::vector<std::wstring> m_texts;  ///< in drawing order

private:
    IDrawDevice& m_device;
};

/// The texts aView's page draws at the size of its window, with the window's fonts.
std::vector<std::wstring> drawnTexts(CLabelView& aView)
{
    const wxSize size = aView.GetCanvas()->GetClientSize();
    wxBitmap     bitmap(size.x, size.y, 24);
    wxMemoryDC   memory(bitmap);
    CWindowCanvas canvas(memory);
    CTextTap     tap(canvas.DC().GetDevice());
    CDC          dc(tap);
    aView.GetManager()->Invalidate(true);
    aView.GetManager()->Draw(&dc);
    return tap.m_texts;
}

/// The texts the report's picture of aView holds: its page drawn as the report's graph
/// pictures draw it (ExportReportGraph), at 0.8 of the window's size.
std::vector<std::wstring> pictureTexts(CLabelView& aView)
{
    const wxSize  size = aView.GetCanvas()->GetClientSize();
    const int     width = static_cast<int>(size.x * 0.8), height = static_cast<int>(size.y * 0.8);
    CImageCanvas  canvas(width, height);
    CTextTap      tap(canvas.DC().GetDevice());
    CDC           dc(tap);
    const CRect   viewport(0, 0, width, height);
    aView.GetManager()->Invalidate(true);
    aView.GetManager()->Draw(&dc, &viewport);
    canvas.Finish();
    return tap.m_texts;
}

/// How often aName is drawn whole: as one text, or as texts one after the other that make it
/// up line by line.
int timesDrawn(const std::vector<std::wstring>& aTexts, const std::wstring& aName)
{
    int times = 0;
    for (std::size_t i = 0; i < aTexts.size(); ++i)
    {
        std::wstring joined = aTexts[i];
        for (std::size_t j = i + 1; joined.size() < aName.size() && j < aTexts.size(); ++j)
            joined += L" " + aTexts[j];
        times += joined == aName;
    }
    return times;
}

CString axisTitle(CLabelView& aView, int aGraph)
{
    const C2DGraphSubSet* axis = resultsapp::LeftAxisOf(aView, aGraph);
    return axis ? axis->GetTitle() : CString();
}
} // namespace

TEST(CutViewsInTheProgram, RodCutsAndTheCycleWindow)
{
    CDurenoxWxDoc* doc = cooledRod();
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&           data = *doc->Document();
    const C2DFEMProject25& record = *data.projects[0];
    EXPECT_TRUE(resultsapp::Enabled(32823));
    // The body page asks for another tempering since the run: the results are still those of
    // 2 h at 600 °C.
    data.projects[0]->temperTime = 3.0;

    // The dialog: a rod has one cut; an interval of no length is refused and the dialog stays;
    // then 0 to the cut length is taken.
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    bool            refused = false;
    bool            singleCut = false;
    CString         length;
    programtest::Watch<CDlgBelowSurfaceMech>(
        [&](CDlgBelowSurfaceMech& aDialog) {
            singleCut = !aDialog.Cut().Button(0)->IsShown() && !aDialog.Cut().Button(1)->IsShown();
            aDialog.MeanButton(2)->SetValue(true);
            length = FromWx(aDialog.ToEdit()->GetValue());
            aDialog.FromEdit()->ChangeValue(wxS("5"));
            aDialog.ToEdit()->ChangeValue(wxS("5"));
            refused = !aDialog.TransferDataFromWindow();
            aDialog.FromEdit()->ChangeValue(wxS("0"));
            aDialog.ToEdit()->ChangeValue(ToWx(length));
            if (aDialog.TransferDataFromWindow())
                aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32823); });
    programtest::Settle();
    EXPECT_TRUE(singleCut);
    EXPECT_TRUE(refused);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3628});
    EXPECT_EQ(CString(length), FormatUserNumber(CutLengthMm(record, 0), 2));

    const auto cuts = viewsOf<CBodyCutResultView>(*doc);
    ASSERT_EQ(cuts.size(), 1u);
    CBodyCutResultView& cut = *cuts[0];
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::BodyCut);
    EXPECT_EQ(cut.Data().side, 2);
    EXPECT_DOUBLE_EQ(cut.Data().depthTo * 1000.0, CutLengthMm(record, 0));
    EXPECT_EQ(axisTitle(cut, 0), CString(L"Tvrdost HV [-]"));
    ASSERT_EQ(resultsapp::LeftAxisOf(cut, 0)->GetGraphCount(), 2);
    EXPECT_EQ(resultsapp::LeftAxisOf(cut, 0)->GetGraph(1)->GetToolTipText(), CString(L"po popouštění - 120 min / 600 °C"));
    resultsapp::SaveGraphPicture(cut, "results-cut-properties", 1100, 800);
    // The report takes the active cut view's graph and the body with its cut.
    CReportPictures pictures(*doc);
    const fs::path  folder = g_home / "pictures";
    EXPECT_TRUE(pictures.SaveCutGraph(false, folder / "cut.png"));
    EXPECT_TRUE(pictures.SaveCutPicture(false, folder / "cut-body.png"));
    EXPECT_TRUE(isPicture(folder / "cut.png"));
    EXPECT_TRUE(isPicture(folder / "cut-body.png"));
    EXPECT_FALSE(pictures.SaveCutPicture(true, folder / "none.png"));
    EXPECT_FALSE(pictures.SaveAllCurvesGraph(folder / "none.png"));

    // The hardness combo: the top band becomes the HRC graph.
    data.OnHardnessComboChange(2);
    programtest::Settle();
    EXPECT_EQ(axisTitle(cut, 0), CString(L"Tvrdost HRC [-]"));
    // Back to Vickers: a soft steel has no Rockwell C value for the cycle window's checks.
    data.OnHardnessComboChange(0);
    programtest::Settle();

    // The temperature cut of the rod takes its only cut without a dialog.
    const int lastStep = record.nodes[0]->times.GetSize() - 1;
    data.ShowCutTemperatures(lastStep / 2);
    programtest::Settle();
    const auto temperatures = viewsOf<CBodyTempCutResultView>(*doc);
    ASSERT_EQ(temperatures.size(), 1u);
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::BodyTempCut);
    auto* temperatureFrame = wxDynamicCast(temperatures[0]->GetFrame(), wxTopLevelWindow);
    ASSERT_NE(temperatureFrame, nullptr);
    EXPECT_NE(FromWx(temperatureFrame->GetTitle()).Find(CString(L"Teplota pod povrchem ") + record.name), -1);
    resultsapp::SaveGraphPicture(*temperatures[0], "results-cut-temperatures");
    EXPECT_TRUE(pictures.SaveCutGraph(true, folder / "temperatures.png"));
    EXPECT_TRUE(pictures.SaveCutPicture(true, folder / "temperatures-body.png"));
    EXPECT_TRUE(isPicture(folder / "temperatures-body.png"));

    // 32823 on the hardening page: two curves, the second tempered.
    data.CreateDefaultCurve();
    data.curves.Add(std::make_unique<CCoolingCurve25>(*data.curves[0]));
    data.curves[1]->name = L"popuštěná";
    data.curves[1]->temperMode = CCoolingCurve20::kSimpleTempering;
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32823);
    programtest::Settle();
    const auto graphs = viewsOf<CCycleResultView>(*doc);
    ASSERT_EQ(graphs.size(), 1u);
    CCycleResultFrame* cycle = CCycleResultFrame::GetOwnerFrame(graphs[0]->GetFrame());
    ASSERT_NE(cycle, nullptr);
    EXPECT_EQ(doc->ActiveView(), ResultViewKind::CycleResult);
    CGridCtrl& hardened = *cycle->TableView()->Hardening()->GetGrid();
    CGridCtrl& tempered = *cycle->TableView()->Tempering()->GetGrid();
    ASSERT_EQ(hardened.GetRowCount(), 1 + data.curves.GetSize());
    EXPECT_EQ(tempered.GetItemText(1, 2), CString(L"-"));   // the first curve is not tempered
    EXPECT_NE(tempered.GetItemText(2, 2), CString(L"-"));
    EXPECT_EQ(graphs[0]->GetManager()->GetLabelCount(), 3);
    resultsapp::ExpectHeadersFit(hardened);
    resultsapp::ExpectHeadersFit(tempered);
    programtest::SaveWindowPicture(*cycle, "results-cycle", true);
    EXPECT_TRUE(pictures.SaveAllCurvesGraph(folder / "all-curves.png"));
    EXPECT_TRUE(isPicture(folder / "all-curves.png"));

    // Closing the cycle window takes both panes along.
    data.GetResultWindows()->Close(ResultViewKind::CycleResultTable);
    programtest::Settle();
    EXPECT_TRUE(viewsOf<CCycleResultView>(*doc).empty());
    EXPECT_TRUE(viewsOf<CCycleResultTable>(*doc).empty());

    doc->Modify(false);
    EXPECT_TRUE(resultsapp::Frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(CutViewsInTheProgram, BarDialogsChooseTheSecondCut)
{
    CShape3153 bar = DefaultShape(kShapeBar, 1);
    SetShippedQuench(bar);
    CDurenoxWxDoc* doc = resultsapp::CooledProject(bar);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&           data = *doc->Document();
    const C2DFEMProject25& record = *data.projects[0];

    // A bar has a cut from each side: the second one brings its own length into the interval.
    CString captions[2], length;
    programtest::Watch<CDlgBelowSurfaceMech>(
        [&](CDlgBelowSurfaceMech& aDialog) {
            for (int i = 0; i < 2; ++i)
                captions[i] = FromWx(aDialog.Cut().Button(i)->IsShown() ? aDialog.Cut().Button(i)->GetLabel() : wxString());
            choose(*aDialog.Cut().Button(1));
            choose(*aDialog.MeanButton(1));
            length = FromWx(aDialog.ToEdit()->GetValue());
            if (aDialog.TransferDataFromWindow())
                aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32823); });
    programtest::Settle();
    EXPECT_EQ(captions[0], CString(L"z povrchu A do středu"));
    EXPECT_EQ(captions[1], CString(L"z povrchu B do středu"));
    EXPECT_EQ(length, FormatUserNumber(CutLengthMm(record, 1), 2));
    const auto cuts = viewsOf<CBodyCutResultView>(*doc);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0]->Data().cut, 1);
    EXPECT_EQ(cuts[0]->Data().side, 1);
    EXPECT_EQ(cuts[0]->Data().axisTitleId, 3322u);  // "Hloubka pod stranou B [mm]"

    // The temperature cut asks for its cut too; Storno shows nothing.
    for (const bool ok : {false, true})
    {
        programtest::Watch<CDlgBelowSurfaceTemp>(
            [&](CDlgBelowSurfaceTemp& aDialog) {
                choose(*aDialog.Cut().Button(1));
                aDialog.EndModal(ok ? wxID_OK : wxID_CANCEL);
            },
            [&] { data.ShowCutTemperatures(1); });
        programtest::Settle();
        const auto temperatures = viewsOf<CBodyTempCutResultView>(*doc);
        ASSERT_EQ(temperatures.size(), ok ? 1u : 0u);
        if (ok)
        {
            EXPECT_EQ(temperatures[0]->Data().cut, 1);
        }
    }

    doc->Modify(false);
    EXPECT_TRUE(resultsapp::Frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

TEST(CutViewsInTheProgram, PointWindowIsReusedAndCopiesItsCurveWhileItHasTheFocus)
{
    CDurenoxWxDoc* doc = cooledRod();
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&           data = *doc->Document();
    const C2DFEMProject25& record = *data.projects[0];
    data.pointPickMode = 1;

    data.CalcTemperingCondition(record, nodeCurve(record, 0, CCoolingCurve20::kSimpleTempering), &record.temperRegime);
    programtest::Settle();
    auto points = viewsOf<CBodyPointResultView>(*doc);
    ASSERT_EQ(points.size(), 1u);
    CBodyPointResultView* view = points[0];
    // A window of its own over the main window, not a tab.
    auto* window = wxDynamicCast(view->GetFrame(), wxTopLevelWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(wxDynamicCast(window, wxMDIChildFrame), nullptr);
    EXPECT_EQ(window->GetParent(), &resultsapp::Frame());
    EXPECT_NE(FromWx(window->GetTitle()).Find(CStringEx(311)), -1);
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 6);  // two panels of graph, text and legend
    EXPECT_EQ(view->Curve().temperTime, 2.0);            // the point's tempering, not the default
    resultsapp::SaveGraphPicture(*view, "results-point", 1100, 800);

    // Taking the focus, it tells the status bar how its graphs are worked.
    wxStatusBar* status = resultsapp::Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    status->SetStatusText(wxString(), CMainFrame::kPageStatusPane);
    wxFocusEvent focus(wxEVT_SET_FOCUS, view->GetCanvas()->GetId());
    focus.SetEventObject(view->GetCanvas());
    view->GetCanvas()->GetEventHandler()->ProcessEvent(focus);
    EXPECT_EQ(status->GetStatusText(CMainFrame::kPageStatusPane), CatalogueText(3121));
    EXPECT_EQ(status->GetStatusWidth(CMainFrame::kPageStatusPane), 700);

    // °F chosen in the settings shows at once, and °C again.
    programtest::ChooseDisplayUnits(1, 0);
    EXPECT_EQ(resultsapp::LeftAxisOf(*view, 0)->GetUnits(), CString(L"[°F]"));
    programtest::ChooseDisplayUnits(0, 0);
    EXPECT_EQ(resultsapp::LeftAxisOf(*view, 0)->GetUnits(), CString(L"[°C]"));

    // A second point refills the same window.
    data.CalcTemperingCondition(record, nodeCurve(record, record.nodes.GetSize() - 1, CCoolingCurve20::kNoTempering),
                                &record.temperRegime);
    programtest::Settle();
    points = viewsOf<CBodyPointResultView>(*doc);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], view);
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 3);

    // With the focus in it the window is the active view: its curve can be copied.
    window->Raise();
    view->GetCanvas()->SetFocus();
    EXPECT_TRUE(WaitFor([&] { return doc->ActiveView() == ResultViewKind::BodyPoint; }));
    EXPECT_TRUE(resultsapp::Enabled(32851));
    const int       curves = data.curves.GetSize();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    programtest::RunCommand(32851);
    EXPECT_EQ(data.curves.GetSize(), curves + 1);
    EXPECT_EQ(data.curves[curves]->name, CString(L"zkopírovaná z tělesa"));

    // Any key closes it and ends picking.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = 'A';
    key.SetEventObject(view->GetCanvas());
    view->GetCanvas()->GetEventHandler()->ProcessEvent(key);
    programtest::Settle();
    EXPECT_TRUE(viewsOf<CBodyPointResultView>(*doc).empty());
    EXPECT_EQ(data.pointPickMode, 0);
    EXPECT_FALSE(resultsapp::Enabled(32851));

    // Closing the project takes an open point window along.
    data.CalcTemperingCondition(record, nodeCurve(record, 0, CCoolingCurve20::kNoTempering), &record.temperRegime);
    programtest::Settle();
    ASSERT_EQ(viewsOf<CBodyPointResultView>(*doc).size(), 1u);
    doc->Modify(false);
    EXPECT_TRUE(resultsapp::Frame().GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

// The all-curves window of 42CrMo4 on the three shipped curves (water, oil, air), on four
// curves with the names the cooling runs give, and on three whose first is named "voda|B" (a
// name is data, whatever it holds): every bar of each of the three graphs is named, whole, in
// the window and in the report's picture of it.
TEST(CutViewsInTheProgram, TheCycleWindowNamesEveryBar)
{
    CTypedPtrArray<CCoolingCurve25> shipped;
    ASSERT_TRUE(ReadCurveDatabaseXml(fs::path(KALORIX_SOURCE_DATA) / "Database", kCoolingCurveFiles, shipped));
    ASSERT_EQ(shipped.GetSize(), 3);
    const std::vector<std::vector<const wchar_t*>> projects = {
        {L"voda 20°C, tyč 50 mm", L"olej 60°C, tyč 50 mm", L"vzduch 20°C, tyč 50 mm"},
        {L"KruhTyč - střed", L"KruhTyč - povrch", L"KruhTyč - 1/2 poloměru", L"olej 60°C, tyč 50 mm"},
        {L"voda|B", L"olej 60°C, tyč 50 mm", L"vzduch 20°C, tyč 50 mm"},
    };
    for (const auto& names : projects)
    {
        SCOPED_TRACE(names.size());
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves([&](CDurenoxDoc& aData) {
            aData.DeleteCurves();
            for (std::size_t i = 0; i < names.size(); ++i)
            {
                aData.curves.Add(std::make_unique<CCoolingCurve25>(*shipped[static_cast<int>(i % 3)]));
                aData.curves[static_cast<int>(i)]->name = names[i];
            }
        });
        ASSERT_NE(doc, nullptr);
        // The steel as the steel page makes it current, now that the page is left.
        Use42CrMo4(*doc->Document());
        programtest::RunCommand(32823);
        const auto graphs = viewsOf<CCycleResultView>(*doc);
        ASSERT_EQ(graphs.size(), 1u);
        CCycleResultFrame* cycle = CCycleResultFrame::GetOwnerFrame(graphs[0]->GetFrame());
        ASSERT_NE(cycle, nullptr);
        ASSERT_TRUE(WaitUntilDrawn(*graphs[0]->GetCanvas()));
        const std::vector<std::wstring> texts = drawnTexts(*graphs[0]);
        const std::vector<std::wstring> picture = pictureTexts(*graphs[0]);
        for (const wchar_t* name : names)
        {
            EXPECT_EQ(timesDrawn(texts, name), 3) << CString(name).ToUtf8();
            EXPECT_EQ(timesDrawn(picture, name), 3) << CString(name).ToUtf8() << " in the picture";
        }
        if (names.size() == 3)
        {
            // 42CrMo4's 50 mm bar: the core hardens through in water, less in oil, little in air.
            const std::vector<double>& hv = graphs[0]->Data().values[1];  // HV after quenching
            ASSERT_EQ(hv.size(), 3u);
            EXPECT_GT(hv[0], 500.0);
            EXPECT_GT(hv[0], hv[1]);
            EXPECT_GT(hv[1], hv[2]);
            EXPECT_GT(hv[2], 150.0);
            programtest::SaveWindowPicture(*cycle, names[0] == std::wstring(L"voda|B") ? "results-cycle-bar-name-with-bar"
                                                                                    : "results-cycle-three-curves",
                                           true);
        }
        doc->Modify(false);
        EXPECT_TRUE(resultsapp::Frame().GetDocumentManager()->CloseDocument(doc));
        programtest::Settle();
    }
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_cutviews", g_home);
}
