// The cooling media's dialogs without windows: the heat-transfer coefficient table shared by the
// medium editor and the database dialogs (read, sort, rows, row commands), the adaptive
// coefficient's spin, the enabling of the editor page, the medium-temperature dialog's table and
// checks, the database list as both database dialogs keep it, and the monitoring-point graph's
// axis and curve copies.
#pragma once

#include "app/core/databasefile.h"
#include "platform/cstr.h"
#include "thermal/cooling/mediadb.h"
#include "ui/table/tablecells.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

class CDurenoxDoc;
class C2DFEMProject25;
class CShape3153;
class C2DGraphSet;

// --- coefficient table -------------------------------------------------------------------------

/// A table of the heat-transfer coefficient (W m-2 K-1) against temperature (°C).
struct SHtcTable
{
    std::vector<double> temperatures;
    std::vector<double> coefficients;

    int  Count() const { return static_cast<int>(temperatures.size()); }
    bool operator==(const SHtcTable&) const = default;
};

/// A data row of the table control: temperature and coefficient texts.
using HtcRowTexts = std::pair<CString, CString>;

SHtcTable HtcTableOf(const CCoolingMedium22& aMedium);
void      SetHtcTable(CCoolingMedium22& aMedium, const SHtcTable& aTable);

/// Reads the data rows: temperatures from the display unit aUnit to °C; a text that is no
/// number reads as 0. A row that shows its temperature in aShown (°C, the table the rows were
/// filled from, row for row) keeps it unless the user typed over it (TypedTemperature).
SHtcTable ReadHtcRows(const std::vector<HtcRowTexts>& aRows, int aUnit, const SHtcTable& aShown = {});
/// Sorts by temperature, each coefficient staying with its temperature and equal temperatures
/// keeping their order. With at least two points out of order, message 3182 is shown once.
/// True when the table was out of order.
bool SortHtcTable(SHtcTable& aTable);
/// The header texts of the two columns: "Teplota\n[°C]" and "HTC\n[W/m2/K]".
std::pair<CString, CString> HtcHeaderTexts(int aUnit);
/// The cells of the data rows: temperature (display unit) and coefficient, precision 8,
/// range 0 to 500000 (converted for the temperatures).
std::vector<std::pair<STableCellValue, STableCellValue>> HtcCells(const SHtcTable& aTable, int aUnit);

/// The coefficient graph of the media dialogs: "Součinitel přestupu tepla" in red through the
/// points (x display temperature, y W m-2 K-1), marks on aMarks, the x axis from 0 when
/// aXFromZero. Without points (no heat transfer) one empty axis and nothing else.
void DrawHtcGraph(C2DGraphSet& aGraph, const std::vector<std::pair<double, double>>& aPoints, bool aMarks,
                  bool aXFromZero, int aUnit);
/// The points of a table medium's graph: (display temperature, adaptive coefficient × value).
std::vector<std::pair<double, double>> HtcGraphPoints(const SHtcTable& aTable, double aAdaptive, int aUnit);

/// "Přidat řádek": the next temperature (0 in an empty table, 100 after one point, else the
/// last plus the last step, or plus 100 when that step is not positive), coefficient 0.
/// Returns the new data row (1-based).
int AppendHtcPoint(SHtcTable& aTable);
/// "Vložit řádek" with data row aRow focused (1-based; outside the rows: append): a point with
/// coefficient 0 before it, at 0 before the first row, else midway between its neighbours.
/// Returns the row to focus.
int InsertHtcPoint(SHtcTable& aTable, int aRow);
/// "Vymazat řádek" of data row aRow (outside the rows: the last row). Returns the row to focus,
/// 0 when the table became empty.
int DeleteHtcPoint(SHtcTable& aTable, int aRow);
/// "Obnovit řádky": (0 °C, 1000) and (1000 °C, 1000).
void ResetHtcTable(SHtcTable& aTable);

/// One step of the adaptive coefficient's spin by aDelta (in twentieths): the step is taken only
/// while the coefficient stays within (0, 100].
double StepAdaptiveCoefficient(double aCoefficient, int aDelta);

// --- editor page -------------------------------------------------------------------------------

/// Which controls of the medium editor page are enabled.
struct SMediumEditorEnabling
{
    bool emissivity = false;      ///< 1067 and label 1129
    bool speed = false;           ///< 1066 and label 1130
    bool temperatures = false;    ///< 1065, 1005 and labels 1131, 1132
    bool special = false;         ///< check box 1241 and the name 1073
    bool temperatureDialog = false;  ///< 1097 "Teplota média"
    bool tableExtras = false;     ///< notice 1157 and adaptive coefficient 1006
    bool flowDirection = false;   ///< 1245 and label 1360
    bool bodyPosition = false;    ///< 1246 and label 1361
    bool activeLength = false;    ///< 1069 and label 1377
    bool databaseBox = false;     ///< 1062
    bool table = false;           ///< 1064
};

/// The enabling for a medium of model aModel on side aSide of a shape of type aShapeType.
SMediumEditorEnabling GetMediumEditorEnabling(int aModel, bool aSpecial, int aShapeType, int aSide,
                                              int aDatabaseCount);

/// The editor page's fields as the user sees them (numbers in the display unit, user's separator).
struct SMediumEditorFields
{
    int     model = 1;
    CString name;               ///< 1073: the table name with model 3, else the name
    CString notice;             ///< 1157
    CString emissivity;         ///< 1067
    CString speed;              ///< 1066, m/s
    CString startTemperature;   ///< 1065
    CString endTemperature;     ///< 1005
    CString adaptive;           ///< 1006
    CString activeLength;       ///< 1069, m
};

/// Control ids of the editor page that a check can refuse.
enum : int
{
    kMediumEndTemperature = 1005,
    kMediumAdaptive = 1006,
    kMediumStartTemperature = 1065,
    kMediumSpeed = 1066,
    kMediumEmissivity = 1067,
    kMediumActiveLength = 1069,
};

/// The working copy that the medium editor page edits: filled from the section's medium of one
/// side and sequence, shown and taken back through the fields, and copied back on OK.
class CMediumEditor
{
public:
    /// A copy of the medium of side aSide in sequence aSequence of aShape (not owned; must
    /// outlive the editor). An index outside the shape raises CInvalidArgException.
    CMediumEditor(CShape3153& aShape, int aSide, int aSequence, int aUnit);

    const CCoolingMedium22& GetMedium() const { return m_medium; }
    CCoolingMedium22&       GetMedium() { return m_medium; }
    bool IsFirstSequence() const { return m_sequence == 0; }
    /// The side is the inner surface of a ring or tube (no flow direction there).
    bool IsInnerSurface() const;
    SMediumEditorEnabling GetEnabling(int aDatabaseCount) const;

    /// The working copy as the controls show it.
    SMediumEditorFields GetFields() const;
    /// Takes the fields into the working copy. Every number typed is checked first: the first
    /// refused control is returned with nothing taken, its message shown with aValidate (38132
    /// for no number, 3464 for a value outside its range). A table medium's name box is its
    /// table name.
    std::optional<int> TakeFields(const SMediumEditorFields& aFields, bool aValidate);
    /// A radio of the model clicked: the fields are taken with their checks, the model changes
    /// (no heat transfer clears the special dependence) and the air models' name is made anew.
    std::optional<int> ChangeModel(const SMediumEditorFields& aFields, int aModel);
    /// Regenerates the name of an air or no-transfer model from its temperature and speed.
    void RegenerateName();

    /// "<< Vložit ochlazovací médium z DB": a database medium becomes the working copy's table.
    void TakeDatabaseMedium(const CCoolingMedium22& aMedium);
    /// The coefficients of the air models at the surface temperatures 0, 20, …, 1200 °C that the
    /// graph draws (61 points); empty for the other models.
    SHtcTable AirCurve() const;
    /// "Přidat ochlazovací médium do DB >>": the working copy with only what the page shows of
    /// it. A table medium keeps its table and notice (the adaptive coefficient is applied as it
    /// is added); an air model, whose table, notice and adaptive coefficient the page greys out,
    /// gets the curve its graph draws as its table, no notice and the coefficient 1; no heat
    /// transfer gets the coefficient 0 at 0 and 1200 °C.
    CCoolingMedium22 DatabaseEntry() const;
    /// The sheet's OK: the working copy (the special dependence cleared without a model)
    /// replaces the section's medium. True when the section's medium changed (it saves
    /// otherwise than before).
    bool Commit();

private:
    /// The number field aControl of GetFields holds, before its text; nullopt for another control.
    std::optional<double> shownValue(int aControl) const;

    CShape3153&      m_shape;
    int              m_side;
    int              m_sequence;
    int              m_unit;
    CCoolingMedium22 m_medium;
    int              m_previousModel;
    CString          m_savedTableName;
};

// --- medium-temperature dialog -----------------------------------------------------------------

/// The values of the medium-temperature dialog.
struct SMediumTempValues
{
    int    dependence = 0;          ///< 0 on the surface temperature, 1 on the transferred heat
    double airTemperature = 20.0;   ///< display unit
    bool   fromPrevious = false;
    bool   firstSequence = false;
    double mass = 100.0;            ///< kg
    double massFlow = 100.0;        ///< kg/s
    double initialTemperature = 20.0;  ///< °C
    double powerKW = 0.0;
    double efficiency = 1.0;
    double specificHeat = 4180.0;   ///< J/kg/K
    int    useMassFlow = 0;
    bool   modelSet = true;         ///< the medium has a heat-transfer model
};

/// The values of aMedium for the dialog (air temperature in the display unit, power in kW).
SMediumTempValues MediumTempValuesOf(const CCoolingMedium22& aMedium, bool aFirstSequence, int aUnit);
/// OK: the values back into aMedium (°C, W).
void StoreMediumTempValues(const SMediumTempValues& aValues, CCoolingMedium22& aMedium, int aUnit);
/// The dialog's start: without a model only the heat balance applies; the first sequence has
/// no previous one to take a temperature from.
void InitMediumTempValues(SMediumTempValues& aValues);

/// One value row of the dialog's table (rows 1 to 5).
struct SMediumTempRow
{
    CString         name;
    CString         unit;
    STableCellValue value;
    bool            readOnly = false;
    bool            silver = false;  ///< drawn in silver (RGB 192, 192, 192)
};
std::vector<SMediumTempRow> MediumTempRows(const SMediumTempValues& aValues, int aUnit);
/// An ended edit of row aRow (1 to 5): the text into its value. Mass, mass flow, efficiency
/// and specific heat must be above 0, the power within ±100000 kW, the initial temperature at
/// or above absolute zero; false, with the value kept, otherwise or for a text that is no number.
bool StoreMediumTempCell(SMediumTempValues& aValues, int aRow, const CString& aText, int aUnit);

/// "Hodnota „%s“ musí být větší než 0: …": the value a heat balance lacks, by its name.
constexpr std::uint32_t kMediumTempMsgNoHeatBalance = 30017;

/// A refusal of the dialog's values: the message that names the value, and the value's row.
struct SMediumTempRefusal
{
    std::uint32_t        messageId = 0;
    std::vector<CString> args;
    int                  row = 0;
};
/// With the dependence on the heat taken up, the first value a heat balance lacks
/// (HeatBalanceLack): the mass or mass flow (row 1) or the specific heat (row 5), named by
/// message 30017; none otherwise.
std::optional<SMediumTempRefusal> RefuseMediumTempValues(const SMediumTempValues& aValues);
/// The same for aText typed into row aRow: its refusal when it is a number that
/// RefuseMediumTempValues would refuse there; none otherwise.
std::optional<SMediumTempRefusal> RefuseMediumTempCell(const SMediumTempValues& aValues, int aRow, const CString& aText);

struct SMediumTempEnabling
{
    bool surfaceDependence = true;  ///< radio 1361
    bool heatDependence = true;     ///< radio 1362: the solver has the heat balance
    bool airTemperature = false;    ///< 1002 and label 1145
    bool massOrFlow = false;        ///< 1363
    bool fromPrevious = false;      ///< 1376
};
SMediumTempEnabling GetMediumTempEnabling(const SMediumTempValues& aValues);

// --- database ----------------------------------------------------------------------------------

/// A medium as the database files hold it: its content is its table and temperature.
SDatabaseStoredForm StoredForm(const SMediaDatabaseEntry& aEntry);
/// aTo takes the content of aFrom: the table and the temperature.
void TakeContent(SMediaDatabaseEntry& aTo, const SMediaDatabaseEntry& aFrom);

/// The files of the media database as CDatabaseFileState reads and writes them.
class CMediaDatabaseFile
{
public:
    using Entry = SMediaDatabaseEntry;

    const char* XmlFile() const { return kMediaDatabaseFile; }
    const char* LegacyFile() const { return kMediaTextFile; }
    bool ReadXml(const std::filesystem::path& aFolder, std::vector<Entry>& aEntries, CString* aWhy) const
    {
        return ReadMediaDatabaseEntries(aFolder, aEntries, aWhy);
    }
    bool ReadLegacy(const std::filesystem::path& aFolder, std::vector<Entry>& aEntries, CString* aWhy) const
    {
        return ReadMediaTextEntries(aFolder, aEntries, aWhy);
    }
    bool ReadXmlText(const std::filesystem::path& aFolder, std::string_view aText, std::vector<Entry>& aEntries,
                     CString* aWhy) const
    {
        return ReadMediaDatabaseText(aFolder, aText, aEntries, aWhy);
    }
    bool ReadLegacyText(std::string_view aText, std::vector<Entry>& aEntries, CString* aWhy) const
    {
        return ReadMediaTextOfText(aText, aEntries, aWhy);
    }
    std::string XmlText(const std::vector<Entry>& aEntries) const { return MediaDatabaseXmlText(aEntries); }
    std::string LegacyText(const std::vector<Entry>& aEntries) const { return MediaTextOfEntries(aEntries); }
};

/// The messages of the media database: 3179 when nothing read, 3016 when a write failed.
inline constexpr SDatabaseMessages kMediaDatabaseMessages{kMediaMsgNotFound, kMediaMsgCannotOpen};

/// The database list as the condition sheet's two pages and the stand-alone database dialog
/// keep it: loaded when they open, written when they are confirmed, but only when an entry
/// differs from what was loaded, so a list the user did not change is never written. It is
/// written by the rule of every database of the program (CDatabaseFileState): under the
/// database's lock, never over a file that does not read as this version's, and into what
/// another program wrote meanwhile, entries recognised by name; a write that cannot be done is
/// said, and the dialog keeps the list with its changes.
///
/// Each page works on an entry of its own, and neither page moves the other's: the database
/// page on the entry it shows (Show), the editor page on the entry its box has chosen (Choose).
/// What a page changes goes into its own entry as the user changes it; the temperature the user
/// types on the database page belongs to the entry shown while it was typed, and is taken into
/// it (TakeTypedTemperature) before another entry is shown. A page that was only looked at, or
/// never shown, changes nothing.
class CMediaDatabaseState
{
public:
    explicit CMediaDatabaseState(std::filesystem::path aFolder);

    /// Reads the database; 3179 shown and an empty list when neither file can be read, a file
    /// that exists but did not read named with why (TellDatabaseLoad). Both pages are on the
    /// first medium (-1 for an empty list).
    bool Load();
    /// Writes the list when it changed since Load (CDatabaseFileState::Write). Where another
    /// program changed the file meanwhile, the list becomes the file's entries with its changes,
    /// each page staying on its medium, and changes that met there are said (30050). On
    /// failure 3016 with the file and the reason; the list stays, changed, for the next try.
    /// True when nothing needed writing or the write succeeded.
    bool Save();
    bool IsChanged() const;

    const CMediaList& GetMedia() const { return m_media; }
    int               GetCount() const { return m_media.GetSize(); }
    /// Entry aIndex; nullptr outside the list.
    CCoolingMedium22* GetEntry(int aIndex) const;
    /// How long a write waits for another's lock (tests shorten it).
    void SetLockWait(std::chrono::milliseconds aWait) { m_file.SetLockWait(aWait); }

    // --- the database page: the entry it shows -------------------------------------------------
    int               GetShownIndex() const { return m_shown; }
    CCoolingMedium22* GetShown() const { return GetEntry(m_shown); }
    /// The database page shows entry aIndex (-1: none; another index is ignored). A typed
    /// temperature not taken by then is dropped with the entry it was typed for.
    void Show(int aIndex);
    /// The user typed into the page's temperature box: the text is the shown entry's.
    void NoteTemperatureTyped() { m_temperatureTyped = true; }
    bool IsTemperatureTyped() const { return m_temperatureTyped; }
    /// The typed temperature (°C) becomes the shown entry's; the typing is taken.
    void TakeTypedTemperature(double aStartTemperatureC);
    /// The leave check of the database page: the shown medium needs at least two points
    /// (3291), then the list is saved. The stand-alone dialog saves without the two-point rule.
    bool MayLeave(bool aRequireTwoPoints);
    /// "Nové": a medium "nové médium" with (0, 1000) and (1000, 1000), shown. Returns its index.
    int AddNew();
    /// "Vymazat": asks 3129; on any answer but No the shown medium goes and the one before it
    /// (or the new first) is shown. Refused with fewer than two media. The editor page's
    /// choice stays on its medium, or goes to the first when that was the one deleted.
    bool DeleteShown();

    // --- the editor page: the entry its database box has chosen ---------------------------------
    int               GetChosenIndex() const { return m_chosen; }
    CCoolingMedium22* GetChosen() const { return GetEntry(m_chosen); }
    /// The editor page's box chose entry aIndex (-1: none; another index is ignored).
    void Choose(int aIndex);
    /// "Přidat ochlazovací médium do DB >>": appends a copy of aMedium with its adaptive
    /// coefficient applied and its name without white space at its ends
    /// (CurveDatabaseEntryName), chosen on the editor page. Returns its index.
    int AddCopy(const CCoolingMedium22& aMedium);

    // --- what the user changed in entry aIndex, on the page that showed it ----------------------
    /// The name typed for the entry becomes its name, without white space at its ends.
    void Rename(int aIndex, const CString& aName);
    void SetNotice(int aIndex, const CString& aText);
    /// The database page's table changed (a cell, a row command): aTable (°C), sorted (3182).
    void EditTable(int aIndex, const SHtcTable& aTable);

    /// "Vymazat" is enabled with at least two media; name, notice and rename with one.
    bool CanDelete() const { return GetCount() >= 2; }
    bool HasMedia() const { return GetCount() >= 1; }

private:
    std::filesystem::path                  m_folder;
    CDatabaseFileState<CMediaDatabaseFile> m_file;
    CMediaList                             m_media;
    CMediaList                             m_loaded;                   ///< what Load read or Save wrote, to tell a changed list
    int                                    m_shown = -1;               ///< the database page's entry
    int                                    m_chosen = -1;              ///< the editor page's entry
    bool                                   m_temperatureTyped = false; ///< the database page's temperature box, for m_shown
};

// --- monitoring points -------------------------------------------------------------------------

/// The temperature axis of the monitoring-point graph: aMin down and aMax up to hundreds.
void MonitoringGraphYRange(double aMin, double aMax, double* aLow, double* aHigh);
/// The graph of the monitoring-point dialog: every point's history in grey, point aChosen in red
/// on top (with marks below 31 points), temperatures in the display unit, the axis rounded
/// outward to hundreds. With aChosen -1 an empty axis without titles.
void DrawMonitoringGraph(C2DGraphSet& aGraph, const C2DFEMProject25& aRecord, int aChosen, int aUnit);
/// Copies monitoring point aPoint of aRecord (-1: every point, in record order) into the
/// project's cooling curves, every point active. Returns the number of curves added.
int CopyMonitoringCurves(const C2DFEMProject25& aRecord, int aPoint, CDurenoxDoc& aDoc);
