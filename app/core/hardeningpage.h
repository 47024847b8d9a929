// What the hardening page decides, without windows: the project's cooling curves and the active
// one, the points of the active curve, the tempering after quenching, the graph of all curves,
// the cooling-curve database and the import of curves. The page window shows what this object
// holds and hands it the user's requests; the project document is the only store of the
// project, the program's database the only one of the database.
#pragma once

#include "app/core/curvedatabaselist.h"
#include "graph2d/graphset.h"
#include "project/records/coolingcurve.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDurenoxDoc;

/// Commands of the curve list's popup menu.
enum EHardeningCurveCommand : int
{
    kCmdCurveAdd = 32790,
    kCmdCurveInsert = 32791,
    kCmdCurveImport = 32792,
    kCmdCurveDelete = 32793,
    kCmdCurveCopy = 32794,
    kCmdCurveUp = 32795,
    kCmdCurveDown = 32796,
    kCmdCurvePaste = 32797,
    kCmdTemperingCopy = 32798,
    kCmdTemperingPaste = 32799,
    kCmdTemperingPasteDown = 32846,
};

/// Commands of the points table's popup menu.
enum EHardeningPointCommand : int
{
    kCmdPointAdd = 32784,
    kCmdPointInsert = 32785,
    kCmdPointDelete = 32786,
    kCmdPointDeleteDisabled = 32787,
    kCmdPointSwitch = 32788,
    kCmdPointSwitchDown = 32789,
};

/// The tempering fields of the page as the user sees them.
struct SHardeningTempering
{
    int    mode = 0;               ///< 0 none, 1 minutes at a temperature, 2 a regime
    int    regimeIndex = -1;       ///< selection of the regime combo, -1 none
    double minutes = 60.0;
    double temperature = 500.0;    ///< display unit
};

/// The tempering values kept by "Kopírovat popouštění".
struct SCopiedTempering
{
    std::int32_t regimeIndex = 0;
    CString      regimeName;
    std::int32_t mode = 0;
    double       time = 1.0;         ///< h
    double       temperature = 500.0;  ///< °C
};

/// A text cell of the points table: the time and the temperature in the display unit.
struct SPointRow
{
    CString time;
    CString temperature;
};

class CHardeningPage : public ICurveDatabasePage
{
public:
    /// aDoc and aDatabase (the program's cooling-curve database) must outlive the page.
    CHardeningPage(CDurenoxDoc& aDoc, CCurveDatabaseList<CCoolingCurve25>& aDatabase);

    CDurenoxDoc& GetDocument() const { return m_doc; }

    /// Called after every change of the curve list, of a name or of the active curve (the
    /// window refills the toolbar's curve combo).
    void SetCurvesChanged(std::function<void()> aHook) { m_curvesChanged = std::move(aHook); }

    // --- curve list -------------------------------------------------------------------------
    int              GetCurveCount() const;
    int              GetActiveIndex() const;
    CCoolingCurve25* GetActiveCurve() const;
    /// Makes curve aIndex active: 0 <= aIndex < count; -1 makes the first active (-1 when there
    /// are no curves); any other index changes nothing. Returns the row (index + 1) whose radio
    /// is checked, 0 for none.
    int FillCurveList(int aIndex);
    /// A click on the radio of list row aRow (1-based): another curve becomes active. True when
    /// the active curve changed (aTempering of the previous one was stored first: its mode and
    /// regime, and the minutes and temperature the user typed).
    bool ClickCurveRadio(int aRow, const SHardeningTempering& aTempering);
    /// Names typed into the list, one per curve in order.
    void ReadCurveNames(const std::vector<CString>& aNames);
    /// A command of the curve list on list row aRow. True when the list or a curve changed.
    bool ExecuteCurveCommand(int aCommand, int aRow);
    bool HasCopiedCurve() const { return static_cast<bool>(m_copiedCurve); }
    bool HasCopiedTempering() const { return m_copiedTempering.has_value(); }

    // --- points of the active curve ---------------------------------------------------------
    /// Whether a command of the points menu is offered on table row aRow.
    bool IsPointCommandEnabled(int aCommand, int aRow) const;
    /// A command of the points menu on table row aRow. Returns the table row to focus, or -1
    /// when nothing changed.
    int ExecutePointCommand(int aCommand, int aRow);
    /// The table's rows (from row 1) in the display unit with the user's separator.
    std::vector<SPointRow> GetPointRows() const;
    /// End of an edit: the active curve's points become the rows (temperatures from the display
    /// unit). A text that is no number or a curve whose times do not increase shows 3130 and
    /// keeps the curve as it was. True when the points were taken.
    bool ReadPointsTable(const std::vector<SPointRow>& aRows);

    // --- tempering --------------------------------------------------------------------------
    // The page's tempering fields show the curve the page made active last (FillCurveList, a
    // radio), and what is stored from them goes into that curve. When another window makes
    // another curve active (the toolbar's curve list), the fields still show the previous one
    // until the page fills them again: nothing of them goes into the curve active now.
    /// The range of the tempering temperature in the display unit (whole numbers): 100 °C up
    /// to the steel's Ac1; without an Ac1 (0) the upper bound is not checked.
    void GetTemperingLimits(int* aMin, int* aMax, bool* aHasMax) const;
    /// Checks the minutes (3…7200, message 3529) and the temperature (message 3530), or only
    /// the ones asked for; shows the message and returns false when one is outside.
    bool CheckTempering(const SHardeningTempering& aFields, bool aMinutes = true, bool aTemperature = true) const;
    /// The fields of the active curve (60 min and 500 °C without one), its tempering as
    /// TemperingOf reads it: the regime -1 when the curve's index is outside the project's
    /// regimes, and no tempering for a regime tempering in a project without regimes. Without
    /// an active curve the regime is the first (-1 when there is none).
    SHardeningTempering LoadTempering() const;
    /// LoadTempering for the page's fields, remembered as what they show: StoreTemperingTime
    /// takes back only a field that no longer shows it.
    SHardeningTempering ShowTempering();
    /// Stores the mode and regime of aFields into the curve they show. Only a choice that means
    /// another tempering than the curve's is written (StoreTempering), and marks the project
    /// changed. Nothing is checked: the mode holds no number.
    void StoreTemperingMode(const SHardeningTempering& aFields);
    /// Stores the minutes and temperature the user typed into the curve they show, each after
    /// its range check; a field that still shows what ShowTempering filled it with (or, never
    /// shown, the curve's value: IsTypedOverShown) is neither checked nor stored, so that a
    /// stored value out of range (an older file, a steel whose Ac1 fell) keeps nobody on the
    /// page: the run refuses it. A stored value marks the project changed.
    bool StoreTemperingTime(const SHardeningTempering& aFields);
    /// What the page's fields hold, taken as leaving the page or a choice of the user takes
    /// it: the typed minutes and temperature first (StoreTemperingTime; false when refused,
    /// with nothing stored), then the mode and regime.
    bool TakeTempering(const SHardeningTempering& aFields);

    // --- graph ------------------------------------------------------------------------------
    /// Draws every curve into aGraph, the active one (or the override) highlighted. With
    /// aKeepZoom the zoomed ranges are kept. Shows 3130 when a curve is not valid.
    void UpdateGraph(C2DGraphSet& aGraph, bool aKeepZoom);
    /// The y axis of displayed temperatures aMin…aMax: multiples of 100 below and above.
    static void GraphYRange(double aMin, double aMax, double* aLow, double* aHigh);
    /// While set, the graph highlights curve aIndex instead of the active one (picture export).
    void SetGraphOverride(std::optional<int> aIndex) { m_override = aIndex; }

    // --- database ---------------------------------------------------------------------------
    /// "Vložit křivku do DB >>": index of the new entry, -1 when nothing was added (3227).
    int OnInsertToDatabase() override;
    /// "<< Přidat křivku z DB": entry aIndex becomes a new active project curve.
    bool OnAddFromDatabase(int aIndex) override;
    /// "Zrušit křivku z DB": asks 3238, writes the file still with the entry, then removes it.
    bool OnDeleteFromDatabase(int aIndex);
    /// The combo's in-place edit of entry aIndex's name; the entry's description.
    void RenameDatabaseEntry(int aIndex, const CString& aName);
    void SetDatabaseDescription(int aIndex, const CString& aText);
    /// The check of the rename dialog: no other entry has exactly aName (3082 shown otherwise);
    /// on success the entry takes the name and description.
    bool EditDatabaseEntry(int aIndex, const CString& aName, const CString& aDescription);
    CCurveDatabaseState& GetDatabaseState() { return m_database.GetState(); }
    CCurveDatabaseList<CCoolingCurve25>& Database() override { return m_database; }

    // --- import -----------------------------------------------------------------------------
    /// Curves from a .txt or .xls file appended to the project; a message when none came.
    bool ImportCurves(const std::filesystem::path& aPath);

    /// The new curve of "Přidat novou křivku".
    static std::unique_ptr<CCoolingCurve25> NewCurve();

private:
    void changed();
    void curvesChanged();
    void setActive(int aIndex);
    /// The curve the tempering fields show; nullptr for none.
    CCoolingCurve25* temperingCurve() const;
    bool keepsTwoEnabled(int aPoint) const;

    CDurenoxDoc&                     m_doc;
    CCurveDatabaseList<CCoolingCurve25>& m_database;  ///< Not owned: the program's
    std::unique_ptr<CCoolingCurve25> m_copiedCurve;
    std::optional<SCopiedTempering>  m_copiedTempering;
    std::optional<int>               m_override;
    std::function<void()>            m_curvesChanged;
    int                              m_temperingCurve = -1;    ///< the curve the tempering fields show
    std::optional<SHardeningTempering> m_shownTempering;       ///< what ShowTempering filled the fields with
};
