// The batch test of projects: the quenched and tempered properties and the phase shares of the
// cooling curves of several saved projects, one row per curve, written as the worksheet
// "Results" of a workbook. The command is CDurenoxDoc::OnBatchTest.
#pragma once

#include "graph2d/workbookexport.h"
#include "platform/cstr.h"

#include <array>
#include <vector>

/// One calculated cooling curve of a batch.
struct SBatchResult
{
    CString               project;      ///< the project file's name without folder and extension
    CString               curve;        ///< the cooling curve's name
    std::array<double, 6> quenched{};   ///< HV, HB, HRC, HSH, Re, Rm after quenching
    std::array<double, 5> shares{};     ///< ferrite, pearlite, bainite, martensite, austenite, as the model keeps them
    std::array<double, 6> tempered{};   ///< the same after tempering; zeros for a curve without tempering
};

/// The worksheet "Results": the titles in row 0, then a row per result, the names as text and
/// every value rounded half up to a whole number; the phases in the order F, B, M, P, A.
SWorkbookPlan BatchWorkbook(const std::vector<SBatchResult>& aResults);
