// The steel properties page without windows, on a real project: rows and limits per group, the
// chemistry rules at their edges, storing entries, the diagram and its graph, the commands.
#include "app/core/steeldiagram.h"
#include "app/core/steelproperties.h"
#include "graph2d/graphset.h"
#include "graph2d/label.h"
#include "inputtestsupport.h"
#include "platform/stringtable.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{
// Fixture for the page tests. A test opens the page on one steel of the inherited project, calls
// the page's handlers as the window would, then reads the outcome from three places: the page's
// tables, the records in m_doc, and the messages and file requests that m_prompt collects.
class SteelPage : public InputPageTest
{
protected:
    /// The page opened on the steel of group aGroup.
    CSteelPropertiesDlg& open(int aGroup)
    {
        // The page gets nothing but the document, so the current steel has to be set in its
        // configuration before the page is built and initialised.
        m_doc.config.currentSteel = steelOf(aGroup);
        // The previous page is destroyed by this assignment, so a reference returned by an earlier
        // open() must not be used after the next call.
        m_page = std::make_unique<CSteelPropertiesDlg>(m_doc);
        m_page->OnInitDialog();
        return *m_page;
    }
    /// The table row of composition row aRow.
    int tableRowOf(int aRow) const
    {
        // The handlers and cell getters take a position in the visible table, while the kRow
        // constants number all composition rows. The two differ once a group hides a row: Ti is at
        // position 7 for group 21, but at 6 for group 61, which has no V row. A hidden row gives
        // -1.
        const std::vector<int> shown = m_page->ShownCompositionRows();
        const auto             it = std::find(shown.begin(), shown.end(), aRow);
        return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
    }
    std::vector<CString> curveNames()
    {
        std::vector<CString> names;
        C2DGraphSubSet* subset = m_page->Graph().GetLeftTopSubSet();
        for (int i = 0; subset && i < subset->GetGraphCount(); ++i)
            names.push_back(subset->GetGraph(i)->GetName());
        return names;
    }

    std::unique_ptr<CSteelPropertiesDlg> m_page;
};

/// A label that counts the data changes its graph announces to it.
class CChangeProbe : public CLabel
{
public:
    explicit CChangeProbe(CLabelData* aData) : CLabel(nullptr, aData) {}
    void OnDataChanged(CLabel*, unsigned aFlags, std::intptr_t) override
    {
        // The counter tells how often the graph announced a change, while flags keeps only the
        // last announcement. A test that checks flags should therefore know the count too.
        ++changes;
        flags = aFlags;
    }
    int      changes = 0;
    unsigned flags = 0;
};

// A group 17 steel with the carbon content under test. Mn and Si give it an alloy sum of 0.7, well
// below the limits, so a case changes only what its rule looks at.
CChem25 steel17(double aC)
{
    CChem25 s;
    s.steelGroup = 17;
    s.C = aC;
    s.Mn = 0.5;
    s.Si = 0.2;
    return s;
}
} // namespace

TEST_F(SteelPage, ShownRowsAndLimitsOfEveryGroup)
{
    using R = std::vector<int>;
    // One group's expectation: the visible rows of both tables in display order, and the carbon
    // limits.
    struct SCase
    {
        int    group;
        R      composition;
        R      austenit;
        double cMin, cMax;
    };
    const SCase cases[] = {
        {21, {kRowC, kRowMn, kRowSi, kRowCr, kRowNi, kRowMo, kRowV, kRowTi, kRowNb, kRowAl, kRowN, kRowB},
         {kRowGrainSize}, 0.05, 0.4},
        {17, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {kRowGrainSize, kRowAusteniteTemperature, kRowAusteniteTime}, 0.06, 0.6},
        {31, {kRowC, kRowMn, kRowSi, kRowCr, kRowNi, kRowMo, kRowV, kRowW, kRowTi, kRowNb, kRowAl, kRowN, kRowB, kRowCu},
         {kRowGrainSize}, 0.6, 1.2},
        {61, {kRowC, kRowMn, kRowSi, kRowCr, kRowNi, kRowMo, kRowTi, kRowNb, kRowAl, kRowN}, {kRowGrainSize}, 0.001, 0.06},
        {41, {kRowC, kRowMn, kRowSi, kRowCr, kRowNi, kRowMo, kRowV}, {kRowGrainSize}, 0.05, 0.4},
        {51, {kRowC, kRowMn, kRowSi, kRowCr, kRowNi, kRowMo, kRowV, kRowW}, {kRowGrainSize}, 1.0, 2.3},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.group);
        CSteelPropertiesDlg& page = open(c.group);
        EXPECT_EQ(page.ShownCompositionRows(), c.composition);
        EXPECT_EQ(page.ShownAustenitRows(), c.austenit);
        // The limits are compared exactly, not within a tolerance, because they are fixed table
        // values and not results of a calculation.
        EXPECT_EQ(page.CompositionRows()[kRowC].minimum, c.cMin);
        EXPECT_EQ(page.CompositionRows()[kRowC].maximum, c.cMax);
        // The mark is checked on all composition rows, including those the group hides, so it must
        // not depend on the group.
        for (int row = 0; row < kCompositionRowCount; ++row)
            EXPECT_EQ(page.CompositionRows()[static_cast<std::size_t>(row)].marked,
                      row == kRowSn || row == kRowS || row == kRowP);
        // The value column holds the steel's contents.
        EXPECT_DOUBLE_EQ(page.GetCompositionCell(0), m_doc.steels[m_doc.config.currentSteel]->C);
    }
    // open(21) replaces the page left by the loop, and the next check reads that same group 21
    // page through m_page.
    EXPECT_EQ(CompositionLimitText(open(21).CompositionRows()[kRowC]), CString(L"[0.050-0.400]"));
    EXPECT_EQ(AustenitLimitText(m_page->AustenitRows()[kRowGrainSize]), CString(L"[max. 200 um]"));
}

TEST_F(SteelPage, ChemistryRulesAtTheirEdges)
{
    struct SCase
    {
        // Names the case in the trace of a failed check; a message of 0 means that the rule
        // accepts the steel.
        const char*   what;
        CChem25       steel;
        std::uint32_t message;
    };
    // Exact binary fractions: the alloy sum is exactly 5.
    CChem25 boronAt5 = steel17(0.2);
    // 2.0 + 1.0 + 1.99609375 + 0.00390625 gives 5 without rounding. Boron counts towards the sum
    // and the carbon of 0.2 does not, or this case would already be above the limit. The limit
    // itself is still allowed.
    boronAt5.Mn = 2.0;
    boronAt5.Si = 1.0;
    boronAt5.Cr = 2.0 - 0.00390625;
    boronAt5.B = 0.00390625;
    CChem25 boronAbove5 = boronAt5;
    boronAbove5.Cr += 0.01;
    CChem25 mo12 = steel17(0.2);
    mo12.Mo = 1.2;
    CChem25 mo121 = mo12;
    // Together with the 1.2 case this pins the limit from both sides: 1.2 is accepted, 1.21 is
    // refused.
    mo121.Mo = 1.21;
    CChem25 tiHighC = steel17(0.5);
    tiHighC.Ti = 0.01;
    CChem25 tool11;
    tool11.steelGroup = 31;
    tool11.C = 1.1;
    // 2.0 + 2.0 + 1.5 = 5.5, again without the carbon. Ti is not set, so the rule tested by the
    // next two tool steels stays out of this case.
    tool11.Mn = 2.0;
    tool11.Cr = 2.0;
    tool11.Si = 1.5;
    CChem25 tool075;
    tool075.steelGroup = 31;
    tool075.C = 0.75;
    tool075.Mn = 0.5;
    tool075.Ti = 0.01;
    // Differs from the accepted steel in carbon alone, so the refusal at 0.85 comes from the
    // carbon content in combination with Ti.
    CChem25 tool085 = tool075;
    tool085.C = 0.85;
    CChem25 micro;
    micro.steelGroup = 21;
    micro.C = 0.1;
    micro.Mn = 1.0;
    const SCase cases[] = {
        {"boron, sum exactly 5", boronAt5, 0},
        {"boron, sum 5.01", boronAbove5, 3069},
        {"Mo 1.2 passes on the page", mo12, 0},
        {"Mo above 1.2", mo121, 3120},
        {"Ti with C 0.5", tiHighC, 3545},
        {"tool steel C 1.1, sum 5.5", tool11, 3071},
        {"tool steel C 0.75 with Ti", tool075, 0},
        {"tool steel C 0.85 with Ti", tool085, 3629},
        {"microalloyed without Nb and Ti", micro, 3039},
    };
    // The rule is called directly on each steel, with no page opened, so neither table limits nor
    // a calculation can influence the result.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SteelChemistryRule(c.steel), c.message);
    }
}

TEST_F(SteelPage, RefusedTiEntryShows3545AndTakesTheEntryBack)
{
    CSteelPropertiesDlg& page = open(17);
    const int            i17 = steelOf(17);
    // C 0.5: Ti and Nb are not allowed.
    page.OnCompositionEdited(tableRowOf(kRowC), 0.5);
    ASSERT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.5);
    // Messages so far are dropped, so the list checked below holds only what the Ti entry caused.
    m_prompt.m_shown.clear();
    // The generation grows when the diagram is rebuilt. An unchanged number after the refusal
    // shows that the entry was stopped before any redrawing.
    const int graphsBefore = page.GraphGeneration();

    page.OnCompositionEdited(tableRowOf(kRowTi), 0.02);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3545});
    // Record and table cell are checked separately: resetting one without the other would leave
    // the page showing a content the steel does not have.
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->Ti, 0.0);
    EXPECT_DOUBLE_EQ(page.GetCompositionCell(tableRowOf(kRowTi)), 0.0);
    EXPECT_EQ(page.GraphGeneration(), graphsBefore);
}

TEST_F(SteelPage, AcceptedEntryIsStoredRecalculatedAndRedrawn)
{
    CSteelPropertiesDlg& page = open(17);
    const int            i17 = steelOf(17);
    // Ms is copied as a number before the entry, because the recalculation writes its result into
    // the same computed record.
    const double         msBefore = m_doc.computedMetalurgs[i17]->GetContext()->M_S.T0;
    const int            graphsBefore = page.GraphGeneration();
    page.OnCompositionEdited(tableRowOf(kRowC), 0.45);
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.45);
    EXPECT_TRUE(m_doc.IsModified());
    // Only growth is required, so the test does not fix how many rebuilds one entry may take.
    EXPECT_GT(page.GraphGeneration(), graphsBefore);
    // More carbon lowers Ms; the result went into the computed record and the document's.
    EXPECT_LT(m_doc.computedMetalurgs[i17]->GetContext()->M_S.T0, msBefore);
    EXPECT_DOUBLE_EQ(m_doc.metalurg.GetContext()->C, 0.45);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(SteelPage, AusteniteEntryTheModelRefusesGoesBack)
{
    CSteelPropertiesDlg& page = open(17);
    const int            i17 = steelOf(17);
    const double         before = m_doc.steels[i17]->grainSize;
    // A grain size the table accepts but a calculation refuses is not kept.
    CChem25& s = *m_doc.steels[i17];
    s.Mn = 0.0;
    s.Si = 0.0;  // alloy sum 0: the model refuses every diagram of this steel
    // The contents were written straight into the record, past the table and its rules. Activating
    // the page lets it meet the changed steel first, and the messages from that are cleared before
    // the entry under test.
    page.OnActivatePage();
    m_prompt.m_shown.clear();
    page.OnAustenitEdited(0, 150.0);
    // Exactly one message: putting the old grain size back must not report the same refusal a
    // second time.
    EXPECT_EQ(shownCount(3036), 1);
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->grainSize, before);
    EXPECT_DOUBLE_EQ(page.GetAustenitCell(0), before);
}

TEST_F(SteelPage, TemperatureAxisMinimumFollowsMf)
{
    // Pairs of Mf and axis minimum. The minimum is not Mf rounded down to the next hundred, since
    // 250 gives 100 and not 200. The edges differ as well: at exactly 100 the axis still starts at
    // 100, but at exactly -100 it already drops to -200.
    const double cases[][2] = {{250, 100}, {80, 0}, {-50, -100}, {-100, -200}, {100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(DiagramYMinimum(c[0]), c[1]) << c[0];
}

TEST_F(SteelPage, DiagramCurvesAreCopiesInTheDisplayUnitAndNoAc1WithoutAc1)
{
    useFahrenheit();
    CMetal metal;
    // All seven lists exist, as the builder finds them by position; the one at index 2 merely has
    // no points, and its curve must then be left out.
    for (int i = 0; i < 7; ++i)
    {
        metal.DiagramLists.push_back(std::make_unique<CMetal::PointList>());
        if (i != 2)  // no pearlite finish
            metal.DiagramLists.back()->Add(std::make_unique<C2DPoint>(10.0, 100.0));
    }
    for (int i = 0; i < 2; ++i)
    {
        metal.DiagramAcLists.push_back(std::make_unique<CMetal::PointList>());
        metal.DiagramAcLists.back()->Add(std::make_unique<C2DPoint>(1.0, 700.0));
    }
    SMetContext context{};
    context.Ac3 = 820.0;
    // An Ac1 of 0 stands for a steel without that temperature. Its line must be missing although
    // its list has a point.
    context.Ac1 = 0.0;
    context.M_F.T0 = 20.0;  // 68 °F: below 212 °F
    C2DGraphSet graph;
    BuildSteelDiagram(graph, metal, context);
    C2DGraphSubSet* subset = graph.GetLeftTopSubSet();
    ASSERT_NE(subset, nullptr);
    std::vector<CString> names;
    for (int i = 0; i < subset->GetGraphCount(); ++i)
        names.push_back(subset->GetGraph(i)->GetName());
    // Six of the seven transformation lists have points and one of the two Ac lines remains, which
    // makes seven names.
    const std::vector<CString> expected = {CStringEx(3004), CStringEx(3005), CStringEx(3006), CStringEx(3008),
                                           CStringEx(3010), CStringEx(3012), CStringEx(3013)};
    EXPECT_EQ(names, expected);
    // The axis limits are in the display unit: 1832 °F is 1000 °C, and the minimum is a plain 0
    // °F, not the 32 °F that 0 °C would become.
    EXPECT_EQ(subset->GetYMin(), 0.0);
    EXPECT_EQ(subset->GetYMax(), 1832.0);
    // The calculation object's points stay in °C; the graph has its own, converted.
    EXPECT_DOUBLE_EQ(metal.DiagramLists[0]->GetAt(0)->GetY(), 100.0);
    C2DPoint shown;
    // The cast to a reference throws if the curve is not a point skeleton, so a wrong curve type
    // fails the test instead of reading a null pointer.
    dynamic_cast<C2DPointSkeleton&>(*subset->GetGraph(0)).GetPoint(shown, 0);
    EXPECT_DOUBLE_EQ(shown.GetY(), 212.0);
    // The graph outlives the lists it was built from.
    metal.DiagramLists.clear();
    dynamic_cast<C2DPointSkeleton&>(*subset->GetGraph(0)).GetPoint(shown, 0);
    EXPECT_DOUBLE_EQ(shown.GetY(), 212.0);
}

TEST_F(SteelPage, RebuiltDiagramKeepsItsLabelsDropsItsZoomAndTellsItsLabels)
{
    CSteelPropertiesDlg& page = open(17);
    page.Graph().SetAutoDelete(false);  // the page's member: as the graph window's link sets it
    CChangeProbe probe(&page.Graph());
    // Without a zoom to lose, the check for level 0 after the rebuild would prove nothing.
    page.Graph().PushXZoom({1.0, 10.0, 1.0});  // the user zoomed in on the old diagram
    ASSERT_EQ(page.Graph().GetZoomLevel(), 1);

    page.OnCompositionEdited(tableRowOf(kRowC), 0.3);
    ASSERT_TRUE(m_prompt.ShownIds().empty());
    // The window's picture is drawn again: a change that is not "curve names only" (0x20),
    // which a graph label would leave as it is.
    EXPECT_EQ(probe.changes, 1);
    EXPECT_EQ(probe.flags & 0x20u, 0u);
    EXPECT_NE(probe.flags, 0u);
    EXPECT_EQ(page.Graph().Labels(), std::vector<CLabel*>{&probe});
    // The zoom of the old diagram went with it: the new one shows its whole time axis.
    EXPECT_EQ(page.Graph().GetZoomLevel(), 0);
    EXPECT_DOUBLE_EQ(page.Graph().GetXMin(), 0.1);
    EXPECT_DOUBLE_EQ(page.Graph().GetXMax(), 100000.0);

    // A graph made a copy of another keeps its own labels.
    C2DGraphSet other;
    // A metal without any point lists is enough here, since only the labels of the receiving graph
    // matter.
    BuildSteelDiagram(other, CMetal(), *page.WorkingRecord().GetContext());
    page.Graph().Assign(other);
    EXPECT_EQ(page.Graph().Labels(), std::vector<CLabel*>{&probe});

    // A refused entry leaves the diagram and its picture alone.
    page.OnCompositionEdited(tableRowOf(kRowC), 0.5);
    page.OnCompositionEdited(tableRowOf(kRowTi), 0.02);
    ASSERT_EQ(shownCount(3545), 1);
    // The second announcement belongs to the accepted carbon entry of 0.5. Neither the assignment
    // above nor the refused Ti entry adds one.
    EXPECT_EQ(probe.changes, 2);
}

TEST_F(SteelPage, ProjectFilesToImportFromAreOfferedInBothSpellings)
{
    // Both spellings sit in one filter, separated by a semicolon, so files of either spelling are
    // listed together even where file names are case-sensitive.
    const std::vector<SFileFilter> filters = ProjectFileFilters();
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].description, CString(L"Kalorix projekt"));
    EXPECT_EQ(filters[0].patterns, CString(L"*.DXS;*.dxs"));
}

TEST_F(SteelPage, SwitchingOnTheEditedDiagramStartsFromTheCalculatedOne)
{
    CSteelPropertiesDlg& page = open(17);
    const int            i17 = steelOf(17);
    // Taken as a copy, so the comparison below uses the values from before the command.
    const SMetContext    computed = *m_doc.computedMetalurgs[i17]->GetContext();
    ASSERT_FALSE(m_doc.editedMetalurgs[i17]->IsDiagramEdited());
    // The two records must differ at the start; otherwise their equality afterwards would not show
    // that anything was copied.
    ASSERT_NE(m_doc.editedMetalurgs[i17]->GetContext()->M_S.T0, computed.M_S.T0);

    page.OnUseEditedDiagram();
    EXPECT_TRUE(page.GetUseEditedDiagram());
    EXPECT_TRUE(page.IsEditDiagramEnabled());
    const SMetContext& edited = *m_doc.editedMetalurgs[i17]->GetContext();
    EXPECT_EQ(edited.M_S.T0, computed.M_S.T0);
    EXPECT_EQ(edited.P_S.Sn, computed.P_S.Sn);
    // The choice is kept twice, with the steel's edited record and for the document as a whole,
    // and both must agree.
    EXPECT_EQ(m_doc.editedMetalurgs[i17]->GetUseEditedDiagram(), 1);
    EXPECT_EQ(m_doc.useEditedDiagram, 1);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(SteelPage, EditedDiagramFromTheEditorReplacesAllThreeRecords)
{
    CSteelPropertiesDlg& page = open(17);
    const int            i17 = steelOf(17);
    page.OnUseEditedDiagram();
    // Switching on the edited diagram already marked the project as modified. Clearing the flag
    // lets the last check show that the editor's result sets it too.
    m_doc.SetModifiedFlag(false);
    SSteelPageHooks hooks;
    // Takes the place of the editor window: it returns a changed copy of the edited record
    // together with a flag, and leaves its input untouched.
    hooks.runDiagramEditor = [](const SMetContext& aEdited, const SMetContext&, int, int aGroup) {
        EXPECT_EQ(aGroup, 17);
        SMetContext result = aEdited;
        result.B_S.Sn += 0.5;
        return std::optional<std::pair<SMetContext, bool>>({result, true});
    };
    page.SetHooks(hooks);
    // Read before the editor runs, because the record it comes from is about to be replaced.
    const double sn = m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn;
    page.OnEditDiagram();
    EXPECT_DOUBLE_EQ(m_doc.editedMetalurgs[i17]->GetContext()->B_S.Sn, sn + 0.5);
    EXPECT_DOUBLE_EQ(m_doc.metalurg.GetContext()->B_S.Sn, sn + 0.5);
    EXPECT_EQ(m_doc.editedMetalurgs[i17]->IsDiagramEdited(), 1);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(SteelPage, CancelledPropertySheetRestoresTablesAndFactors)
{
    CSteelPropertiesDlg& page = open(21);
    const int            i = steelOf(21);
    SSteelPageHooks      hooks;
    bool                 ok = false;
    // The sheet works directly on the objects it is given and changes them whether or not it is
    // confirmed. Undoing a cancelled run is therefore up to the page. The result is captured by
    // reference, so one hook serves both runs.
    hooks.runPropertySheet = [&](CThermoMechanicalConditions& aConditions, const CChem25&, CCorrections& aCorrections) {
        aConditions.density.items.Add(std::make_unique<CThermoMechanicalPropertiesItem>(20.0, 7850.0));
        aConditions.density.temperatureDependent = 0;
        aCorrections.hvBainite = 1.3;
        return ok;
    };
    page.SetHooks(hooks);
    page.OnEditProperties();
    EXPECT_TRUE(m_doc.thermoMechanicalConditions[i]->density.items.IsEmpty());
    EXPECT_EQ(m_doc.thermoMechanicalConditions[i]->density.temperatureDependent, 1);
    EXPECT_DOUBLE_EQ(m_doc.corrections[i]->hvBainite, 1.0);
    EXPECT_FALSE(m_doc.IsModified());

    ok = true;
    page.OnEditProperties();
    // One item, not two: the point added by the cancelled run is really gone and did not merely
    // stay hidden.
    EXPECT_EQ(m_doc.thermoMechanicalConditions[i]->density.items.GetSize(), 1);
    EXPECT_DOUBLE_EQ(m_doc.corrections[i]->hvBainite, 1.3);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(SteelPage, RefusedSteelChangeKeepsTheListOnTheCurrentSteel)
{
    CSteelPropertiesDlg& page = open(21);
    const int            current = m_doc.config.currentSteel;
    SSteelPageHooks      hooks;
    // Simulates dialog data that cannot be taken over, which must stop the change before the
    // current steel is touched.
    hooks.takeDialogData = [] { return false; };
    page.SetHooks(hooks);
    page.OnSteelChanged(steelOf(31));
    EXPECT_EQ(m_doc.config.currentSteel, current);
    EXPECT_EQ(page.GetListSelection(), current);

    // Edited tempering curves switched on without any defined curve: 3535, the list stays.
    page.SetHooks({});
    page.OnUseEditedCurves();
    page.OnSteelChanged(steelOf(31));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3535});
    EXPECT_EQ(page.GetListSelection(), current);
    // Leaving the page is held back by the same condition as changing the steel. It is asked after
    // the message check, so a message of its own could not disturb that list.
    EXPECT_FALSE(page.MayLeave());

    // A single defined phase curve is enough to lift the refusal.
    m_doc.temperingCurves[current]->phaseCurves[CTemperingCurves::kBainite].defined = 1;
    page.OnSteelChanged(steelOf(31));
    EXPECT_EQ(m_doc.config.currentSteel, steelOf(31));
    EXPECT_EQ(page.GetListSelection(), steelOf(31));
    EXPECT_EQ(page.ShownCompositionRows().size(), 14u);
}

TEST_F(SteelPage, AusteniteValuesComeFromTheFirstGroup17Steel)
{
    const int i17 = steelOf(17);
    // Set before the other steel's page is opened, because opening it is what carries the values
    // over. Group 31 shows only the grain size, so its user could not enter them there.
    m_doc.steels[i17]->austenitizingTemperature = 880.0;
    m_doc.steels[i17]->austenitizingTime = 45.0;
    open(31);
    EXPECT_DOUBLE_EQ(m_doc.steels[steelOf(31)]->austenitizingTemperature, 880.0);
    EXPECT_DOUBLE_EQ(m_doc.steels[steelOf(31)]->austenitizingTime, 45.0);
    // The group-17 steel shows its temperature in the display unit and stores it in °C.
    useFahrenheit();
    CSteelPropertiesDlg& page = open(17);
    EXPECT_DOUBLE_EQ(page.GetAustenitCell(1), CelsiusToFahrenheit(880.0));
    // (1652 - 32) / 1.8 = 900. The tolerance allows for rounding in the conversion.
    page.OnAustenitEdited(1, 1652.0);
    EXPECT_NEAR(m_doc.steels[i17]->austenitizingTemperature, 900.0, 1e-9);
}

// Only a cell the user typed into is stored: in °F the austenitizing temperature shown as the
// table holds it reads back a hair off the stored °C (700.2 → 1292.36 → 700.2000000000002), and
// leaving the page, storing or another steel keep it exact and the project unchanged. A typed
// cell is stored against the value stored now, so typing the first value back stores it.
TEST_F(SteelPage, OnlyTypedCellsAreStored)
{
    useFahrenheit();
    const int i17 = steelOf(17);
    for (const double celsius : {700.2, 1000.7})
    {
        SCOPED_TRACE(celsius);
        // Every steel gets the same temperature, since a steel of another group takes over the
        // group 17 values when shown. With different values that takeover would change the project
        // by itself and hide what is tested.
        for (int i = 0; i < m_doc.steels.GetSize(); ++i)
            m_doc.steels[i]->austenitizingTemperature = celsius;
        m_doc.SetModifiedFlag(false);
        CSteelPropertiesDlg& page = open(17);
        const double         carbon = m_doc.steels[i17]->C;
        EXPECT_TRUE(page.MayLeave());
        EXPECT_TRUE(page.StoreToDocument());
        // Going to another steel and back passes through storing and refilling the table, two
        // chances for the rounded °F value to slip into the record.
        page.OnSteelChanged(steelOf(31));
        page.OnSteelChanged(i17);
        // Compared exactly on purpose: a tolerance would accept the very rounding difference this
        // test is meant to catch.
        EXPECT_EQ(m_doc.steels[i17]->austenitizingTemperature, celsius);
        EXPECT_FALSE(m_doc.IsModified());

        page.OnAustenitEdited(1, 1300.0);
        EXPECT_EQ(m_doc.steels[i17]->austenitizingTemperature, FahrenheitToCelsius(1300.0));
        EXPECT_TRUE(m_doc.IsModified());
        page.OnCompositionEdited(tableRowOf(kRowC), 0.45);
        // The original carbon is typed while 0.45 is stored. Compared with the value from the
        // opening of the page it would look unchanged, be skipped, and leave 0.45 behind.
        page.OnCompositionEdited(tableRowOf(kRowC), carbon);
        EXPECT_EQ(m_doc.steels[i17]->C, carbon);
        EXPECT_TRUE(m_prompt.ShownIds().empty());
    }
}

TEST_F(SteelPage, ImportTakesTheOtherSteelAndKeepsTheAustenite)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "kalorix_steelpage_import";
    // Clears what an aborted run may have left, since a failed ASSERT returns before the removal
    // at the end.
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The second project lives only inside this block, so the import can get its values from
        // the saved file alone.
        CDurenoxDoc other;
        other.SetPrompt(&m_prompt);
        other.steels[steelOf(17)]->C = 0.42;
        other.steels[steelOf(17)]->Cr = 1.05;
        // Differs from the receiving steel's grain size, so that keeping the old one can be told
        // from importing this one.
        other.steels[steelOf(17)]->grainSize = 150.0;
        other.corrections[steelOf(17)]->hvFerrite = 0.8;
        ASSERT_TRUE(other.OnSaveDocument(folder / "other.DXS").ok);
    }
    std::ofstream(folder / "broken.DXS") << "no project";

    CSteelPropertiesDlg& page = open(17);
    const int            i17 = steelOf(17);
    const double         grain = m_doc.steels[i17]->grainSize;

    // A file that cannot be read: 3394, then 3392; the steel stays.
    m_prompt.m_files.push_back(folder / "broken.DXS");
    page.OnImportSteel();
    // The order matters: first the message from reading the file, then the one from the import
    // that failed because of it.
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{3394, 3392}));
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.06);
    ASSERT_EQ(m_prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(m_prompt.m_fileRequests[0].filters.at(0).patterns, CString(L"*.DXS;*.dxs"));

    m_prompt.m_shown.clear();
    m_prompt.m_files.push_back(folder / "other.DXS");
    page.OnImportSteel();
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->C, 0.42);
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->Cr, 1.05);
    EXPECT_DOUBLE_EQ(m_doc.steels[i17]->grainSize, grain);
    // The correction factors belong to the imported steel and come along with its contents, unlike
    // the grain size.
    EXPECT_DOUBLE_EQ(m_doc.corrections[i17]->hvFerrite, 0.8);
    EXPECT_DOUBLE_EQ(page.GetCompositionCell(0), 0.42);
    // The import also recalculates: the computed record already carries the new carbon content.
    EXPECT_DOUBLE_EQ(m_doc.computedMetalurgs[i17]->GetContext()->C, 0.42);
    EXPECT_TRUE(m_doc.IsModified());
    fs::remove_all(folder);
}
