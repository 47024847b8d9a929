// What the transformation-diagram result shows, decided without a window: the panels of a
// single cooling curve's run (SCurveRun) built as labels of a label page. The result view
// (results/resultview.h) hands its page and the run it keeps here, so that it shows its run
// whatever the pages do with the document's working data; tests build the same page without a
// display and look at its labels.
//
// Layout is in the page's logical extent 2000 × −2000; divisions of coordinates truncate toward
// zero. Temperatures and stresses are converted to the display units only while a panel is built.
#pragma once

#include "graph2d/point.h"
#include "metallurgy/model/temperingcurves.h"
#include "platform/gditypes.h"

#include <memory>
#include <vector>

class C2DFEMProject25;
class CMetal;
class CLabelManager;
class CCoolingCurve25;
struct SCurveRun;

/// Empties aPage, then builds the panels of aRun by its curve's tempering mode: 0 the quench
/// panel; 1 the quench panel and, with a tempering result, the tempering curves of hardness
/// scale aScale; 2 the same with the tempering regimes; any other mode nothing. aDetail takes
/// the phase detail of the last tempering run of the curves. A run without its curve leaves the
/// page empty and returns false.
bool RebuildResultPage(CLabelManager& aPage, const SCurveRun& aRun, int aScale, std::unique_ptr<TemperTable9>& aDetail);

/// Empties aPage, then builds the panels of a point of a body: aRecord is the body's record
/// whose steel block holds the results at the point, aMetal the point's calculation with its
/// diagram lines, aCurve the cooling curve there. By aCurve's tempering mode as
/// RebuildResultPage; the tempering panel only with aTempered. aScale: the hardness scale of
/// the tempering curves. False for a tempering mode it does not know (the page stays empty).
bool RebuildPointPage(CLabelManager& aPage, const C2DFEMProject25& aRecord, const CMetal& aMetal,
                      const CCoolingCurve25& aCurve, bool aTempered, int aScale);

/// The quench panel of aRun: the diagram with the project's cooling curves as the run saw them
/// (its own black), the critical temperatures, the shares and the properties after quenching.
/// aSecondPanel: a tempering panel follows on the right, so this one takes the left 9/15 of the
/// page. Nothing for a run without its curve.
void ShowQuenchResults(CLabelManager& aPage, const SCurveRun& aRun, bool aSecondPanel);
/// The tempering regimes of aRun, its curve's own in red, with the properties after tempering.
void ShowTemperingRegime(CLabelManager& aPage, const SCurveRun& aRun);
/// Hardness of scale aScale and strengths against the tempering temperature for the tempering
/// time of aRun's curve: the tempering model runs for 100, 110, … °C up to Ac1 on copies of
/// the run's steel block; aDetail takes the phase detail of the last of them.
void ShowTemperingCurves(CLabelManager& aPage, const SCurveRun& aRun, int aScale, std::unique_ptr<TemperTable9>& aDetail);

/// The tempering temperatures of the tempering-curves panel for aAc1C (°C): 100, 110, … while
/// more than 10 below A = trunc(ceil(Ac1)), then A itself; none when A is below 100.
std::vector<double> TemperingTemperatures(double aAc1C);
/// Lower end of the quench panel's temperature axis (display unit) for Mf in °C.
double QuenchAxisMinimum(double aMfC);
/// Upper end of the quench panel's temperature axis (display unit) for the highest temperature
/// aTopC in °C (the highest of the curves, Ac3 and 0).
double QuenchAxisMaximum(double aTopC);

/// y at x on a polyline of ascending x, searched from the last segment. An empty list gives
/// y = 0; x outside the list leaves aY as it is; both return 0. 1, with aY as it is, when no
/// segment holds x (a single point has no segment).
int InterpolateY(double aX, const std::vector<C2DPoint>& aPoints, double& aY);
