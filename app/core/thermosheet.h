// What the thermo-mechanical properties sheet decides, without windows: the three property
// tables of a steel (specific heat, density, conductivity) with their mode, rows, row menu,
// checks and graphs, and the six correction factors with their fields and spin buttons. The
// sheet edits the steel's records in place; the steel page keeps copies to put back on Cancel.
#pragma once

#include "graph2d/graphset.h"
#include "project/records/chem.h"
#include "project/records/thermomechanical.h"
#include "ui/table/tablerules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CCorrections;

// Commands of the table menu (menu 340).
constexpr int ID_THERMO_ADD = CommandId(32917);        ///< "Přidat..."
constexpr int ID_THERMO_DELETE = CommandId(32858);     ///< "Smazat"
constexpr int ID_THERMO_DELETE_ALL = CommandId(32918); ///< "Smazat vše"
constexpr int ID_THERMO_SORT = CommandId(32857);       ///< "Seřadit"
constexpr int ID_THERMO_RESET = CommandId(32863);      ///< "Reset"

/// Highest temperature of the tables, °C.
constexpr double kThermoMaxTemperature = 1500.0;

/// One data row of a property table (table row = index + 1).
struct SThermoRow
{
    double temperature = 0.0;  ///< display unit
    double value = 0.0;
    CThermoMechanicalPropertiesItem* item = nullptr;  ///< Not owned: the table's item
};

class CDlgThermoMechanicalPropertiesPage
{
public:
    /// The page edits aTable (not owned) and fills it with aGenerator (not owned; may be null).
    void Setup(const CString& aName, const CString& aUnit, CThermoMechanicalProperties* aTable,
               IThermoMechanicalPropertiesGenerator* aGenerator);

    void OnInitDialog();
    /// An empty temperature-dependent table is filled by the generator.
    void OnActivatePage();
    /// Stores the mode chosen and the constant typed into the table (with it the range of the
    /// constant, 0 to 1500 °C); a table whose mode and constant stay is left as it was. False
    /// keeps the page.
    bool MayLeave();
    /// The sheet ends with OK: a table that only a visit of its tab filled (nothing typed,
    /// chosen or commanded in it) is empty again, as the file held it; whoever needs it fills
    /// it anew from the composition, as the visit did.
    void KeepOnlyWhatWasEdited();

    const CString& GetName() const { return m_name; }
    /// 0 temperature-dependent, 1 constant, -1 before loading.
    int    GetMode() const { return m_mode; }
    double GetConstant() const { return m_constant; }
    bool   IsConstantEnabled() const { return m_mode == 1; }
    /// The constant field's text as the user typed it; taken at the next data exchange, where
    /// a text other than the one the field was filled with is what the user typed.
    void   SetConstantText(const CString& aText) { m_constantText = aText; }
    CString GetConstantText() const { return m_constantText; }
    /// The typed constant's check: false (message shown) for a text that is no number.
    bool   TakeConstant() { return takeData(); }
    /// Radio 1419 (0) or 1420 (1).
    void   OnModeChanged(int aMode);

    // --- the table ---
    /// Header texts of columns 0 and 1 ("Teplota\n[°C]", name + "\n" + unit).
    CString HeaderText(int aColumn) const;
    const std::vector<SThermoRow>& Rows() const { return m_rows; }
    /// Range of the typed cells of a column (temperatures in the display unit).
    static std::pair<double, double> ColumnRange(int aColumn);
    /// An entry the table accepted in a data row. False when the page refuses it (a value of 0
    /// or less, message 3721): the table shows the items' values again.
    bool OnEndEdit(int aRow, int aColumn, double aValue);
    /// The menu for a context request; the clicked data row is highlighted until OnMenuClosed.
    std::vector<STableMenuItem> ContextMenu(const STableContext& aContext);
    /// The highlighted table row while the menu shows, -1 when none.
    int  HighlightedRow() const { return m_highlightRow; }
    void OnMenuClosed() { m_highlightRow = -1; }
    /// A command of the menu; Smazat removes the row the menu was opened on.
    void OnMenuCommand(int aCommand);
    int  TableGeneration() const { return m_tableGeneration; }

    C2DGraphSet& Graph() { return m_graph; }
    int          GraphGeneration() const { return m_graphGeneration; }

private:
    bool takeData();
    void storeMode();
    void fillTable();
    void drawGraph();
    void resetFromGenerator();

    int                                   m_mode = -1;
    double                                m_constant = 0.0;
    CString                               m_constantText;
    CString                               m_shownConstantText;  ///< what the field was filled with
    bool                                  m_filledByVisit = false;  ///< the generator filled the empty table on activation
    bool                                  m_edited = false;         ///< a cell, a command or the mode changed the table
    CString                               m_name;
    CString                               m_unit;
    CThermoMechanicalProperties*          m_table = nullptr;      ///< Not owned
    IThermoMechanicalPropertiesGenerator* m_generator = nullptr;  ///< Not owned
    std::vector<SThermoRow>               m_rows;
    int                                   m_clickedRow = -1;  ///< data row of the last menu, table numbering
    int                                   m_highlightRow = -1;
    C2DGraphSet                           m_graph;
    int                                   m_tableGeneration = 0;
    int                                   m_graphGeneration = 0;
};

class CDlgThermoMechanicalPropertiesSheet
{
public:
    CDlgThermoMechanicalPropertiesSheet();
    CDlgThermoMechanicalPropertiesSheet(const CDlgThermoMechanicalPropertiesSheet&) = delete;
    CDlgThermoMechanicalPropertiesSheet& operator=(const CDlgThermoMechanicalPropertiesSheet&) = delete;

    /// The steel's records (not owned; must outlive the sheet).
    void SetConditions(CThermoMechanicalConditions* aConditions);
    void SetSteel(const CChem25& aSteel);
    void SetCorrections(CCorrections* aCorrections);

    void OnInitDialog();
    CDlgThermoMechanicalPropertiesPage& GetPage(int aIndex) { return m_pages.at(static_cast<std::size_t>(aIndex)); }
    int  GetActivePage() const { return m_active; }
    /// Changes the tab; false when the active page may not be left.
    bool SetActivePage(int aIndex);

    // --- correction fields 0..5 (ferrite, pearlite, bainite, martensite, Re low, Re high) ---
    CString GetFieldText(int aField) const { return m_fieldTexts.at(static_cast<std::size_t>(aField)); }
    void    SetFieldText(int aField, const CString& aText) { m_fieldTexts.at(static_cast<std::size_t>(aField)) = aText; }
    double  GetFactor(int aField) const;
    /// A spin button of field aField moved aStepsUp steps up (negative: down): the factor
    /// changes by 0.05 a step, and every field shows its stored factor again.
    void    OnSpin(int aField, int aStepsUp);
    /// The fields' data exchange: every field must be a number; false (message shown) when
    /// one is not. A field left as it was filled keeps its factor.
    bool    TakeData();
    /// OK: the data exchange and the active page's leave check; then KeepOnlyWhatWasEdited.
    bool    OnOK();
    /// The sheet ends with OK: each table keeps only what was edited in it
    /// (CDlgThermoMechanicalPropertiesPage::KeepOnlyWhatWasEdited).
    void    KeepOnlyWhatWasEdited();

private:
    double& factor(int aField);
    void    writeFields();

    std::array<CDlgThermoMechanicalPropertiesPage, 3> m_pages;
    CSpecificHeatGenerator  m_specificHeat;
    CMassDensityGenerator   m_density;
    CConductivityGenerator  m_conductivity;
    CChem25                 m_steel;
    CThermoMechanicalConditions* m_conditions = nullptr;  ///< Not owned
    CCorrections*           m_corrections = nullptr;      ///< Not owned
    std::array<CString, 6>  m_fieldTexts;
    std::array<CString, 6>  m_shownFieldTexts;  ///< what the fields were filled with
    int                     m_active = 0;
};

/// A number as a dialog field shows it: up to 15 significant digits, the user's separator.
CString FormatFieldNumber(double aValue);
