// The CCT (ARA) diagram of a steel as a graph: axes, ranges and the ten curves of a diagram
// calculation, shared by the steel page and the diagram editor's preview.
#pragma once

#include "metallurgy/metal.h"

class C2DGraphSet;

/// Lower end of the temperature axis, in the display unit, for a martensite-finish start
/// temperature aMfDisplay (display unit): 100 °C in the display unit, unless aMfDisplay lies
/// below it; then 100·trunc(b/100) for b > 0 and 100·(trunc(b/100) − 1) for b ≤ 0.
double DiagramYMinimum(double aMfDisplay);

/// Rebuilds aGraph from the diagram lists of aMetal (the last diagram calculation) and the
/// Ac3, Ac1 and Mf values of aContext: time axis 0.1 to 100000 s logarithmic, temperature axis
/// up to 1000 °C, one curve per non-empty list (F, P_S, P_F, B_S, B_F, M_S, M_F, Ac3 when Ac3 > 0,
/// Ac1 when Ac1 > 0). The curves own copies of the points, converted to the display unit:
/// aMetal's lists stay as they are and may be rebuilt or freed afterwards. The zoom of the old
/// diagram goes; the labels that show aGraph draw it again.
void BuildSteelDiagram(C2DGraphSet& aGraph, const CMetal& aMetal, const SMetContext& aContext);
