// The cooling calculation of one part without any window: builds the 2D finite-element model
// of the shape's cross-section from its profile template, gives it initial temperatures and
// material tables, runs the transient solver once per active cooling section, and stores a
// new C2DFEMProject25 with the node histories, time steps, cuts and monitoring points, and one
// cooling curve per monitoring point, in the project document.
//
// Use: construct on the GUI thread with the document, the shape to calculate and the settings
// (the object copies what it needs of the document: the current steel, its property tables, the
// metallurgical block and the corrections), then Run, typically on a worker thread, and, when
// the run is done, StoreResults on the GUI thread. Run never touches the document, so the GUI
// thread may paint and refresh from it meanwhile. The set-up steps are public so that tests
// can drive them one by one on a solver record of their own.
//
// Failures are returned as message ids, never shown: the caller shows the text of the id.
#pragma once

#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/progress.h"
#include "project/bodies/shape.h"
#include "project/bodies/sidemedia.h"
#include "project/fem2d/femproject.h"
#include "project/records/chem.h"
#include "project/records/coolingcurve.h"
#include "project/records/thermomechanical.h"
#include "thermal/solver/tempfemdata.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDurenoxDoc;

/// Message ids of a failed run (texts in the message catalogue).
enum : int
{
    kCoolingMsgTemplate = 3384,        ///< "Transformace souřadnic FEM modelu nebyla úspěšně provedena!"
    kCoolingMsgSections = 3386,        ///< "Nebyla uložena informace o ochlazovacích sekvencích!"
    kCoolingMsgInitialTemps = 3387,    ///< "Nebyly nastaveny počáteční teploty v uzlech!"
    kCoolingMsgMaterial = 3388,        ///< "Nebyly nastaveny vlastnosti materiálu!"
    kCoolingMsgSectionText = 3719,     ///< "Počítám - sekvence %d"
    kCoolingMsgFinished = 3720,        ///< "Výpočet byl úspěšně dokončen!"
    /// The template's surfaces or elements cannot be read or do not fit its nodes. The older
    /// program ended such a run silently; we report it with the template message.
    kCoolingMsgTemplateFiles = kCoolingMsgTemplate,
    /// Two sides have different numbers of sequences: arguments the sequence (1-based), the
    /// side that has it and the side that lacks it.
    kCoolingMsgSequenceCount = 30010,
    /// The solver found no time step for a section of fixed steps: arguments the sequence
    /// (1-based), its duration in s and its step count.
    kCoolingMsgNoTimeStep = 30011,
    /// The same for adaptive steps: the sequence, its duration in s, the allowed temperature
    /// change in K and the growth ratio of the steps.
    kCoolingMsgNoAdaptiveStep = 30012,
    /// A sequence's medium of a side gives its heat transfer by a table that has no rows:
    /// arguments the sequence (1-based) and the side.
    kCoolingMsgNoMediumTable = 30013,
    /// Not a failure: a run that is done, some of whose fixed steps were kept although their
    /// iteration had not converged when its limit ran out (adaptive steps are shortened
    /// instead). Arguments the sequence (1-based) of the first such step, its time in s, the
    /// iteration limit and the number of such steps in the run.
    kCoolingMsgUnconverged = 30014,
    /// A step took a medium or the part below absolute zero (a medium whose negative added
    /// power takes more heat than its tank has): arguments the sequence (1-based), the
    /// medium's name, the side that has it and the step's end in s. Nothing is kept.
    kCoolingMsgBelowAbsoluteZero = 30015,
    /// A sequence's medium of a side follows the heat it takes up without a mass (or flow) or
    /// a specific heat above 0: arguments the sequence (1-based), the side and the value's name.
    kCoolingMsgNoHeatBalance = 30016,
    /// The solver cannot use a side's conditions of a sequence: arguments the sequence
    /// (1-based) and the side.
    kCoolingMsgSideConditions = 30018
};

/// Where the calculation finds its files and how it steps.
struct SCoolingCalcSettings
{
    /// The program's data folder ("share/kalorix" beside an installed program, the source
    /// tree's "data" in a build): the templates lie in its FEM/Profiles.
    std::filesystem::path dataFolder;
    /// The databases folder (setting "Databases"): the material files of groups 41 and 51.
    std::filesystem::path databaseFolder;
    bool   adaptiveSteps = false;         ///< check box "automatické časové kroky"
    bool   replaceCurves = false;         ///< check box "vymazat existující ochlazovací křivky"
    double allowedTemperatureChange = 15.0;  ///< K, setting "TempDifference"
    double growthRatio = 2.0;             ///< setting "TimeStep"
    /// Not a user setting: the reference band elimination, for comparisons.
    ELinearSolver linearSolver = ELinearSolver::Sparse;
    /// Not a user setting: the Picard iterations a time step may take.
    int maxIterations = 200;
};

/// The calculation folder of a workspace: the workspace followed by "DXCalc".
std::filesystem::path GetCalcFolder(const std::filesystem::path& aWorkspace);
/// The profile-template folder under the data folder.
std::filesystem::path GetProfileFolder(const std::filesystem::path& aDataFolder);

/// A cooling curve of a monitoring point's history, every point active.
std::unique_ptr<CCoolingCurve25> CurveFromMonitoringPoint(const MonitoringPoint& aPoint);

/// Outcome of Run.
struct SCoolingRunResult
{
    enum Status
    {
        kDone,
        kCancelled,
        kFailed
    };
    Status status = kDone;
    /// For kFailed: a kCoolingMsg id or the solver's message id; for kDone 0, or the warning
    /// kCoolingMsgUnconverged.
    int    messageId = 0;
    int    section = -1;      ///< for a failed section: its index in the section list
    int    solverCode = 0;    ///< for a failed solve: the solver's result code
    /// The arguments of messageId that are no numbers to format for the user (side names,
    /// sequence numbers), in the message's order.
    std::vector<CString> messageArgs;
    /// For kCoolingMsgNoTimeStep and kCoolingMsgNoAdaptiveStep: the section's step settings,
    /// which the caller formats with the user's decimal separator.
    double sectionDuration = 0.0;     ///< s
    int    sectionStepCount = 0;
    double allowedTemperatureChange = 0.0;  ///< K
    double growthRatio = 0.0;
    /// For kCoolingMsgUnconverged (status kDone): the end of the first step kept unconverged,
    /// s from the start of the calculation, the iteration limit, and how many steps were so kept.
    double unconvergedTime = 0.0;
    int    iterationLimit = 0;
    int    unconvergedSteps = 0;
    /// For kCoolingMsgBelowAbsoluteZero: the end of the step that went below, s from the start
    /// of the calculation.
    double belowAbsoluteZeroTime = 0.0;
};

/// One collected monitoring point.
struct PTPoint
{
    CString name;
    double  x = 0.0, y = 0.0;          ///< m, in the model
    double  ksi = 0.0, eta = 0.0;      ///< natural coordinates of the points file; carried
    int     element = -1;              ///< 0-based, or -1 when it is found on storing
    int     node = -1;                 ///< 0-based node, or -1 when the point is no node
};

class CCoolingCalc
{
public:
    /// Copies the shape (the calculation shape) and the document's current steel data; keeps
    /// no reference to aDoc.
    CCoolingCalc(const CDurenoxDoc& aDoc, const CShape3153& aShape, SCoolingCalcSettings aSettings);
    ~CCoolingCalc();
    CCoolingCalc(const CCoolingCalc&) = delete;
    CCoolingCalc& operator=(const CCoolingCalc&) = delete;

    /// A failed result when the shape's sides differ in their number of sections: the first
    /// side's list drives the run and every other side gives the medium of the section with
    /// the same index, so a shorter side would stop the run half-way and a longer one would
    /// be left out unseen. kDone when every side has as many sections as the first.
    static SCoolingRunResult CheckSectionCounts(const CShape3153& aShape);
    /// A failed result for the first active sequence whose medium on some side the run cannot
    /// use: one that gives its heat transfer by an empty table (kCoolingMsgNoMediumTable), or
    /// follows the heat it takes up without what that needs (kCoolingMsgNoHeatBalance, the
    /// value named); kDone when every one can be used.
    static SCoolingRunResult CheckMedia(const CShape3153& aShape);
    /// What the run refuses before it starts: CheckSectionCounts, then CheckMedia.
    static SCoolingRunResult CheckBeforeRun(const CShape3153& aShape);
    /// The whole run over every active section of the shape's first side. Reports per section
    /// through aProgress (range 100); aCancel is polled after every time step. Touches no
    /// document: a run that is done keeps the new record, its curves and any property table it
    /// generated for StoreResults (and says kCoolingMsgUnconverged when it kept fixed steps
    /// whose iteration had not converged); a cancelled or failed run keeps nothing.
    SCoolingRunResult Run(IProgress& aProgress, const std::atomic<bool>& aCancel);
    /// True after a run that is done and before StoreResults.
    bool HasResults() const { return static_cast<bool>(m_record); }
    /// On the GUI thread after a run that is done: the generated property tables the project
    /// still lacks, the new record at position 0 (made current), its curves (replacing the old
    /// ones when the settings say so and points were chosen), and the modified mark. False, with
    /// aDoc unchanged, when there is nothing to store. The results move into aDoc.
    bool StoreResults(CDurenoxDoc& aDoc);

    // --- steps of the run, in order ----------------------------------------------------------
    /// Empties the record's model and step settings and its callbacks.
    static void InitCalcData(STempFemData& aData);
    /// The profile (template) name of a shape; empty when it has no selection record.
    static std::string GetProfileName(const CShape3153& aShape);
    /// Nodes of the shape's template, scaled to its dimensions. 0 for a missing or unreadable
    /// template or a shape type above 11; a shape with too few sides raises
    /// CInvalidArgException.
    int ResizeTemplateMesh(STempFemProblem& aProblem, const CShape3153& aShape) const;
    /// Boundary records of the template's surface edges (medium index = side).
    int LoadFreeSurfaces(SBoundaryBlock& aBoundary, const CShape3153& aShape) const;
    /// Elements of the template (material id = attribute).
    int LoadElements(std::vector<STempFemElement>& aElements, const CShape3153& aShape) const;
    /// Node temperatures at the start: uniform, stored node temperatures, or isotherm depths.
    int SetInitialTemperatures(std::vector<double>& aTemperatures, const std::vector<STempFemNode>& aNodes,
                               const CShape3153& aShape) const;
    /// aNodeCount zero rates; always 1.
    static int SetInitialRates(std::vector<double>& aRates, int aNodeCount);
    /// The material set of the current steel: the material file of groups 41 and 51, else one
    /// material built from the steel's property tables (an empty table that the steel asks for
    /// is generated from its composition and kept for StoreResults). 0 without a current steel.
    int LoadMaterialProperties(STempFemProblem& aProblem);
    int LoadMaterialFile(STempFemProblem& aProblem, int aSteelGroup) const;
    int BuildGeneratedMaterial(STempFemProblem& aProblem);
    /// Tables of every side for section aSection, the media records, and each record's medium
    /// and multiplier. A record's table index is its side (a record without one takes its
    /// medium index as its side). Each side's medium and its start are SideMediaOfSection's
    /// (sides in one tank or one flow share one medium), given aPreviousShown, per side where
    /// the thermal balance shows its medium at the end of the previous section, null for the
    /// first. 1 when every side was built.
    int SetCoolingConditions(SBoundaryBlock& aBoundary, int aSection, const CShape3153& aShape,
                             const std::vector<std::optional<double>>* aPreviousShown = nullptr) const;
    /// The same with each side's medium and start as SideMediaOfSection gave them.
    int SetCoolingConditions(SBoundaryBlock& aBoundary, int aSection, const CShape3153& aShape,
                             const std::vector<SSideMedium>& aMedia) const;
    /// The tables of side aSide for section aSection and the multiplier of its records.
    int SetSideConditions(SBoundaryBlock& aBoundary, int aSide, const CShape3153& aShape, int aSection) const;
    /// Per side of aBoundary (its side count) the medium its records have; -1 for a side
    /// without records.
    static std::vector<int> MediaOfSides(const SBoundaryBlock& aBoundary);
    /// Makes the new record of the kept steps and its curves (kept for StoreResults).
    int SaveCalcResults(const STempFemData& aData, double aTotalTime, int aTotalSteps);
    /// Points and cuts of the shape's selection, from its keyword or points file; 0 for a
    /// shape type above 11.
    int CollectMonitoringPoints(const CShape3153& aShape, const std::vector<STempFemNode>& aNodes,
                                std::vector<PTPoint>& aPoints, CTypedPtrArray<C2DCut>& aCuts) const;
    /// One cooling curve per monitoring point of aRecord, kept for StoreResults.
    int AddMonitoringPointCurves(const C2DFEMProject25& aRecord);
    /// Per active section of the last run, each side's medium and where it started, as the
    /// run decided them (kept until the next run).
    const std::vector<std::vector<SSideMedium>>& GetSideMedia() const { return m_sideMediaOfRun; }
    /// The record and curves of a run that is done, before StoreResults; null / empty else.
    const C2DFEMProject25* GetRecord() const { return m_record.get(); }
    const std::vector<std::unique_ptr<CCoolingCurve25>>& GetCurves() const { return m_curves; }
    /// The current steel's property tables as the run uses them (generated where empty).
    const CThermoMechanicalConditions& GetPropertyTables() const { return m_tables; }
    /// Releases every array of the record and what its sections kept for each other.
    static void FreeCalcData(STempFemData& aData);

    const CShape3153& GetShape() const { return *m_shape; }

    /// Step callback of the solver: keeps the step in aUserData's (a CCoolingCalc) list.
    static int StepCallback(const std::vector<double>& aTemperatures, const STempFemOutput& aOutput, void* aUserData,
                            double aTime, int aSection, int aStep);
    /// Cancel callback: aUserData is a const std::atomic<bool>; 1 (cancel) when it is null.
    static int CancelCallback(void* aUserData);

private:
    std::filesystem::path templatePath(const CShape3153& aShape, const char* aExtension) const;
    void collectKeywordPoints(const CShape3153& aShape, const std::vector<STempFemNode>& aNodes,
                              std::vector<PTPoint>& aPoints, CTypedPtrArray<C2DCut>& aCuts) const;
    void collectNamedPoints(const CShape3153& aShape, std::vector<PTPoint>& aPoints) const;

    /// The media record of a side's medium aMedium that starts at aStart.
    static SMediumRecord mediumRecord(const CCoolingMedium22& aMedium, const CShape3153& aShape, double aStart);

    /// Per side the temperature at which the thermal balance shows its medium at the end of
    /// section aSection, just solved as the solver's section aOrdinal (ShownAtSectionEnd).
    std::vector<std::optional<double>> shownAtSectionEnd(int aSection, int aOrdinal) const;

    /// The first side whose medium record or tables of aBoundary the solver refuses
    /// (IsUsableMedium, IsUsableTable); -1 for none.
    int sideTheSolverRefuses(const SBoundaryBlock& aBoundary) const;

    void discardResults();
    /// Adds a reported step's node temperatures to the end of the nodes' histories.
    void keepTemperatures(const std::vector<double>& aTemperatures);

    std::unique_ptr<CShape3153>     m_shape;     ///< the calculation shape
    SCoolingCalcSettings            m_settings;
    // The steps of the run so far. Node temperatures are kept node by node, as the record
    // holds them, so that making the record moves them instead of copying the whole run; the
    // steps' own records hold the rest.
    std::vector<SCoolingStepResult> m_steps;  ///< their medium temperatures per side
    std::vector<int>                m_sideMedia;  ///< of the section being solved: per side its medium
    /// Per active section solved so far, each side's medium and start (SideMediaOfSection).
    std::vector<std::vector<SSideMedium>> m_sideMediaOfRun;
    std::vector<CArray<double>> m_histories;  ///< per node, one temperature per kept step
    int                         m_expectedSteps = 0;  ///< of the run, when known: the histories' room
    double                      m_maxTemperature = 0.0;  ///< of every kept node temperature
    // The document's current steel, copied at construction.
    int                         m_steelIndex = -1;  ///< -1: the document has no current steel
    CChem25                     m_steel;
    CThermoMechanicalConditions m_tables;
    std::array<bool, 3>         m_generated{};      ///< specific heat, conductivity, density
    CMetalurg                   m_metalurg;
    CCorrections                m_corrections;
    // Results of a run that is done.
    std::unique_ptr<C2DFEMProject25>              m_record;
    std::vector<std::unique_ptr<CCoolingCurve25>> m_curves;
};
