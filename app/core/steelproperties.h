// What the steel properties page decides, without windows: the steel list, the composition and
// austenite tables with the limits of each steel group, the chemistry check, storing entries
// into the project, the working metallurgical record, the diagram calculation and its graph,
// and the page's commands. The page window binds its controls to this object and shows what it
// holds; the project document is the only store.
#pragma once

#include "graph2d/graphset.h"
#include "metallurgy/metal.h"
#include "platform/prompt.h"
#include "metallurgy/model/metalurg.h"
#include "project/records/steeltempering.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CChem25;
class CCorrections;
class CDurenoxDoc;
class CThermoMechanicalConditions;

/// One row of the page's tables.
struct SSteelInputRow
{
    CString name;
    CString unit;
    bool    shown = false;   ///< the row is in the table
    bool    marked = false;  ///< drawn on light yellow
    double  minimum = 0.0;
    double  maximum = 0.0;
    double  value = 0.0;     ///< austenitizing temperature in the display unit
};

/// Composition rows in table order.
enum ESteelCompositionRow : int
{
    kRowC, kRowMn, kRowSi, kRowCr, kRowNi, kRowMo, kRowV, kRowW, kRowTi, kRowNb, kRowAl, kRowN, kRowB,
    kRowCu, kRowSn, kRowS, kRowP,
    kCompositionRowCount
};
/// Austenite rows; the residual deformation is never shown.
enum ESteelAustenitRow : int
{
    kRowGrainSize, kRowResidualDeformation, kRowAusteniteTemperature, kRowAusteniteTime,
    kAustenitRowCount
};

using SteelCompositionRows = std::array<SSteelInputRow, kCompositionRowCount>;
using SteelAustenitRows = std::array<SSteelInputRow, kAustenitRowCount>;

/// Name of a steel group in the steel list (3137 "mikrolegované oceli", ...); empty for an
/// unknown group.
CString SteelGroupName(int aGroup);
/// The steel's content of composition row aRow.
double  GetCompositionValue(const CChem25& aSteel, int aRow);
void    SetCompositionValue(CChem25& aSteel, int aRow, double aValue);
/// Sets names, units, limits and the shown and marked flags of both tables for a steel group
/// (an unknown group shows nothing). The austenitizing temperature's limits are in the display
/// unit.
void    SetSteelRows(SteelCompositionRows& aComposition, SteelAustenitRows& aAustenit, int aGroup);
/// Column 1 of a composition row: "[min-max]" with three decimals ("[0.050-0.400]").
CString CompositionLimitText(const SSteelInputRow& aRow);
/// Column 1 of an austenite row: "[max. 200 um]".
CString AustenitLimitText(const SSteelInputRow& aRow);
/// Mn + Si + Cr + V + Ti + Nb + Al + N + Mo + Ni + B + W.
double  SteelAlloySum(const CChem25& aSteel);
/// The message of the first chemistry rule of the steel's group that refuses it; 0 when it
/// passes.
std::uint32_t SteelChemistryRule(const CChem25& aSteel);

/// The file picker's filters for projects to import from: catalogue filter 3651 with the
/// program's name, the patterns in the description left to the picker and each extension in
/// both spellings ("Kalorix projekt" with "*.DXS;*.dxs").
std::vector<SFileFilter> ProjectFileFilters();

/// What the page asks of the windows it opens and of its own controls. An empty function
/// counts as refused or cancelled (a missing takeDialogData as success).
struct SSteelPageHooks
{
    /// The controls' data can be taken (false: an entry is not acceptable yet).
    std::function<bool()> takeDialogData;
    /// The CCT editor on the edited record's context and the working context: the edited
    /// context after OK with whether the editor changed anything, nullopt after Cancel.
    std::function<std::optional<std::pair<SMetContext, bool>>(const SMetContext& aEdited,
                                                               const SMetContext& aWorking, int aUseEdited,
                                                               int aSteelGroup)>
        runDiagramEditor;
    /// The property sheet on the steel's own records; true for OK.
    std::function<bool(CThermoMechanicalConditions&, const CChem25&, CCorrections&)> runPropertySheet;
    /// The tempering-curve editor; true for OK.
    std::function<bool()> runTemperingEditor;
};

class CSteelPropertiesDlg
{
public:
    /// The page of aDoc (not owned; must outlive the page).
    explicit CSteelPropertiesDlg(CDurenoxDoc& aDoc);
    ~CSteelPropertiesDlg();
    CSteelPropertiesDlg(const CSteelPropertiesDlg&) = delete;
    CSteelPropertiesDlg& operator=(const CSteelPropertiesDlg&) = delete;

    void SetHooks(SSteelPageHooks aHooks) { m_hooks = std::move(aHooks); }

    // --- tab page operations ---
    /// The page's set-up: the steel list, the flags, the tables, the diagram.
    void OnInitDialog();
    bool OnActivatePage();
    bool MayLeave();
    /// The display units changed: the tables and the diagram show the document's values in
    /// the units of now; nothing of the tables is read or stored.
    void ShowStoredValues();
    /// Enter in the page.
    void OnOK();
    /// Takes the controls' data and stores the composition; false when the data were refused.
    bool StoreToDocument();

    // --- steel list 1001 ---
    /// One entry per steel: its group name and group code.
    std::vector<std::pair<CString, int>> SteelList() const;
    int  GetListSelection() const { return m_listSelection; }
    /// The user chose entry aIndex.
    void OnSteelChanged(int aIndex);

    // --- tables ---
    const SteelCompositionRows& CompositionRows() const { return m_composition; }
    const SteelAustenitRows&    AustenitRows() const { return m_austenit; }
    /// The rows each table shows, in table order (indexes into the row arrays).
    std::vector<int> ShownCompositionRows() const;
    std::vector<int> ShownAustenitRows() const;
    /// The value cell of table row aTableRow, as the table holds it.
    double GetCompositionCell(int aTableRow) const { return m_compositionCells.at(static_cast<std::size_t>(aTableRow)); }
    double GetAustenitCell(int aTableRow) const { return m_austenitCells.at(static_cast<std::size_t>(aTableRow)); }
    /// An entry the table accepted (within the row's limits) in the value cell of aTableRow.
    void OnCompositionEdited(int aTableRow, double aValue);
    void OnAustenitEdited(int aTableRow, double aValue);
    /// The microstructure sheet's results as the initial austenite: the grain size as the
    /// first row's value, the residual strain as the second's (which the table never shows).
    void TakeOverMicrostructure(double aGrainSize, double aResidualStrain);
    /// Counts table refills (the window refills its grids when it changes).
    int  TableGeneration() const { return m_tableGeneration; }

    // --- decisions ---
    /// The chemistry check of the steel's stored composition; a refusal shows its message.
    bool CheckChemistry();
    /// The diagram of the working record; false (and the previous diagram stays) on refusal.
    bool Recalculate();
    /// The graph of the last successful recalculation.
    C2DGraphSet&       Graph() { return m_graph; }
    const CMetalurg&   WorkingRecord() const { return m_working; }
    int                GraphGeneration() const { return m_graphGeneration; }

    // --- check boxes and buttons ---
    bool GetUseEditedDiagram() const { return m_useEditedDiagram; }
    bool GetUseEditedCurves() const { return m_useEditedCurves; }
    bool GetUseEditedProperties() const { return m_useEditedProperties; }
    bool IsEditDiagramEnabled() const { return m_useEditedDiagram; }
    bool IsEditCurvesEnabled() const { return m_useEditedCurves; }
    bool IsEditPropertiesEnabled() const { return m_useEditedProperties; }
    // The editors ("Upravit diagram", "Upravit křivky", "Upravit vlastnosti oceli"): OK stores
    // what was edited and marks the project changed only when the steel's records differ from
    // what they were; OK without an edit leaves them, and the project, as they were.
    void OnUseEditedDiagram();
    void OnEditDiagram();
    void OnUseEditedCurves();
    void OnEditCurves();
    void OnUseEditedProperties();
    void OnEditProperties();
    /// "Vložit chemické složení oceli": picks a project file and takes its steel of this group.
    void OnImportSteel();

private:
    CChem25&                     steel();
    CMetalurg&                   editedRecord();
    CMetalurg&                   computedRecord();
    CTemperingCurves&            curves();
    CThermoMechanicalConditions& conditions();
    CCorrections&                corrections();
    bool takeDialogData();
    /// The tempering-curve rule of leaving: false (list back, 3535) when edited curves are on
    /// and none of the first three is defined.
    bool temperingCurvesReady();
    void loadFromDocument(bool aRefill);
    void refillTables();
    double readRowValue(bool aComposition, int aRow) const;
    bool storeComposition();
    void prepareWorkingRecord();
    void storePropertyFlags();
    /// Stores an edited cell and recalculates; an entry the model refuses goes back whole.
    void takeEntry(std::vector<double>& aCells, int aTableRow, double aValue);
    void updateControls();
    void recalculateAndDraw();
    void drawDiagram();
    void showMessage(std::uint32_t aId);

    CDurenoxDoc&         m_doc;  ///< Not owned
    SSteelPageHooks      m_hooks;
    bool                 m_useEditedDiagram = false;
    bool                 m_useEditedCorrections = false;
    bool                 m_useEditedCurves = false;
    bool                 m_useEditedProperties = false;
    CMetalurg            m_working;
    SModelTemperTables   m_workingTables;  ///< what m_working's tempering tables point into
    CMetal               m_metal;
    C2DGraphSet          m_graph;
    int                  m_initialSteel = 0;
    int                  m_listSelection = 0;
    SteelCompositionRows m_composition;
    SteelAustenitRows    m_austenit;
    std::vector<double>  m_compositionCells;  ///< value column of the shown rows
    std::vector<double>  m_austenitCells;
    int                  m_tableGeneration = 0;
    int                  m_graphGeneration = 0;
};
