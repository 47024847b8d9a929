// The 2D calculation record: stored layouts of its parts, the version gates of the record,
// the conversion of older shapes, copying, the point location and the body integrals on it.
#include "projectfixture.h"

#include "platform/prompt.h"

#include "femfiles/bodyintegrals.h"
#include "project/document.h"
#include "project/fem2d/femrecordadapter.h"
#include "project/fem2d/meshelements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The first aHistory steps cool by 100 from 900 at intervals of 10: with 3, the temperatures are
// 900, 800, 700 and the times 0, 10, 20. With the default 0 both arrays stay empty. extraA and
// extraB are never filled here, which the copy test relies on.
std::unique_ptr<C2DNode23> makeNode(int aId, double aX, double aY, int aHistory = 0)
{
    auto node = std::make_unique<C2DNode23>();
    node->id = aId;
    node->x = aX;
    node->y = aY;
    for (int i = 0; i < aHistory; ++i)
    {
        node->temperatures.Add(900.0 - 100.0 * i);
        node->times.Add(10.0 * i);
    }
    return node;
}

// The numbers are stored as given. Elements name nodes counting from 1, so number 1 means the
// record's nodes[0].
std::unique_ptr<C2DElement> makeElement(std::initializer_list<int> aNumbers)
{
    auto element = std::make_unique<C2DElement>();
    for (int number : aNumbers)
        element->nodes.Add(number);
    return element;
}

/// A record read from aData as a file of layout aVersion would hold it.
std::unique_ptr<C2DFEMProject25> loadRecord(const Bytes& aData, int aVersion)
{
    CArchive ar(static_cast<const std::vector<std::uint8_t>&>(aData));
    // The version must be set before the read, because the record's layout is chosen by it. Set
    // later, the bytes would be read in whatever layout the context started with.
    ar.Context().FileVersionIndex = aVersion;
    std::unique_ptr<C2DFEMProject25> record = ar.ReadOwned<C2DFEMProject25>();
    // Leftover bytes show a version gate that skipped a field the file holds. It is an EXPECT, so
    // the record is still returned and the caller's own checks run too.
    EXPECT_TRUE(ar.AtEnd()) << ar.BytesLeft() << " bytes left unread";
    return record;
}
} // namespace

TEST(Fem2d, StoredLayoutsOfTheParts)
{
    C2DNode23 node;
    node.id = 7;
    node.x = 1.5;
    node.y = -2.0;
    node.temperatures.Add(800.0);
    node.times.Add(3.0);
    node.quench.HV = 400.0;
    node.quench.HSH = 60.0;
    node.temper.A5 = 12.0;
    node.shares.XA = 5.0;
    // A result block is ten doubles followed by 48 spare zero bytes, 128 bytes in all. HV comes
    // first, HSH fourth and A5 last, which is why 400 and 60 stand at those places here and 12
    // ends the tempering block.
    Bytes quench = Bytes().f64s({400, 0, 0, 60, 0, 0, 0, 0, 0, 0});
    quench.insert(quench.end(), 48, 0);
    Bytes temper = Bytes().f64s({0, 0, 0, 0, 0, 0, 0, 0, 0, 12});
    temper.insert(temper.end(), 48, 0);
    // The i32 after the coordinates is the number of history steps. The temperature and time
    // follow it, then the quench block, the temper block and five shares with XA last. extraA and
    // extraB come at the end with one double each for the single step, although the node has
    // neither.
    const Bytes nodeBytes = Bytes()
                                .i32(7)
                                .f64(1.5)
                                .f64(-2.0)
                                .i32(1)
                                .f64(800.0)
                                .f64(3.0)
                                .append(quench)
                                .append(temper)
                                .f64s({0, 0, 0, 0, 5})
                                .f64(0.0)   // extraA: missing, written as zeros
                                .f64(0.0);  // extraB
    EXPECT_EQ(Store(node), nodeBytes);

    C2DElement element;
    element.id = 3;
    element.nodes.Add(1);
    element.nodes.Add(2);
    element.nodes.Add(5);
    // The first 3 is the element's id, the second the number of nodes that follow.
    EXPECT_EQ(Store(element), Bytes().i32(3).i32(3).i32(1).i32(2).i32(5));

    C2DCut cut;
    EXPECT_EQ(Store(cut), Bytes().i32(0));

    C2DTimeStep step;
    step.time = 2.5;
    // The two object lists of a time step have 16-bit counts, unlike the 32-bit counts of the node
    // and element number lists.
    EXPECT_EQ(Store(step), Bytes().f64(2.5).u16(0).u16(0));
    auto edge = std::make_unique<C2DEdge>();
    edge->heatFlow1 = -4.0;
    edge->element = 9;
    step.surfaceEdges.Add(std::move(edge));
    step.conditions.Add(std::make_unique<C2DMacroEdgeCondition>());
    // Conditions are stored before edges, whatever order they were added in. The -1 values are
    // defaults this test never sets: the first field of a condition and the last of an edge.
    EXPECT_EQ(Store(step), Bytes()
                               .f64(2.5)
                               .u16(1)
                               .newClass(8, "C2DMacroEdgeCondition")
                               .i32(-1)
                               .f64(0.0)
                               .u16(1)
                               .newClass(8, "C2DEdge")
                               .f64(-4.0)
                               .f64(0.0)
                               .i32(9)
                               .i32(0)
                               .i32(0)
                               .i32(-1));

    // A copy of a time step owns copies of its conditions and edges.
    C2DTimeStep copy(step);
    copy.surfaceEdges[0]->heatFlow1 = 1.0;
    EXPECT_EQ(step.surfaceEdges[0]->heatFlow1, -4.0);
}

// The nine-value block lacks the fourth value, HSH, so everything after it sits one place earlier.
// The filler values 2 to 9 make a shift visible: Rm must come out as 4 and A5 as 9. A reader that
// took the fourth double for HSH would fail both checks.
TEST(Fem2d, NodeResultBlocksOfOlderFiles)
{
    // Nine values and 48 spare bytes ("Durenox 2.3" to "2.5.3"), or 16 spare bytes (older):
    // HSH not available, or left as it was.
    auto block9 = [](std::size_t aSpare, double aHV) {
        Bytes b = Bytes().f64s({aHV, 2, 3, 4, 5, 6, 7, 8, 9});
        b.insert(b.end(), aSpare, 0);
        return b;
    };
    // For the 2.2 layout hsh is 0, the value a fresh node already has, since the reader does not
    // touch the field. The later nine-value layouts set it to -1.
    struct Case
    {
        int         version;
        std::size_t spare;
        double      hsh;
    };
    for (const Case c : {Case{kDurenox_2_3, 48, -1.0}, Case{kDurenox_2_5_3, 48, -1.0}, Case{kDurenox_2_2, 16, 0.0}})
    {
        SCOPED_TRACE(c.version);
        const Bytes data = Bytes()
                               .i32(1)
                               .f64(0)
                               .f64(0)
                               .i32(1)
                               .f64(700)
                               .f64(1)
                               .append(block9(c.spare, 300))
                               .append(block9(c.spare, 250))
                               .f64s({1, 2, 3, 4, 5})
                               .f64(6.0);  // extraA only: these files hold no extraB
        const auto node = Load<C2DNode23>(data, c.version);
        EXPECT_EQ(node->quench.HV, 300.0);
        EXPECT_EQ(node->quench.Rm, 4.0);
        EXPECT_EQ(node->quench.A5, 9.0);
        EXPECT_EQ(node->quench.HSH, c.hsh);
        EXPECT_EQ(node->temper.HV, 250.0);
        EXPECT_EQ(node->shares.XA, 5.0);
        // The size is asserted before the element is read, since an old file gives extraB no data
        // of its own and an empty array here would make the next line read out of range.
        ASSERT_EQ(node->extraB.GetSize(), 1);
        EXPECT_EQ(node->extraB[0], 6.0) << "a copy of extraA";
    }
}

// The first case lies between the two gates, so it has a length but no time steps. The second lies
// before both and gets the default length 1.0. The third is the first version with time steps.
// loadRecord also checks that every byte was used, so a gate placed at the wrong version shows up
// there as well.
TEST(Fem2d, VersionGatesOfTheRecord)
{
    struct Case
    {
        int    version;
        double heatTreatedLength;
        int    timeSteps;
    };
    // From "Kalorix 3.2.0" the treated length, from "Kalorix 3.2.0.3" the time steps.
    for (const Case c : {Case{kKalorix_3_2_0_2, 2.5, 0}, Case{kKalorix_3_1_5_4, 1.0, 0}, Case{kKalorix_3_2_0_3, 2.5, 1}})
    {
        SCOPED_TRACE(c.version);
        FixtureWriter w;
        WriteRecordFixture(w, c.version, C2DFEMProject25::kFluxImport, -1);
        const auto record = loadRecord(w.b, c.version);
        EXPECT_EQ(record->heatTreatedLength, c.heatTreatedLength);
        EXPECT_EQ(record->timeSteps.GetSize(), c.timeSteps);
        EXPECT_EQ(record->nodes.GetSize(), 4);
        EXPECT_EQ(record->monitoringPoints.GetSize(), 1);
    }
}

TEST(Fem2d, OlderShapesBecomeCurrentShapes)
{
    struct Case
    {
        std::int32_t stored;
        std::int32_t type;
        std::int32_t symmetric;
    };
    // The one old number decides both the type and the symmetry: 5 becomes a bar with symmetric 0,
    // 3 a ring with symmetric 1. The number 12 stays as it is and counts as symmetric.
    for (const Case c : {Case{5, kShapeBar, 0}, Case{3, kShapeRing, 1}, Case{9, kShapeTK24, 0}, Case{12, 12, 1}})
    {
        SCOPED_TRACE(c.stored);
        FixtureWriter w;
        WriteRecordFixture(w, kKalorix_3_1_5_2, C2DFEMProject25::kOwnCalculation, c.stored);
        const auto record = loadRecord(w.b, kKalorix_3_1_5_2);
        EXPECT_EQ(record->shape.type, c.type);
        EXPECT_EQ(record->shape.symmetric, c.symmetric);
        EXPECT_EQ(record->shape.initialTemperature, 850.0) << "the stored values are copied in";
    }
    // The non-symmetric bar keeps the selection of its default body.
    FixtureWriter w;
    WriteRecordFixture(w, kKalorix_3_1_5_2, C2DFEMProject25::kOwnCalculation, 5);
    const auto record = loadRecord(w.b, kKalorix_3_1_5_2);
    // The pointer is asserted first because the next line dereferences it. The class name is
    // compared because type and symmetric alone do not show which points object was built.
    ASSERT_TRUE(record->shape.pointsData);
    EXPECT_STREQ(record->shape.pointsData->GetRuntimeClass()->m_name, "CShapePointsNBarData");
}

TEST(Fem2d, EmptyRecordAndImportedShape)
{
    C2DFEMProject25 record;
    record.stepCount = 12;
    record.duration = 60.5;
    // 1 << 40 does not fit in 32 bits, so a time stamp cut to an int on the way would come back as
    // 0.
    record.timeStamp = std::int64_t{1} << 40;
    // The line break inside the name comes back as one space, while the notice below keeps its
    // breaks.
    record.name = L"Těleso\r\n2";
    record.notice = L"řádek 1\r\nřádek 2";
    record.hasBainite = 1;
    record.temperTemperature = 610.0;
    // A record of an own calculation needs a built shape before it is stored. The document tests
    // show a save failing when the shape was never built.
    record.shape.BuildDefault(kShapeCylinder, 1);
    Bytes stored = Store(record);
    const auto back = Load<C2DFEMProject25>(stored, kCurrentFileVersion);
    EXPECT_EQ(back->stepCount, 12);
    EXPECT_EQ(back->duration, 60.5);
    EXPECT_EQ(back->timeStamp, std::int64_t{1} << 40);
    EXPECT_EQ(back->name, CString(L"Těleso 2")) << "a text line holds one line";
    EXPECT_EQ(back->notice, record.notice);
    EXPECT_EQ(back->hasBainite, 1);
    EXPECT_EQ(back->temperTemperature, 610.0);
    EXPECT_EQ(back->shape.type, kShapeCylinder);
    EXPECT_EQ(back->resultTemperMode, -1);

    // Imported bodies carry no shape: storing makes the record's own shape body-less.
    record.source = C2DFEMProject25::kFormingImport;
    // Storing changes the record in memory, not just the bytes: the cylinder built above is gone
    // afterwards. Code that still needs the shape must copy it before saving.
    stored = Store(record);
    EXPECT_EQ(record.shape.type, kShapeNoBody);
    EXPECT_EQ(Load<C2DFEMProject25>(stored, kCurrentFileVersion)->shape.type, kShapeNoBody);
    EXPECT_EQ(record.GetSourceName(), CString(L"Plastrom"));
}

TEST(Fem2d, StoredCountsNeverExceedWhatWasRead)
{
    // Each pair is the count in the file and the count expected after loading two nodes and two
    // elements. A count is held between 0 and the number read: 10 becomes 2 and -3 becomes 0, but
    // 1 is in range and stays 1 although two were read.
    for (auto [stored, expected] : {std::pair{10, 2}, std::pair{-3, 0}, std::pair{1, 1}})
    {
        C2DFEMProject25 record;
        // An imported source lets the record be stored without building a shape first.
        record.source = C2DFEMProject25::kFluxImport;
        record.nodes.Add(makeNode(0, 0, 0));
        record.nodes.Add(makeNode(1, 1, 0));
        // nodeCount and elementCount are fields apart from the arrays, so they can be set to
        // disagree with them.
        record.nodeCount = stored;
        record.elementCount = stored;
        record.elements.Add(makeElement({1, 2}));
        record.elements.Add(makeElement({2, 1}));
        const auto back = Load<C2DFEMProject25>(Store(record), kCurrentFileVersion);
        EXPECT_EQ(back->nodeCount, expected) << stored;
        EXPECT_EQ(back->elementCount, expected) << stored;
    }
}

TEST(Fem2d, IncompatibleResultsAreReportedOncePerRecord)
{
    CDurenoxDoc doc;
    for (const wchar_t* name : {L"A", L"B"})
    {
        auto record = std::make_unique<C2DFEMProject25>();
        record->name = name;
        record->resultsValid = 1;
        record->shape.BuildDefault(kShapeRing, 0);
        doc.projects.Add(std::move(record));
    }
    // NaN in a mechanical result marks it as not usable, and it must survive the save and load
    // below for the check to see it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Record B has a NaN in both the quench and the temper results, so nothing usable is left and
    // its results are dropped. Record A below has one in the quench results only and keeps
    // resultsValid.
    doc.projects[1]->metalurg.GetContext()->MechQuench.Rm = nan;
    doc.projects[1]->metalurg.GetContext()->MechTemper.HV = nan;
    doc.projects[0]->metalurg.GetContext()->MechQuench.HB = nan;  // tempering results still valid

    CScriptedPrompt prompt;
    CDurenoxDoc     back;
    // The prompt is set before loading because the message is raised during the load.
    back.SetPrompt(&prompt);
    LoadBytes(back, SaveBytes(doc));
    // One id is expected although B has two bad values: the message is per record and carries the
    // record's name.
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3599});
    EXPECT_EQ(prompt.m_shown[0].args, std::vector<CString>{L"B"});
    EXPECT_EQ(back.projects[0]->resultsValid, 1);
    EXPECT_EQ(back.projects[1]->resultsValid, 0);
    EXPECT_FALSE(back.IsModified()) << "the record stays loaded";
}

TEST(Fem2d, CopyKeepsOrTakesTimeSteps)
{
    C2DFEMProject25 source;
    source.name = L"zdroj";
    source.nodes.Add(makeNode(0, 0, 0, 3));  // imported node: no extra arrays
    source.cuts.Add(std::make_unique<C2DCut>());
    source.pointNodes.Add(0);
    source.timeSteps.Add(std::make_unique<C2DTimeStep>());
    source.metalurg.SetDiagramEdited(1);

    // The copy constructor takes the time steps as new objects, unlike the assignment tested
    // below.
    const C2DFEMProject25 copy(source);
    EXPECT_EQ(copy.timeSteps.GetSize(), 1);
    EXPECT_NE(copy.timeSteps[0], source.timeSteps[0]);
    EXPECT_EQ(copy.metalurg.IsDiagramEdited(), 1);
    ASSERT_EQ(copy.nodes[0]->extraA.GetSize(), 3) << "a copy gives the node zero-filled extra arrays";
    EXPECT_EQ(copy.nodes[0]->extraB[2], 0.0);

    // The target gets two nodes and two time steps where the source has one of each, so the counts
    // tell replaced contents from kept ones.
    C2DFEMProject25 target;
    for (double time : {1.0, 2.0})
    {
        auto step = std::make_unique<C2DTimeStep>();
        step->time = time;
        target.timeSteps.Add(std::move(step));
    }
    target.nodes.Add(makeNode(5, 1, 1));
    target.nodes.Add(makeNode(6, 1, 1));
    target = source;
    EXPECT_EQ(target.name, CString(L"zdroj"));
    EXPECT_EQ(target.nodes.GetSize(), 1);
    EXPECT_EQ(target.cuts.GetSize(), 1);
    EXPECT_EQ(target.pointNodes.GetSize(), 1);
    ASSERT_EQ(target.timeSteps.GetSize(), 2) << "assignment keeps the target's time steps";
    EXPECT_EQ(target.timeSteps[1]->time, 2.0);

    // RemoveAll also leaves the time steps alone, so code that wants an empty record must clear
    // them itself.
    target.RemoveAll();
    EXPECT_TRUE(target.nodes.IsEmpty());
    EXPECT_TRUE(target.pointNodes.IsEmpty());
    EXPECT_EQ(target.timeSteps.GetSize(), 2);
}

TEST(Fem2d, NodesHoldEqualStepTimesOnceAndChangeTheirOwn)
{
    // Stored and loaded: the nodes with the same times as the node before share its block, a
    // node with times of its own keeps them.
    C2DFEMProject25 stored;
    stored.source = C2DFEMProject25::kFormingImport;  // no shape to store
    for (int i = 0; i < 4; ++i)
        stored.nodes.Add(makeNode(i, i, 0, 3));
    // Node 3 now has the times 0, 11, 20, while the others have 0, 10, 20.
    stored.nodes[3]->times.SetAt(1, 11.0);
    const auto loaded = Load<C2DFEMProject25>(Store(stored), kCurrentFileVersion);
    ASSERT_EQ(loaded->nodes.GetSize(), 4);
    EXPECT_TRUE(loaded->nodes[1]->times.Shares(loaded->nodes[0]->times));
    EXPECT_TRUE(loaded->nodes[2]->times.Shares(loaded->nodes[0]->times));
    EXPECT_FALSE(loaded->nodes[3]->times.Shares(loaded->nodes[2]->times));
    EXPECT_EQ(loaded->nodes[3]->times[1], 11.0);

    // A change to one node's times is its own; a copied record shares until it changes.
    C2DNode23& second = *loaded->nodes[1];
    // The block is shared with nodes 0 and 2 at this point, so the write must first give this node
    // its own copy. It ends with 0, 10, 25, 30 and the other two keep 20 as their third time.
    second.times.SetAt(2, 25.0);
    second.times.Add(30.0);
    EXPECT_EQ(loaded->nodes[0]->times.GetSize(), 3);
    EXPECT_EQ(loaded->nodes[0]->times[2], 20.0);
    EXPECT_EQ(loaded->nodes[2]->times[2], 20.0);
    EXPECT_EQ(second.times[2], 25.0);
    const C2DFEMProject25 copy(*loaded);
    // The record is const, but its array hands out pointers to nodes that can be changed, so this
    // compiles. Only the copy's node 0 loses a time.
    copy.nodes[0]->times.RemoveAt(0);
    EXPECT_EQ(copy.nodes[0]->times.GetSize(), 2);
    EXPECT_EQ(loaded->nodes[0]->times.GetSize(), 3);
    EXPECT_EQ(copy.nodes[2]->times, loaded->nodes[2]->times);
}

TEST(Fem2d, FindElementAt)
{
    C2DFEMProject25 record;
    // Two unit squares side by side; above them a 6-node triangle (corners (0,2), (2,2), (0,4));
    // apart from them a 3-node and an 8-node element; last a square whose node numbers point
    // past the nodes.
    const double xy[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2},
                            {2, 2}, {1, 3}, {0, 4}, {0, 3}, {5, 5}, {6, 5}, {5, 6}};
    for (int i = 0; i < 15; ++i)
        record.nodes.Add(makeNode(i, xy[i][0], xy[i][1]));
    // Numbers 1, 2, 5, 4 mean the points at index 0, 1, 4, 3: (0,0), (1,0), (1,1), (0,1), running
    // round the square.
    record.elements.Add(makeElement({1, 2, 5, 4}));
    record.elements.Add(makeElement({2, 3, 6, 5}));
    record.elements.Add(makeElement({7, 8, 9, 10, 11, 12}));  // corner, mid-side, corner, ...
    record.elements.Add(makeElement({13, 14, 15}));
    // The three points are repeated only to reach eight nodes, since it is the node count that
    // rules the element out.
    record.elements.Add(makeElement({13, 14, 15, 13, 14, 15, 13, 14}));
    // Number 50 has no node among the 15. The element stands last, so a point found in no earlier
    // element reaches it, and the search must still return -1 without reading past the array.
    record.elements.Add(makeElement({1, 2, 50, 4}));

    struct Case
    {
        double x, y;
        int    element;
    };
    // The triangle's slanted side is x + y = 4, so (1.5, 2.4) with sum 3.9 lies just inside. (1.5,
    // 1.5) falls in the gap between the squares, which end at y = 1, and the triangle, which
    // starts at y = 2. (5.2, 5.2) is inside the 3-node element and still gives -1.
    const Case cases[] = {
        {0.5, 0.5, 0}, {1.0, 0.5, 0} /* the shared side belongs to the first */, {1.5, 0.5, 1},
        {0.2, 2.2, 2}, {0.2, 3.5, 2}, {1.0, 2.5, 2}, {1.5, 2.4, 2},
        {5.2, 5.2, -1} /* 3 and 8 nodes are never found */, {3.0, 3.0, -1}, {1.5, 1.5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record.FindElementAt(c.x, c.y), c.element) << c.x << ", " << c.y;
}

TEST(Fem2d, BodyIntegralsReadTheRecord)
{
    C2DFEMProject25 record;
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{2.0, 0.0}, std::pair{2.0, 1.0}, std::pair{0.0, 1.0}})
        record.nodes.Add(makeNode(0, x, y, 2));
    record.nodes[0]->quench.HV = 300.0;
    record.nodes[1]->quench.HV = 500.0;
    record.nodes[1]->temper.Re = 700.0;
    record.elements.Add(makeElement({1, 2, 3, 4}));
    auto cut = std::make_unique<C2DCut>();
    // A cut names its nodes by index from 0, unlike elements, which count from 1.
    cut->nodes.Add(0);
    cut->nodes.Add(1);
    record.cuts.Add(std::move(cut));

    const C2DFemRecordAdapter body(record);
    EXPECT_NEAR(FileLib::CalcElementVolume(false, body, 0, 1.0), 2.0, 1e-12);
    // The rectangle has area 2 and its centroid lies at x = 1, so turning it about the y axis
    // gives 2π · 1 · 2, about 12.57.
    EXPECT_NEAR(FileLib::CalcElementVolume(true, body, 0, 1.0), 2.0 * M_PI * 1.0 * 2.0, 1e-9);
    const double depths[] = {0.0, 2.0};
    // HV runs from 300 at depth 0 to 500 at depth 2, so its mean is 400.
    EXPECT_NEAR(FileLib::CalcCutMeanResult1(body, 0, depths, 0.0, 1.0, false, false), 400.0, 1e-12);
    EXPECT_EQ(body.GetNodeResult(1, true, 5), 700.0) << "Re";
    // The 1 is the step index: both nodes hold 900 at step 0 and 800 at step 1.
    EXPECT_NEAR(FileLib::CalcCutMeanNodeValue(body, 0, 1, false), 800.0, 1e-12);
    // Result 5 is the last one used here, and 6 must throw instead of returning some other field.
    EXPECT_THROW(body.GetNodeResult(0, false, 6), CInvalidArgException);
}

TEST(Fem2d, ViewerElementsOfTheRecordElements)
{
    struct Case
    {
        const char*                                   what;
        std::vector<std::vector<int>>                 elements;
        int                                           count;       // viewer elements
        int                                           edges;       // per element
        std::vector<unsigned>                         firstEdge;   // of the first element
    };
    // The whole list decides how elements are shown. The same six-node triangle has 3 edges of
    // three nodes among its own kind, but 6 edges of two nodes once a quadrilateral is present.
    // Viewer edges count nodes from 0, so numbers 1, 2 become {0, 1}.
    const Case cases[] = {
        {"two quadrilaterals", {{1, 2, 5, 4}, {2, 3, 6, 5}}, 2, 4, {0, 1}},
        {"quadratic triangles", {{1, 2, 3, 4, 5, 6}, {3, 7, 8, 9, 5, 4}}, 2, 3, {0, 1, 2}},
        {"a triangle among quadrilaterals", {{1, 2, 5, 4}, {2, 3, 5}}, 2, 4, {0, 1}},
        {"a quadrilateral among quadratic triangles: linear edges", {{1, 2, 3, 4, 5, 6}, {3, 7, 8, 5}}, 2, 6, {0, 1}},
        {"no elements", {}, 0, 0, {}},
        {"eight-node elements", {{1, 2, 3, 4, 5, 6, 7, 8}}, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTypedPtrArray<C2DElement> elements;
        for (const auto& numbers : c.elements)
        {
            auto element = std::make_unique<C2DElement>();
            for (int n : numbers)
                element->nodes.Add(n);
            elements.Add(std::move(element));
        }
        const std::unique_ptr<ContourSpace::CMeshElements> set = CreateMeshElements(elements);
        // A set is expected even for an empty list or for eight-node elements; it just has no
        // elements.
        ASSERT_TRUE(set);
        ASSERT_EQ(set->GetCount(), c.count);
        // Without this the checks below would ask an empty set for its first element.
        if (c.count == 0)
            continue;
        EXPECT_EQ(set->GetAt(0)->GetEdgeCount(), c.edges);
        const ContourSpace::CUIntArray& first = set->GetAt(0)->GetEdge(0)->GetNodes();
        // The sizes must match before the loop, which indexes firstEdge by the length of the
        // viewer's edge.
        ASSERT_EQ(first.GetSize(), static_cast<int>(c.firstEdge.size()));
        for (int k = 0; k < first.GetSize(); ++k)
            EXPECT_EQ(first[k], c.firstEdge[static_cast<std::size_t>(k)]);
    }
}
