// Dialog 338 "Korekce vlastností oceli": three tab pages with the steel's property tables and,
// below them, the six correction factors with spin buttons; the controls bound to
// CDlgThermoMechanicalPropertiesSheet, which decides everything; the graph window of each page
// shows the graph that the page's logic builds.
#pragma once

#include "app/core/thermosheet.h"
#include "app/graphhost.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <array>

class C2DGraphWnd;
class CZEBTableCtrl;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;

/// One tab (dialog 339): table 32860, graph 1030, radios 1419 / 1420, constant 1411.
class CThermoPropertiesPageWnd : public CTabPage, public ITableListener
{
public:
    static constexpr int kTable = 32860 & 0x7FFF;
    static constexpr int kGraph = 1030;
    static constexpr int kTemperatureDependent = 1419;
    static constexpr int kConstant = 1420;
    static constexpr int kConstantValue = 1411;

    /// The page shows aLogic (not owned; the sheet's); its tab text is catalogue text aCaptionId.
    CThermoPropertiesPageWnd(CDlgThermoMechanicalPropertiesPage& aLogic, std::uint32_t aCaptionId);
    /// Makes the page's controls once the sheet has created its window.
    void BuildControls();

    bool OnActivatePage() override;
    bool MayLeave() override;

    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableContextMenu(int aTableId, const STableContext& aContext) override;

    CZEBTableCtrl*                      Table() const { return m_table; }
    C2DGraphWnd*                        GraphWindow() const { return m_graph.Window(); }
    /// Takes the graph window's labels off the logic's graph; the sheet does it before its
    /// logic (and the graph with it) dies.
    void                                ReleaseGraph() { m_graph.Release(); }
    CDlgThermoMechanicalPropertiesPage& Logic() { return m_logic; }
    /// Shows what the logic holds.
    void Refresh();

protected:
    /// The constant typed: refused when it is no number.
    bool TakeTypedFields() override;
    /// The mode radios as the table holds them.
    void ShowStoredChoices() override { Refresh(); }

private:
    void fillTable();
    /// After each rebuild the graph label alone covers the whole page.
    void placeGraphLabel();

    CDlgThermoMechanicalPropertiesPage& m_logic;  ///< Not owned
    CZEBTableCtrl* m_table = nullptr;             ///< child windows, owned by the page
    wxRadioButton* m_dependent = nullptr;
    wxRadioButton* m_constant = nullptr;
    wxTextCtrl*    m_value = nullptr;
    int            m_shownTable = -1;
    int            m_shownGraph = -1;
    CGraphSetLink  m_graph;  ///< window 1030 on the logic's graph
};

class CThermoPropertiesSheetWnd : public CTabSheet
{
public:
    /// Field ids of the six correction factors, in CCorrections' order, and their spin buttons.
    static constexpr std::array<int, 6> kFields = {1411, 1423, 32896 & 0x7FFF, 1424, 1425, 1416};
    static constexpr std::array<int, 6> kSpins = {1012, 1013, 1014, 1429, 1430, 1020};

    /// The sheet on the steel's records (not owned; they must outlive the dialog).
    CThermoPropertiesSheetWnd(wxWindow* aParent, CThermoMechanicalConditions& aConditions, const CChem25& aSteel,
                              CCorrections& aCorrections);
    ~CThermoPropertiesSheetWnd() override;

    CDlgThermoMechanicalPropertiesSheet& Logic() { return m_logic; }
    CThermoPropertiesPageWnd*            PageWnd(int aIndex) const { return m_pageWnds.at(static_cast<std::size_t>(aIndex)); }
    wxTextCtrl*                          Field(int aField) const { return m_fields.at(static_cast<std::size_t>(aField)); }

    /// OK: the tables keep only what was edited in them.
    bool TransferDataFromWindow() override;
    /// The correction factors typed, each a number (else its message); taken before anything
    /// acts, a spin step of another factor included.
    bool TakeTypedFields() override;

private:
    void readFields();
    void writeFields();

    CDlgThermoMechanicalPropertiesSheet      m_logic;
    std::array<CThermoPropertiesPageWnd*, 3> m_pageWnds{};
    std::array<wxTextCtrl*, 6>               m_fields{};
};
