// The plot's style commands with scripted dialogs on a headless plot: the body property sheet
// with and without a rebuild, the legend's value range and visibility after it, the legend,
// title and value-label styles, Cancel, and the context menu handed to the window.
#include "contour/model/symmetry.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/plotmenurules.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"
#include "tests/contour/plotfixture.h"
#include "tests/contour/scripteddialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{
/// Each dialog runs the test's edit on its record (when set) and gives the answer.
class StyleDialogs : public CancellingPlotDialogs
{
public:
    // The sheet, title and value-label overrides drop the window argument: a test scripts only
    // what happens to the record, and all five dialogs share run() so that counting and answering
    // stay the same.
    int RunBodySheet(IPlotWindow*, SBodySheetValues& aValues) override { return run(sheet, aValues); }
    int RunColourScale(SColourScaleValues& aValues) override { return run(colourScale, aValues); }
    int RunDiscreteScale(SDiscreteScaleValues& aValues) override { return run(discreteScale, aValues); }
    int RunTitle(IPlotWindow*, STitleValues& aValues) override { return run(title, aValues); }
    int RunValueLabelStyle(IPlotWindow*, SValueLabelStyleValues& aValues) override { return run(valueLabels, aValues); }

    // OK by default, so a test that sets no edit still accepts the record as the plot filled it
    // in.
    int                                         answer = IDOK;
    // Counts dialogs of every kind together; a test that sends four commands expects 4 here.
    int                                         runs = 0;
    std::function<void(SBodySheetValues&)>      sheet;
    std::function<void(SColourScaleValues&)>    colourScale;
    std::function<void(SDiscreteScaleValues&)>  discreteScale;
    std::function<void(STitleValues&)>          title;
    std::function<void(SValueLabelStyleValues&)> valueLabels;

private:
    // The edit runs before the answer is returned, even when that answer is IDCANCEL. A cancelled
    // dialog therefore hands back a changed record, and the plot has to discard it.
    template <class T> int run(const std::function<void(T&)>& aEdit, T& aValues)
    {
        ++runs;
        // Calling an empty std::function throws std::bad_function_call, so an unset edit has to be
        // skipped.
        if (aEdit)
            aEdit(aValues);
        return answer;
    }
};

/// A scalar record of the square at x0 named aName whose values run from 0 to aTop.
std::unique_ptr<CFEMBody> Named(const wchar_t* aName, int aType, double x0, double aTop = 1.0)
{
    auto record = SquareRecord(aType, 4, x0);
    record->name = aName;
    // Stretches the record's values in place: with aTop 100 a value of 0.5 becomes 50, while the
    // default 1.0 leaves them as they were.
    for (double& v : record->values)
        v *= aTop;
    return record;
}

/// A plot of two scalar squares, "A" with values 0 to 1 and "B" with 0 to 100, under a
/// colour legend, with a value label on A.
class PictureStyle : public PlotFixture<400, 300>
{
protected:
    void SetUp() override
    {
        PlotFixture::SetUp();
        LoadSquares();
    }

    /// The two squares anew, with the value label.
    void LoadSquares()
    {
        // Builds everything from scratch, so a test may call this again between cases to drop the
        // flags and legend state the previous case left behind. Pointers to bodies, legend or
        // label taken earlier must be fetched again afterwards.
        auto model = std::make_unique<CFEMModel>();
        model->AddBody(Named(L"A", CFEMBody::Scalar, 0.0));
        model->AddBody(Named(L"B", CFEMBody::Scalar, 20.0, 100.0));
        Load(std::move(model));
        // A fatal assertion leaves only this helper, not the test that called it; the label is
        // then not added.
        ASSERT_NE(Ramp(), nullptr);
        auto label = std::make_unique<CLabel>();
        label->SetText(L"povrch");
        // The id comes from the plot before the label is handed over, because the style dialog
        // names the clicked label by id and its edits are matched by id.
        label->SetId(plot.NewObjectId());
        plot.AddValueLabel(std::move(label));
    }

    CBody*     Body(const wchar_t* aName) const { return plot.FindBodyByName(aName); }
    // Null both when the plot has no legend and when the legend is of another kind, such as the
    // CDisScale of a material plot.
    CConScale* Ramp() const { return dynamic_cast<CConScale*>(plot.GetScale()); }
    // Returns the first label found, or null when there is none. The kind check is what makes the
    // static_cast valid, since the object list can hold other kinds.
    CLabel*    Label() const
    {
        for (int i = 0; i < plot.GetObjectCount(); ++i)
            if (plot.GetObjectAt(i)->IsType(kKindLabel))
                return static_cast<CLabel*>(plot.GetObjectAt(i));
        return nullptr;
    }
    // The result refers into aValues, so assigning to it edits the record the plot reads back. A
    // missing name throws because a reference cannot be null and the fatal ASSERT macros work only
    // in functions returning void.
    static CBodyProperties& Record(SBodySheetValues& aValues, const wchar_t* aName)
    {
        for (CBodyProperties& r : aValues.bodies)
            if (r.name == aName)
                return r;
        throw std::runtime_error("no record of that name");
    }

    // Declared before the installer that refers to it: members are destroyed in reverse order, so
    // the installation ends while the dialogs still exist.
    StyleDialogs         dialogs;
    PlotDialogsInstalled installed{dialogs};
};

LOGFONT Face(const char16_t* aFace, int aHeight)
{
    // Zeroed first, so only height and face name are set. Windows reads a negative height as
    // character height and a positive one as cell height.
    LOGFONT f{};
    f.lfHeight = aHeight;
    SetFaceName(f, aFace);
    return f;
}

// Turns the fixed character array into a string, so the checks compare the text up to its
// terminator and not array addresses.
std::u16string FaceOf(const LOGFONT& aFont)
{
    return aFont.lfFaceName;
}
} // namespace

// --- the body property sheet ------------------------------------------------------------------

TEST_F(PictureStyle, FlagsAloneApplyByIdWithoutRebuildAndKeepTheZoomHistory)
{
    // Both pointers are kept so that finding the same objects after the sheet proves the bodies
    // were not built again.
    CBody* a = Body(L"A");
    CBody* b = Body(L"B");
    plot.ZoomInAt(100, 100);
    plot.ZoomInAt(120, 120);
    const double zoom = plot.GetViewport().GetZoomX();
    // Neither start value satisfies the checks below, so the test fails if the sheet never opens.
    int firstPage = -1;
    size_t records = 0;
    dialogs.sheet = [&](SBodySheetValues& v) {
        firstPage = v.firstPage;
        records = v.bodies.size();
        EXPECT_EQ(v.blankName, L"Polotovar");
        EXPECT_EQ(v.toolName, L"Nástroj");
        EXPECT_TRUE(v.model && !v.symmetry && !v.sim3D);
        // Only B's record is changed. A must stay without elements afterwards, which shows that
        // each record reaches its own body and not all of them.
        Record(v, L"B").showElements = 1;
        v.coordinateSymbol = false;
    };
    plot.EditBodyStyle(b);  // the double click on B
    EXPECT_EQ(firstPage, 1);
    EXPECT_EQ(records, 2u);
    EXPECT_EQ(Body(L"A"), a) << "the same bodies: no rebuild";
    EXPECT_EQ(Body(L"B"), b);
    EXPECT_TRUE(static_cast<CBodyMesh*>(b)->GetShowElements());
    EXPECT_FALSE(static_cast<CBodyMesh*>(a)->GetShowElements());
    // The first view plus the two zooms; a rebuild would have cut this back to 1.
    EXPECT_EQ(plot.GetHistoryCount(), 3);
    EXPECT_DOUBLE_EQ(plot.GetViewport().GetZoomX(), zoom);
    EXPECT_FALSE(plot.GetCoordinateSymbol()->IsVisible());
    EXPECT_NE(Label(), nullptr) << "annotations stay";
}

TEST_F(PictureStyle, TheSheetsStyleGoesIntoTheRecordsAndOutlivesARebuild)
{
    // Every value differs from the state the test expects of the untouched A, which has no fill
    // (0) and contour lines on (1).
    const auto edit = [](CBodyProperties& r) {
        r.showFill = 1;
        r.fillColour = RGB(0, 200, 0);
        r.showOutline = 1;
        r.outlineColour = RGB(0, 0, 255);
        r.showContourLines = 0;
    };
    dialogs.sheet = [&](SBodySheetValues& v) { edit(Record(v, L"B")); };
    // This command opens the body sheet without a body having been clicked.
    plot.OnCommand(39019);
    const CFEMModel* model = plot.GetModelCopy();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetBodyCount(), 2);
    // aWhen goes into the failure message, since the same five checks run both after OK and after
    // the rebuild.
    const auto expectStyled = [](const CFEMBody& r, const char* aWhen) {
        EXPECT_EQ(r.showFill, 1) << aWhen;
        EXPECT_EQ(r.fillColour, RGB(0, 200, 0)) << aWhen;
        EXPECT_EQ(r.showOutline, 1) << aWhen;
        EXPECT_EQ(r.outlineColour, RGB(0, 0, 255)) << aWhen;
        EXPECT_EQ(r.showContourLines, 0) << aWhen;
    };
    expectStyled(*model->GetBody(1), "after OK");
    EXPECT_EQ(model->GetBody(0)->showFill, 0) << "A is as it was";
    EXPECT_EQ(model->GetBody(0)->showContourLines, 1);

    // A rebuild (a mirror step) builds B from its record again: B keeps its style, the record
    // still agrees, and the records went to the right bodies by name.
    dialogs.sheet = [](SBodySheetValues& v) {
        // This script replaces the earlier one and touches no style field, so the green fill found
        // on B afterwards can only have come through its stored record.
        v.symmetry = std::make_unique<CSymetryManager>();
        v.symmetry->AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kXAxis));
    };
    plot.OnCommand(39019);
    // Reads the style from the rebuilt body itself; the record is checked separately below,
    // because either could lose the style while the other kept it.
    CBodyProperties shown;
    Body(L"B")->StoreProperties(&shown);
    EXPECT_EQ(shown.showFill, 1);
    EXPECT_EQ(shown.fillColour, RGB(0, 200, 0));
    EXPECT_EQ(shown.outlineColour, RGB(0, 0, 255));
    expectStyled(*plot.GetModelCopy()->GetBody(1), "after the rebuild");
    EXPECT_EQ(plot.GetModelCopy()->GetBody(0)->showFill, 0);

    // The elements command is a style change too.
    plot.OnCommand(kCmdToggleElements);
    EXPECT_EQ(plot.GetModelCopy()->GetBody(0)->showElements, 1);
    EXPECT_EQ(plot.GetModelCopy()->GetBody(1)->showElements, 1);
}

TEST_F(PictureStyle, AddedSymmetryRebuildsAtTheFirstViewAndTheLegendKeepsItsStyle)
{
    CConScale* ramp = Ramp();
    ramp->SetTitle(L"Teplota °C");
    ramp->SetTitleFont(Face(u"Arial", -21));
    ramp->SetLevelFont(Face(u"Courier New", -13));
    ramp->SetDecimals(3);
    // Taken before the mirror step as the base for both later checks: exactly twice this number
    // with the mirror, and this number again once the step is gone.
    const int nodes = Body(L"A")->GetWorldNodeList()->GetCount();
    plot.ZoomInAt(100, 100);
    ASSERT_EQ(plot.GetHistoryCount(), 2);
    // One OK carries a symmetry change and a flag edit together. The flag has to survive the
    // rebuild the symmetry causes, so it must be applied to the body that exists afterwards.
    dialogs.sheet = [&](SBodySheetValues& v) {
        v.symmetry = std::make_unique<CSymetryManager>();
        v.symmetry->AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kXAxis));
        Record(v, L"A").showElements = 1;
    };
    plot.OnCommand(39019);

    ASSERT_NE(plot.GetSymmetryCopy(), nullptr);
    EXPECT_EQ(plot.GetSymmetryCopy()->GetCount(), 1);
    // Looked up again because the rebuild makes new bodies; a pointer taken before the command
    // must not be used here.
    CBody* a = Body(L"A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetWorldNodeList()->GetCount(), 2 * nodes) << "the body is mirrored";
    EXPECT_TRUE(static_cast<CBodyMesh*>(a)->GetShowElements()) << "the record went to the new body by name";
    // The history held 2 views before the sheet, the first view and one zoom. The rebuild starts
    // it afresh with the first view alone, whose zoom and origin are checked next.
    EXPECT_EQ(plot.GetHistoryCount(), 1);
    EXPECT_DOUBLE_EQ(plot.GetViewport().GetZoomX(), 0.9);
    EXPECT_DOUBLE_EQ(plot.GetViewport().GetOriginX(), 0.0);
    // Fetched again as well, so the style checks read the legend the plot holds after the rebuild
    // and not the object that was styled above.
    ramp = Ramp();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->GetTitle(), L"Teplota °C");
    EXPECT_EQ(FaceOf(ramp->GetTitleFont()), u"Arial");
    EXPECT_EQ(ramp->GetTitleFont().lfHeight, -21);
    EXPECT_EQ(FaceOf(ramp->GetLevelFont()), u"Courier New");
    EXPECT_EQ(ramp->GetDecimals(), 3);

    // Taking the step away again rebuilds once more, without a mirror.
    dialogs.sheet = [](SBodySheetValues& v) { v.symmetry.reset(); };
    plot.OnCommand(39019);
    EXPECT_EQ(plot.GetSymmetryCopy(), nullptr);
    EXPECT_EQ(Body(L"A")->GetWorldNodeList()->GetCount(), nodes);
}

TEST_F(PictureStyle, TheLegendRangeFollowsTheBodiesThatStillShowValues)
{
    // Both bodies shown: the range spans A's 0..1 and B's 0..100.
    dialogs.sheet = [](SBodySheetValues&) {};
    plot.OnCommand(39019);
    EXPECT_DOUBLE_EQ(Ramp()->GetColorRange().dataUpper, 100.0);
    EXPECT_DOUBLE_EQ(Ramp()->GetColorRange().shownUpper, 100.0);

    // With B no longer showing values only A counts, so the upper data bound drops from 100 to 1
    // and the shown bound follows it.
    dialogs.sheet = [](SBodySheetValues& v) { Record(v, L"B").showContourLines = 0; };
    plot.OnCommand(39019);
    const CColorRange range = Ramp()->GetColorRange();
    EXPECT_DOUBLE_EQ(range.dataLower, 0.0);
    EXPECT_DOUBLE_EQ(range.dataUpper, 1.0);
    EXPECT_DOUBLE_EQ(range.shownUpper, 1.0);
    CColorRange bodyRange;
    // B is asked on purpose: its own data reach 100 and it shows no values now, yet it still
    // receives the legend's upper bound of 1.
    static_cast<CBodyMesh*>(Body(L"B"))->GetColorRange(&bodyRange);
    EXPECT_DOUBLE_EQ(bodyRange.shownUpper, 1.0) << "the bodies take the legend's range";
}

TEST_F(PictureStyle, TheLegendFollowsTheValueDisplayOnlyWhenItDidBefore)
{
    // legendShown is the user's choice before the sheet opens. The last row keeps apart a legend
    // hidden by the user and one hidden because no values are left to explain.
    struct Case
    {
        const char* name;
        bool        legendShown;  ///< before the sheet (the bodies show values)
        int         contourLines;  ///< what the sheet leaves on both bodies
        bool        legendAfter;
    };
    const Case cases[] = {
        {"every value display off hides a legend shown for them", true, 0, false},
        {"values left on keep it shown", true, 1, true},
        {"a legend the user hid while values showed stays hidden", false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case ends with contour lines off and the legend hidden; without fresh squares
        // the second would start from that state and not from bodies showing values.
        LoadSquares();
        Ramp()->SetVisible(c.legendShown);
        // A copy taken before the command, as the legend's range may be replaced while the sheet
        // is applied.
        const CColorRange before = Ramp()->GetColorRange();
        dialogs.sheet = [&](SBodySheetValues& v) {
            for (CBodyProperties& r : v.bodies)
                r.showContourLines = c.contourLines;
        };
        plot.OnCommand(39019);
        EXPECT_EQ(Ramp()->IsVisible(), c.legendAfter);
        if (c.contourLines == 0)
        {
            // No body shows a value: no bounds to follow, the legend keeps its range.
            EXPECT_DOUBLE_EQ(Ramp()->GetColorRange().dataLower, before.dataLower);
            EXPECT_DOUBLE_EQ(Ramp()->GetColorRange().dataUpper, before.dataUpper);
        }
    }
}

TEST_F(PictureStyle, CancelledDialogsChangeNothing)
{
    // The scripts below still make their edits, so each dialog returns a record that differs from
    // the plot, and a leak of any checked field would show.
    dialogs.answer = IDCANCEL;
    dialogs.sheet = [](SBodySheetValues& v) {
        v.symmetry = std::make_unique<CSymetryManager>();
        v.symmetry->AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kYAxis));
        for (CBodyProperties& r : v.bodies)
            r.showContourLines = 0;
        v.coordinateSymbol = false;
    };
    dialogs.colourScale = [](SColourScaleValues& v) {
        v.title = L"jiný";
        v.decimals = 7;
        v.range = CColorRange::ForData(-5, 5);
    };
    dialogs.title = [](STitleValues& v) {
        v.title = L"jiný";
        v.showTitle = true;
    };
    dialogs.valueLabels = [](SValueLabelStyleValues& v) {
        v.labels.front()->SetText(L"jiný");
        v.decimals = 7;
    };
    CBody* a = Body(L"A");
    // Brings the history to 2, so that an unwanted rebuild, which would reset it to 1, can be
    // noticed.
    plot.ZoomInAt(100, 100);
    const CColorRange range = Ramp()->GetColorRange();
    const CString scaleTitle = Ramp()->GetTitle();
    const int decimals = Ramp()->GetDecimals();
    const CString titleText = plot.GetTitle()->GetTitle();
    const bool titleShown = plot.GetTitle()->IsVisible();
    // Read after the zoom and just before the commands, so only repaints caused by the cancelled
    // dialogs would change the count.
    const int repaints = window.repaints;
    // In order: body sheet, legend style, title style and value-label style. The run count of 4
    // proves that the dialogs really opened, without which the unchanged state would mean nothing.
    for (int command : {39019, 39012, 39014, 39025})
        plot.OnCommand(command);
    EXPECT_EQ(dialogs.runs, 4);
    EXPECT_EQ(Body(L"A"), a);
    EXPECT_EQ(plot.GetSymmetryCopy(), nullptr);
    EXPECT_EQ(plot.GetHistoryCount(), 2);
    EXPECT_TRUE(plot.HasValueDisplay());
    EXPECT_TRUE(plot.GetCoordinateSymbol()->IsVisible());
    EXPECT_DOUBLE_EQ(Ramp()->GetColorRange().dataUpper, range.dataUpper);
    EXPECT_EQ(Ramp()->GetTitle(), scaleTitle);
    EXPECT_EQ(Ramp()->GetDecimals(), decimals);
    EXPECT_EQ(plot.GetTitle()->GetTitle(), titleText);
    EXPECT_EQ(plot.GetTitle()->IsVisible(), titleShown);
    EXPECT_EQ(Label()->GetText(), L"povrch");
    EXPECT_EQ(window.repaints, repaints);
}

// --- legend, title and value labels -------------------------------------------------------------

TEST_F(PictureStyle, TheColourLegendStyleGoesToLegendBodiesAndValueLabels)
{
    const int decimals = Ramp()->GetDecimals();
    const double upper = Ramp()->GetColorRange().dataUpper;
    SColourScaleValues shown;
    dialogs.colourScale = [&](SColourScaleValues& v) {
        // Copied before the edits, so it holds what the plot offered the dialog and can be
        // compared with the legend's earlier state.
        shown = v;
        // The upper bound is set by hand: automatic is switched off and 50 is given, although the
        // data run up to 100.
        v.range.automaticMax = 0;
        v.range.shownUpper = 50.0;
        v.title = L"Tvrdost HV";
        v.titleFont = Face(u"Arial", -20);
        v.decimals = 2;
        v.showTitle = false;
        v.levelColour = RGB(0, 0, 255);
    };
    plot.OnCommand(39012);
    EXPECT_DOUBLE_EQ(shown.range.dataUpper, upper) << "the legend's own range block";
    EXPECT_EQ(shown.decimals, decimals);
    EXPECT_DOUBLE_EQ(Ramp()->GetColorRange().shownUpper, 50.0);
    EXPECT_EQ(Ramp()->GetTitle(), L"Tvrdost HV");
    EXPECT_EQ(FaceOf(Ramp()->GetTitleFont()), u"Arial");
    EXPECT_FALSE(Ramp()->IsTitleShown());
    EXPECT_EQ(Ramp()->GetLevelColor(), RGB(0, 0, 255));
    EXPECT_EQ(Ramp()->GetDecimals(), 2);
    EXPECT_EQ(Label()->GetDecimals(), 2);
    // Both bodies must take the shown bound of 50, including A, whose own values end at 1.
    for (const wchar_t* name : {L"A", L"B"})
    {
        CColorRange r;
        static_cast<CBodyMesh*>(Body(name))->GetColorRange(&r);
        EXPECT_DOUBLE_EQ(r.shownUpper, 50.0) << name;
    }
}

TEST_F(PictureStyle, TheTitleTogglesWithBothLinesAndItsStyleShowsIt)
{
    CTitle* title = plot.GetTitle();
    ASSERT_FALSE(title->IsVisible());
    plot.OnCommand(39013);
    EXPECT_TRUE(title->IsVisible());
    EXPECT_TRUE(title->IsTitleShown() && title->IsCommentShown());
    // The viewport sets aside exactly the height of the title block while the title is visible,
    // and gives it back (0) once it is hidden.
    EXPECT_EQ(plot.GetViewport().GetTitleHeight(), title->GetBlockHeight());
    plot.OnCommand(39013);
    EXPECT_FALSE(title->IsVisible() || title->IsTitleShown() || title->IsCommentShown());
    EXPECT_EQ(plot.GetViewport().GetTitleHeight(), 0);

    // The title is hidden again at this point, so accepting a record with showTitle set has to
    // make the whole object visible. The comment flag is left alone, and that line stays hidden.
    dialogs.title = [](STitleValues& v) {
        v.title = L"Kalení v oleji";
        v.showTitle = true;
        v.titleColour = RGB(200, 0, 0);
        v.fillColour = RGB(255, 255, 200);
    };
    plot.OnCommand(39014);
    EXPECT_TRUE(title->IsVisible());
    EXPECT_EQ(title->GetTitle(), L"Kalení v oleji");
    EXPECT_EQ(title->GetTitleColor(), RGB(200, 0, 0));
    EXPECT_EQ(title->GetBackColor(), RGB(255, 255, 200));
    EXPECT_FALSE(title->IsCommentShown());
    EXPECT_GT(plot.GetViewport().GetTitleHeight(), 0);
}

TEST_F(PictureStyle, ValueLabelEditsGoBackByIdAndTheLegendTakesTheDecimals)
{
    CLabel* label = Label();
    int selected = -1;
    dialogs.valueLabels = [&](SValueLabelStyleValues& v) {
        selected = v.selectedId;
        // A fatal failure leaves only this lambda; the dialog still counts as run and the plot
        // carries on with the record.
        ASSERT_EQ(v.labels.size(), 1u);
        EXPECT_NE(v.labels.front().get(), label) << "a copy";
        v.labels.front()->SetColor(RGB(0, 128, 0));
        // The decimals belong to the record as a whole and not to one label, which is how they can
        // reach the legend too.
        v.decimals = 4;
    };
    plot.EditValueLabelStyle(label);  // the double click on the label
    EXPECT_EQ(selected, label->GetId());
    // Read through the pointer taken before the dialog: the edited copy's style is written into
    // the existing label, and the copy does not replace it.
    EXPECT_EQ(label->GetColor(), RGB(0, 128, 0));
    EXPECT_EQ(Ramp()->GetDecimals(), 4);
}

TEST_F(PictureStyle, TheLegendStyleOnAPlotWithoutLegendOpensNothing)
{
    // With no legend the command still counts as handled and returns true, but it must end before
    // any dialog or repaint.
    plot.DeleteScale();
    const int repaints = window.repaints;
    EXPECT_TRUE(plot.OnCommand(39012));
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_EQ(window.repaints, repaints);
}

namespace
{
using MaterialStyle = PlotFixture<400, 300>;
}

TEST_F(MaterialStyle, TheMaterialLegendsColoursGoToTheBodies)
{
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(Named(L"M", CFEMBody::Material, 0.0));
    Load(std::move(model));
    auto* boxes = dynamic_cast<CDisScale*>(plot.GetScale());
    ASSERT_NE(boxes, nullptr);
    // Declared before the installer for the same reason as in PictureStyle: locals are destroyed
    // in reverse order.
    StyleDialogs dialogs;
    PlotDialogsInstalled installed(dialogs);
    dialogs.discreteScale = [](SDiscreteScaleValues& v) {
        // Makes sure that index 0 exists before it is recoloured.
        ASSERT_GT(v.colours.GetColorCount(), 0);
        v.colours.SetColor(0, RGB(1, 2, 3));
        v.title = L"Materiál";
    };
    plot.OnCommand(39012);
    // The legend pointer from before the command is used again, so the style is expected to change
    // the existing legend in place.
    EXPECT_EQ(boxes->GetTitle(), L"Materiál");
    EXPECT_EQ(boxes->GetColorManager()->GetColor(0), RGB(1, 2, 3));
    auto* body = static_cast<CBodyMesh*>(plot.GetFirstBody());
    EXPECT_EQ(body->GetColorManager().GetColor(0), RGB(1, 2, 3));
}

// --- the context menu ------------------------------------------------------------------------------

namespace
{
/// A window that keeps the menu it is asked to show.
class MenuWindow : public FakePlotWindow
{
public:
    using FakePlotWindow::FakePlotWindow;
    void TrackContextMenu(const CPlotMenu& aMenu, int aX, int aY) override
    {
        // Copied, because the menu arrives by reference and the test looks through it after the
        // call has returned.
        menu = aMenu;
        at = {aX, aY};
        ++shown;
    }
    bool IsDocumentView() const override { return view; }

    CPlotMenu menu;
    CPoint    at;
    int       shown = 0;
    bool      view = false;
};

/// A derived plot that ticks the element switch in a menu entry of its own.
class PlotWithElementsEntry : public CContourManager
{
public:
    // Appends to the entries already in the menu. The test then finds this one in the window's
    // copy, which shows that the hook runs before the menu is handed over.
    void OnPrepareContextMenu(CPlotMenu& aMenu) override
    {
        aMenu.items.push_back({CPlotMenuItem::Command, 39010, L"Prvky", true, {}});
    }
};
} // namespace

TEST(PlotContextMenuHook, ARightClickHandsTheWindowTheMenuOfThePlotsState)
{
    for (const bool view : {false, true})
    {
        SCOPED_TRACE(view ? "document view" : "dialog window");
        // Created before the plot and so destroyed after it; the plot works with this window until
        // Destroy.
        MenuWindow            window(400, 300);
        window.view = view;
        PlotWithElementsEntry plot;
        ASSERT_TRUE(plot.Create(&window));
        plot.OnRButtonDown(0x02, 30, 40);
        ASSERT_EQ(window.shown, 1);
        EXPECT_EQ(window.at, CPoint(30, 40));
        const CPlotMenuItem* print = FindPlotMenuItem(window.menu.items, 39033);
        ASSERT_NE(print, nullptr);
        // The print entry is present in both cases, but it is enabled only when the window says it
        // is a document view.
        EXPECT_EQ(print->enabled, view);
        EXPECT_FALSE(FindPlotMenuItem(window.menu.items, 39019)->enabled) << "no bodies";
        EXPECT_NE(FindPlotMenuItem(window.menu.items, 39010), nullptr) << "the derived plot's entry";
        plot.Destroy();
    }
}
