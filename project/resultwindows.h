// What the project document needs of the windows that show its results and of the project's
// views, without knowing any window class. The result-view library implements IResultWindows,
// the shell IDocumentViews; tests use recording fakes. The document holds neither (Not owned),
// and with none set it opens nothing and asks nothing.
#pragma once

#include "metallurgy/metal.h"
#include "metallurgy/model/metalurg.h"
#include "platform/cstr.h"
#include "project/records/chem.h"
#include "project/records/coolingcurve.h"
#include "project/records/corrections.h"
#include "project/records/steeltempering.h"
#include "project/records/temperingcurve.h"
#include "project/reportrun.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class C2DFEMProject25;
class CMetalurg;

/// The kinds of the project's views and of the dialogs the result commands run.
enum class ResultViewKind
{
    Root,              ///< the input frame with its pages
    CurveResult,       ///< result of a single cooling curve
    CycleResult,       ///< chart of the results of all cooling curves
    CycleResultTable,  ///< table of the same results
    BodyCut,           ///< properties along a cut
    BodyTempCut,       ///< temperatures along a cut
    BodyPoint,         ///< cooling curve at a picked point of the body
    Mechanical,        ///< property contours
    Structure,         ///< phase-share contours
    RichText,          ///< text windows, never closed with the results
    ThermalWork,       ///< the power graph of the thermal-balance window
    ThermalBalance,    ///< the other panes of the thermal-balance window
    CutPropertiesDialog,     ///< choice of cut, values, side and depth range
    TemperatureCutDialog,    ///< choice of the cut for temperatures
    StructureOptionsDialog,  ///< which phases the structure contours show
    MechanicalOptionsDialog, ///< what the property contours show
};

/// A single cooling curve's run as its window shows it, whatever the pages or later runs do
/// with the document's working data: the steel block the run left, its diagram lines, the
/// project's curves and regimes as the run saw them, and what its report entry says of it.
/// Made by the document at the run and never changed after; the window shares it.
struct SCurveRun
{
    SCurveRun() = default;
    SCurveRun(const SCurveRun&) = delete;
    SCurveRun& operator=(const SCurveRun&) = delete;

    CMetalurg          steel;   ///< the steel block after the run: shares, properties, Ac, Ms, Mf
    /// The tempering tables steel's context points into, its own (SModelTemperTables).
    SModelTemperTables tables;
    CMetal             metal;   ///< the transformation and Ac lines of the run
    std::vector<CCoolingCurve25>   curves;   ///< the project's curves then
    int                            curve = -1;  ///< the run's curve among them
    std::vector<CTemperingCurve20> regimes;  ///< the project's regimes then
    bool               tempered = false;     ///< the run has a result after tempering
    CChem25            chemistry;            ///< the steel record the run calculated with
    CCorrections       corrections;          ///< and its corrections
    int                ownTemperingCurves = 0;  ///< the steel's switch for its own tempering curves
    SReportSteel       reportSteel;          ///< the steel as the report describes it
    SCurveEntry        entry;                ///< the curve's name, tempering and numbers

    /// What the report takes of the run with its window's picture: its steel and its curve's
    /// entry.
    SReportRun ReportRun() const
    {
        SReportRun run;
        run.steel = reportSteel;
        run.curve = entry;
        return run;
    }
    /// The run's curve; null without one.
    const CCoolingCurve25* Curve() const
    {
        return curve >= 0 && curve < static_cast<int>(curves.size()) ? &curves[static_cast<std::size_t>(curve)] : nullptr;
    }
};

/// Result of one cooling curve: which curve, whether more than 25 % retained austenite, and
/// the run the window shows.
struct SCurveResultData
{
    int  curveIndex = -1;
    bool muchAustenite = false;
    std::shared_ptr<const SCurveRun> run;
};

/// A cooling curve at a point of a body. The window owns metal from the hand-over on.
struct SBodyPointResultData
{
    bool                      muchAustenite = false;
    int                       hardnessScale = 0;
    CCoolingCurve25           curve;
    bool                      quenchResult = false;
    const C2DFEMProject25*    record = nullptr;  ///< Not owned: the document's record
    bool                      temperResult = false;
    std::unique_ptr<CMetal>   metal;
    /// The record's steel block as the run at the point left it: shares and properties there.
    std::shared_ptr<const CMetalurg> steel;
};

/// Results of all cooling curves: 13 arrays (curve index; HV, HB, HRC, HSH, Re, Rm after
/// quenching; the same six after tempering), one entry per curve.
struct SCycleResultData
{
    std::array<std::vector<double>, 13> values;
    std::vector<CString>                names;
    int                                 hardnessScale = 0;
    bool                                hasTemperResults = false;
    SReportSteel                        steel;  ///< the steel the run calculated with
    /// Every value after tempering is 0: the table marks tempering results as missing.
    bool                                noTemperValues = false;
};

/// Properties along a cut. values and means: after quenching HV, HB, HRC, HSH, Re, Rm, then the
/// same after tempering; an array that is not shown stays empty, a mean that is not computed 0.
struct SCutPropertiesData
{
    std::vector<double>                  depth;  ///< m below the surface, one per cut node
    std::array<std::vector<double>, 12>  values;
    std::array<double, 12>               means{};
    int                                  side = 0;
    bool                                 sideAboveZero = false;
    std::uint32_t                        axisTitleId = 0;
    int                                  shapeType = 0;
    int                                  cut = 0;
    double                               depthFrom = 0.0;  ///< m
    double                               depthTo = 0.0;    ///< m
    const C2DFEMProject25*               record = nullptr;  ///< Not owned
    int                                  hardnessScale = 0;
    SReportBody                          body;  ///< the record as the report describes it
};

/// Temperatures along a cut at one stored step.
struct SCutTemperaturesData
{
    std::vector<double> depth;        ///< m below the surface
    std::vector<double> temperature;  ///< °C
    double              meanTemperature = 0.0;  ///< the body's mean (shape types 0 to 4), else 0
    double              firstNodeTemperature = 0.0;
    double              stepTime = 0.0;  ///< s, the time of the step shown
    std::uint32_t       axisTitleId = 0;
    CString             title;        ///< the record's name
    int                 cut = 0;
    const C2DFEMProject25* record = nullptr;  ///< Not owned: the document's record
    SReportBody         body;  ///< the record as the report describes it
};

/// A frame of phase-share contours on its own copy of the record.
struct SStructureFrameData
{
    std::shared_ptr<const C2DFEMProject25> record;
    CString                                title;
    bool                                   wide = false;  ///< the body is wider than high
    std::vector<int>                       phases;        ///< codes 0 ferrite … 4 austenite, 1 to 3
    SReportBody                            body;          ///< the record as the report describes it
};

/// A frame of property contours on its own copy of the record.
struct SMechanicalFrameData
{
    std::shared_ptr<const C2DFEMProject25> record;
    CString                                title;
    bool                                   wide = false;
    int                                    quenchQuantity = 5;  ///< 5 HV … 8 HSH
    int                                    temperQuantity = 9;  ///< 9 HV … 12 HSH
    int                                    firstChoice = 0;     ///< the options dialog's choices
    int                                    secondChoice = 0;
    SReportBody                            body;                ///< the record as the report describes it
};

/// What the property-cut dialog returns.
struct SCutPropertiesChoice
{
    int    cut = 0;
    int    what = 0;         ///< 0 after quenching and after tempering, 1 quenching, 2 tempering
    int    side = 0;
    double depthFromMm = 0.0;
    double depthToMm = 0.0;
};

struct SMechanicalOptions
{
    int firstChoice = 0;
    int secondChoice = 0;
};

/// The result windows of one project (the first of a kind where several may be open).
class IResultWindows
{
public:
    virtual ~IResultWindows() = default;

    /// Whether windows or dialogs of aKind can be shown at all.
    virtual bool Provides(ResultViewKind aKind) const = 0;
    virtual bool IsOpen(ResultViewKind aKind) const = 0;
    /// Closes every window of aKind.
    virtual void Close(ResultViewKind aKind) = 0;

    virtual void ShowCurveResult(const SCurveResultData& aData) = 0;
    virtual void ShowBodyPointResult(SBodyPointResultData aData) = 0;
    virtual void ShowCycleResults(const SCycleResultData& aData) = 0;
    virtual void ShowCutProperties(const SCutPropertiesData& aData) = 0;
    virtual void ShowCutTemperatures(const SCutTemperaturesData& aData) = 0;
    virtual void OpenStructureFrame(const SStructureFrameData& aData) = 0;
    virtual void OpenMechanicalFrame(const SMechanicalFrameData& aData) = 0;
    /// Arranges the project's windows over each other (two structure frames were opened).
    virtual void Cascade() = 0;

    virtual std::optional<SCutPropertiesChoice> AskCutProperties(const C2DFEMProject25& aRecord) = 0;
    virtual std::optional<int>                  AskTemperatureCut(const C2DFEMProject25& aRecord) = 0;
    /// Starts from the phases the record has; the phases checked on OK.
    virtual std::optional<std::array<bool, 5>>  AskStructureOptions(const std::array<bool, 5>& aInitial) = 0;
    virtual std::optional<SMechanicalOptions>   AskMechanicalOptions(bool aHasTemperResults, bool aRail) = 0;

    /// Every open window takes the hardness scale (0 HV, 1 HB, 2 HRC, 3 HSH).
    virtual void SetHardnessScale(int aScale) = 0;
    /// The contour views drop their picked point (the pick mode changed) and redraw.
    virtual void DropPickedPoints() = 0;
    /// The cooling curve the body-point window shows; nullopt when none is open.
    virtual std::optional<CCoolingCurve25> BodyPointCurve() const = 0;
    /// The hardening page deleted the project's curve aOldIndex: a window that shows it lets
    /// go of it and shows nothing until the next calculation.
    virtual void CurveDeleted(int aOldIndex) { (void)aOldIndex; }
    /// Opens the thermal-balance window of aRecord, one of the document's records, which must
    /// stay while the window is open. Nothing where the windows do not provide it.
    virtual void ShowThermalBalance(const C2DFEMProject25& aRecord) { (void)aRecord; }
};

/// What the document needs of its views in general: the input check, repainting, and which
/// view is active.
class IDocumentViews
{
public:
    virtual ~IDocumentViews() = default;

    /// The input pages check what the user typed; false when one refuses (it told the user).
    virtual bool ValidateInput() = 0;
    /// Every view reloads from the document.
    virtual void UpdateViews() = 0;
    /// The input frame comes to the front.
    virtual void ShowInputFrame() = 0;
    /// The next project window becomes the active one.
    virtual void ActivateNext() = 0;
    /// The kind of the view in the main window's active project window.
    virtual std::optional<ResultViewKind> ActiveView() const = 0;
    /// The toolbar's cooling-curve and hardness combos follow the document.
    virtual void RefreshCombos() = 0;
    /// The monitoring-points dialog (modal) over aRecord, an imported record that has points.
    virtual void ShowMonitoringPoints(const C2DFEMProject25& aRecord) = 0;
};
