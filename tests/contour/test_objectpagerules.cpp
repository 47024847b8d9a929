// The object page's rules over the sheet's records: rows per body type, swatches, toggle-all,
// the fill exclusion, broadcasts, "Typ" and the guarded rows.
#include "contour/plot/objectpagerules.h"

#include "platform/stringtable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ContourSpace;

namespace
{
/// A visible body of type aType with every guard flag set.
CBodyProperties body(int aType)
{
    CBodyProperties p;
    p.typeCode = aType;
    p.visible = 1;
    p.gridLinesPresent = p.hasSplines = p.hasPoints = p.hasLines = p.hasArcs = p.hasCircles = 1;
    p.hasNodes = p.hasMacroEdges = 1;
    return p;
}

/// The row of aPage whose label is aLabel, 0 when none.
int rowOf(const CObjectPageRules& aRules, int aPage, int aLabel)
{
    for (int r = 1; aRules.Row(aPage, r); ++r)
        if (aRules.Row(aPage, r)->labelId == aLabel)
            return r;
    return 0;
}

constexpr int kFillLabel = 10316, kContourLabel = 10318, kVectorsLabel = 10319,
              kMaterialsLabel = 10317, kGridHLabel = 10320, kGeometryLabel = 10343;
} // namespace

TEST(ObjectPageRows, CountsLabelsAndSwatchesPerType)
{
    const int counts[] = {7, 8, 8, 8, 8, 5, 9, 10, 10};
    const int colourRows[] = {6, 6, 6, 7, 6, 4, 8, 8, 8};
    for (int type = 0; type < 9; ++type)
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(ObjectRowCount(type), counts[type]);
        int k = 0;
        for (const SObjectRow& row : ObjectRows(type))
        {
            EXPECT_FALSE(LoadCatalogueText(row.labelId).IsEmpty()) << row.labelId;
            if (row.swatch >= 0)
            {
                EXPECT_EQ(row.swatch, k++);  // swatches number the colour rows in grid order
            }
        }
        EXPECT_EQ(k, colourRows[type]);
    }
    EXPECT_EQ(ObjectRowCount(-1), 1);
    EXPECT_EQ(ObjectRowCount(9), 1);
    EXPECT_EQ(LoadCatalogueText(kObjectTypeLabel).ToUtf8(), "Typ");
    EXPECT_EQ(LoadCatalogueText(kFillLabel).ToUtf8(), "vybarvení");
}

TEST(ObjectPageRows, CheckOnlyRowsSitWhereTheTypeShowsThem)
{
    struct Case { int type, row, label; } cases[] = {
        {1, 4, kContourLabel}, {2, 4, kVectorsLabel}, {4, 4, kMaterialsLabel},
        {7, 7, kContourLabel}, {8, 7, kMaterialsLabel}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const SObjectRow& row = ObjectRows(c.type)[c.row - 1];
        EXPECT_EQ(row.labelId, c.label);
        EXPECT_EQ(row.swatch, -1);
    }
    // Macro value bodies guard their value row by the mesh.
    EXPECT_EQ(ObjectRows(7)[6].guard, EObjectGuard::Mesh);
    EXPECT_EQ(ObjectRows(7)[8].swatch, 7);  // vertical raster after the inserted row
}

TEST(ObjectPageRows, SwatchesFollowEachTypesOrder)
{
    CBodyProperties spline = body(3);
    spline.elementColour = 1, spline.nodeColour = 2, spline.outlineColour = 3;
    spline.gridHColour = 4, spline.gridVColour = 5, spline.fillColour = 6, spline.splineColour = 7;
    CBodyProperties macro = body(8);
    macro.pointColour = 0x10, macro.lineColour = 0x01, macro.arcColour = 0x100, macro.circleColour = 0;
    macro.macroElementColour = 2, macro.macroEdgeColour = 3, macro.elementColour = 4;
    macro.nodeColour = 5, macro.outlineColour = 6, macro.gridHColour = 7, macro.gridVColour = 8;
    CObjectPageRules rules({&spline, &macro});
    EXPECT_EQ(rules.Swatches(0), (std::vector<COLORREF>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rules.Swatches(1), (std::vector<COLORREF>{0x111, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ObjectPageToggleAll, ValueBodiesCheckAllButFillAndClearOnSecondClick)
{
    for (int type : {1, 2, 4})
    {
        SCOPED_TRACE(type);
        CBodyProperties p = body(type);
        p.showFill = 0;
        CObjectPageRules rules({&p});
        ASSERT_TRUE(rules.ToggleAll(0));
        for (int r = 1; r < ObjectRowCount(type); ++r)
            EXPECT_EQ(rules.IsChecked(0, r), r != rowOf(rules, 0, kFillLabel)) << r;
        ASSERT_TRUE(rules.ToggleAll(0));
        for (int r = 1; r < ObjectRowCount(type); ++r)
            EXPECT_FALSE(rules.IsChecked(0, r)) << r;
    }
}

TEST(ObjectPageToggleAll, GuardedRowsKeepTheirFlags)
{
    CBodyProperties mesh = body(0);
    mesh.gridLinesPresent = 0;
    mesh.showGridV = 1;  // stored earlier; greyed now
    CBodyProperties spline = body(3);
    spline.hasSplines = 0;
    CBodyProperties macro = body(6);
    macro.hasNodes = 0;
    macro.hasPoints = macro.hasLines = macro.hasArcs = macro.hasCircles = 0;
    CObjectPageRules rules({&mesh, &spline, &macro});

    ASSERT_TRUE(rules.ToggleAll(0));  // one row already checked: everything goes off
    EXPECT_EQ(mesh.showGridV, 1);
    EXPECT_EQ(mesh.showGridH, 0);
    EXPECT_EQ(mesh.showElements, 0);
    EXPECT_TRUE(rules.IsGreyed(0, rowOf(rules, 0, kGridHLabel)));

    ASSERT_TRUE(rules.ToggleAll(1));
    EXPECT_TRUE(spline.showElements && spline.showGridH && spline.showFill);
    EXPECT_EQ(spline.showSplines, 0);
    spline.hasSplines = 1;
    spline.showElements = 0;
    ASSERT_TRUE(rules.ToggleAll(1));  // rows still checked: off, then on with splines
    ASSERT_TRUE(rules.ToggleAll(1));
    for (int r = 1; r < 8; ++r)
        EXPECT_TRUE(rules.IsChecked(1, r)) << r;

    // On macro bodies the geometry flags change whatever their own guards say.
    ASSERT_TRUE(rules.ToggleAll(2));
    EXPECT_TRUE(macro.showPoints && macro.showLines && macro.showArcs && macro.showCircles);
    EXPECT_TRUE(macro.showMacroEdges && macro.showGridV);
    EXPECT_FALSE(macro.showElements || macro.showNodes || macro.showOutline);
}

TEST(ObjectPageExclusion, ValueRowAndFillSwitchEachOtherOff)
{
    struct Case { int type, label; } cases[] = {{1, kContourLabel}, {2, kVectorsLabel}, {4, kMaterialsLabel}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CBodyProperties p = body(c.type);
        CObjectPageRules rules({&p});
        const int value = rowOf(rules, 0, c.label), fill = rowOf(rules, 0, kFillLabel);
        EXPECT_FALSE(rules.SetChecked(0, fill, true));  // nothing else was on
        EXPECT_TRUE(rules.SetChecked(0, value, true));
        EXPECT_FALSE(rules.IsChecked(0, fill));
        EXPECT_TRUE(rules.SetChecked(0, fill, true));
        EXPECT_FALSE(rules.IsChecked(0, value));
        EXPECT_FALSE(rules.SetChecked(0, fill, false));
    }
    // A mesh body has no exclusion.
    CBodyProperties mesh = body(0);
    mesh.showContourLines = 1;
    CObjectPageRules rules({&mesh});
    EXPECT_FALSE(rules.SetChecked(0, 4, true));
    EXPECT_EQ(mesh.showContourLines, 1);
}

TEST(ObjectPageBroadcast, RowLabelReachesEveryBodyWithTheExclusion)
{
    CBodyProperties scalar = body(1), mesh = body(0), other = body(0);
    scalar.showFill = mesh.showFill = 1;
    other.gridLinesPresent = 0;
    CObjectPageRules rules({&scalar, &mesh, &other});

    ASSERT_TRUE(rules.ClickRowLabel(0, rowOf(rules, 0, kContourLabel)));
    EXPECT_TRUE(scalar.showContourLines && mesh.showContourLines && other.showContourLines);
    EXPECT_FALSE(scalar.showFill || mesh.showFill);

    ASSERT_TRUE(rules.ClickRowLabel(0, rowOf(rules, 0, kGridHLabel)));
    EXPECT_TRUE(scalar.showGridH && mesh.showGridH);
    EXPECT_EQ(other.showGridH, 0);  // no raster: the guarded setter leaves it

    scalar.visible = 0;  // a hidden body's labels do nothing
    EXPECT_FALSE(rules.ClickRowLabel(0, rowOf(rules, 0, kGridHLabel)));
    EXPECT_FALSE(rules.ToggleAll(0));
    EXPECT_FALSE(rules.SetChecked(0, 1, true));
    EXPECT_TRUE(rules.IsGreyed(0, 1));
    EXPECT_EQ(scalar.showElements, 0);
}

TEST(ObjectPageBroadcast, GeometryRowSendsTheFourGeometryFlags)
{
    CBodyProperties macro = body(8), geometry = body(5);
    geometry.hasArcs = 0;
    CObjectPageRules rules({&macro, &geometry});
    const int row = rowOf(rules, 0, kGeometryLabel);
    ASSERT_TRUE(rules.ClickRowLabel(0, row));
    EXPECT_TRUE(macro.showPoints && macro.showLines && macro.showArcs && macro.showCircles);
    EXPECT_TRUE(geometry.showPoints && geometry.showCircles);
    EXPECT_EQ(geometry.showArcs, 0);
    macro.showPoints = macro.showLines = macro.showArcs = 0;
    EXPECT_TRUE(rules.IsChecked(0, row));  // any one of the four checks the row
}

TEST(ObjectPageColour, GeometryStartsAtTheOrAndWritesAllFour)
{
    CBodyProperties macro = body(8);
    macro.pointColour = 0x0000FF, macro.lineColour = 0x00FF00, macro.arcColour = 0, macro.circleColour = 0xFF0000;
    CObjectPageRules rules({&macro});
    const int row = rowOf(rules, 0, kGeometryLabel);
    EXPECT_EQ(rules.RowColour(0, row), 0xFFFFFFu);
    rules.SetRowColour(0, row, 0x123456);
    EXPECT_EQ(macro.pointColour, 0x123456u);
    EXPECT_EQ(macro.lineColour, 0x123456u);
    EXPECT_EQ(macro.arcColour, 0x123456u);
    EXPECT_EQ(macro.circleColour, 0x123456u);
    rules.SetRowColour(0, 2, 0xABCDEF);  // "Makrohrany"
    EXPECT_EQ(macro.macroElementColour, 0xABCDEFu);
    EXPECT_EQ(rules.RowColour(0, 7), 0u);  // "materiály" is check only
}

TEST(ObjectPageType, TypeLabelHidesAndShowsEveryBody)
{
    CBodyProperties a = body(1), b = body(0);
    b.visible = 0;
    CObjectPageRules rules({&a, &b});
    EXPECT_TRUE(rules.CanToggleObjects());
    ASSERT_TRUE(rules.ClickTypeLabel(0));
    EXPECT_FALSE(a.visible || b.visible);
    ASSERT_TRUE(rules.ClickTypeLabel(0));
    EXPECT_TRUE(a.visible && b.visible);

    CBodyProperties single = body(0);
    CObjectPageRules one({&single});
    EXPECT_FALSE(one.CanToggleObjects());
    EXPECT_FALSE(one.ClickTypeLabel(0));
    EXPECT_EQ(single.visible, 1);
}

TEST(ObjectPageSheet, SymmetryPageFollowsTheFirstTypedBody)
{
    CBodyProperties untyped, mesh = body(0), scalar = body(1), spline = body(3), macro = body(7);
    untyped.typeCode = -1;
    struct Case { std::vector<CBodyProperties*> records; int first; bool page; } cases[] = {
        {{}, -1, false},
        {{&untyped}, -1, false},
        {{&untyped, &scalar, &mesh}, 1, true},
        {{&spline}, 3, true},
        {{&mesh, &scalar}, 0, false},
        {{&macro, &scalar}, 7, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(FirstBodyType(c.records), c.first);
        EXPECT_EQ(HasSymmetryPage(c.records), c.page);
    }
}
