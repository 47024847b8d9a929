// The thermo-mechanical properties sheet without windows: tables filled by their generators,
// entries in the display unit, the value check, the row menu, the mode and the correction
// fields with their spin buttons.
#include "app/core/thermosheet.h"
#include "inputtestsupport.h"
#include "project/records/corrections.h"

namespace
{
// Drives the properties sheet through its public calls, with no window, and checks the results in
// the records behind it. The fixture hands the sheet pointers to its own conditions and
// corrections, so an edit made on a page can be read straight from those members. A test first
// calls OnInitDialog, which opens page 0, and then edits cells, menu rows or fields. Table rows
// count from 1 because row 0 is the header, so OnEndEdit(2, ...) reaches Rows()[1]. Refusals are
// seen as message ids recorded by the prompt.
class ThermoSheet : public InputPageTest
{
protected:
    ThermoSheet()
    {
        m_sheet.SetConditions(&m_conditions);
        m_sheet.SetSteel(*m_doc.steels[steelOf(17)]);
        m_sheet.SetCorrections(&m_corrections);
    }
    // Builds the context of a click in column 1: 0 is the header, 1 the first data row, and a
    // negative row gives a context marked invalid.
    STableContext clickOn(int aRow)
    {
        STableContext context;
        context.row = aRow;
        context.col = 1;
        context.valid = aRow >= 0;
        return context;
    }

    CThermoMechanicalConditions          m_conditions;
    CCorrections                         m_corrections;
    // Declared after the two records it points to, so it is destroyed before them.
    CDlgThermoMechanicalPropertiesSheet  m_sheet;
};
} // namespace

TEST_F(ThermoSheet, EmptyTableIsFilledByItsGeneratorWhenItsTabOpens)
{
    // Opening the dialog fills only the first tab's table; density stays empty until
    // SetActivePage(1).
    m_sheet.OnInitDialog();
    EXPECT_FALSE(m_conditions.specificHeat.items.IsEmpty());
    EXPECT_TRUE(m_conditions.density.items.IsEmpty());
    EXPECT_EQ(m_sheet.GetPage(0).Rows().size(), static_cast<std::size_t>(m_conditions.specificHeat.items.GetSize()));
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    EXPECT_FALSE(m_conditions.density.items.IsEmpty());
    // Steel densities near room temperature.
    EXPECT_GT(m_conditions.density.items[0]->value, 7000.0);
    EXPECT_LT(m_conditions.density.items[0]->value, 8500.0);
    EXPECT_EQ(m_sheet.GetPage(1).HeaderText(1), CString(L"Hustota\n[kg/m3]"));
}

TEST_F(ThermoSheet, TemperatureEntriesInFahrenheitAreStoredInCelsius)
{
    useFahrenheit();
    m_sheet.OnInitDialog();
    CDlgThermoMechanicalPropertiesPage& page = m_sheet.GetPage(0);
    EXPECT_EQ(page.HeaderText(0), CString(L"Teplota\n[°F]"));
    // The upper limit follows the unit: 1500 °C * 1.8 + 32 = 2732 °F.
    EXPECT_DOUBLE_EQ(CDlgThermoMechanicalPropertiesPage::ColumnRange(0).second, 2732.0);
    // (212 - 32) / 1.8 = 100, the value the item must hold.
    page.OnEndEdit(1, 0, 212.0);
    EXPECT_DOUBLE_EQ(page.Rows()[0].item->temperature, 100.0);
}

TEST_F(ThermoSheet, ValueOfZeroGets3721AndTheOldValueReturns)
{
    m_sheet.OnInitDialog();
    CDlgThermoMechanicalPropertiesPage& page = m_sheet.GetPage(0);
    const double                        old = page.Rows()[1].value;
    page.OnEndEdit(2, 1, 0.0);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3721});
    EXPECT_DOUBLE_EQ(page.Rows()[1].value, old);
    // The shown row and the stored item are separate values, so both are checked.
    EXPECT_DOUBLE_EQ(m_conditions.specificHeat.items[1]->value, old);
    page.OnEndEdit(2, 1, 512.5);
    EXPECT_DOUBLE_EQ(m_conditions.specificHeat.items[1]->value, 512.5);
}

TEST_F(ThermoSheet, MenuAddsSortsAndDeletesTheClickedRow)
{
    m_sheet.OnInitDialog();
    CDlgThermoMechanicalPropertiesPage& page = m_sheet.GetPage(0);
    const int                           count = static_cast<int>(page.Rows().size());

    // "Smazat" is unavailable on the header; the menu lists its items with two separators.
    std::vector<STableMenuItem> items = page.ContextMenu(clickOn(0));
    ASSERT_EQ(items.size(), 7u);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[3].id, 0);
    EXPECT_EQ(items[5].id, 0);
    EXPECT_EQ(page.HighlightedRow(), -1);

    // Moved to 20 °C so that the row added at 0 °C is the lowest one and its place after sorting
    // is certain.
    page.OnEndEdit(1, 0, 20.0);  // the generated table starts at 0 °C
    page.ContextMenu(clickOn(2));
    page.OnMenuCommand(ID_THERMO_ADD);
    ASSERT_EQ(static_cast<int>(page.Rows().size()), count + 1);
    // The new row is appended at the end whatever row was clicked: index count in Rows(), table
    // row count + 1.
    page.OnEndEdit(count + 1, 1, 400.0);  // the new row at 0 °C gets a value
    page.ContextMenu(clickOn(3));
    page.OnMenuCommand(ID_THERMO_SORT);
    EXPECT_DOUBLE_EQ(page.Rows()[0].temperature, 0.0);
    EXPECT_DOUBLE_EQ(page.Rows()[0].value, 400.0);

    // The row the menu was opened on goes, not some other row.
    const CThermoMechanicalPropertiesItem* clicked = page.Rows()[2].item;
    // Copied before the delete, so the later comparison does not read through a pointer to the
    // removed item.
    const double                           clickedTemperature = clicked->temperature;
    items = page.ContextMenu(clickOn(3));
    EXPECT_TRUE(items[1].enabled);
    EXPECT_EQ(page.HighlightedRow(), 3);
    page.OnMenuCommand(ID_THERMO_DELETE);
    EXPECT_EQ(static_cast<int>(page.Rows().size()), count);
    for (const SThermoRow& row : page.Rows())
        EXPECT_NE(row.temperature, clickedTemperature);
    EXPECT_EQ(page.HighlightedRow(), -1);

    page.ContextMenu(clickOn(1));
    page.OnMenuCommand(ID_THERMO_DELETE_ALL);
    EXPECT_TRUE(page.Rows().empty());
    // Reset runs the generator again, which gives the original number of rows.
    page.OnMenuCommand(ID_THERMO_RESET);
    EXPECT_EQ(static_cast<int>(page.Rows().size()), count);
}

TEST_F(ThermoSheet, ConstantModeKeepsTheItemsAndDrawsALine)
{
    m_sheet.OnInitDialog();
    CDlgThermoMechanicalPropertiesPage& page = m_sheet.GetPage(0);
    const int                           items = m_conditions.specificHeat.items.GetSize();
    page.SetConstantText(CString(L"460"));
    // Mode 1 is the constant value: temperatureDependent becomes 0 and the typed 460 is stored,
    // while the table's items remain for a return to the other mode.
    page.OnModeChanged(1);
    EXPECT_EQ(m_conditions.specificHeat.temperatureDependent, 0);
    EXPECT_DOUBLE_EQ(m_conditions.specificHeat.constantValue, 460.0);
    EXPECT_DOUBLE_EQ(m_conditions.specificHeat.upperTemperature, 1500.0);
    EXPECT_EQ(m_conditions.specificHeat.items.GetSize(), items);
    auto* curve = dynamic_cast<C2DPointSkeleton*>(page.Graph().GetLeftTopSubSet()->GetGraph(0));
    ASSERT_NE(curve, nullptr);
    C2DPoint  a, b;
    curve->GetPoint(a, 0);
    curve->GetPoint(b, 1);
    EXPECT_EQ(a.GetX(), 0.0);
    EXPECT_EQ(b.GetX(), 1500.0);
    EXPECT_EQ(a.GetY(), 460.0);
    EXPECT_EQ(b.GetY(), 460.0);

    // Text that is no number keeps the user on the page: the switch to tab 2 fails with one
    // message.
    page.SetConstantText(CString(L"4x"));
    EXPECT_FALSE(m_sheet.SetActivePage(2));
    EXPECT_EQ(shownCount(38132), 1);
}

TEST_F(ThermoSheet, SpinButtonsMoveTheStoredFactorAndRewriteTheFields)
{
    m_sheet.OnInitDialog();
    EXPECT_EQ(m_sheet.GetFieldText(0), CString(L"1"));
    m_sheet.SetFieldText(1, CString(L"1.7"));  // typed, not yet taken
    for (int i = 0; i < 3; ++i)
        m_sheet.OnSpin(0, 1);
    // Three steps of 0.05 from 1 give 1.15; the tolerance allows for rounding in the repeated
    // addition.
    EXPECT_NEAR(m_corrections.hvFerrite, 1.15, 1e-12);
    // A spin rewrites the fields from the stored factors, so the 1.7 that was typed but not taken
    // is lost.
    EXPECT_EQ(m_sheet.GetFieldText(1), CString(L"1"));
    m_sheet.SetFieldText(3, CString(L"abc"));
    EXPECT_FALSE(m_sheet.OnOK());
    EXPECT_EQ(shownCount(38132), 1);
    m_sheet.SetFieldText(3, CString(L"0.8"));
    EXPECT_TRUE(m_sheet.OnOK());
    EXPECT_DOUBLE_EQ(m_corrections.hvMartensite, 0.8);
}
