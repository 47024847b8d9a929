// The pass-by-pass calculation of a schedule: every pass becomes the inputs of the austenite
// model, which runs once per pass with the grain size and residual strain of each pass fed into
// the next. The schedules come as the pages' plain copies (rolling/schedule.h).
//
// Each pass's inputs are checked before the model runs: first the values the user entered that
// the pass is made of (sizes, speeds and roll diameters above 0, named as the sheet shows them),
// then the model's inputs made of them (finite; grain size, strain and strain rate above 0; times
// not negative); and so is its result. A failing pass stops the run with the message that names
// it and what is wrong, and the run then carries no result at all.
#pragma once

#include "platform/cstr.h"
#include "rolling/schedule.h"

#include <cstdint>
#include <vector>

/// A value the user entered that a pass is made of, named as the sheet shows it (its unit too),
/// and what it must be to be calculated.
struct SPassField
{
    CString name;
    double  value = 0;
    double  above = 0;     ///< the value must exceed this…
    bool    strict = true; ///< …or, when false, at least equal it
};

/// The rolling page's own fields beside its table that a pass is made of, as the page labels
/// them.
inline constexpr const char* kDistanceAfterLastLabel = "Distance after the last stand [m]";
inline constexpr const char* kLastStandSpeedLabel = "Exit speed of the last stand [m/s]";

/// The inputs of one pass before they become the model's.
struct SPassInput
{
    double deformationTemperature = 0;  ///< °C
    double temperatureAfter = 0;        ///< °C, the interpass history's temperature
    double interpassTime = 0;           ///< s
    double historyTime = 0;             ///< s
    double strain = 0;
    double strainRate = 0;              ///< 1/s
    /// What the user entered for this pass, checked before the values above that are made of
    /// it, so that a refusal names the field to fill in; none for the deformation schedule,
    /// whose values are the user's own.
    std::vector<SPassField> fields;
};

/// What the rolling page holds beside its block.
struct SRollingPageValues
{
    double finalTemperature = 500.0;   ///< °C after the last pass
    double distanceAfterLast = 50.0;   ///< m after the last stand
    double lastStandSpeed = 5.0;       ///< m/s exit speed of the last stand
};

/// The deformation schedule's passes; the last one takes aLastTemperature and aLastTime in
/// place of its own two columns.
std::vector<SPassInput> DeformationPasses(const SDeformationTable& aTable, double aLastTemperature, double aLastTime);
/// The passes of the block's current schedule.
std::vector<SPassInput> RollingPasses(const SRollingBlock& aBlock, const SRollingPageValues& aPage);

/// Start state of a run.
struct SAusteniteState
{
    double startTemperature = 0;  ///< °C, the previous temperature of every pass
    double grainSize = 0;         ///< µm
    double residualStrain = 0;
};

struct SPassResult
{
    std::int32_t pass = 0;
    double       grainSize = 0;       ///< µm
    double       residualStrain = 0;

    bool operator==(const SPassResult&) const = default;
};

struct SPassRun
{
    std::vector<SPassResult> results;    ///< one per pass, in order; empty after a failure
    double grainSize = 0;                ///< R2 of the last pass's (the start's without passes)
    double residualStrain = 0;
    std::uint32_t        messageId = 0;  ///< 0, or the message of the failing pass
    std::vector<CString> messageArgs;    ///< pass number, what is wrong

    bool Failed() const { return messageId != 0; }
};

/// Message texts of a failing pass.
constexpr std::uint32_t kPassInvalidInput = 3790;  ///< "Pass %d: invalid input (%s)."
constexpr std::uint32_t kPassNoResult = 3791;      ///< "Pass %d: the calculation gives no valid result."

/// Runs the model pass by pass from aStart.
SPassRun CalculatePasses(const std::vector<SPassInput>& aPasses, const SAusteniteState& aStart);

/// 0.005 added, then cut after two decimals: R2(12.344) = 12.34, R2(0.996) = 1.
double R2(double aValue);
