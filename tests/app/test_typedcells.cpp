// Only what the user typed into a table cell is stored, in every table that shows a stored value
// in another unit (°F, minutes, a time whose logarithm is stored): a cell left as shown gives
// back the number the table was filled with, and the conversion there and back need not give
// the stored value again to the last digit (700.2 °C shows as 1292.36 °F, which reads back as
// 700.2000000000002 °C). Typed over, the entry is stored; typed as the shown text reads, the
// stored value stays. The tables read as their windows read them (the cells' entry texts).
#include "app/core/cctedit.h"
#include "app/core/coolingmedia.h"
#include "app/core/hardeningpage.h"
#include "app/core/inittempdistribution.h"
#include "app/core/tempcurveedit.h"
#include "app/core/temperingpage.h"
#include "app/core/thermosheet.h"
#include "inputtestsupport.h"
#include "ui/table/tablecells.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kFirst = 700.2;    ///< °C; 1292.36 °F reads back as 700.2000000000002
constexpr double kSecond = 1000.7;  ///< °C; 1833.26 °F reads back as 1000.7000000000002

/// The text a window reads back from a real cell filled with aValue at aPrecision and left as
/// shown (CellEntryText).
CString untouched(double aValue, int aPrecision)
{
    CTableCells cells;
    cells.SetCellFactory([] { return std::make_unique<CTableCellEx>(); });
    cells.SetRowCount(1);
    cells.SetColumnCount(1);
    STableItem item;
    item.mask = TIF_VALUE;
    item.value = STableCellValue::Real(aValue, aPrecision);
    EXPECT_TRUE(SetTableItem(cells, &item));
    return CellEntryText(cells, 0, 0);
}

double shownF(double aCelsius)
{
    return ConvertTemperature(aCelsius, true, 1);
}

class TypedCells : public InputPageTest
{
protected:
    TypedCells() { useFahrenheit(); }
};
} // namespace

TEST(TypedTemperature, KeepsTheStoredValueUnlessTypedOver)
{
    struct Case
    {
        int    unit;
        double entered, stored, kept;
    };
    const Case cases[] = {
        {1, shownF(kFirst), kFirst, kFirst},
        {1, shownF(kSecond), kSecond, kSecond},
        {1, 1292.36, kFirst, kFirst},  // the shown text typed again
        {1, 1300.0, kFirst, FahrenheitToCelsius(1300.0)},
        {1, 1292.37, kFirst, FahrenheitToCelsius(1292.37)},
        {0, kFirst, kFirst, kFirst},
        {0, 701.0, kFirst, 701.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TypedTemperature(c.entered, c.stored, c.unit), c.kept) << c.entered << " over " << c.stored;
    }
}

TEST_F(TypedCells, TemperingCurveEditor)
{
    m_doc.config.currentSteel = steelOf(17);
    CTempCurveDlg editor(m_doc);
    STemperCurve& curve = editor.GetCurves().phaseCurves[0];
    curve.points = {{kFirst, 400, 1}, {kSecond, 300, 1}};
    curve.defined = 1;
    std::vector<SCurvePointText> rows;
    for (const SCurvePointRow& r : editor.FillCurveTable())
        rows.push_back({untouched(r.temperature, 8), untouched(r.hardness, 8)});
    editor.ReadCurveTable(rows);
    EXPECT_EQ(editor.Current().points[0].temperature, kFirst);
    EXPECT_EQ(editor.Current().points[1].temperature, kSecond);
    rows[0].temperature = L"1292.36";
    rows[1].temperature = L"1300";
    editor.ReadCurveTable(rows);
    EXPECT_EQ(editor.Current().points[0].temperature, kFirst);
    EXPECT_EQ(editor.Current().points[1].temperature, FahrenheitToCelsius(1300.0));
}

TEST_F(TypedCells, TemperingRegimeTable)
{
    // No Ac1: no temperature is capped.
    m_doc.config.currentSteel = steelOf(17);
    m_doc.useEditedDiagram = 0;
    m_doc.computedMetalurgs[m_doc.config.currentSteel]->GetContext()->Ac1 = 0.0;
    m_doc.regimes.RemoveAll();
    auto regime = std::make_unique<CTemperingCurve20>();
    regime->name = L"r";
    for (const auto [seconds, celsius] : {std::pair{0.0, kFirst}, std::pair{3601.0, kSecond}})
    {
        regime->times.Add(seconds);
        regime->temperatures.Add(celsius);
        regime->pointFlags.Add(1);
    }
    const CTemperingCurve20& r = *m_doc.regimes[m_doc.regimes.Add(std::move(regime))];
    CTemperAnnealDlg page(m_doc, m_databases.regimes);
    page.SetupRegimeTable();
    page.FillRegimeTable(0);
    std::vector<SRegimePointText> rows;
    for (const SRegimePointRow& row : page.FillPointTable())
        rows.push_back({untouched(row.minutes, 8), untouched(row.temperature, 8)});
    ASSERT_TRUE(page.ReadPointTable(rows));
    EXPECT_EQ(r.temperatures[0], kFirst);
    EXPECT_EQ(r.temperatures[1], kSecond);
    EXPECT_EQ(r.times[1], 3601.0);
    rows = {{L"0", L"1292.36"}, {L"60.01667", L"1833.26"}};  // what the shown values read as
    ASSERT_TRUE(page.ReadPointTable(rows));
    EXPECT_EQ(r.temperatures[0], kFirst);
    EXPECT_EQ(r.temperatures[1], kSecond);
    EXPECT_EQ(r.times[1], 3601.0);
    rows[1] = {L"90", L"1300"};
    ASSERT_TRUE(page.ReadPointTable(rows));
    EXPECT_EQ(r.temperatures[0], kFirst);
    EXPECT_EQ(r.temperatures[1], FahrenheitToCelsius(1300.0));
    EXPECT_EQ(r.times[1], 5400.0);
}

TEST_F(TypedCells, CoolingCurvePoints)
{
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = L"k";
    for (const auto [seconds, celsius] : {std::pair{0.0, kSecond}, std::pair{10.0, kFirst}})
    {
        curve->times.Add(seconds);
        curve->temperatures.Add(celsius);
        curve->pointFlags.Add(1);
    }
    const CCoolingCurve25& c = *curve;
    CHardeningPage page(m_doc, m_databases.coolingCurves);
    page.FillCurveList(m_doc.curves.Add(std::move(curve)));
    std::vector<SPointRow> rows;
    for (int i = 0; i < c.GetPointCount(); ++i)
        rows.push_back({untouched(c.times[i], 5), untouched(shownF(c.temperatures[i]), 5)});
    ASSERT_TRUE(page.ReadPointsTable(rows));
    EXPECT_EQ(c.temperatures[0], kSecond);
    EXPECT_EQ(c.temperatures[1], kFirst);
    rows[0].temperature = L"1833.26";  // what the shown value reads as
    rows[1].temperature = L"1300";
    ASSERT_TRUE(page.ReadPointsTable(rows));
    EXPECT_EQ(c.temperatures[0], kSecond);
    EXPECT_EQ(c.temperatures[1], FahrenheitToCelsius(1300.0));
}

// A cell of a CCT block typed: the block's other cells keep their lines' values, which go in
// as °C and ln t.
TEST_F(TypedCells, CctEditorBlock)
{
    const int i = steelOf(21);
    CMetalurg record;
    record.Copy(*m_doc.computedMetalurgs[i]);
    m_doc.steels[i]->SetToMetal(record);
    CMetal metal;
    ASSERT_EQ(metal.CalcDiagram(*record.GetContext(), CCorrections().ToModel(), 21, 0), 0);
    SMetContext context = *record.GetContext();
    context.B_S.T0 = kFirst;
    context.B_S.Tn = kSecond;
    context.B_S.S0 = std::log(7.3);
    CDlgEdit dlg;
    dlg.SetContexts(context, context);
    dlg.SetUseEditedDiagram(1);
    dlg.SetSteelGroup(21);
    dlg.OnInitDialog();
    const SDiagramLine before = dynamic_cast<CUndoRedoCurves&>(*dlg.Manager()->GetCurrentStep()).GetCurve3();
    ASSERT_EQ(before.T0, kFirst);
    dlg.OnEndEdit(16, kCctColumnTime, 1234.0);  // B_S lower branch
    const SDiagramLine after = dynamic_cast<CUndoRedoCurves&>(*dlg.Manager()->GetCurrentStep()).GetCurve3();
    EXPECT_EQ(after.S0B, std::log(1234.0));
    EXPECT_EQ(after.T0, before.T0);
    EXPECT_EQ(after.Tn, before.Tn);
    EXPECT_EQ(after.S0, before.S0);
    EXPECT_EQ(after.Sn, before.Sn);
    dlg.OnEndEdit(14, kCctColumnTemperature, 1300.0);  // B_S upper branch
    EXPECT_EQ(dynamic_cast<CUndoRedoCurves&>(*dlg.Manager()->GetCurrentStep()).GetCurve3().T0,
              FahrenheitToCelsius(1300.0));
}

TEST_F(TypedCells, InitialTemperatureIsotherms)
{
    CShape3153 shape;
    ASSERT_TRUE(shape.BuildDefault(kShapeBar, 1));
    shape.GetSide(0)->value = 40.0;
    shape.GetSide(1)->value = 20.0;
    shape.nonuniformInitTemp->enabled = 1;
    shape.nonuniformInitTemp->surfaceTemperature = kSecond;
    shape.nonuniformInitTemp->isotherms = {{2.0, kFirst}};
    SCoolingCalcSettings settings;
    settings.dataFolder = KALORIX_SOURCE_DATA;
    CInitTempDistribution dialog(m_doc, shape, settings);
    std::vector<double> read;
    for (const SIsothermRow& row : dialog.GetRows())
        read.push_back(*ParseUserNumber(untouched(row.temperature, 8)));
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(dialog.ReadTable(read[0], {{2.0, read[1]}}));
    EXPECT_EQ(shape.nonuniformInitTemp->surfaceTemperature, kSecond);
    EXPECT_EQ(shape.nonuniformInitTemp->isotherms[0].temperature, kFirst);
    ASSERT_TRUE(dialog.ReadTable(1833.26, {{2.0, 1300.0}}));
    EXPECT_EQ(shape.nonuniformInitTemp->surfaceTemperature, kSecond);
    EXPECT_EQ(shape.nonuniformInitTemp->isotherms[0].temperature, FahrenheitToCelsius(1300.0));
}

TEST_F(TypedCells, ThermoMechanicalProperties)
{
    CThermoMechanicalConditions          conditions;
    CCorrections                         corrections;
    CDlgThermoMechanicalPropertiesSheet  sheet;
    sheet.SetConditions(&conditions);
    sheet.SetSteel(*m_doc.steels[steelOf(17)]);
    sheet.SetCorrections(&corrections);
    sheet.OnInitDialog();
    CDlgThermoMechanicalPropertiesPage& page = sheet.GetPage(0);
    ASSERT_FALSE(page.Rows().empty());
    CThermoMechanicalPropertiesItem& item = *page.Rows()[0].item;
    item.temperature = kFirst;
    page.OnEndEdit(1, 0, 1292.36);  // the shown number typed again
    EXPECT_EQ(item.temperature, kFirst);
    page.OnEndEdit(1, 0, 1300.0);
    EXPECT_EQ(item.temperature, FahrenheitToCelsius(1300.0));
}

TEST_F(TypedCells, HeatTransferTable)
{
    const SHtcTable shown{{kFirst, kSecond}, {800.0, 1500.0}};
    std::vector<HtcRowTexts> rows;
    for (int i = 0; i < shown.Count(); ++i)
        rows.emplace_back(untouched(shownF(shown.temperatures[static_cast<size_t>(i)]), 8),
                          untouched(shown.coefficients[static_cast<size_t>(i)], 8));
    EXPECT_EQ(ReadHtcRows(rows, 1, shown), shown);
    rows[1].first = L"1300";
    rows.emplace_back(L"1400", L"2000");  // a row the table did not show
    const SHtcTable read = ReadHtcRows(rows, 1, shown);
    EXPECT_EQ(read.temperatures,
              (std::vector<double>{kFirst, FahrenheitToCelsius(1300.0), FahrenheitToCelsius(1400.0)}));
}
