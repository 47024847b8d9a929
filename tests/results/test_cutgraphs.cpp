// The cut and all-curves graphs on small hand-made data: three nodes along a cut and two cooling
// curves, looked at as labels (bands, curves, points, ranges, texts) without a display; the
// tables of the all-curves window and the checks of the property-cut dialog.
#include "results/core/cutgraphs.h"

#include "app/core/appsettings.h"
#include "graph2d/axis.h"
#include "graph2d/graph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/linestyle.h"
#include "graph2d/textlabel.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/fem2d/femproject.h"
#include "tests/results/unitscope.h"

#include <gtest/gtest.h>

namespace
{
/// Three nodes at 0, 5 and 10 mm; HV after hardening 600, none, 450; after tempering 400, 380,
/// 350; Re and Rm in MPa; means over the interval 2–8 mm.
SCutPropertiesData cutFixture(bool aTempering = true)
{
    SCutPropertiesData data;
    data.depth = {0.0, 0.005, 0.010};
    data.values[0] = {600, -1, 450};           // HV
    data.values[2] = {55.3, -1, 45.0};         // HRC
    data.values[4] = {1500, 1400, 1300};       // Re
    data.values[5] = {1800, 1700, 1600};       // Rm
    if (aTempering)
    {
        data.values[6] = {400, 380, 350};
        data.values[8] = {40, 38, 35};
        data.values[10] = {900, 880, 860};
        data.values[11] = {1000, 980, 960};
    }
    data.means = {520, 0, 50, 0, 1400, 1700, 377, 0, 38, 0, 880, 980};
    data.side = 2;
    data.depthFrom = 0.002;
    data.depthTo = 0.008;
    data.axisTitleId = 3325;
    return data;
}

template <class T> std::vector<T*> labelsOf(const CLabelManager& aPage)
{
    std::vector<T*> found;
    for (int i = 0; i < aPage.GetLabelCount(); ++i)
        if (auto* label = dynamic_cast<T*>(aPage.GetLabel(i)))
            found.push_back(label);
    return found;
}

std::vector<C2DLabel*> graphs(const CLabelManager& aPage)
{
    return labelsOf<C2DLabel>(aPage);
}

std::vector<CTextLabel*> texts(const CLabelManager& aPage)
{
    return labelsOf<CTextLabel>(aPage);
}

/// The rows of a text label, one per line.
CString rowsOf(const CTextLabel& aText)
{
    CString rows;
    for (int i = 0; i < aText.GetTokenCount(); ++i)
        rows += (i ? CString(L"\n") : CString()) + aText.GetToken(i)->GetText();
    return rows;
}

C2DGraphSubSet& axisOf(const C2DLabel& aGraph)
{
    return *aGraph.GetGraphSet()->GetLeftTopSubSet();
}

std::vector<C2DPoint> pointsOf(const C2DGraph& aCurve)
{
    const auto&           curve = dynamic_cast<const C2DPointSkeleton&>(aCurve);
    std::vector<C2DPoint> points(static_cast<std::size_t>(curve.GetPointCount()));
    for (int i = 0; i < curve.GetPointCount(); ++i)
        curve.GetPoint(points[static_cast<std::size_t>(i)], i);
    return points;
}

int top(const CLabel& aLabel)
{
    return aLabel.GetCoord(EdgeTop).GetValue(nullptr);
}

SCycleResultData cycleFixture(bool aTempering)
{
    SCycleResultData data;
    data.names = {CString(L"voda"), CString(L"olej")};
    data.values[0] = {0, 1};
    data.values[1] = {612, 455};  // HV
    data.values[3] = {57.4, 46.2};  // HRC
    data.values[5] = {1500, 1100};  // Re
    data.values[6] = {1900, 1400};  // Rm
    for (std::size_t k = 7; k < 13; ++k)
        data.values[k] = {0.0, 0.0};
    if (aTempering)
    {
        data.values[7] = {0.0, 330};
        data.values[11] = {0.0, 800};
        data.values[12] = {0.0, 950};
    }
    return data;
}
} // namespace

TEST(CutGraphs, AxisStepsAndRoundingFollowTheQuantity)
{
    struct SCase
    {
        std::uint32_t yTitle;
        double        largest, smallest;
        double        step, max, min;
    } cases[] = {
        {kTitleHardnessHRC, 45.3, 30.0, 10, 60, 0},     // tens, with 19.999
        {kTitleHardnessHRC, 40.0, 30.0, 10, 50, 0},
        {kTitleHardnessHSH, 85.0, 60.0, 10, 200, 0},    // step 10, but hundreds
        {kTitleHardnessHV, 612.0, 450.0, 50, 800, 100},
        {kTitleHardnessHV, 612.0, -1.0, 50, 800, 0},    // −1 pulls the minimum to 0
        {kTitleHardnessHB, 580.0, 520.0, 50, 700, 200},
        {kTitleTensile, 1800.0, 960.0, 100, 1900, 600},
        {3003, 849.6, 20.0, 100, 1000, 0},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(CutGraphYStep(c.yTitle), c.step) << c.yTitle;
        EXPECT_EQ(CutGraphYMaximum(c.largest, c.yTitle), c.max) << c.yTitle << " " << c.largest;
        EXPECT_EQ(CutGraphYMinimum(c.smallest), c.min) << c.smallest;
    }
}

TEST(CutGraphs, HardnessAndStrengthBandsLeaveOutMissingValuesButCountThemInTheRange)
{
    CLabelManager page;
    ShowCutQuantity(page, cutFixture(), CString(L"60 min / 500 °C"), 0);
    const auto bands = graphs(page);
    ASSERT_EQ(bands.size(), 3u);
    const CSize extent = CLabelManager::GetLogicalExtent();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(top(*bands[static_cast<std::size_t>(i)]), extent.cy * i / 3);

    C2DGraphSubSet& hardness = axisOf(*bands[0]);
    EXPECT_EQ(hardness.GetTitle(), CStringEx(3106));
    ASSERT_EQ(hardness.GetGraphCount(), 2);
    const auto red = pointsOf(*hardness.GetGraph(0));
    ASSERT_EQ(red.size(), 2u);  // the node without a value is not drawn
    EXPECT_DOUBLE_EQ(red[1].GetX(), 10.0);
    EXPECT_DOUBLE_EQ(red[1].GetY(), 450.0);
    EXPECT_EQ(hardness.GetGraph(0)->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(hardness.GetGraph(1)->GetToolTipText(), CString(L"po popouštění - 60 min / 500 °C"));
    EXPECT_DOUBLE_EQ(hardness.GetYMin(), 0.0);  // the −1 pulls it down
    EXPECT_DOUBLE_EQ(hardness.GetYMax(), 700.0);
    EXPECT_DOUBLE_EQ(hardness.GetYStep(), 50.0);
    EXPECT_DOUBLE_EQ(bands[0]->GetGraphSet()->GetXMin(), 0.0);
    EXPECT_DOUBLE_EQ(bands[0]->GetGraphSet()->GetXMax(), 10.0);
    // The interval of the means is marked on every band.
    ASSERT_EQ(bands[1]->GetGraphSet()->GetXAxis()->GetCheckPointCount(), 2);
    EXPECT_DOUBLE_EQ(bands[1]->GetGraphSet()->GetXAxis()->GetCheckPoint(1)->GetValue(), 8.0);

    C2DGraphSubSet& tensile = axisOf(*bands[1]);
    EXPECT_EQ(tensile.GetTitle(), CString(L"Mez pevnosti [MPa]"));
    EXPECT_DOUBLE_EQ(pointsOf(*tensile.GetGraph(0))[0].GetY(), 1800.0);
    EXPECT_DOUBLE_EQ(tensile.GetYMin(), 600.0);
    EXPECT_DOUBLE_EQ(tensile.GetYMax(), 1900.0);
    EXPECT_DOUBLE_EQ(pointsOf(*axisOf(*bands[2]).GetGraph(1))[2].GetY(), 860.0);

    const auto means = texts(page);
    ASSERT_EQ(means.size(), 3u);
    EXPECT_EQ(rowsOf(*means[0]),
              CString(L"Průměrná hodnota od 2 do 8 mm\npo kalení: 520 HV\npo popouštění: 377 HV"));
    EXPECT_EQ(top(*means[1]), extent.cy / 3 - 170);
}

TEST(CutGraphs, QuantityFourOrHardeningOnlyAndTheMeanModes)
{
    CLabelManager page;
    SCutPropertiesData hardened = cutFixture(false);
    hardened.side = 1;
    ShowCutQuantity(page, hardened, CString(), 4);
    auto bands = graphs(page);
    ASSERT_EQ(bands.size(), 2u);  // the top band stays empty
    EXPECT_EQ(top(*bands[0]), CLabelManager::GetLogicalExtent().cy / 3);
    EXPECT_EQ(axisOf(*bands[0]).GetGraphCount(), 1);
    EXPECT_EQ(axisOf(*bands[0]).GetGraph(0)->GetName(), CString(L"po kalení"));
    EXPECT_EQ(bands[0]->GetGraphSet()->GetXAxis()->GetCheckPointCount(), 0);
    EXPECT_EQ(rowsOf(*texts(page).at(0)), CString(L"Průměrná hodnota pro celý profil\npo kalení: 1700 MPa"));

    hardened.side = 0;
    ShowCutQuantity(page, hardened, CString(), 2);
    bands = graphs(page);
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_TRUE(texts(page).empty());
    EXPECT_EQ(axisOf(*bands[0]).GetTitle(), CString(L"Tvrdost HRC [-]"));
    EXPECT_DOUBLE_EQ(axisOf(*bands[0]).GetYStep(), 10.0);
    EXPECT_DOUBLE_EQ(axisOf(*bands[0]).GetYMax(), 70.0);
}

TEST(CutGraphs, StrengthsInKpsiStayTheSameOverRepeatedShows)
{
    CUnitScope               kpsi(0, 1);
    const SCutPropertiesData data = cutFixture();
    const SCycleResultData   cycle = cycleFixture(true);
    CLabelManager            page;
    std::vector<double>      first;
    for (int show = 0; show < 3; ++show)
    {
        ShowCutQuantity(page, data, CString(), show % 4);
        const auto curve = pointsOf(*axisOf(*graphs(page).back()).GetGraph(0));
        if (show == 0)
            for (const C2DPoint& p : curve)
                first.push_back(p.GetY());
        ASSERT_EQ(curve.size(), first.size());
        for (std::size_t i = 0; i < curve.size(); ++i)
            EXPECT_DOUBLE_EQ(curve[i].GetY(), first[i]);
        ShowCycleQuantity(page, cycle, show, true);
        EXPECT_DOUBLE_EQ(pointsOf(*axisOf(*graphs(page)[1]).GetGraph(0))[0].GetY(), ConvertStressToDisplay(1900.0));
        EXPECT_EQ(CycleTable(cycle, show, false).rows[0][3], CString(L"276"));
    }
    EXPECT_DOUBLE_EQ(first[0], ConvertStressToDisplay(1500.0));
    EXPECT_EQ(axisOf(*graphs(page)[2]).GetTitle(), CString(L"Mez kluzu [kpsi]"));
}

TEST(CutGraphs, TemperatureProfileWithTheMeanOnceAndWithoutItWhenShownAgain)
{
    SCutTemperaturesData data;
    data.depth = {0.0, 0.004, 0.008};
    data.temperature = {420.0, 560.0, 610.0};
    data.meanTemperature = 540.0;
    data.stepTime = 12.5;
    data.axisTitleId = 3325;
    for (int unit : {0, 1})
    {
        CUnitScope    scope(unit);
        CLabelManager page;
        ShowCutTemperatureGraph(page, data, true);
        ASSERT_EQ(graphs(page).size(), 1u);
        C2DLabel& graph = *graphs(page)[0];
        EXPECT_EQ(graph.GetGraphSet()->GetTitle(), CString(L"Průběh teploty pod povrchem (Čas 12.50 s)"));
        C2DGraphSubSet& axis = axisOf(graph);
        ASSERT_EQ(axis.GetGraphCount(), 2);
        EXPECT_EQ(axis.GetGraph(0)->GetToolTipText(), CString(L"Teplotní profil"));
        const auto mean = pointsOf(*axis.GetGraph(1));
        ASSERT_EQ(mean.size(), 2u);
        EXPECT_DOUBLE_EQ(mean[0].GetY(), ConvertTemperature(540.0, true));
        EXPECT_DOUBLE_EQ(mean[1].GetX(), 8.0);
        ASSERT_NE(axis.GetGraph(1)->GetLineStyle(), nullptr);
        EXPECT_FALSE(axis.GetGraph(1)->GetLineStyle()->IsSolid());
        // The axis finds its own range.
        EXPECT_FALSE(axis.IsYMinFixed());
        EXPECT_FALSE(axis.IsYMaxFixed());

        ShowCutTemperatureGraph(page, data, false);
        C2DLabel& again = *graphs(page)[0];
        EXPECT_EQ(again.GetGraphSet()->GetTitle(), CString(L"Průběh teploty pod povrchem"));
        ASSERT_EQ(axisOf(again).GetGraphCount(), 1);
        EXPECT_DOUBLE_EQ(pointsOf(*axisOf(again).GetGraph(0))[2].GetY(), ConvertTemperature(610.0, true));
        EXPECT_EQ(axisOf(again).GetTitle(), CString(L"Teplota [") + GetTemperatureUnitLabel() + CString(L"]"));
    }
}

TEST(CycleGraphs, ColumnsPerCurveWithTheScalesGraphOnTop)
{
    CLabelManager page;
    ShowCycleQuantity(page, cycleFixture(false), 0, false);
    auto bands = graphs(page);
    ASSERT_EQ(bands.size(), 3u);
    C2DGraphSet& set = *bands[0]->GetGraphSet();
    EXPECT_DOUBLE_EQ(set.GetXMin(), 0.0);
    EXPECT_DOUBLE_EQ(set.GetXMax(), 3.0);
    EXPECT_EQ(set.GetXAxis()->GetNumberText(2.0), CString(L"olej"));
    ASSERT_EQ(axisOf(*bands[0]).GetGraphCount(), 1);  // only the red columns
    EXPECT_DOUBLE_EQ(axisOf(*bands[0]).GetYMax(), 800.0);
    EXPECT_DOUBLE_EQ(axisOf(*bands[0]).GetYMin(), 0.0);
    const auto hv = pointsOf(*axisOf(*bands[0]).GetGraph(0));
    EXPECT_DOUBLE_EQ(hv[1].GetX(), 2.0);
    EXPECT_DOUBLE_EQ(hv[1].GetY(), 455.0);

    // A scale change shows tempering too: blue columns of zero height for the untempered data.
    ShowCycleQuantity(page, cycleFixture(false), 2, true);
    bands = graphs(page);
    C2DGraphSubSet& hrc = axisOf(*bands[0]);
    EXPECT_EQ(hrc.GetTitle(), CString(L"Tvrdost HRC [-]"));
    EXPECT_DOUBLE_EQ(hrc.GetYStep(), 10.0);
    EXPECT_DOUBLE_EQ(hrc.GetYMax(), 70.0);
    ASSERT_EQ(hrc.GetGraphCount(), 2);
    EXPECT_EQ(hrc.GetGraph(1)->GetColor(), RGB(0, 0, 255));
    EXPECT_DOUBLE_EQ(pointsOf(*hrc.GetGraph(1))[1].GetY(), 0.0);
    EXPECT_DOUBLE_EQ(pointsOf(*axisOf(*bands[2]).GetGraph(0))[0].GetY(), 1500.0);
}

// A curve's name is the name of its bar whatever characters it holds: one with the axis
// texts' old separator names its bar, and every other bar keeps its own name.
TEST(CycleGraphs, EveryBarIsNamedByItsCurveWhateverTheNameHolds)
{
    SCycleResultData data = cycleFixture(false);
    data.names = {CString(L"voda|B"), CString(L"olej"), CString(L"|"), CString(L"2|x|y"), CString(L"#3 ?%&<>")};
    data.values[0] = {0, 1, 2, 3, 4};
    for (std::size_t k = 1; k < data.values.size(); ++k)
        data.values[k].resize(data.names.size(), 300.0);
    CLabelManager page;
    ShowCycleQuantity(page, data, 0, true);
    const auto bands = graphs(page);
    ASSERT_EQ(bands.size(), 3u);
    for (C2DLabel* band : bands)
    {
        const CAxis& x = *band->GetGraphSet()->GetXAxis();
        ASSERT_EQ(x.GetNumberTextCount(), static_cast<int>(data.names.size()));
        for (std::size_t i = 0; i < data.names.size(); ++i)
            EXPECT_EQ(x.FormatNumber(static_cast<double>(i + 1)), data.names[i]) << i;
    }
}

TEST(CycleGraphs, TablesShowADashForAStageNotEvaluated)
{
    const SCycleResultData data = cycleFixture(true);
    const SCycleTable      hardened = CycleTable(data, 1, false);
    EXPECT_EQ(hardened.header[1], CString(L"\npo kalení"));
    EXPECT_EQ(hardened.header[2], CString(L"Tvrdost HB\n[-]"));
    EXPECT_EQ(hardened.header[3], CString(L"Mez pevnosti\n[MPa]"));
    ASSERT_EQ(hardened.rows.size(), 2u);
    EXPECT_EQ(hardened.rows[1], (std::array<CString, 5>{L"2", L"olej", L"-", L"1400", L"1100"}));
    const SCycleTable tempered = CycleTable(data, 0, true);
    EXPECT_EQ(tempered.header[1], CString(L"\npo popouštění"));
    EXPECT_EQ(tempered.rows[0], (std::array<CString, 5>{L"1", L"voda", L"-", L"-", L"-"}));
    EXPECT_EQ(tempered.rows[1], (std::array<CString, 5>{L"2", L"olej", L"330", L"950", L"800"}));
    EXPECT_TRUE(HasTemperingValues(data));
    EXPECT_FALSE(HasTemperingValues(cycleFixture(false)));
}

TEST(CutDialogs, IntervalChecksAndCutCaptions)
{
    struct SCase
    {
        int            meanMode;
        const wchar_t* from;
        const wchar_t* to;
        bool           accepted;
        const wchar_t* message;
    } cases[] = {
        {2, L"0", L"12.35", true, L""},  // the whole cut
        {2, L"2", L"8", true, L""},
        {2, L"5", L"5", false, L"Hranice intervalu leží mimo povolený rozsah <0,12.35> mm!"},
        {2, L"8", L"2", false, L"Hranice intervalu leží mimo povolený rozsah <0,12.35> mm!"},
        {2, L"-1", L"5", false, L"Hranice intervalu leží mimo povolený rozsah <0,12.35> mm!"},
        {2, L"0", L"12.36", false, L"Hranice intervalu leží mimo povolený rozsah <0,12.35> mm!"},
        {2, L"abc", L"5", false, L"Bylo zadáno neplatné číslo!"},
        {2, L"", L"5", false, L"Bylo zadáno neplatné číslo!"},
        {1, L"abc", L"", true, L""},  // the interval is not read without interval means
    };
    for (const SCase& c : cases)
    {
        SCutDialogInput input;
        input.cut = 1;
        input.what = 2;
        input.meanMode = c.meanMode;
        input.fromText = c.from;
        input.toText = c.to;
        input.cutLengthMm = 12.35;
        SCutRefusal refusal;
        const auto  choice = AcceptCutDialog(input, refusal);
        EXPECT_EQ(choice.has_value(), c.accepted) << CString(c.from).ToUtf8() << " " << CString(c.to).ToUtf8();
        EXPECT_EQ(refusal.id ? FormatPromptText(refusal.id, refusal.args) : CString(), CString(c.message));
        if (!choice)
            continue;
        EXPECT_EQ(choice->cut, 1);
        EXPECT_EQ(choice->what, 2);
        EXPECT_EQ(choice->side, c.meanMode);
        if (c.meanMode == 1)
        {
            EXPECT_DOUBLE_EQ(choice->depthToMm, 12.35);
        }
    }

    const auto bar = CutCaptionIds(kShapeBar);
    ASSERT_TRUE(bar);
    EXPECT_EQ(CStringEx(bar->second), CString(L"z povrchu B do středu"));
    EXPECT_EQ(CStringEx(CutCaptionIds(kShapeRing)->second), CString(L"z vnějšího povrchu na vnitřní"));
    EXPECT_TRUE(CutCaptionIds(kShapeCylinder));
    for (int single : {int(kShapeRod), int(kShapeTube), 9})
        EXPECT_FALSE(CutCaptionIds(single)) << single;
}

TEST(CutDialogs, CutLengthIsTheDeepestNodeInMillimetresWithTwoDecimals)
{
    // A bar 24.6913 mm high: the cut from side A runs down from its top.
    C2DFEMProject25 record;
    record.shapeType = kShapeBar;
    for (double y : {0.0246913, 0.0123456, 0.0})
    {
        auto node = std::make_unique<C2DNode23>();
        node->x = 0.0;
        node->y = y;
        record.nodes.Add(std::move(node));
    }
    auto cut = std::make_unique<C2DCut>();
    for (int k : {0, 1, 2})
        cut->nodes.Add(k);
    record.cuts.Add(std::move(cut));
    EXPECT_DOUBLE_EQ(CutLengthMm(record, 0), 24.69);
    EXPECT_DOUBLE_EQ(CutLengthMm(record, 3), 0.0);  // no such cut
}
