// Tab page 4 "Popouštění": the controls of the tempering page bound to CTemperAnnealDlg, which
// decides everything: the regime list with its radio cells, the points of the active regime,
// the graph of all regimes with the steel's Ac1, and the tempering-regime database.
#pragma once

#include "app/core/temperingpage.h"
#include "app/curvedatabasepanel.h"
#include "app/databasepage.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/menu.h>

#include <filesystem>

class C2DGraphWnd;
class CTableEx;
class wxTextCtrl;

class CTemperAnnealPage : public CTabPage, public ITableListener, public IDatabasePage
{
public:
    static constexpr int kRegimeTable = 1079;
    static constexpr int kNote = 1089;
    static constexpr int kPointTable = 1152;
    static constexpr int kInsertToDatabase = 1148;
    static constexpr int kGraph = 1092;
    static constexpr int kDatabaseCombo = 1153;
    static constexpr int kDatabaseNote = 1144;
    static constexpr int kAddFromDatabase = 1186;
    static constexpr int kDeleteFromDatabase = 1185;
    static constexpr int kRenameDatabaseEntry = 1034;

    /// The page of aDoc and of the program's aDatabase (neither owned; both must outlive the
    /// page); the database is read from aDatabaseFolder when the window is created and no other
    /// window shows it. The project window writes its changes when it closes.
    CTemperAnnealPage(CDurenoxDoc& aDoc, CCurveDatabaseList<CTemperingCurve20>& aDatabase, std::filesystem::path aDatabaseFolder);
    ~CTemperAnnealPage() override;

    bool Create(wxWindow* aParent);

    bool OnActivatePage() override;

    CTemperAnnealDlg& Logic() { return m_logic; }
    CTableEx*         RegimeTable() const { return m_regimes; }
    CTableEx*         PointTable() const { return m_points; }
    C2DGraphWnd*      GraphWindow() const { return m_graph; }
    CSXCombo*         DatabaseCombo() const { return m_database.Combo(); }

    /// The regime table, the active regime's note and points, and the graph, from the document.
    void Refill();
    void UpdateGraph(bool aKeepZoom = true);

    // IDatabasePage: the project window writes the database's changes when it closes.
    ICurveDatabase& Database() override;
    bool            TakeTypedName() override { return m_database.TakeTypedName(); }

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) override;
    void OnTableCommand(int aTableId, int aCommandId, int aRow, int aCol) override;
    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

protected:
    /// A name typed into the database box.
    bool TakeTypedFields() override { return m_database.TakeTypedName(); }
    /// The list's radio on the active regime, the database box on its entry.
    void ShowStoredChoices() override;

private:
    void fillRegimeTable(int aIndex);
    void fillPointTable(int aFocusPoint);
    void showActiveRegime();

    CDurenoxDoc&          m_doc;  ///< Not owned
    CTemperAnnealDlg      m_logic;
    CCurveDatabasePanel   m_database;
    CTableEx*             m_regimes = nullptr;  ///< child windows, owned by the page
    CTableEx*             m_points = nullptr;
    C2DGraphWnd*          m_graph = nullptr;
    wxTextCtrl*           m_note = nullptr;
    wxMenu                m_regimeMenu;
    wxMenu                m_pointMenu;
    bool                  m_filling = false;
};
