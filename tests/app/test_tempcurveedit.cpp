// The tempering-curve editor's decisions: the current curve, the point rules, scale changes,
// the checks and sorting of OK, Cancel, the curves from the active tempering and from another
// project, the graph.
#include "app/core/tempcurveedit.h"
#include "graph2d/linechart.h"
#include "metallurgy/hardnessconversion.h"
#include "inputtestsupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Fixture that drives CTempCurveDlg without a window. The editor works on its own copy of the
// current steel's curves: a test changes that copy through GetCurves or Current, while stored()
// reaches the record in the document, which takes the edited points only when OnOK succeeds. What
// a test puts into stored() for an editor to see must therefore be there before that editor is
// constructed. Answers to questions are queued in m_prompt before the call that asks, and
// shownCount gives the messages shown so far in the whole test.
class TempCurveEditor : public InputPageTest
{
protected:
    // Runs before the test body, so each editor and stored() refer to the same steel.
    TempCurveEditor() { m_doc.config.currentSteel = steelOf(17); }

    // Looks the record up by the current steel at each call and returns the document's own object,
    // so writing through it bypasses the editor.
    CTemperingCurves& stored() { return *m_doc.temperingCurves[m_doc.config.currentSteel]; }
    /// Curve aCurve of the editor: in use, HV, the points (temperature, hardness, active).
    void setCurve(CTempCurveDlg& aEditor, int aCurve, std::vector<STemperPoint> aPoints)
    {
        // Only the points and the in-use flag are replaced. The scale and the tempering time stay
        // as they were, so the hardnesses are HV only while the curve's scale has not been
        // changed.
        STemperCurve& c = aEditor.GetCurves().phaseCurves[static_cast<std::size_t>(aCurve)];
        c.points = std::move(aPoints);
        c.defined = 1;
    }
    static std::vector<double> temperatures(const STemperCurve& aCurve)
    {
        std::vector<double> t;
        for (const STemperPoint& p : aCurve.points)
            t.push_back(p.temperature);
        return t;
    }
    /// The table as the editor fills it, as texts.
    static std::vector<SCurvePointText> tableOf(const CTempCurveDlg& aEditor)
    {
        // Plays a user who leaves the table untouched: OnOK and OnCurveChanged expect the texts of
        // the current curve. Build it anew for each call, or its texts no longer agree with points
        // changed in between.
        std::vector<SCurvePointText> rows;
        for (const SCurvePointRow& r : aEditor.FillCurveTable())
            rows.push_back({FormatNumberShort(r.temperature), FormatNumberShort(r.hardness)});
        return rows;
    }
};
} // namespace

TEST_F(TempCurveEditor, NewSteelOpensOnMartensiteWithItsControlsOff)
{
    CTempCurveDlg editor(m_doc);
    editor.OnInitDialog();
    EXPECT_EQ(editor.GetCurrentCurve(), 0);
    EXPECT_FALSE(editor.EnableCurveControls());
    EXPECT_FALSE(editor.HasTemperingTable());
    EXPECT_EQ(editor.GetSource(), 1);  // no tempering table: from another project
    const std::vector<SCurvePointRow> rows = editor.FillCurveTable();
    // A curve that was never edited still has two points, 100 and 800 °C, so the table is not
    // empty although no curve is in use.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].temperature, 100.0);
    EXPECT_DOUBLE_EQ(rows[1].temperature, 800.0);
    EXPECT_DOUBLE_EQ(rows[1].hardness, 160.0);
    EXPECT_EQ(editor.HardnessHeader(), CString(L"HV"));
    EXPECT_EQ(HardnessScaleComboText(2), CString(L"HRC <0, 80>"));

    C2DGraphSet graph;
    editor.UpdateCurveGraph(graph, false);
    EXPECT_EQ(graph.GetSubSet(0)->GetGraphCount(), 0);
    double x0 = 0, x1 = 0;
    graph.GetXRange(&x0, &x1);
    // With no curve to draw, the axis falls back to the editor's whole range of 100 to 800 °C.
    EXPECT_DOUBLE_EQ(x0, 100.0);
    EXPECT_DOUBLE_EQ(x1, 800.0);

    // The first curve in use is the one shown.
    stored().phaseCurves[1].defined = 1;
    // A second editor is needed: the first one was constructed before the stored curve was put in
    // use.
    CTempCurveDlg second(m_doc);
    second.OnInitDialog();
    EXPECT_EQ(second.GetCurrentCurve(), 1);
    EXPECT_TRUE(second.EnableCurveControls());
}

TEST_F(TempCurveEditor, PointRules)
{
    CTempCurveDlg editor(m_doc);
    struct AddCase
    {
        std::vector<STemperPoint> points;
        STemperPoint              added;
    };
    // The step between the last two active points is repeated: 700 + (700 - 600) = 800, and 790 +
    // 40 = 830 is cut to 800. An inactive point is skipped, so 500 and 600 give 700. A single
    // active point moves on by 100 °C with its own hardness: 650 gives 750, and 760 is cut to 800.
    // With a pair, the expected hardness is that of its earlier point, 300 and not 250.
    const AddCase adds[] = {
        {{{600, 300, 1}, {700, 250, 1}}, {800, 300, 1}},
        {{{750, 300, 1}, {790, 250, 1}}, {800, 300, 1}},                  // capped at 800 °C
        {{{500, 300, 1}, {600, 250, 1}, {700, 999, 0}}, {700, 300, 1}},    // from the last active ones
        {{{100, 160, 0}, {650, 280, 1}}, {750, 280, 1}},                   // one active point: 100 °C on
        {{{760, 280, 1}}, {800, 280, 1}},
        {{{300, 200, 0}}, {100, 160, 1}},                                  // none active
    };
    for (const AddCase& c : adds)
    {
        // Replaces the points for each case, so that a point added by the case before does not
        // count. The points are passed by value, which leaves c.points intact for the size below.
        setCurve(editor, 0, c.points);
        EXPECT_EQ(editor.AddPoint(), static_cast<int>(c.points.size()) + 1);
        // Taken after AddPoint, because adding to the vector may move its points.
        const STemperPoint& p = editor.Current().points.back();
        EXPECT_DOUBLE_EQ(p.temperature, c.added.temperature) << c.points.size();
        EXPECT_DOUBLE_EQ(p.hardness, c.added.hardness) << c.points.size();
        EXPECT_EQ(p.active, 1);
    }

    // Insert before the first active point (500, 400): (300, 205); between two: the means.
    setCurve(editor, 0, {{500, 400, 1}, {700, 300, 1}});
    // Rows count from 1. The new temperature lies midway between the lower limit of 100 °C and the
    // first active point: (100 + 500) / 2 = 300.
    editor.InsertPoint(1);
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{300, 500, 700}));
    EXPECT_DOUBLE_EQ(editor.Current().points[0].hardness, 205.0);
    // Row 3 is now the point at 700 °C; the new one goes before it, at index 2, with (500 + 700) /
    // 2 = 600 and (400 + 300) / 2 = 350.
    editor.InsertPoint(3);
    EXPECT_DOUBLE_EQ(editor.Current().points[2].temperature, 600.0);
    EXPECT_DOUBLE_EQ(editor.Current().points[2].hardness, 350.0);
    editor.InsertPoint(0);  // no focus row: as Add
    EXPECT_EQ(editor.PointCount(), 5);

    // The last two active points cannot be switched off or deleted; inactive ones can.
    setCurve(editor, 0, {{300, 400, 1}, {500, 350, 0}, {700, 300, 1}});
    EXPECT_FALSE(editor.SwitchPoint(1));
    // -1 reports a refusal; a deletion that succeeds returns a row or count of 0 or more, as
    // below.
    EXPECT_EQ(editor.DeletePoint(3), -1);
    EXPECT_TRUE(editor.SwitchPoint(2));
    EXPECT_EQ(editor.ActivePointCount(), 3);
    // Allowed now, since switching row 2 on has made three points active and two remain.
    EXPECT_TRUE(editor.SwitchPoint(1));
    EXPECT_EQ(editor.DeletePoint(1), 2);  // the only inactive point goes without a question
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{500, 700}));
    // Row 0 means no point here; unlike InsertPoint, switching and deleting do nothing with it.
    EXPECT_FALSE(editor.SwitchPoint(0));
    EXPECT_EQ(editor.DeletePoint(0), -1);

    // Deleting one of two inactive points asks whether to delete them all.
    setCurve(editor, 0, {{200, 400, 0}, {300, 400, 1}, {500, 350, 0}, {700, 300, 1}});
    // No removes only the point of the given row, so the inactive one at 500 °C stays.
    m_prompt.m_answers = {PromptAnswer::No};
    editor.DeletePoint(1);
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{300, 500, 700}));
    setCurve(editor, 0, {{200, 400, 0}, {300, 400, 1}, {500, 350, 0}, {700, 300, 1}});
    m_prompt.m_answers = {PromptAnswer::Yes};
    editor.DeletePoint(1);
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{300, 700}));
    // One question for each of the two deletions above. The earlier deletion of the only inactive
    // point would show up here as a third.
    EXPECT_EQ(shownCount(3740), 2);
}

TEST_F(TempCurveEditor, TableTextsAndChecks)
{
    CTempCurveDlg editor(m_doc);
    setCurve(editor, 0, {{300, 400, 1}, {500, 350, 1}});
    // A text that is no number keeps the point's value.
    editor.ReadCurveTable({{L"350", L"x"}, {L"", L"410,5"}});
    EXPECT_DOUBLE_EQ(editor.Current().points[0].temperature, 350.0);
    EXPECT_DOUBLE_EQ(editor.Current().points[0].hardness, 400.0);
    EXPECT_DOUBLE_EQ(editor.Current().points[1].temperature, 500.0);
    EXPECT_TRUE(editor.CheckHardnessRange(0));
    // Written straight into the point, so the check is tested apart from the reading of texts.
    editor.Current().points[1].hardness = 1900.0;
    EXPECT_FALSE(editor.CheckHardnessRange(0));
    editor.Current().points[1].active = 0;
    EXPECT_TRUE(editor.CheckHardnessRange(0));  // inactive points are not checked
    // Makes the second point active again at the temperature of the first, 350 °C; the hardness is
    // valid, so only the temperatures clash.
    editor.Current().points[1] = {350, 300, 1};
    EXPECT_FALSE(editor.CheckDistinctTemperatures(0));

    // The time must be above 0 and at most 1000: the upper limit itself passes, and only the two
    // refusals show 3464.
    EXPECT_FALSE(CTempCurveDlg::CheckTemperTime(0.0));
    EXPECT_FALSE(CTempCurveDlg::CheckTemperTime(1000.5));
    EXPECT_TRUE(CTempCurveDlg::CheckTemperTime(1000.0));
    EXPECT_EQ(shownCount(3464), 2);

    // Another curve: refused while the current one has equal temperatures.
    EXPECT_FALSE(editor.OnCurveChanged(1, {true, 2.0}, tableOf(editor)));
    EXPECT_EQ(shownCount(3536), 1);
    EXPECT_EQ(editor.GetCurrentCurve(), 0);
    editor.Current().points[1].temperature = 600.0;
    // tableOf runs again here, so the texts carry the corrected 600 °C.
    EXPECT_TRUE(editor.OnCurveChanged(1, {true, 2.0}, tableOf(editor)));
    EXPECT_EQ(editor.GetCurrentCurve(), 1);
    // The time passed with the change belongs to the curve being left, not to the one being
    // opened.
    EXPECT_DOUBLE_EQ(editor.GetCurves().phaseCurves[0].temperTime, 2.0);
}

TEST_F(TempCurveEditor, FahrenheitRange)
{
    useFahrenheit();
    CTempCurveDlg editor(m_doc);
    const std::vector<SCurvePointRow> rows = editor.FillCurveTable();
    // Limits are kept in °C and converted for display: 100 * 1.8 + 32 = 212 and 800 * 1.8 + 32 =
    // 1472.
    EXPECT_NEAR(rows[0].lowTemperature, 212.0, 1e-9);
    EXPECT_NEAR(rows[0].highTemperature, 1472.0, 1e-9);
    EXPECT_NEAR(rows[1].temperature, 1472.0, 1e-9);
    editor.ReadCurveTable({{L"392", L"160"}, {L"1472", L"160"}});
    // Entries go back to °C before they are stored: (392 - 32) / 1.8 = 200. The conversion is not
    // exact in floating point, hence the tolerance.
    EXPECT_NEAR(editor.Current().points[0].temperature, 200.0, 1e-9);
    EXPECT_EQ(editor.TemperatureHeader(), CString(L"Teplota\n[°F]"));
}

TEST_F(TempCurveEditor, ScaleChangeConvertsOrRefuses)
{
    CTempCurveDlg editor(m_doc);
    setCurve(editor, 0, {{300, 400, 1}, {500, 350, 1}, {600, 5000, 0}});
    ASSERT_TRUE(editor.OnScaleChanged(2));
    EXPECT_EQ(editor.Current().hardnessScale, 2);
    // The expected value comes from the program's own conversion, so this checks which points are
    // converted and between which scales, not the conversion itself.
    EXPECT_DOUBLE_EQ(editor.Current().points[0].hardness, ConvertHardnessScale(400, kHardnessHV, HardnessScaleColumn(2)));
    EXPECT_DOUBLE_EQ(editor.Current().points[2].hardness, 5000.0);  // inactive: kept
    EXPECT_EQ(editor.HardnessHeader(), CString(L"HRC"));

    // HV 80 has no HRC value: refused, nothing changes.
    setCurve(editor, 1, {{300, 80, 1}, {500, 350, 1}});
    // The scale change acts on the current curve, so curve 1 has to be opened first. It still has
    // its own scale 0, as each curve keeps its scale separately.
    editor.OnCurveChanged(1, {true, 1.0}, tableOf(editor));
    EXPECT_FALSE(editor.OnScaleChanged(2));
    // Values out of the present scale's range refuse as well.
    editor.Current().points[1].hardness = 1900.0;
    EXPECT_FALSE(editor.OnScaleChanged(1));
    EXPECT_EQ(shownCount(3544), 2);
    EXPECT_EQ(editor.Current().hardnessScale, 0);
    // The refusal is complete: no point is converted, not even when another one could be.
    EXPECT_DOUBLE_EQ(editor.Current().points[0].hardness, 80.0);
}

TEST_F(TempCurveEditor, OkSortsAfterAskingThenStores)
{
    CTempCurveDlg editor(m_doc);
    editor.OnInitDialog();
    setCurve(editor, 0, {{300, 450, 1}, {200, 500, 0}, {200, 520, 1}});
    // Cleared after the setup, so that the checks of IsModified see only what OnOK does.
    m_doc.SetModifiedFlag(false);
    m_prompt.m_answers = {PromptAnswer::Cancel};
    // Cancelling the question keeps the editor open and the points in the order they were entered.
    EXPECT_FALSE(editor.OnOK({true, 2.5}, tableOf(editor)));
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{300, 200, 200}));
    m_prompt.m_answers = {PromptAnswer::Ok};
    // Agreeing sorts the points but still returns false; only a further OK, which finds them in
    // order, stores them.
    EXPECT_FALSE(editor.OnOK({true, 2.5}, tableOf(editor)));
    EXPECT_EQ(shownCount(3542), 2);
    // Sorted, each point keeping its hardness and flag, equal temperatures in their order.
    const std::vector<STemperPoint>& p = editor.Current().points;
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{200, 200, 300}));
    EXPECT_DOUBLE_EQ(p[0].hardness, 500.0);
    EXPECT_EQ(p[0].active, 0);
    EXPECT_DOUBLE_EQ(p[1].hardness, 520.0);
    EXPECT_EQ(p[2].active, 1);
    EXPECT_FALSE(m_doc.IsModified());

    // The stored curves change; whether that marks the project is the steel page's to say.
    ASSERT_TRUE(editor.OnOK({true, 2.5}, tableOf(editor)));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(stored().useEditedCurves, 1);
    EXPECT_EQ(stored().phaseCurves[0].defined, 1);
    EXPECT_DOUBLE_EQ(stored().phaseCurves[0].temperTime, 2.5);
    EXPECT_EQ(temperatures(stored().phaseCurves[0]), (std::vector<double>{200, 200, 300}));
    // The model's martensite table takes the active points in HV.
    const STemperTable& table = m_doc.metalurg.GetContext()->TemperTables[CTemperingCurves::GetModelSlot(0)];
    // Three points less the inactive one. The first entry is therefore the active 200 °C point
    // with 520, not the inactive one with 500.
    ASSERT_EQ(table.TableCount, 2);
    EXPECT_DOUBLE_EQ(table.TablePoints[0].y, 520.0);
    EXPECT_EQ(table.TableFlag, 1);
}

TEST_F(TempCurveEditor, OkRefusesValuesOutOfRangeAndEqualTemperatures)
{
    CTempCurveDlg editor(m_doc);
    setCurve(editor, 0, {{300, 450, 1}, {400, 2000, 1}});
    EXPECT_FALSE(editor.OnOK({true, 1.0}, tableOf(editor)));
    EXPECT_EQ(shownCount(3544), 1);
    // Curve 0 is made valid first, so that the next refusal can only come from curve 3, which is
    // not the one shown.
    setCurve(editor, 0, {{300, 450, 1}, {400, 420, 1}});
    setCurve(editor, 3, {{300, 450, 1}, {300, 420, 1}});  // the fourth curve is checked too
    EXPECT_FALSE(editor.OnOK({true, 1.0}, tableOf(editor)));
    EXPECT_EQ(shownCount(3536), 1);
    // A refused OK leaves the stored record untouched, including the curves that were valid.
    EXPECT_EQ(stored().phaseCurves[0].defined, 0);
}

TEST_F(TempCurveEditor, OkWithoutCurvesInUseAndCancel)
{
    stored().useEditedCurves = 1;
    stored().phaseCurves[3].defined = 1;
    CTempCurveDlg editor(m_doc);
    editor.OnInitDialog();
    setCurve(editor, 1, {{300, 450, 1}, {400, 420, 1}});
    // Undoes the flag set by setCurve, which leaves a curve with edited points that is not in use.
    editor.GetCurves().phaseCurves[1].defined = 0;
    m_doc.SetModifiedFlag(false);
    ASSERT_TRUE(editor.OnOK({false, 1.0}, tableOf(editor)));
    EXPECT_EQ(stored().useEditedCurves, 0);  // only the flag
    EXPECT_EQ(stored().phaseCurves[1].points.size(), 2u);
    // Still the first point of the unedited curve; the 300 °C entered in the editor was not
    // stored.
    EXPECT_EQ(stored().phaseCurves[1].points[0].temperature, 100.0);
    EXPECT_FALSE(m_doc.IsModified());

    // Cancel: the flag goes only when no curve of the stored record is in use.
    stored().useEditedCurves = 1;
    editor.OnCancel();
    EXPECT_EQ(stored().useEditedCurves, 1);  // the fourth curve is in use
    stored().phaseCurves[3].defined = 0;
    editor.OnCancel();
    EXPECT_EQ(stored().useEditedCurves, 0);
}

TEST_F(TempCurveEditor, CurvesFromActiveTempering)
{
    CTempCurveDlg editor(m_doc);
    // Without a tempering table in the document there is nothing to take, and the call reports it.
    EXPECT_FALSE(editor.CurvesFromActiveTempering());
    auto table = std::make_unique<TemperTable9>();
    // Row k stands for k * 100 °C. Columns 3, 2 and 1 feed curves 0, 1 and 2, and the different
    // values in each make a mixed-up column visible. Row 0 gives no point, so nine rows make eight
    // points from 100 to 800 °C.
    for (std::size_t k = 0; k < 9; ++k)
        (*table)[k] = {0.0, 200.0 - static_cast<double>(k), 300.0 - static_cast<double>(k),
                       600.0 - 10.0 * static_cast<double>(k), 0.0};
    (*table)[4][1] = 0.0;  // pearlite has no value after 400 °C
    m_doc.detailBuffer = std::move(table);
    m_doc.detailBufferScale = 2;
    // Put in use beforehand, so the test can see that the missing value takes the curve out of
    // use.
    editor.GetCurves().phaseCurves[2].defined = 1;
    ASSERT_TRUE(editor.CurvesFromActiveTempering());
    const STemperCurve& martensite = editor.GetCurves().phaseCurves[0];
    ASSERT_EQ(martensite.points.size(), 8u);
    EXPECT_DOUBLE_EQ(martensite.points[0].temperature, 100.0);
    EXPECT_DOUBLE_EQ(martensite.points[0].hardness, 590.0);  // row 1
    EXPECT_DOUBLE_EQ(martensite.points[7].temperature, 800.0);
    EXPECT_DOUBLE_EQ(martensite.temperTime, 3.0);
    EXPECT_EQ(martensite.defined, 1);
    EXPECT_EQ(martensite.hardnessScale, 2);
    // Last row of column 2: 300 - 8 = 292.
    EXPECT_DOUBLE_EQ(editor.GetCurves().phaseCurves[1].points[7].hardness, 292.0);
    EXPECT_EQ(editor.GetCurves().phaseCurves[2].defined, 0);
    // One missing value discards the whole column; the curve keeps its two old points instead of a
    // partial set.
    EXPECT_EQ(editor.GetCurves().phaseCurves[2].points.size(), 2u);

    CTempCurveDlg fresh(m_doc);
    fresh.OnInitDialog();
    // With a table present the editor opens on source 0, and OnInsertCurves then takes the curves
    // from it without asking for a file.
    EXPECT_EQ(fresh.GetSource(), 0);
    EXPECT_TRUE(fresh.OnInsertCurves());
    EXPECT_EQ(fresh.GetCurves().phaseCurves[0].points.size(), 8u);
}

TEST_F(TempCurveEditor, InsertFromAProjectWithoutCurvesKeepsTheCurves)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("kalorix_tempcurves_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path path = folder / "bez.DXS";
    {
        CDurenoxDoc other;
        other.SetPrompt(&m_prompt);
        ASSERT_TRUE(other.OnSaveDocument(path).ok);
    }
    CTempCurveDlg editor(m_doc);
    editor.SetSource(1);
    setCurve(editor, 0, {{300, 450, 1}, {400, 420, 1}});
    m_prompt.m_files = {path};
    EXPECT_FALSE(editor.OnInsertCurves());
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3543});
    // A failed insert must not clear or replace the points already in the editor.
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{300, 400}));
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(m_prompt.m_fileRequests[0].filters[0].description, CString(L"Kalorix projekt (*.DXS)"));

    // A project whose group-17 steel uses its edited martensite curve.
    {
        CDurenoxDoc other;
        other.SetPrompt(&m_prompt);
        CTemperingCurves& c = *other.temperingCurves[steelOf(17)];
        c.useEditedCurves = 1;
        c.phaseCurves[0].defined = 1;
        c.phaseCurves[0].points = {{200, 600, 1}, {600, 380, 1}, {700, 300, 1}};
        ASSERT_TRUE(other.OnSaveDocument(path).ok);
    }
    // Sets the group of the document's steel to that of the curve just saved in the other project.
    m_doc.metalurg.GetContext()->MetalurgType = 17;
    m_prompt.m_files = {path};
    EXPECT_TRUE(editor.OnInsertCurves());
    // The imported points replace the editor's two; they are not merged with them.
    EXPECT_EQ(temperatures(editor.Current()), (std::vector<double>{200, 600, 700}));
    fs::remove_all(folder);
}

TEST_F(TempCurveEditor, GraphShowsTheCurvesOfTheCurrentScale)
{
    CTempCurveDlg editor(m_doc);
    setCurve(editor, 0, {{200, 600, 1}, {650, 300, 1}});
    setCurve(editor, 1, {{300, 400, 1}, {500, 330, 1}});
    setCurve(editor, 2, {{300, 40, 1}, {500, 30, 1}});
    editor.GetCurves().phaseCurves[2].hardnessScale = 2;  // another scale: not shown
    C2DGraphSet graph;
    editor.UpdateCurveGraph(graph, false);
    C2DGraphSubSet* s = graph.GetSubSet(0);
    // Three curves are in use, but HRC values cannot share an axis with HV ones, so the curve in
    // scale 2 is left out.
    ASSERT_EQ(s->GetGraphCount(), 2);
    EXPECT_EQ(s->GetGraph(0)->GetName(), CString(L"Martenzit [1.0 hrs]"));
    // COLORREF holds red in its lowest byte, so this is pure red.
    EXPECT_EQ(s->GetGraph(0)->GetColor(), COLORREF(0x0000FF));
    // The cast to a reference throws if the graph is of another type, which fails the test instead
    // of reading a wrong object.
    EXPECT_EQ(dynamic_cast<C2DLineChart&>(*s->GetGraph(0)).GetMarkType(), 3);
    EXPECT_TRUE(s->GetGraph(1)->IsHidden());
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    graph.GetXRange(&x0, &x1);
    s->GetYRange(&y0, &y1);
    EXPECT_DOUBLE_EQ(x0, 200.0);
    // The highest temperature, 650, is rounded up to the next hundred.
    EXPECT_DOUBLE_EQ(x1, 700.0);
    EXPECT_DOUBLE_EQ(y0, 300.0);
    EXPECT_DOUBLE_EQ(y1, 600.0);
}

// A redraw that keeps the zoom (after an edit) shows the zoomed ranges again, and a zoom reset
// still returns to all the curves.
TEST_F(TempCurveEditor, RedrawKeepsTheZoom)
{
    CTempCurveDlg editor(m_doc);
    setCurve(editor, 0, {{200, 600, 1}, {650, 300, 1}});
    C2DGraphSet graph;
    editor.UpdateCurveGraph(graph, false);
    // Kept across the redraw below, so UpdateCurveGraph has to refill this subset and not replace
    // it.
    C2DGraphSubSet* s = graph.GetSubSet(0);
    graph.PushXZoom({300, 400, 1.0});
    s->ZoomIn(0.25, 0.5);
    // Read after zooming, to be compared with the ranges after the redraw.
    const double yMin = s->GetYMin(), yMax = s->GetYMax();

    editor.GetCurves().phaseCurves[0].points[1].temperature = 700.0;
    editor.UpdateCurveGraph(graph, true);  // an edit: the zoom stays
    // The redraw must neither drop the zoom nor push it a second time.
    EXPECT_EQ(graph.GetZoomLevel(), 1);
    EXPECT_EQ(graph.GetXAxis()->GetMin(), 300.0);
    EXPECT_EQ(graph.GetXAxis()->GetMax(), 400.0);
    EXPECT_EQ(s->GetYMin(), yMin);
    EXPECT_EQ(s->GetYMax(), yMax);

    // Returns to the full range of the redrawn curve, 200 to 700 °C, so the redraw has to renew
    // the unzoomed range while the zoomed one is displayed.
    ASSERT_TRUE(graph.ZoomReset());
    double x0 = 0, x1 = 0;
    graph.GetXRange(&x0, &x1);
    EXPECT_DOUBLE_EQ(x0, 200.0);
    EXPECT_DOUBLE_EQ(x1, 700.0);
}
