// Quenching and tempering of one cooling curve: the checks of the steel and the curve, the
// model run through a calculation object, and the translation of the model's result codes into
// the codes and messages the callers understand.
//
// These functions show nothing and touch no document, so any thread may run them, each with its
// own calculation object, context and detail table. The document's CalcQuench and CalcTemper
// show the message they return; the structure run logs its codes instead.
#pragma once

#include "metallurgy/model/temperingcurves.h"
#include "platform/prompt.h"

#include <cstdint>
#include <vector>

class CCoolingCurve25;
class CCorrections;
class CMetal;
class CMetalurg;
class CTemperingCurve20;
struct SMetContext;

/// Codes of the per-curve calculations (model codes 1 to 299 pass through unchanged).
enum CurveCalcCode : int
{
    kCurveCalcOk = 0,
    kCurveCalcBadCurve = -5,         ///< no usable cooling curve, times not increasing, reheated
    kCurveCalcNoCurve = -6,          ///< no cooling curve given
    kCurveCalcBadChemistry = -7,     ///< refused by CheckSteelChemistry
    kCurveCalcBadSteel = -9,         ///< model code 12
    kCurveCalcSomeAustenite = -10,   ///< retained austenite above 0 and at most 25 %
    kCurveCalcNoRegime = -12,        ///< no tempering curve given
    kCurveCalcBadRegime = -13,       ///< tempering curve empty or invalid, or model code 24
    kCurveCalcNoTemperEffect = -15,  ///< model code 25
    kCurveCalcAboveAc = -16,         ///< model code 11: the curve stays above Ac3/Ac1
    kCurveCalcMuchAustenite = -17,   ///< more than 25 % retained austenite: no properties
    kCurveCalcAllAboveAc = -19,      ///< structure run: every node's curve stayed above
    kCurveCalcNoNodes = -20,         ///< structure run: the record has no nodes
};

/// The message a per-curve calculation asks its caller to show; id 0 for none.
struct SCurveCalcMessage
{
    std::uint32_t id = 0;
    PromptIcon    icon = PromptIcon::None;  ///< Error for the model's codes, None otherwise
    /// True for a refused chemistry, which the document shows even without message boxes.
    bool always = false;
    std::vector<CString> args;  ///< put in place of the text's %s / %d
};

/// The limits of a tempering by time at a temperature, as the pages take it and the runs
/// check it: 3 minutes to 120 hours, from 100 °C up to the steel's Ac1.
constexpr double kShortestTemperingMinutes = 3.0;
constexpr double kLongestTemperingMinutes = 7200.0;
constexpr double kLowestTemperingC = 100.0;
/// The highest temperature of the points tables: the upper bound a message names for a steel
/// without Ac1, and the highest temperature the program takes.
constexpr double kHighestTemperatureC = 1600.0;

/// The whole bounds of a tempering temperature in a unit (0 °C, 1 °F), as the pages show them
/// and the runs check them: from 100 °C up to the steel's Ac1, each taken down to a whole
/// number in that unit. Without an Ac1 (not above 0, not calculated) nothing caps: capped is
/// false and high is the top of the points tables, which a message may name.
struct STemperingBounds
{
    int  low = 0;
    int  high = 0;
    bool capped = false;
};
STemperingBounds TemperingTemperatureBounds(double aAc1C, int aTemperatureUnit);
/// Whether a tempering of aMinutes lies within the limits above.
bool TemperingMinutesAllowed(double aMinutes);

/// Steel groups in list order: 21, 17, 31, 61, 41, 51. Index of aGroup there, -1 when absent.
int SteelGroupToIndex(int aGroup);

/// Checks the alloying of the steel's group (the sum S of Mn, Si, Cr, Ni, Mo, V, W, Nb, B, Ti,
/// Al and N): group 21 needs V + Nb + Ti > 0; group 17 refuses boron with S > 5, Mo > 1.2
/// with S <= 5, and S > 10; group 31 refuses S > 5 for 1 < C <= 1.2, S > 3 for 1.2 < C <= 1.8,
/// and S > 5 otherwise; other groups pass.
/// @return 0, or kCurveCalcBadChemistry with aMessage set
int CheckSteelChemistry(const SMetContext& aContext, SCurveCalcMessage& aMessage);

/// Checks a tempering of aHours at aTemperatureC against the limits above, the temperature
/// compared in aTemperatureUnit (0 °C, 1 °F) with whole bounds as the pages show them; an
/// aAc1C not above 0 (not calculated) caps nothing.
/// @return 0, or kCurveCalcBadRegime with aMessage set: 3529 for the time, 3530 with the
///         bounds and the unit for the temperature
int CheckTemperingByTime(double aHours, double aTemperatureC, double aAc1C, int aTemperatureUnit,
                         SCurveCalcMessage& aMessage);

/// Quenches the active points of aCurve with aMetal on aMetalurg's context (worked on in place:
/// shares, properties and, unless the lines are kept, the diagram).
/// @param[out] aErrorOut  the code even where the return is 0 or another code (-5 for -6)
/// @param[out] aMessage   what the caller shows; id 0 for none
/// @return 0, -5, -6, -7, -9, -10, -16, -17 or a model code 1 to 299
int QuenchOneCurve(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                   const CCoolingCurve25* aCurve, int aKeepLines, int aMechOption, int& aErrorOut,
                   SCurveCalcMessage& aMessage);

/// Tempers, along the active points of aRegime, the structure a quench left in aMetalurg's
/// context, whose ferrite, pearlite, bainite and martensite shares (%) become aShares.
/// aErrorOut keeps the caller's value unless this run has something to say: -10 or -17 for the
/// retained austenite of the quench (the run goes on), or the code of a failure.
/// @param[out] aDetail  tempered hardness of the phases, for the tempering result table
/// @return 0, -7, -12, -13, -15, or the model code 30 (a phase's tempering curve has no value)
int TemperOneCurve(CMetal& aMetal, CMetalurg& aMetalurg, const CCorrections& aCorrections,
                   const CTemperingCurve20* aRegime, const double aShares[4], int aMechOption, TemperTable9& aDetail,
                   int& aErrorOut, SCurveCalcMessage& aMessage);
