// The panels of the transformation-diagram result, built on a new project whose curve the real
// model quenched (and tempered), then looked at as labels: rectangles, curves, axis ranges, rows.
#include "results/core/resultpanels.h"

#include "app/core/appsettings.h"
#include "app/core/hardconvert.h"
#include "graph2d/graph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/legend.h"
#include "graph2d/textlabel.h"
#include "metallurgy/hardnessconversion.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "project/resultwindows.h"
#include "tests/results/unitscope.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/// A new project whose curve 0 ((0 s, 1000 °C), (3600 s, 20 °C)) was run with the first steel in
/// tempering mode aMode: 1 at 500 °C for 1 h, 2 along the default regime; the run as its window
/// keeps it.
struct SQuenchedProject
{
    explicit SQuenchedProject(int aMode = 0)
    {
        doc.CreateDefaultCurve();
        doc.CreateDefaultRegime();
        doc.config.currentSteel = 0;
        doc.config.currentCoolingCurve = 0;
        doc.metalurg.Copy(*doc.computedMetalurgs[0]);
        doc.steels[0]->SetToMetal(doc.metalurg);
        doc.curves[0]->temperMode = aMode;
        doc.curves[0]->regimeIndex = 0;
        doc.RecalcTemperingCondition(true, 0);
        run = doc.TakeCurveRun(0, {});
    }
    SMetContext& context() { return *run->steel.GetContext(); }
    CCoolingCurve25& curve() { return run->curves[0]; }
    CDurenoxDoc                   doc;
    std::shared_ptr<SCurveRun>    run;
    std::unique_ptr<TemperTable9> detail;
};

struct SPage
{
    CLabelManager page;

    C2DLabel* graph(int aWhich = 0) const
    {
        int seen = 0;
        for (int i = 0; i < page.GetLabelCount(); ++i)
            if (auto* label = dynamic_cast<C2DLabel*>(page.GetLabel(i)); label && seen++ == aWhich)
                return label;
        return nullptr;
    }
    template <class T> std::vector<T*> all() const
    {
        std::vector<T*> found;
        for (int i = 0; i < page.GetLabelCount(); ++i)
            if (auto* label = dynamic_cast<T*>(page.GetLabel(i)))
                found.push_back(label);
        return found;
    }
    std::vector<CString> rows(int aWhich = 0) const
    {
        std::vector<CString> texts;
        const CTextLabel* text = all<CTextLabel>().at(static_cast<std::size_t>(aWhich));
        for (int i = 0; i < text->GetTokenCount(); ++i)
            texts.push_back(text->GetToken(i)->GetText());
        return texts;
    }
};

int fixed(const CLabel& aLabel, unsigned aEdge)
{
    const CLabelCoord& coord = aLabel.GetCoord(aEdge);
    return coord.IsSet() && !coord.IsRelative() ? coord.GetValue(nullptr) : -1;
}

std::array<int, 4> rect(const CLabel& aLabel)
{
    return {fixed(aLabel, EdgeLeft), fixed(aLabel, EdgeTop), fixed(aLabel, EdgeRight), fixed(aLabel, EdgeBottom)};
}

/// Whether aEdge of aLabel follows the same edge of aGraph, which owns it.
bool follows(const CLabel& aLabel, unsigned aEdge, const C2DLabel& aGraph)
{
    const CLabelCoord& coord = aLabel.GetCoord(aEdge);
    return aLabel.GetOwner() == &aGraph && coord.GetRelativeLabel() == &aGraph && coord.GetRelativeEdge() == aEdge;
}

bool hasRow(const std::vector<CString>& aRows, const wchar_t* aPart)
{
    for (const CString& row : aRows)
        if (row.Find(aPart) >= 0)
            return true;
    return false;
}
} // namespace

TEST(ResultPanels, QuenchTemperatureAxisFollowsMfTheCurvesAndAc3InBothUnits)
{
    struct SCase
    {
        int    unit;
        double mf, top, ac3, min, max;
    } cases[] = {
        {0, 250, 860, 820, 0, 1000},   {0, -50, 860, 820, -100, 1000}, {0, 150, 700, 820, 0, 900},
        {1, 250, 860, 820, 32, 1700},  {1, -50, 860, 820, -148, 1700},
    };
    for (const SCase& c : cases)
    {
        CUnitScope       unit(c.unit);
        SQuenchedProject project;
        project.context().M_F.T0 = c.mf;
        project.context().Ac3 = c.ac3;
        project.curve().temperatures[0] = c.top;
        SPage page;
        ShowQuenchResults(page.page, *project.run, false);
        const C2DGraphSubSet* axis = page.graph()->GetGraphSet()->GetLeftTopSubSet();
        ASSERT_NE(axis, nullptr);
        EXPECT_DOUBLE_EQ(axis->GetYMin(), c.min) << c.unit << " " << c.mf;
        EXPECT_DOUBLE_EQ(axis->GetYMax(), c.max) << c.unit << " " << c.top;
    }
}

TEST(ResultPanels, TemperingTemperaturesRunInTensUpToAc1)
{
    const std::vector<double> upTo725 = TemperingTemperatures(725.0);
    ASSERT_EQ(upTo725.size(), 63u);
    EXPECT_EQ(upTo725.front(), 100.0);
    EXPECT_EQ(upTo725[61], 710.0);
    EXPECT_EQ(upTo725.back(), 725.0);
    EXPECT_EQ(TemperingTemperatures(724.2).back(), 725.0);  // ceil first
    EXPECT_EQ(TemperingTemperatures(100.0), std::vector<double>{100.0});
    EXPECT_TRUE(TemperingTemperatures(98.5).empty());
    EXPECT_TRUE(TemperingTemperatures(NAN).empty());
}

TEST(ResultPanels, PanelsTakeTheirPlacesByModeAndTemperingResult)
{
    struct SCase
    {
        int                mode;
        bool               tempered;
        int                graphs;
        std::array<int, 4> quench;
    } cases[] = {
        {0, false, 1, {0, 0, 2000, -2000}}, {1, false, 1, {0, 0, 2000, -2000}}, {1, true, 2, {0, 0, 1125, -2000}},
        {2, false, 1, {0, 0, 2000, -2000}}, {2, true, 2, {0, 0, 1125, -2000}},
    };
    for (const SCase& c : cases)
    {
        SQuenchedProject project(c.mode);
        ASSERT_EQ(project.doc.quenchResult, 1);
        ASSERT_EQ(project.doc.temperResult, c.mode == 0 ? 0 : 1) << c.mode;
        project.run->tempered = c.tempered;
        SPage page;
        ASSERT_TRUE(RebuildResultPage(page.page, *project.run, 0, project.detail));
        ASSERT_EQ(page.all<C2DLabel>().size(), static_cast<std::size_t>(c.graphs)) << c.mode;
        EXPECT_EQ(rect(*page.graph()), c.quench) << c.mode;
        // The text in the lower right and the legend in the upper right corner inside the axes.
        const CTextLabel& text = *page.all<CTextLabel>().front();
        EXPECT_TRUE(follows(text, EdgeRight, *page.graph()));
        EXPECT_TRUE(follows(text, EdgeBottom, *page.graph()));
        EXPECT_FALSE(text.IsEdgeAnchored(EdgeLeft));
        EXPECT_FALSE(text.IsEdgeAnchored(EdgeTop));
        const C2DLegend& legend = *page.all<C2DLegend>().front();
        EXPECT_TRUE(follows(legend, EdgeTop, *page.graph()));
        EXPECT_TRUE(follows(legend, EdgeRight, *page.graph()));
        if (c.graphs == 2)
        {
            EXPECT_EQ(rect(*page.graph(1)), (std::array<int, 4>{1125, 0, 2000, -2000})) << c.mode;
            // Tempering curves: lower left; a regime: upper right.
            const CTextLabel& second = *page.all<CTextLabel>().at(1);
            EXPECT_TRUE(follows(second, c.mode == 1 ? EdgeLeft : EdgeRight, *page.graph(1)));
            EXPECT_TRUE(follows(second, c.mode == 1 ? EdgeBottom : EdgeTop, *page.graph(1)));
            // Only the tempering curves have a legend of their own.
            EXPECT_EQ(page.all<C2DLegend>().size(), c.mode == 1 ? 2u : 1u);
            EXPECT_TRUE(hasRow(page.rows(1), CStringEx(3526).GetString()));
        }
    }
}

TEST(ResultPanels, ModesBeyondTwoAndAMissingCurveLeaveThePageEmpty)
{
    SQuenchedProject project;
    SPage            page;
    ASSERT_TRUE(RebuildResultPage(page.page, *project.run, 0, project.detail));
    ASSERT_GT(page.page.GetLabelCount(), 0);
    project.curve().temperMode = 3;
    EXPECT_TRUE(RebuildResultPage(page.page, *project.run, 0, project.detail));
    EXPECT_EQ(page.page.GetLabelCount(), 0);
    // A run without its curve: nothing to show, no exception.
    project.curve().temperMode = 0;
    ASSERT_TRUE(RebuildResultPage(page.page, *project.run, 0, project.detail));
    project.run->curve = -1;
    EXPECT_FALSE(RebuildResultPage(page.page, *project.run, 0, project.detail));
    EXPECT_EQ(page.page.GetLabelCount(), 0);
}

TEST(ResultPanels, QuenchPanelDrawsTheProjectsCurvesTheLinesAndOneLegendEntryPerPhase)
{
    SQuenchedProject project;
    for (int i = 0; i < 2; ++i)
    {
        CCoolingCurve25 copy = project.curve();
        copy.name.Format(L"k%d", i + 2);
        project.run->curves.push_back(copy);
    }
    project.run->curve = 1;
    SPage page;
    ShowQuenchResults(page.page, *project.run, false);
    const C2DGraphSubSet& axis = *page.graph()->GetGraphSet()->GetLeftTopSubSet();
    // Grey curves 0 and 2 of width 10, then the highlighted one black and 50 wide.
    ASSERT_GE(axis.GetGraphCount(), 3);
    for (int i : {0, 1})
    {
        EXPECT_EQ(axis.GetGraph(i)->GetWidth(), 10);
        EXPECT_EQ(axis.GetGraph(i)->GetColor(), RGB(138, 138, 138));
        EXPECT_FALSE(axis.GetGraph(i)->IsInLegend());
    }
    EXPECT_EQ(axis.GetGraph(0)->GetName(), project.doc.curves[0]->name);
    EXPECT_EQ(axis.GetGraph(1)->GetName(), CString(L"k3"));
    EXPECT_EQ(axis.GetGraph(2)->GetName(), CString(L"k2"));
    EXPECT_EQ(axis.GetGraph(2)->GetWidth(), 50);
    EXPECT_EQ(axis.GetGraph(2)->GetColor(), RGB(0, 0, 0));

    std::vector<CString> listed;
    for (const C2DGraph* graph : page.all<C2DLegend>().front()->GetListedGraphs())
        listed.push_back(graph->GetName());
    EXPECT_EQ(listed, (std::vector<CString>{CStringEx(3074), CStringEx(3075), CStringEx(3076), CStringEx(3077)}));
    bool ac3 = false;
    for (int i = 0; i < axis.GetGraphCount(); ++i)
        ac3 = ac3 || axis.GetGraph(i)->GetToolTipText() == CStringEx(3031);
    EXPECT_TRUE(ac3);
    EXPECT_EQ(page.graph()->GetGraphSet()->GetTitle(), CString(L"Kalení: k2"));

    // Without Ac3 no Ac3 line.
    project.context().Ac3 = 0;
    SPage without;
    ShowQuenchResults(without.page, *project.run, false);
    const C2DGraphSubSet& noAc3 = *without.graph()->GetGraphSet()->GetLeftTopSubSet();
    for (int i = 0; i < noAc3.GetGraphCount(); ++i)
        EXPECT_NE(noAc3.GetGraph(i)->GetToolTipText(), CStringEx(3031));
    EXPECT_EQ(noAc3.GetGraphCount(), axis.GetGraphCount() - 1);
}

TEST(ResultPanels, SubtitleAndRowsFollowTheSteel)
{
    SQuenchedProject project;
    CChem25&         steel = project.run->chemistry;
    steel.B = 0.0025;
    steel.Nb = 0;
    project.context().MetalurgType = 21;
    SPage page;
    ShowQuenchResults(page.page, *project.run, false);
    const CString subtitle = page.graph()->GetGraphSet()->GetSubtitle();
    EXPECT_GE(subtitle.Find(L"  B=0.0025"), 0) << subtitle.ToUtf8();
    EXPECT_LT(subtitle.Find(L"Nb="), 0);
    EXPECT_EQ(subtitle.Find(L"C="), 0);

    const std::vector<CString> group21 = page.rows();
    EXPECT_EQ(group21.front(), CString(L" Kritické teploty [°C]"));
    EXPECT_TRUE(hasRow(group21, L"Tažnost A5"));
    EXPECT_TRUE(hasRow(group21, L"Přechodová teplota"));
    EXPECT_TRUE(hasRow(group21, L" HV /"));

    project.context().MetalurgType = 17;
    project.context().MechQuench.HB = -1;
    SPage other;
    ShowQuenchResults(other.page, *project.run, false);
    const std::vector<CString> group17 = other.rows();
    EXPECT_FALSE(hasRow(group17, L"Tažnost A5"));
    EXPECT_FALSE(hasRow(group17, L"Přechodová teplota"));
    EXPECT_TRUE(hasRow(group17, L" - /"));
    // More than 25 % austenite: no properties at all.
    project.context().Outcome = 2;
    SPage austenite;
    ShowQuenchResults(austenite.page, *project.run, false);
    EXPECT_FALSE(hasRow(austenite.rows(), CStringEx(3527).GetString()));
}

TEST(ResultPanels, TemperingCurvesRunTheModelAndMarkTheCurvesTemperature)
{
    SQuenchedProject project(1);
    ASSERT_EQ(project.doc.temperResult, 1);
    const double ac1 = project.context().Ac1;
    SPage        page;
    ShowTemperingCurves(page.page, *project.run, 0, project.detail);
    const C2DGraphSet& set = *page.graph()->GetGraphSet();
    const C2DGraphSubSet& hardness = *set.GetLeftTopSubSet();
    const C2DGraphSubSet& strength = *set.GetRightTopSubSet();
    ASSERT_EQ(hardness.GetGraphCount(), 2);  // marker, curve
    ASSERT_EQ(strength.GetGraphCount(), 4);  // two markers, Rm, Re
    const auto* curve = dynamic_cast<const C2DPointSkeleton*>(hardness.GetGraph(1));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetPointCount(), static_cast<int>(TemperingTemperatures(ac1).size()));
    // The marker sits on the curve at 500 °C.
    C2DPoint marker, a, b;
    dynamic_cast<const C2DPointSkeleton*>(hardness.GetGraph(0))->GetPoint(marker, 0);
    EXPECT_EQ(marker.GetX(), 500.0);
    curve->GetPoint(a, 40);  // 500 °C
    EXPECT_DOUBLE_EQ(marker.GetY(), a.GetY());
    EXPECT_FALSE(hardness.GetGraph(0)->IsInLegend());
    EXPECT_EQ(strength.GetGraph(2)->GetName(), CStringEx(3126));
    EXPECT_EQ(strength.GetGraph(3)->GetName(), CStringEx(3127));
    EXPECT_GE(hardness.GetYMin(), 0.0);
    EXPECT_NE(project.detail, nullptr);

    // Ac1 below 99 °C: no temperatures, no curves, no markers.
    project.context().Ac1 = 98.0;
    SPage none;
    ShowTemperingCurves(none.page, *project.run, 0, project.detail);
    EXPECT_EQ(none.graph()->GetGraphSet()->GetLeftTopSubSet()->GetGraphCount(), 0);
    EXPECT_EQ(none.graph()->GetGraphSet()->GetRightTopSubSet()->GetGraphCount(), 0);
}

TEST(ResultPanels, PointPanelsReadTheRecordsSteelBlockAndDrawOnlyThePointsCurve)
{
    struct SCase
    {
        int  mode;
        bool tempered;
        int  graphs;
        int  firstRight;
    } cases[] = {{0, false, 1, 2000}, {1, true, 2, 1125}, {1, false, 1, 2000}, {2, true, 2, 1125}, {2, false, 1, 2000},
                 {3, true, 0, 0}};
    for (const SCase& c : cases)
    {
        SQuenchedProject project(c.mode == 3 ? 0 : c.mode);
        project.doc.CreateDefaultCurve();  // a second project curve the point panel must not draw
        // The record's steel block holds the point's results, which differ from the project's.
        C2DFEMProject25 record;
        record.metalurg.Copy(project.doc.metalurg);
        record.metalurg.GetContext()->XM = 77.7;
        record.corrections = *project.doc.corrections[0];
        if (c.mode == 2)
            record.temperRegime = *project.doc.regimes[0];
        CCoolingCurve25 curve(*project.doc.curves[0]);
        curve.name = L"zkopírovaná z tělesa";
        curve.temperMode = c.mode;
        SPage page;
        EXPECT_EQ(RebuildPointPage(page.page, record, project.doc.metal, curve, c.tempered, 0), c.mode != 3);
        ASSERT_EQ(page.all<C2DLabel>().size(), static_cast<std::size_t>(c.graphs)) << c.mode << c.tempered;
        if (c.graphs == 0)
            continue;
        EXPECT_EQ(rect(*page.graph())[2], c.firstRight);
        EXPECT_TRUE(hasRow(page.rows(), L"Martenzit = 77.7"));
        const C2DGraphSubSet& axis = *page.graph()->GetGraphSet()->GetLeftTopSubSet();
        EXPECT_EQ(axis.GetGraph(0)->GetName(), curve.name);
        EXPECT_EQ(axis.GetGraph(0)->GetColor(), RGB(0, 0, 0));
        for (int i = 1; i < axis.GetGraphCount(); ++i)
            EXPECT_NE(axis.GetGraph(i)->GetColor(), RGB(138, 138, 138));
        EXPECT_EQ(page.graph()->GetGraphSet()->GetTitle(), CString(L"Kalení: zkopírovaná z tělesa"));
        if (c.mode == 2 && c.tempered)
        {
            // The record's regime, grey and then red over it.
            const C2DGraphSubSet& regime = *page.graph(1)->GetGraphSet()->GetLeftTopSubSet();
            ASSERT_GE(regime.GetGraphCount(), 2);
            EXPECT_EQ(regime.GetGraph(0)->GetColor(), RGB(128, 128, 128));
            EXPECT_EQ(regime.GetGraph(1)->GetColor(), RGB(255, 0, 0));
            EXPECT_EQ(regime.GetGraph(1)->GetName(), record.temperRegime.name);
        }
    }
}

TEST(ResultPanels, HardnessRowRoundsOnceAsTheOtherWindows)
{
    // 640 HV is 57.35 HRC, 602 HB and 76.7 HSH by the conversion table: the converter and the
    // contours show 57 HRC, and so does the point window after quenching and after tempering.
    SQuenchedProject project(2);
    C2DFEMProject25  record;
    record.metalurg.Copy(project.doc.metalurg);
    record.temperRegime = *project.doc.regimes[0];
    for (SMechProperties* p : {&record.metalurg.GetContext()->MechQuench, &record.metalurg.GetContext()->MechTemper})
    {
        p->HV = 640.0;
        p->HB = HVToHB(640.0);
        p->HRC = HVToHRC(640.0);
        p->HSH = HVToHSH(640.0);
    }
    CCoolingCurve25 curve(*project.doc.curves[0]);
    curve.temperMode = CCoolingCurve25::kRegimeTempering;
    SPage page;
    ASSERT_TRUE(RebuildPointPage(page.page, record, project.doc.metal, curve, true, 0));
    const SHardnessRow hrc = HardnessConverterRows(0, 640)[1];
    ASSERT_EQ(hrc.name, CString(L"HRC"));
    CString expected;
    expected.Format(L" 640 HV / 602 HB / %d HRC / 77 HSH", hrc.value);
    EXPECT_EQ(hrc.value, 57);
    EXPECT_TRUE(hasRow(page.rows(0), expected.GetString())) << expected.ToUtf8();
    EXPECT_TRUE(hasRow(page.rows(1), expected.GetString())) << expected.ToUtf8();
}

TEST(ResultPanels, InterpolateYEdgeCases)
{
    const std::vector<C2DPoint> line = {{100, 10}, {200, 30}, {300, 20}};
    struct SCase
    {
        std::vector<C2DPoint> points;
        double                x, start, y;
        int                   result;
    } cases[] = {
        {{}, 150, 7, 0, 0},          {line, 150, 7, 20, 0},  {line, 250, 7, 25, 0}, {line, 100, 7, 10, 0},
        {line, 300, 7, 20, 0},       {line, 99, 7, 7, 0},    {line, 301, 7, 7, 0},  {line, NAN, 7, 7, 1},
        {{{1, 1}, {1, 4}}, 1, 7, 4, 0},
        // A single point has no segment: not found at its own x, outside beside it.
        {{{5, 1}}, 5, 7, 7, 1},      {{{5, 1}}, 6, 7, 7, 0},
    };
    for (const SCase& c : cases)
    {
        double y = c.start;
        EXPECT_EQ(InterpolateY(c.x, c.points, y), c.result) << c.x;
        EXPECT_DOUBLE_EQ(y, c.y) << c.x;
    }
}

TEST(ResultPanels, NoBoxCoversATitleOrNumberOfTheAxesAtAnySize)
{
    // Every tempering kind, drawn on windows from small to large: the text boxes and legends
    // leave each text of the graphs (titles, axis titles, numbers) uncovered.
    for (int mode : {0, 1, 2})
    {
        SQuenchedProject project(mode);
        SPage            page;
        ASSERT_TRUE(RebuildResultPage(page.page, *project.run, 0, project.detail));
        std::vector<CLabel*> boxes;
        for (int i = 0; i < page.page.GetLabelCount(); ++i)
            if (!dynamic_cast<C2DLabel*>(page.page.GetLabel(i)))
                boxes.push_back(page.page.GetLabel(i));
        ASSERT_GE(boxes.size(), 2u);
        for (const CSize size : {CSize(1100, 800), CSize(700, 450), CSize(1600, 500), CSize(500, 700)})
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << size.cx << " x " << size.cy);
            SDeviceCaps caps;
            caps.widthPx = size.cx;
            caps.heightPx = size.cy;
            CRecordingDevice device(caps);
            CDC              dc(device);
            for (CLabel* box : boxes)
                box->SetVisible(false);
            page.page.Invalidate(true);
            page.page.Draw(&dc);
            for (CLabel* box : boxes)
                box->SetVisible(true);

            const auto texts = device.Records(SDrawRecord::Kind::Text);
            ASSERT_FALSE(texts.empty());
            for (CLabel* box : boxes)
            {
                CRect b = box->GetDeviceRect(&dc);
                b.NormalizeRect();
                ASSERT_GT(b.Width(), 0);
                for (const SDrawRecord* text : texts)
                {
                    const SFontMetrics metrics = device.GetFontMetrics(text->font);
                    const double       left = text->origin.x, top = text->origin.y;
                    const double       right = left + device.GetTextWidth(text->text, text->font);
                    const double       bottom = top + metrics.ascent + metrics.descent;
                    const bool covered = b.left < right && left < b.right && b.top < bottom && top < b.bottom;
                    EXPECT_FALSE(covered) << "\"" << CString(text->text.c_str()).ToUtf8() << "\" under a box at ("
                                          << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
                }
            }
        }
    }
}
