// The thermal balance on a small hand-made record: a cylinder with two surface parts cooled in
// three sequences of 20 s, steps every 10 s (stored step k holds the flows of the step that ends
// at its time; the start state's flows count nowhere). Part 0 takes up 10 kW/m in the first
// sequence and 20 kW/m in the second and gives off 5 kW/m in the third; part 1 gives off
// 1 kW/m throughout.
#include "results/core/thermalbalance.h"

#include "graph2d/graph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"

#include <gtest/gtest.h>

namespace
{
struct SBalanceRecord
{
    SBalanceRecord()
    {
        record.name = L"válec";
        record.shape.type = kShapeCylinder;
        record.shape.symmetric = 0;
        auto node = std::make_unique<C2DNode23>();
        for (int k = 0; k <= 6; ++k)
        {
            node->times.Add(10.0 * k);
            node->temperatures.Add(800.0);
        }
        record.nodes.Add(std::move(node));
        for (int part = 0; part < 2; ++part)
        {
            auto side = std::make_unique<CSide22>();
            side->name = part == 0 ? CString(L"plášť") : CString(L"čelo");
            for (int s = 0; s < 3; ++s)
            {
                auto section = std::make_unique<CCoolingSection22>();
                section->active = 1;
                section->duration = 20.0;
                // The first sequence's medium warms linearly from 20 to 60 °C; the second's
                // temperature was calculated and stored per step.
                section->medium.startTemperature = 20.0;
                section->medium.endTemperature = 60.0;
                section->medium.specialDependence = s == 1 ? 1 : 0;
                side->AddSection(std::move(section));
            }
            record.shape.sides.Add(std::move(side));
        }
        const double part0[] = {0, 10000, 10000, 20000, 20000, -5000, -5000};
        for (int k = 0; k <= 6; ++k)
        {
            auto step = std::make_unique<C2DTimeStep>();
            step->time = 10.0 * k;
            for (int part = 0; part < 2; ++part)
            {
                auto edge = std::make_unique<C2DEdge>();
                edge->macroEdge = part;
                edge->heatFlow1 = edge->heatFlow2 = part == 0 ? part0[k] : -1000.0;
                step->surfaceEdges.Add(std::move(edge));
                auto condition = std::make_unique<C2DMacroEdgeCondition>();
                condition->macroEdge = part;
                condition->mediumTemperature = 100.0 + k;
                step->conditions.Add(std::move(condition));
            }
            record.timeSteps.Add(std::move(step));
        }
    }
    C2DFEMProject25 record;
};

const C2DGraphSet& graphSet(const CLabelManager& aPage)
{
    return *dynamic_cast<C2DLabel&>(*aPage.GetLabel(0)).GetGraphSet();
}

std::vector<C2DPoint> pointsOf(const C2DGraph& aGraph)
{
    const auto&           curve = dynamic_cast<const C2DPointSkeleton&>(aGraph);
    std::vector<C2DPoint> points(static_cast<std::size_t>(curve.GetPointCount()));
    for (int i = 0; i < curve.GetPointCount(); ++i)
        curve.GetPoint(points[static_cast<std::size_t>(i)], i);
    return points;
}

void expectRow(const SOverviewRow& aRow, std::array<double, 5> aExpected, int aLine)
{
    const double got[] = {aRow.duration, aRow.suppliedEnergy, aRow.removedEnergy, aRow.suppliedPower, aRow.removedPower};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(got[i], aExpected[i], 1e-9) << "row of line " << aLine << ", column " << i + 1;
}
} // namespace

TEST(ThermalBalance, SequencesCoverTheirStepsAndTheFactorsFollowTheShape)
{
    SBalanceRecord                      fixture;
    const std::vector<SBalanceSequence> sequences = BalanceSequences(fixture.record);
    ASSERT_EQ(sequences.size(), 3u);
    EXPECT_EQ(sequences[1].start, 20.0);
    EXPECT_EQ(sequences[1].end, 40.0);
    EXPECT_EQ(sequences[1].firstStep, 2);
    EXPECT_EQ(sequences[1].endStep, 4);

    // An inactive section is no sequence.
    fixture.record.shape.GetSide(0)->GetSectionAt(1)->active = 0;
    EXPECT_EQ(BalanceSequences(fixture.record).size(), 2u);

    // f and L: a cylinder without its flag counts once and is no elongated body; a bar with its
    // flag is a quarter, over its heat-treated length.
    fixture.record.heatTreatedLength = 2.5;
    SBalanceChoices choices = InitialBalanceChoices(fixture.record);
    EXPECT_EQ(choices.factor, 1.0);
    EXPECT_EQ(choices.length, 1.0);
    EXPECT_EQ(choices.partInBalance, (std::vector<int>{1, 1}));
    EXPECT_EQ(choices.sequences, (std::vector<int>{1, 1}));
    fixture.record.shape.type = kShapeBar;
    fixture.record.shape.symmetric = 1;
    choices = InitialBalanceChoices(fixture.record);
    EXPECT_EQ(choices.factor, 4.0);
    EXPECT_EQ(choices.length, 2.5);

    fixture.record.shape.sides.RemoveAll();
    EXPECT_THROW(BalanceSequences(fixture.record), CInvalidArgException);
}

TEST(ThermalBalance, OverviewCellsAndTotals)
{
    SBalanceRecord  fixture;
    SBalanceChoices choices = InitialBalanceChoices(fixture.record);
    SOverviewTable  table = TempOverview(fixture.record, choices);
    ASSERT_EQ(table.rows.size(), 3u);
    // s, kJ supplied, kJ removed, kW supplied, kW removed.
    expectRow(table.rows[0], {20, 200, 20, 10, 1}, __LINE__);
    expectRow(table.rows[1], {20, 400, 20, 20, 1}, __LINE__);
    expectRow(table.rows[2], {20, 0, 120, 0, 6}, __LINE__);
    expectRow(table.total, {60, 600, 160, 30, 8}, __LINE__);

    // Part 1 left out of the balance; the third sequence out of the totals but in its own row.
    choices.partInBalance[1] = 0;
    choices.sequences[2] = 0;
    table = TempOverview(fixture.record, choices);
    expectRow(table.rows[2], {20, 0, 100, 0, 5}, __LINE__);
    expectRow(table.total, {40, 600, 0, 30, 0}, __LINE__);

    // The whole body: f and L multiply every value.
    choices.factor = 4.0;
    choices.length = 0.5;
    expectRow(TempOverview(fixture.record, choices).rows[0], {20, 400, 0, 20, 0}, __LINE__);
}

TEST(ThermalBalance, SevenDigits)
{
    const struct
    {
        double         value;
        const wchar_t* text;
    } cases[] = {{30, L"30.00000"}, {0.5, L"0.500000"}, {1234.5, L"1234.500"}, {1.0, L"1.000000"},
                 {9999999.0, L"9999999"}, {12345678.0, L"12345678"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatSevenDigits(c.value), CString(c.text)) << c.value;
}

TEST(ThermalBalance, TableClicks)
{
    SBalanceRecord  fixture;
    SBalanceChoices choices = InitialBalanceChoices(fixture.record);
    const int       rows = 5;  // header, three sequences, total
    // "Sekvence" clears every sequence, then sets them all again.
    EXPECT_TRUE(OverviewClick(choices, 0, 0, rows, false));
    EXPECT_EQ(choices.sequences, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(OverviewClick(choices, 0, 0, rows, false));
    EXPECT_EQ(choices.sequences, (std::vector<int>{1, 1, 1}));
    // The headers of the power columns switch their series.
    EXPECT_TRUE(OverviewClick(choices, 0, 4, rows, false));
    EXPECT_FALSE(choices.supplied);
    EXPECT_TRUE(OverviewClick(choices, 0, 5, rows, false));
    EXPECT_FALSE(choices.removed);
    EXPECT_TRUE(OverviewClick(choices, 0, 4, rows, false));
    EXPECT_TRUE(choices.supplied);
    // A sequence's box takes its new state; the total row, other cells and r < 0 do nothing.
    EXPECT_TRUE(OverviewClick(choices, 2, 0, rows, false));
    EXPECT_EQ(choices.sequences, (std::vector<int>{1, 0, 1}));
    const SBalanceChoices before = choices;
    for (auto [row, col] : {std::pair{4, 0}, {4, 3}, {1, 2}, {0, 1}, {-1, 0}})
    {
        EXPECT_FALSE(OverviewClick(choices, row, col, rows, false)) << row << ", " << col;
        EXPECT_EQ(choices.sequences, before.sequences);
        EXPECT_EQ(choices.supplied, before.supplied);
        EXPECT_EQ(choices.removed, before.removed);
    }

    // The settings: column 1 the balance, column 2 the medium graph; names and header nothing.
    EXPECT_TRUE(SettingsClick(choices, 2, 1, 3, false));
    EXPECT_EQ(choices.partInBalance, (std::vector<int>{1, 0}));
    EXPECT_TRUE(SettingsClick(choices, 1, 2, 3, false));
    EXPECT_EQ(choices.partInMediumGraph, (std::vector<int>{0, 1}));
    EXPECT_FALSE(SettingsClick(choices, 1, 0, 3, true));
    EXPECT_FALSE(SettingsClick(choices, 0, 1, 3, true));
    EXPECT_EQ(choices.partInBalance, (std::vector<int>{1, 0}));
}

TEST(ThermalBalance, PowerGraph)
{
    SBalanceRecord  fixture;
    SBalanceChoices choices = InitialBalanceChoices(fixture.record);
    CLabelManager   page;
    ShowThermalWork(page, fixture.record, choices);
    ASSERT_EQ(page.GetLabelCount(), 1);
    const C2DGraphSet& set = graphSet(page);
    // Check lines after the first and the second sequence only.
    ASSERT_EQ(set.GetXAxis()->GetCheckPointCount(), 2);
    EXPECT_EQ(set.GetXAxis()->GetCheckPoint(0)->GetValue(), 20.0);
    EXPECT_EQ(set.GetXAxis()->GetCheckPoint(1)->GetValue(), 40.0);
    const C2DGraphSubSet& axis = *set.GetLeftTopSubSet();
    // Supplied and removed in the first two sequences, only removed in the third.
    ASSERT_EQ(axis.GetGraphCount(), 5);
    CString name;
    name.Format(CStringEx(3563).GetString(), 3);
    EXPECT_EQ(axis.GetGraph(4)->GetName(), name);
    // Each step's power over its own interval: the second sequence's two steps from 20 to 40 s.
    const std::vector<C2DPoint> supplied = pointsOf(*axis.GetGraph(2));
    ASSERT_EQ(supplied.size(), 4u);
    const double x[] = {20.0, 30.0, 30.0, 40.0};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(supplied[i].GetX(), x[i]);
        EXPECT_EQ(supplied[i].GetY(), 20.0);
    }
    // At the change of medium the removed power steps from the second's 1 kW to the third's 6.
    EXPECT_EQ(pointsOf(*axis.GetGraph(3)).back().GetX(), 40.0);
    EXPECT_EQ(pointsOf(*axis.GetGraph(3)).back().GetY(), 1.0);
    const std::vector<C2DPoint> removed = pointsOf(*axis.GetGraph(4));
    ASSERT_EQ(removed.size(), 4u);
    EXPECT_EQ(removed[0].GetX(), 40.0);
    EXPECT_EQ(removed[0].GetY(), 6.0);

    // Without part 1 and without the supplied series: the removed power of the third sequence
    // alone; the x range stays automatic without the last sequence.
    choices.partInBalance[1] = 0;
    choices.supplied = false;
    ShowThermalWork(page, fixture.record, choices);
    ASSERT_EQ(page.GetLabelCount(), 1);
    EXPECT_EQ(graphSet(page).GetLeftTopSubSet()->GetGraphCount(), 1);
    choices.sequences = {1, 1, 0};
    ShowThermalWork(page, fixture.record, choices);
    EXPECT_EQ(graphSet(page).GetLeftTopSubSet()->GetGraphCount(), 0);
    EXPECT_EQ(graphSet(page).GetXAxis()->GetCheckPointCount(), 2);
}

TEST(ThermalBalance, MediumGraph)
{
    SBalanceRecord  fixture;
    SBalanceChoices choices = InitialBalanceChoices(fixture.record);
    CLabelManager   page;
    ShowMediumTemperature(page, fixture.record, choices);
    const C2DGraphSubSet& axis = *graphSet(page).GetLeftTopSubSet();
    ASSERT_EQ(axis.GetGraphCount(), 6);  // two parts, three sequences
    // The linear course from 20 to 60 °C across the first sequence's steps.
    const std::vector<C2DPoint> linear = pointsOf(*axis.GetGraph(0));
    ASSERT_EQ(linear.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(linear[i].GetX(), 10.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(linear[i].GetY(), 20.0 + 20.0 * static_cast<double>(i));
    }
    // The stored course: each step's value at its own time, the time the step ends; what the
    // medium had at the sequence's start is not stored.
    const std::vector<C2DPoint> stored = pointsOf(*axis.GetGraph(1));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].GetX(), 30.0);
    EXPECT_EQ(stored[0].GetY(), 103.0);
    EXPECT_EQ(stored[1].GetX(), 40.0);
    EXPECT_EQ(stored[1].GetY(), 104.0);
    EXPECT_EQ(axis.GetGraph(3)->GetColor(), RGB(0, 255, 0));

    // A tank starts from its own start temperature: where the part's medium ended (the linear
    // course at 60 °C) when it takes it from the previous sequence, else its initial one.
    CTransferedHeatEnergy& tank = fixture.record.shape.GetSide(0)->GetSectionAt(1)->medium.heatEnergy;
    fixture.record.shape.GetSide(0)->GetSectionAt(1)->medium.mediumTemperatureKind = 1;
    tank.initialTemperature = 25.0;
    for (const bool previous : {true, false})
    {
        tank.fromPreviousSection = previous ? 1 : 0;
        ShowMediumTemperature(page, fixture.record, choices);
        const std::vector<C2DPoint> tankCourse = pointsOf(*graphSet(page).GetLeftTopSubSet()->GetGraph(1));
        ASSERT_EQ(tankCourse.size(), 3u);
        EXPECT_EQ(tankCourse[0].GetX(), 20.0);
        EXPECT_DOUBLE_EQ(tankCourse[0].GetY(), previous ? 60.0 : 25.0);
        EXPECT_EQ(tankCourse[2].GetY(), 104.0);
    }
    // The first sequence starts from the start state.
    fixture.record.shape.GetSide(0)->GetSectionAt(0)->medium.specialDependence = 1;
    ShowMediumTemperature(page, fixture.record, choices);
    const std::vector<C2DPoint> first = pointsOf(*graphSet(page).GetLeftTopSubSet()->GetGraph(0));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].GetX(), 0.0);
    EXPECT_EQ(first[0].GetY(), 100.0);
    EXPECT_EQ(first[2].GetY(), 102.0);

    // Part 0 out of the graph: part 1 keeps its colour.
    choices.partInMediumGraph[0] = 0;
    ShowMediumTemperature(page, fixture.record, choices);
    ASSERT_EQ(graphSet(page).GetLeftTopSubSet()->GetGraphCount(), 3);
    EXPECT_EQ(graphSet(page).GetLeftTopSubSet()->GetGraph(0)->GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(graphSet(page).GetLeftTopSubSet()->GetGraph(0)->GetName(), CString(L"čelo"));
}
