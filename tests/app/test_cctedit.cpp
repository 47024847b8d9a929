// The CCT diagram editor without windows: cell precision, the line rules with their messages,
// edits as undo steps, Reset, the ferrite rule's walk back, the tree blocks and OK.
#include "app/core/cctedit.h"
#include "inputtestsupport.h"

#include <cmath>

namespace
{
// Drives CDlgEdit through its handlers and checks the results through its cells, its step manager
// and the ids the prompt recorded. Most tests take a calculated context from contextOf, pass it to
// open, then edit by grid row and column and compare step counts or messages. The rule table
// instead changes a hand-made diagram and calls the check function directly, with no dialog. Rows
// are fixed numbers: the F, P_S, P_F and B_S blocks start at 1, 5, 9 and 13, with their cells in
// the rows after. Messages pile up in m_prompt, so tests clear it before the action whose messages
// they count.
class CctEditor : public InputPageTest
{
protected:
    /// The default project's steel of group aGroup, calculated, as the editor gets it.
    SMetContext contextOf(int aGroup)
    {
        // The calculation runs on a local record, filled first from the computed one and then from
        // the steel, and the context is returned by value. The check is an EXPECT because ASSERT
        // cannot be used in a function that returns a value, so after a failed calculation the
        // test still goes on.
        const int i = steelOf(aGroup);
        CMetalurg record;
        record.Copy(*m_doc.computedMetalurgs[i]);
        m_doc.steels[i]->SetToMetal(record);
        CMetal metal;
        EXPECT_EQ(metal.CalcDiagram(*record.GetContext(), CCorrections().ToModel(), aGroup, 0), 0);
        return *record.GetContext();
    }
    // The same context serves as both the edited and the working one. Contexts, the edited flag
    // and the group are set before OnInitDialog, which then starts from them. A second call
    // destroys the previous dialog, so references from an earlier call dangle.
    CDlgEdit& open(const SMetContext& aContext, int aUseEdited = 0)
    {
        m_dlg = std::make_unique<CDlgEdit>();
        m_dlg->SetContexts(aContext, aContext);
        m_dlg->SetUseEditedDiagram(aUseEdited);
        m_dlg->SetSteelGroup(aContext.MetalurgType);
        m_dlg->OnInitDialog();
        return *m_dlg;
    }

    std::unique_ptr<CDlgEdit> m_dlg;
};

/// A diagram that passes every rule: noses left of their branches, lines in order.
SMetContext orderedLines()
{
    // Zeroed first, so a line not assigned below has isExist 0 and counts as missing.
    SMetContext c{};
    c.MetalurgType = 21;
    // T0 and S0 belong to the upper branch, Tn and Sn to the nose, S0B to the lower branch. The S
    // values are logarithms of time, so a smaller S is an earlier time.
    auto line = [](double aT0, double aTn, double aS0, double aSn, double aS0B) {
        SDiagramLine l{};
        l.T0 = aT0;
        l.Tn = aTn;
        l.S0 = aS0;
        l.Sn = aSn;
        l.S0B = aS0B;
        l.isExist = 1;
        return l;
    };
    // The gaps leave room to break one rule at a time: F.T0 = 695 falls below the 700 of P_S yet
    // stays above F's own nose at 650, so 3186 comes alone.
    c.F = line(800, 650, 5, 2, 6);
    c.P_S = line(700, 550, 6, 3, 7);
    c.P_F = line(690, 540, 7, 4, 8);
    c.B_S = line(500, 400, 5, 2, 6);
    c.B_F = line(480, 380, 6, 3, 7);
    return c;
}
} // namespace

TEST_F(CctEditor, PrecisionOfTimesAndTemperatures)
{
    // At least three digits, and one for each integer digit of longer times: 12345 needs five. A
    // time as large as 1e9 falls back to three.
    const std::pair<double, int> times[] = {{45.5, 3}, {100, 3}, {150, 3}, {1000, 4}, {12345, 5}, {1e9, 3}};
    for (auto [t, digits] : times)
        EXPECT_EQ(CctTimePrecision(t), digits) << t;
    const std::pair<double, int> temperatures[] = {{850, 4}, {723.5, 4}, {1000, 4}, {100, 3}};
    for (auto [t, digits] : temperatures)
        EXPECT_EQ(CctTemperaturePrecision(t), digits) << t;
}

TEST_F(CctEditor, EachLineRuleWithItsMessage)
{
    using M = std::vector<std::uint32_t>;
    // A plain function pointer holds the change, so the lambdas in the table cannot capture
    // anything.
    struct SCase
    {
        const char*                 what;
        void (*change)(SMetContext&);
        M                           messages;
    };
    // Each value crosses just the limit under test. P_S.Sn = 4.5 passes the P_F nose at 4 but
    // stays before its own branches at 6 and 7, so 3175 is the sole message. The vectors are
    // compared whole, so the order of messages counts too.
    const SCase cases[] = {
        {"ordered", [](SMetContext&) {}, {}},
        {"F upper time before nose", [](SMetContext& c) { c.F.S0 = 1; }, {3159}},
        {"F lower time before nose", [](SMetContext& c) { c.F.S0B = 1; }, {3160}},
        {"F both times", [](SMetContext& c) { c.F.S0 = 1, c.F.S0B = 1; }, {3159, 3160}},
        {"F nose above upper branch", [](SMetContext& c) { c.F.Tn = 850; }, {3169}},
        {"F below pearlite", [](SMetContext& c) { c.F.T0 = 695; }, {3186}},
        {"P_S upper time", [](SMetContext& c) { c.P_S.S0 = 2; }, {3161}},
        {"P_S lower time", [](SMetContext& c) { c.P_S.S0B = 2; }, {3162}},
        {"P_S nose after P_F nose", [](SMetContext& c) { c.P_S.Sn = 4.5; }, {3175}},
        {"P_F nose above upper branch", [](SMetContext& c) { c.P_F.Tn = 695; }, {3171}},
        {"P_F above P_S", [](SMetContext& c) { c.P_F.T0 = 710; }, {3177}},
        {"B_S upper time", [](SMetContext& c) { c.B_S.S0 = 1; }, {3165}},
        {"B_S lower time", [](SMetContext& c) { c.B_S.S0B = 1; }, {3166}},
        {"B_S nose after B_F nose", [](SMetContext& c) { c.B_S.Sn = 3.5; }, {3176}},
        {"B_F nose above upper branch", [](SMetContext& c) { c.B_F.Tn = 490; }, {3173}},
        {"B_F above B_S", [](SMetContext& c) { c.B_F.T0 = 510; }, {3178}},
        {"F missing: its rules do not apply", [](SMetContext& c) { c.F.isExist = 0, c.F.S0 = 1; }, {}},
        {"B_F missing: no nose order", [](SMetContext& c) { c.B_F.isExist = 0, c.B_S.Sn = 3.5; }, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh diagram for each case, so changes do not add up.
        SMetContext context = orderedLines();
        c.change(context);
        EXPECT_EQ(CctCheckMessages(context), c.messages);
    }
}

TEST_F(CctEditor, PreviewRefusesAnUpperTimeBeforeTheNose)
{
    CDlgEdit& dlg = open(contextOf(21));
    ASSERT_TRUE(dlg.HasCheckBox(kCctF));
    const double nose = dlg.Cell(3, kCctColumnTime).value;
    const int    graphs = dlg.GraphGeneration();
    m_prompt.m_shown.clear();
    // Row 2 is the upper branch and row 3 the nose; half the nose's time is earlier than the nose
    // whatever the calculated diagram gives.
    dlg.OnEndEdit(2, kCctColumnTime, nose / 2);
    dlg.OnPreview();
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3159});
    // An unchanged generation shows that the refused preview did not redraw the graph.
    EXPECT_EQ(dlg.GraphGeneration(), graphs);
    EXPECT_FALSE(dlg.OnOK());
}

TEST_F(CctEditor, EditsAreStepsAndANewEditDropsTheRedoBranch)
{
    CDlgEdit&     dlg = open(contextOf(21));
    const double  start = dlg.Cell(14, kCctColumnTemperature).value;  // B_S upper branch
    EXPECT_FALSE(dlg.IsModified());
    for (int i = 1; i <= 3; ++i)
        dlg.OnEndEdit(14, kCctColumnTemperature, start + i);
    EXPECT_TRUE(dlg.IsModified());
    // The opening state is a step too: one plus three edits.
    EXPECT_EQ(dlg.Manager()->GetStepCount(), 4);
    dlg.OnUndo();
    dlg.OnUndo();
    EXPECT_TRUE(dlg.CanRedo());
    EXPECT_NEAR(dlg.Cell(14, kCctColumnTemperature).value, start + 1, 1e-9);
    dlg.OnEndEdit(14, kCctColumnTemperature, start + 10);
    EXPECT_FALSE(dlg.CanRedo());
    // Two undos leave the opening state and the first edit; the new edit replaces the two undone
    // steps, so 4 - 2 + 1 = 3.
    EXPECT_EQ(dlg.Manager()->GetStepCount(), 3);
    dlg.OnUndo();
    EXPECT_NEAR(dlg.Cell(14, kCctColumnTemperature).value, start + 1, 1e-9);

    // Times go in as ln t and come out as e^S.
    dlg.OnEndEdit(15, kCctColumnTime, 12345.0);
    EXPECT_NEAR(dlg.Cell(15, kCctColumnTime).value, 12345.0, 1e-8);
    EXPECT_EQ(dlg.Cell(15, kCctColumnTime).precision, 5);
}

TEST_F(CctEditor, ResetIsOneUndoableStep)
{
    const SMetContext context = contextOf(21);
    CDlgEdit&         dlg = open(context);
    const double      start = dlg.Cell(14, kCctColumnTemperature).value;
    dlg.OnEndEdit(14, kCctColumnTemperature, start - 20);
    const int steps = dlg.Manager()->GetStepCount();
    dlg.OnReset();
    // Reset appends a step instead of clearing the history, which is why the edit before it can be
    // undone back to.
    EXPECT_EQ(dlg.Manager()->GetStepCount(), steps + 1);
    EXPECT_NEAR(dlg.Cell(14, kCctColumnTemperature).value, start, 1e-9);
    dlg.OnUndo();
    EXPECT_NEAR(dlg.Cell(14, kCctColumnTemperature).value, start - 20, 1e-9);
}

TEST_F(CctEditor, FerriteRuleWalksBackAndShows3522Once)
{
    // A group-61 diagram without its ferrite line, kept as edited.
    SMetContext context = contextOf(61);
    context.F.isExist = 0;
    // The flag 1 keeps the diagram as passed in, with F missing.
    CDlgEdit& dlg = open(context, 1);
    EXPECT_EQ(shownCount(3522), 1);
    const double ms = dlg.Cell(21, kCctColumnTemperature).value;
    dlg.OnEndEdit(21, kCctColumnTemperature, ms - 5);
    dlg.OnEndEdit(21, kCctColumnTemperature, ms - 10);
    dlg.OnEndEdit(21, kCctColumnTemperature, ms - 15);
    m_prompt.m_shown.clear();
    // From index 3 a plain undo would stop at 2. That step has no ferrite line either, nor has 1,
    // so the walk ends at 0.
    dlg.OnUndo();
    // Every step lacks the line: back to the first, one message.
    EXPECT_EQ(shownCount(3522), 1);
    EXPECT_EQ(dlg.Manager()->GetCurrentIndex(), 0);
    EXPECT_FALSE(dlg.CanUndo());
}

TEST_F(CctEditor, TreeBlocksAndCheckBoxes)
{
    {
        CDlgEdit& dlg = open(contextOf(41));
        EXPECT_FALSE(dlg.HasCheckBox(kCctF));
        EXPECT_TRUE(dlg.IsFerriteGrey());
        EXPECT_FALSE(dlg.OnTreeClicked(1));
        EXPECT_FALSE(dlg.IsExpanded(kCctF));
        EXPECT_TRUE(dlg.OnTreeClicked(9));  // P_F always
    }
    {
        CDlgEdit& dlg = open(contextOf(21));
        ASSERT_TRUE(dlg.IsChecked(kCctBS));
        ASSERT_TRUE(dlg.IsExpanded(kCctBS));
        const int steps = dlg.Manager()->GetStepCount();
        dlg.OnCheckClicked(13, false);  // B_S switched off: stored, collapsed
        EXPECT_EQ(dlg.Manager()->GetStepCount(), steps + 1);
        EXPECT_FALSE(dlg.IsExpanded(kCctBS));
        EXPECT_FALSE(dlg.OnTreeClicked(13));  // a missing line does not open
        dlg.OnCheckClicked(9, true);          // P_F has no check box: nothing recorded
        EXPECT_EQ(dlg.Manager()->GetStepCount(), steps + 1);
    }
}

TEST_F(CctEditor, ToolSteelWithoutFerriteAndPearliteStartGets3572)
{
    SMetContext context = contextOf(31);
    CDlgEdit&   dlg = open(context);
    ASSERT_TRUE(dlg.HasCheckBox(kCctF));
    dlg.OnCheckClicked(1, false);
    dlg.OnCheckClicked(5, false);
    m_prompt.m_shown.clear();
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(shownCount(3572), 1);
}

TEST_F(CctEditor, EditedContextKeepsTheSteelOfTheWorkingRecord)
{
    SMetContext edited = contextOf(21);
    SMetContext working = edited;
    working.Mn = 0.9;
    working.Grain = 55.0;
    edited.M_S.T0 = 333.0;
    CDlgEdit dlg;
    // No OnInitDialog here: the merge needs just the two contexts. Each value checked differs
    // between them, so it shows which side it came from.
    dlg.SetContexts(edited, working);
    SMetContext out{};
    dlg.GetEditedContext(out);
    EXPECT_EQ(out.Mn, 0.9);
    EXPECT_EQ(out.Grain, 55.0);
    EXPECT_EQ(out.M_S.T0, 333.0);
}

TEST_F(CctEditor, DiagramTheModelRefusesCannotBeTakenWithOK)
{
    // The lines pass every rule, but no alloying at all: the model refuses every calculation,
    // so OK must not hand the diagram to the steel.
    SMetContext context = contextOf(17);
    // Cleared after contextOf has calculated, so the lines are still those of a valid diagram and
    // the refusal comes from the model, not from a line rule.
    context.Mn = context.Si = context.Cr = context.Ni = context.Mo = context.V = context.W = 0.0;
    CDlgEdit& dlg = open(context, 1);
    EXPECT_GE(shownCount(3036), 1);
    m_prompt.m_shown.clear();
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_GE(shownCount(3036), 1);
}
