// What the tempering page decides, without windows: the project's tempering regimes and the
// active one, the points of the active regime (minutes and the display unit, capped at the
// steel's Ac1), the graph of all regimes with the Ac1 line, and the regime database. The page
// window shows what this object holds and hands it the user's requests; the project document
// is the only store of the project, the program's database the only one of the database.
//
// The cooling curves and the heat-treated bodies name their regime by its index in the list:
// every command that moves regimes moves those indexes with them, and the users of a deleted
// regime get -1 (no regime), so that none of them tempers silently with another regime.
#pragma once

#include "app/core/curvedatabaselist.h"
#include "graph2d/graphset.h"
#include "project/records/temperingcurve.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class CDurenoxDoc;

/// Commands of the point table's popup menu.
enum ETemperingPointCommand : int
{
    kCmdRegimePointAdd = 32771,
    kCmdRegimePointInsert = 32772,
    kCmdRegimePointDelete = 32773,
    kCmdRegimePointDeleteInactive = 32774,
    kCmdRegimePointSwitch = 32775,
    kCmdRegimePointSwitchDown = 32776,
};

/// Commands of the regime table's popup menu, in the order the menu shows them.
enum ETemperingRegimeCommand : int
{
    kCmdRegimeAdd = 32777,
    kCmdRegimeInsert = 32778,
    kCmdRegimeDelete = 32779,
    kCmdRegimeCopy = 32780,
    kCmdRegimePaste = 32783,
    kCmdRegimeUp = 32781,
    kCmdRegimeDown = 32782,
};

/// One row of the point table: a point of the active regime as the table shows it.
struct SRegimePointRow
{
    double minutes = 0.0;
    double temperature = 0.0;      ///< display unit
    double lowTemperature = 0.0;   ///< range of the temperature cell, display unit
    double highTemperature = 0.0;  ///< the steel's Ac1; the largest double without one
    bool   active = true;
    bool   timeReadOnly = false;   ///< the first point starts the regime
};

/// The texts of a point-table row as the user left them.
struct SRegimePointText
{
    CString minutes;
    CString temperature;
};

/// Ac1 of the document's current steel in °C, from the record its calculations take; 0 when
/// the steel has none.
double CurrentSteelAc1(const CDurenoxDoc& aDoc);

class CTemperAnnealDlg : public ICurveDatabasePage
{
public:
    /// aDoc and aDatabase (the program's regime database) must outlive the page.
    CTemperAnnealDlg(CDurenoxDoc& aDoc, CCurveDatabaseList<CTemperingCurve20>& aDatabase);
    ~CTemperAnnealDlg() override;
    CTemperAnnealDlg(const CTemperAnnealDlg&) = delete;
    CTemperAnnealDlg& operator=(const CTemperAnnealDlg&) = delete;

    CDurenoxDoc& GetDocument() const { return m_doc; }

    // --- regime list ----------------------------------------------------------------------------
    int                GetRegimeCount() const;
    /// The active regime's index; -1 when none is active.
    int                GetActiveIndex() const { return m_active; }
    CTemperingCurve20* GetActiveRegime() const;
    /// The regime table is built again: no regime is active until FillRegimeTable.
    void SetupRegimeTable() { m_active = -1; }
    /// Makes regime aIndex active when it lies in the list; any other index leaves the active
    /// one (none without regimes). Returns the active index.
    int  FillRegimeTable(int aIndex);
    /// A click on the radio of regime-table row aRow: true when another regime became active
    /// (written to the document, which is marked modified).
    bool SelectRegimeByRadio(int aRow);
    /// The names typed into the regime table, one per regime in order.
    void ReadRegimeNames(const std::vector<CString>& aNames);
    /// A command of the regime menu on regime-table row aRow. True when the list changed (the
    /// new active index is then written to the document).
    bool ExecuteRegimeCommand(int aCommand, int aRow);
    bool HasCopiedRegime() const { return static_cast<bool>(m_copied); }
    /// The note typed for the active regime.
    void SetActiveNote(const CString& aNote);

    // --- points of the active regime ------------------------------------------------------------
    /// Whether a command of the point menu is offered on point-table row aRow.
    bool IsPointCommandEnabled(int aCommand, int aRow) const;
    /// A command of the point menu on point-table row aRow. Returns the point to focus, or -1
    /// when nothing changed.
    int  ExecutePointCommand(int aCommand, int aRow);
    /// The rows of the point table. A stored temperature above the steel's Ac1 is lowered to
    /// floor(Ac1) (message 3396, once); without an Ac1 nothing is lowered.
    std::vector<SRegimePointRow> FillPointTable();
    /// End of an edit: the active regime takes the table's times and temperatures. A text that
    /// is no number, or active points whose times do not increase, show 3130 and keep the
    /// regime as it was. True when the points were taken.
    bool ReadPointTable(const std::vector<SRegimePointText>& aRows);

    // --- the steel ------------------------------------------------------------------------------
    /// Ac1 of the current steel, °C (0: the steel has none).
    double GetAc1() const;
    /// Steel group of the current steel (0 without one).
    int    GetSteelGroup() const;

    // --- graph ----------------------------------------------------------------------------------
    /// Draws every regime into aGraph, the active one in red and last, with the Ac1 line. With
    /// aKeepZoom a zoomed graph keeps its ranges. Shows 3130 when a regime is not valid.
    void UpdateGraph(C2DGraphSet& aGraph, bool aKeepZoom);

    // --- database -------------------------------------------------------------------------------
    /// Loads the regime database of aFolder (3498 shown when neither file can be read).
    bool LoadRegimeDatabase(const std::filesystem::path& aFolder);
    /// Writes the list when it changed, to the folder it came from, then empties it.
    bool SaveRegimeDatabase();
    /// "Vložit režim do DB >>": index of the new entry; -1 when nothing was added (3227).
    int  OnInsertToDatabase() override;
    /// "<< Přidat režim z DB": entry aIndex becomes a new active project regime.
    bool OnAddFromDatabase(int aIndex) override;
    /// "Zrušit režim z DB": asks 3239, writes the file still with the entry, then removes it.
    bool OnDeleteFromDatabase(int aIndex);
    CCurveDatabaseList<CTemperingCurve20>& Database() override { return m_database; }

    /// The regime of "Přidat nový režim": "nový režim", 400, 600, 600, 400 °C at 0, 60, 300 and
    /// 360 min, all active.
    static std::unique_ptr<CTemperingCurve20> NewRegime();

private:
    void changed();
    void setActive(int aIndex);
    /// Moves the regime indexes of the cooling curves and bodies: aNewIndexOf[i] is the new
    /// index of regime i (-1: deleted).
    void remapRegimeUsers(const std::vector<int>& aNewIndexOf);
    /// Whether switching off or deleting point aPoint leaves at least two active points.
    bool keepsTwoActive(int aPoint) const;
    double lowTemperatureBound() const;

    CDurenoxDoc&                          m_doc;  ///< Not owned
    int                                   m_active = -1;
    std::unique_ptr<CTemperingCurve20>    m_copied;
    CCurveDatabaseList<CTemperingCurve20>& m_database;  ///< Not owned: the program's
};
