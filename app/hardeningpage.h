// Tab page 1 "Ochlazovací křivky": the controls of the hardening page bound to CHardeningPage,
// which decides everything: the curve list with its radio cells, the points of the active
// curve, the graph of all curves, the tempering after quenching and the curve database.
#pragma once

#include "app/core/hardeningpage.h"
#include "app/curvedatabasepanel.h"
#include "app/databasepage.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/menu.h>

#include <filesystem>

class C2DGraphWnd;
class CTableEx;
class wxButton;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CHardeningDlg : public CTabPage, public ITableListener, public IDatabasePage
{
public:
    static constexpr int kPointsTable = 1080;
    static constexpr int kCurveList = 1088;
    static constexpr int kGraph = 1087;
    static constexpr int kDescription = 1084;
    static constexpr int kDatabaseCombo = 1085;
    static constexpr int kDatabaseDescription = 1086;
    static constexpr int kInsertToDatabase = 1081;
    static constexpr int kAddFromDatabase = 1082;
    static constexpr int kDeleteFromDatabase = 1083;
    static constexpr int kRenameDatabaseEntry = 1033;
    static constexpr int kModeNone = 1094;
    static constexpr int kModeMinutes = 1095;
    static constexpr int kModeRegime = 1096;
    static constexpr int kRegimeCombo = 1154;
    static constexpr int kMinutes = 1052;
    static constexpr int kTemperature = 1053;

    /// The page of aDoc and of the program's aDatabase (neither owned; both must outlive the
    /// page); the database is read from aDatabaseFolder when the window is created and no other
    /// window shows it. The project window writes its changes when it closes.
    CHardeningDlg(CDurenoxDoc& aDoc, CCurveDatabaseList<CCoolingCurve25>& aDatabase, std::filesystem::path aDatabaseFolder);
    ~CHardeningDlg() override;

    bool Create(wxWindow* aParent);

    bool OnActivatePage() override;
    bool MayLeave() override;
    bool UpdatePage() override;
    void ShowStoredValues() override;

    CHardeningPage& Logic() { return m_logic; }
    CTableEx*       CurveList() const { return m_curveList; }
    CTableEx*       PointsTable() const { return m_points; }
    C2DGraphWnd*    GraphWindow() const { return m_graph; }
    CSXCombo*       DatabaseCombo() const { return m_database.Combo(); }

    /// Fills the list, the points, the tempering fields and the graph from the document.
    void FillCurveList(int aIndex);
    void UpdateGraph(bool aKeepZoom = true);
    /// Writes the graph, curve aCurve highlighted (-1: the active one), as a PNG of 0.8 × the
    /// graph window's client size. False (message 40147 shown) when it could not be written.
    bool ExportGraphImage(const std::filesystem::path& aPath, int aCurve);

    // IDatabasePage: the project window writes the database's changes when it closes.
    ICurveDatabase& Database() override;
    bool            TakeTypedName() override { return m_database.TakeTypedName(); }

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) override;
    void OnTableCommand(int aTableId, int aCommandId, int aRow, int aCol) override;
    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

protected:
    /// A name typed into the database box; the minutes and the temperature typed, into the
    /// curve they show.
    bool TakeTypedFields() override;
    /// The tempering mode and regime of the active curve, the list's radio on it, the
    /// database box on its entry.
    void ShowStoredChoices() override;

private:
    void fillPoints();
    void showTempering();
    /// The tempering fields enabled for mode aMode (0 none, 1 minutes, 2 regime).
    void enableTempering(int aMode);
    /// A radio or the regime combo chosen: the typed fields, then the choice, are taken.
    void takeChoice();
    SHardeningTempering readTempering() const;
    void refreshAll();

    CDurenoxDoc&          m_doc;  ///< Not owned
    CHardeningPage        m_logic;
    CCurveDatabasePanel   m_database;
    CTableEx*             m_curveList = nullptr;  ///< child windows, owned by the page
    CTableEx*             m_points = nullptr;
    C2DGraphWnd*          m_graph = nullptr;
    wxTextCtrl*           m_description = nullptr;
    wxRadioButton*        m_modes[3] = {};
    wxChoice*             m_regimes = nullptr;
    wxTextCtrl*           m_minutes = nullptr;
    wxTextCtrl*           m_temperature = nullptr;
    wxStaticText*         m_unitLabel = nullptr;
    wxMenu                m_curveMenu;
    wxMenu                m_pointMenu;
    bool                  m_filling = false;
};
