// The batch test of projects: the quenched and tempered properties and the phase shares of the
// cooling curves of several saved projects, one row per curve, written as the worksheet
// "Results" of a workbook. The command is CDurenoxDoc::OnBatchTest.
#pragma once

#include "graph2d/workbookexport.h"
#include "platform/cstr.h"

#include <array>
#include <optional>
#include <vector>

/// One calculated cooling curve of a batch.
struct SBatchResult
{
    CString               project;      ///< the project file's name without folder and extension
    CString               curve;        ///< the cooling curve's name
    std::array<double, 6> quenched{};   ///< HV, HB, HRC, HSH, Re, Rm after quenching
    std::array<double, 5> shares{};     ///< ferrite, pearlite, bainite, martensite, austenite, as the model keeps them
    std::array<double, 6> tempered{};   ///< the same after tempering; zeros for a curve without tempering
    /// Set for a tempered curve without values after tempering: why, in the words of the run's
    /// message ("Nezadaná popouštěcí křivka!"). None when the curve has them or is not tempered.
    std::optional<CString> noTemperedValues;
};

/// The worksheet "Results": the titles in row 0, then a row per result, the names as text and
/// every value rounded half up to a whole number; the phases in the order F, B, M, P, A. A row
/// whose tempered values are missing has the reason in the first cell after tempering and
/// leaves the others empty.
SWorkbookPlan BatchWorkbook(const std::vector<SBatchResult>& aResults);
