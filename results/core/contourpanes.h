// What the contour result windows show of a 2D calculation record, decided without windows:
// the quantity or phase of every pane and where it stands, the texts of a pane, the plot model
// a pane hands to its plot, and the rail sample whose means the property panes label.
//
// Quantity codes (property panes): 5 to 8 hardness HV, HB, HRC, HSH after quenching, 9 to 12
// the same after tempering, 13 and 14 yield and tensile strength after quenching, 15 and 16
// after tempering. Phase codes (structure panes): 0 ferrite, 1 pearlite, 2 bainite,
// 3 martensite, 4 retained austenite.
#pragma once

#include "contour/model/femmodel.h"
#include "platform/cstr.h"
#include "project/bodies/sample.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class C2DFEMProject25;
class C2DNode;

/// Panes of a window in rows and columns; a code of -1 marks a pane that shows nothing.
struct SPaneGrid
{
    int              rows = 0;
    int              columns = 0;
    std::vector<int> codes;  ///< row by row, rows x columns entries

    int  At(int aRow, int aColumn) const { return codes[static_cast<std::size_t>(aRow * columns + aColumn)]; }
    bool IsEmpty() const { return rows == 0 || columns == 0; }
};

/// Stage modes of the property window.
enum MechanicalStageMode : int
{
    kStagesBoth = 0,
    kStageQuenchOnly = 1,
    kStageTemperOnly = 2,
};

/// The property panes: one line of three panes (hardness, yield, tensile strength) per stage
/// shown; the lines are rows of a tall body and columns of a wide one. The quenching line comes
/// first; the tempering line is second in mode 0 and the only one in mode 2. Empty when the
/// record has no results for the stages the mode asks for.
SPaneGrid MechanicalPaneGrid(int aMode, bool aHasQuench, bool aHasTemper, bool aWide, int aQuenchHardness,
                             int aTemperHardness);
/// The hardness codes of scale aScale (0 HV … 3 HSH): after quenching, or after tempering.
int  HardnessQuantity(int aScale, bool aTempered);
bool IsTemperQuantity(int aCode);
bool IsHardnessQuantity(int aCode);

/// Phases 1 to 5 of one structure window: one pane; 2, 3 or 5 stacked on a wide body and side
/// by side on a tall one; 4 as 2 x 2 in the order (0,0), (1,0), (0,1), (1,1). Empty for none or
/// more than five.
SPaneGrid StructurePaneGrid(const std::vector<int>& aPhases, bool aWide);

/// The node's stored value of a quantity (MPa for strengths) or a phase share (percent); -1
/// for an unknown code.
double QuantityNodeValue(const C2DNode& aNode, int aCode);
double PhaseNodeValue(const C2DNode& aNode, int aPhase);

/// The display units a property pane of aCode shows (DisplayUnitUse bits): the stress unit in
/// a strength's values, scale and mean, the temperature unit in a tempered pane's subtitle.
unsigned QuantityUnitUses(int aCode);
/// Title, colour-scale title and the unit after a mean, in the stress unit aStressUnit.
CString QuantityTitle(int aCode);
CString QuantityScaleTitle(int aCode, int aStressUnit);
CString QuantityUnit(int aCode, int aStressUnit);
/// "po kalení" for the quenched stage; for the tempered one "po popouštění - " and the
/// tempering the results were computed with (ResultTemperingText in aTemperatureUnit).
CString QuantitySubtitle(const C2DFEMProject25& aRecord, int aCode, int aTemperatureUnit);
CString PhaseTitle(int aPhase);

/// A pane's plot model: the record's nodes carrying aValues (one per node: stored values, a
/// negative or undefined one meaning no result), its elements, and the model switches of the
/// result views. aToShown turns a stored value into the one shown (null: as stored).
struct SPaneModel
{
    std::unique_ptr<ContourSpace::CFEMModel> model;  ///< null when the record's mesh is unsound
    bool anyValid = false;  ///< some element has a result at every node
};
/// An element with a node without result is flagged; a negative value then shows as the
/// smallest positive value of the field (the largest finite double when there is none), an
/// undefined one stays.
SPaneModel BuildPaneModel(const C2DFEMProject25& aRecord, const std::vector<double>& aValues,
                          const std::function<double(double)>& aToShown = {});

/// The mean label of a property pane and where it stands (its x offset from the pane's right
/// edge). A rail pane with its sample labels the sample's mean; any other pane, and a rail
/// pane whose sample could not be evaluated, the mean over the whole section of aRecord.
struct SMeanLabel
{
    CString text;
    int     offsetX = 0;
};
SMeanLabel PaneMeanLabel(const C2DFEMProject25& aRecord, const CSampleBase* aSample, int aCode, int aStressUnit);

/// The rail sample of aRecord (shape types 9 to 11) with the means of its nodes after
/// quenching, or with aTempered after tempering: the profile's files in
/// aDataFolder/FEM/Profiles name the nodes. Node indexes outside the record are skipped, as are
/// nodes without HV. Null for other shapes, missing or damaged files, and when no node is left.
std::unique_ptr<CSampleCircle> EvaluateRailSample(const C2DFEMProject25& aRecord, const std::filesystem::path& aDataFolder,
                                                  bool aTempered = false);
