// The graph of the microstructure result dialog: grain size and residual strain per pass as
// two column charts, one on each upper axis, with the passes numbered along the x axis.
#pragma once

#include "rolling/passcalc.h"

#include <vector>

class C2DGraphSet;

/// Rebuilds aGraph from aResults (in pass order): every axis of aGraph is replaced.
void BuildMicrostructureGraph(C2DGraphSet& aGraph, const std::vector<SPassResult>& aResults);
