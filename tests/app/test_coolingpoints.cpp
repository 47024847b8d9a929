// The monitoring-point pages: every tick box and depth row lands on the point the calculation
// makes of it (names read back from the shipped templates), the spin steps, and the depth check.
#include "app/core/coolingpoints.h"
#include "ui/text/numbertext.h"
#include "inputtestsupport.h"

#include "project/bodies/shape.h"
#include "thermal/cooling/coolingcalc.h"
#include "thermal/cooling/pointfields.h"
#include "thermal/solver/tempfemdata.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
SCoolingCalcSettings Settings()
{
    SCoolingCalcSettings s;
    s.dataFolder = KALORIX_SOURCE_DATA;
    return s;
}

CShape3153 ShapeOf(int aType, int aSymmetric)
{
    CShape3153 shape;
    if (!shape.BuildDefault(aType, aSymmetric))
    {
        // Profiles have no default body: their kind row is enough for the points.
        shape.type = aType;
        for (int s = 0; s < 2; ++s)
            shape.sides.Add(std::make_unique<CSide22>());
        shape.SetKindDefaults(aType, 1);
    }
    shape.pointsData->SetDepthLimits(shape);
    return shape;
}

/// The names of the points the calculation makes of aShape's selection.
std::vector<std::string> PointNames(const CShape3153& aShape)
{
    CDurenoxDoc         doc;
    const CCoolingCalc  calc(doc, aShape, Settings());
    STempFemData        data;
    EXPECT_EQ(calc.ResizeTemplateMesh(data.problem, aShape), 1);
    std::vector<PTPoint>         points;
    CTypedPtrArray<C2DCut>       cuts;
    EXPECT_EQ(calc.CollectMonitoringPoints(aShape, data.problem.nodes, points, cuts), 1);
    std::vector<std::string> names;
    for (const PTPoint& p : points)
        names.push_back(p.name.ToUtf8());
    return names;
}

/// What the calculation calls a point, by the page's text of its tick box; per class where
/// the pages and the points word it differently.
std::string ExpectedPoint(const std::string& aClass, const std::string& aText)
{
    static const std::map<std::string, std::string> common = {
        {"ve středu", "střed"},
        {"v rohu", "roh"},
        {"ve středu A", "střed A"},
        {"ve středu B", "střed B"},
        {"na horní hraně", "horní hrana"},
        {"ve středu horní strany A", "střed horní strany A"},
        {"ve středu strany B", "střed B"},
        {"ve středu spodní strany A", "střed dolní strany A"},
        {"na hraně", "hrana"},
        {"na podstavě", "podstava"},
        {"na plášti", "plášť"},
        {"ve středu horní podstavy", "horní podstava"},
        {"ve středu pláště", "plášť"},
        {"ve středu spodní podstavy", "dolní podstava"},
        {"na povrchu", "povrch"},
        {"na vnitřním plášti", "vnitřní plášť"},
        {"na vnějším plášti", "vnější plášť"},
        {"ve středu vnitřního pláště", "vnitřní plášť"},
        {"ve středu vnějšího pláště", "vnější plášť"},
        {"na vnitřním povrchu", "vnitřní povrch"},
        {"na vnějším povrchu", "vnější povrch"},
        {"mm pod stranou A", "mm A"},
        {"mm pod stranou B", "mm B"},
        {"mm pod horní stranou A", "mm horní strana A"},
        {"mm pod spodní stranou A", "mm spodní strana A"},
        {"mm pod podstavou", "mm podstava"},
        {"mm pod pláštěm", "mm plášť"},
        {"mm pod horní podstavou", "mm horní podstava"},
        {"mm pod spodní podstavou", "mm dolní podstava"},
        {"mm pod povrchem", "mm povrch"},
        {"mm pod vnějším plášťem", "mm vnější plášť"},
        {"mm pod vnějším povrchem", "mm vnější povrch"},
    };
    if (aText == "na spodní hraně")
        return aClass == "CCoolingCalcNBarPage" ? "spodní hrana" : "dolní hrana";
    const auto it = common.find(aText);
    return it == common.end() ? aText : it->second;
}

bool EndsWith(const std::string& aText, const std::string& aTail)
{
    return aText.size() >= aTail.size() && aText.compare(aText.size() - aTail.size(), aTail.size(), aTail) == 0;
}
} // namespace

TEST(CoolingPoints, EveryPageCoversItsRecordOnce)
{
    const struct
    {
        int         type, symmetric;
        const char* page;
    } kinds[] = {{kShapeBar, 1, "CCoolingCalcBarPage"},       {kShapeBar, 0, "CCoolingCalcNBarPage"},
                 {kShapeCylinder, 1, "CCoolingCalcCylinderPage"}, {kShapeCylinder, 0, "CCoolingCalcNCylinderPage"},
                 {kShapeRod, 1, "CCoolingCalcRodPage"},       {kShapeRing, 1, "CCoolingCalcRingPage"},
                 {kShapeRing, 0, "CCoolingCalcNRingPage"},     {kShapeTube, 1, "CCoolingCalcTubePage"},
                 {kShapeTH29, 1, "CCoolingCalcTH29Page"},      {kShapeTK24, 1, "CCoolingCalcTK24Page"},
                 {kShapeRail136RE, 1, "CCoolingCalcRail136REPage"}};
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.page);
        const SPointPageLayout* page = FindPointPage(k.type, k.symmetric == 0);
        ASSERT_TRUE(page);
        EXPECT_STREQ(page->className, k.page);
        CShape3153 shape = k.type >= kShapeRail60E1 ? CShape3153() : ShapeOf(k.type, k.symmetric);
        if (k.type >= kShapeRail60E1)
            shape.pointsData = CShape3153::CreatePointsData(k.type, 1);
        const SPointFieldsView view = PointFields(shape.pointsData.get());
        std::set<int> ticks, depths, controls;
        for (const SPointTick& t : page->ticks)
        {
            ticks.insert(t.tick);
            controls.insert(t.control);
        }
        for (const SDepthRow& d : page->depths)
        {
            depths.insert(d.depth);
            EXPECT_TRUE(controls.count(d.tickControl)) << d.tickControl;
            controls.insert(d.editControl);
        }
        EXPECT_EQ(ticks.size(), view.flags.size());
        EXPECT_EQ(page->ticks.size(), view.flags.size());
        EXPECT_EQ(depths.size(), view.depths.size());
        EXPECT_EQ(controls.size(), page->ticks.size() + page->depths.size());
        if (!ticks.empty())
        {
            EXPECT_EQ(*ticks.begin(), 1);
            EXPECT_EQ(*ticks.rbegin(), static_cast<int>(view.flags.size()));
        }
    }
}

TEST(CoolingPoints, EachTickGivesThePointItsTextNames)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    for (const SPointPageLayout& page : PointPageLayouts())
    {
        if (page.ticks.empty())
            continue;
        SCOPED_TRACE(page.className);
        CShape3153      shape = ShapeOf(page.type, page.symmetric == 0 ? 0 : 1);
        CPointPageState state(shape);
        ASSERT_EQ(state.GetLayout(), &page);
        // Every depth row a depth of its own, so that a point tells which depth it took.
        std::map<int, std::string> rowOfTick;
        std::vector<CString>       texts;
        for (size_t r = 0; r < page.depths.size(); ++r)
        {
            char depth[16];
            std::snprintf(depth, sizeof depth, "%.3f", 1.0 + 0.25 * static_cast<double>(r));
            texts.push_back(CString::FromUtf8(depth));
            rowOfTick[page.depths[r].tickControl] = std::string(depth) + " " + ExpectedPoint(page.className, page.depths[r].label);
        }
        ASSERT_FALSE(state.SaveDepths(texts));
        for (const SPointTick& tick : page.ticks)
        {
            SCOPED_TRACE(tick.control);
            for (const SPointTick& other : page.ticks)
                state.SetTicked(other.control, other.control == tick.control);
            const std::vector<std::string> names = PointNames(shape);
            ASSERT_EQ(names.size(), 1u);
            const std::string expected =
                *tick.text ? ExpectedPoint(page.className, tick.text) : rowOfTick.at(tick.control);
            EXPECT_TRUE(EndsWith(names[0], " - " + expected)) << names[0] << " / " << expected;
        }
    }
    EXPECT_TRUE(prompt.ShownIds().empty());
}

TEST(CoolingPoints, SpinStepsStayInsideTheInterval)
{
    const SDepthLimits limits{0.0, 5.0};
    const struct
    {
        double depth;
        int    delta;
        double result;
    } cases[] = {{2.35, 1, 2.4}, {2.35, -1, 2.2}, {2.3, -1, 2.2}, {0.7, 1, 0.8}, {5.0, 1, 5.0},
                 {4.95, 1, 5.0}, {0.1, -1, 0.1}, {0.2, -1, 0.1}, {0.15, -1, 0.1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StepDepth(c.depth, c.delta, limits), c.result) << c.depth << " " << c.delta;
}

TEST(CoolingPoints, DepthsAreCheckedEnabledOrNot)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SetUserDecimalSeparator(L'.');
    CShape3153 bar = ShapeOf(kShapeBar, 1);  // 50 x 50: depths up to 25 mm
    CPointPageState state(bar);
    const struct
    {
        std::vector<const char*> texts;
        std::optional<size_t>    failing;
        std::uint32_t            message;
    } cases[] = {
        {{"25", "0.1", "25", "3"}, std::nullopt, 0},
        {{"25", "0", "25", "3"}, 1, 3287},     // 0 is excluded
        {{"25", "1", "25.01", "3"}, 2, 3287},  // an unticked row blocks as well
        {{"25", "1", "x", "3"}, 2, 38132},
    };
    for (const auto& c : cases)
    {
        prompt.m_shown.clear();
        std::vector<CString> texts;
        for (const char* t : c.texts)
            texts.push_back(CString::FromUtf8(t));
        EXPECT_EQ(state.SaveDepths(texts), c.failing);
        if (c.failing)
        {
            EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{c.message});
        }
        // A failure stores nothing: the first case's depths stay.
        EXPECT_EQ(state.GetDepthText(1).ToUtf8(), "0.1");
    }
    EXPECT_FALSE(state.IsDepthEnabled(0));
    EXPECT_TRUE(state.SetTicked(1261, true));
    EXPECT_TRUE(state.IsDepthEnabled(0));
    EXPECT_FALSE(state.SetTicked(1261, true));
    ASSERT_EQ(state.GetMarks().size(), 1u);
    EXPECT_EQ(state.GetMarks()[0].arrow, 90);
    EXPECT_TRUE(state.Spin(1, 1));
    EXPECT_EQ(state.GetDepthText(1).ToUtf8(), "0.2");
    EXPECT_FALSE(CPointPageState::ShouldSaveOnEdit({L"1", L"0.5", L""}));
    EXPECT_FALSE(CPointPageState::ShouldSaveOnEdit({L"1", L"0"}));
    EXPECT_TRUE(CPointPageState::ShouldSaveOnEdit({L"1", L"2.5"}));
}

TEST(CoolingPoints, FieldNumbersDropTrailingZeros)
{
    SetUserDecimalSeparator(L',');
    const struct
    {
        double      value;
        const char* text;
    } cases[] = {{2.4, "2,4"}, {24 / 10.0, "2,4"}, {0.1 + 0.2, "0,3"}, {1500.0, "1500"}, {-0.000001, "0"},
                 {1.23456789, "1,23457"}, {1562.0, "1562"}, {-17.5, "-17,5"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumberShort(c.value).ToUtf8(), c.text) << c.value;
    SetUserDecimalSeparator(L'.');
}
