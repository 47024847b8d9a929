// What the dialog of the non-uniform initial temperature decides, without windows: the
// isotherm table (surface temperature, isotherms as depth and temperature) in the display
// unit, the depth rules of each shape, the import of the final node temperatures of a body of
// another project, and the preview of the resulting field over the shape's template mesh.
// The dialog (app/cooling/dlginittempdistribution.h) shows what this object holds.
//
// The object edits the non-uniform initial temperature of a shape the caller owns (the
// cooling page's copy of its shape); the caller copies the shape back after OK.
#pragma once

#include "contour/model/femmodel.h"
#include "platform/cstr.h"
#include "project/document.h"
#include "thermal/cooling/coolingcalc.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class CNonuniformInitTemp;
class CShape3153;

/// Commands of the isotherm table's popup menu.
enum EIsothermCommand : int
{
    kCmdIsothermAdd = 32831,
    kCmdIsothermInsert = 32832,
    kCmdIsothermDelete = 32833,
};

/// Depth of a new isotherm in mm by the shape's dimensions (75 for shapes without them).
double DefaultIsothermDepth(const CShape3153& aShape);
/// The deepest an isotherm may lie below the surface of the shape, mm; nullopt for the shapes
/// without such a limit.
std::optional<double> DeepestIsotherm(const CShape3153& aShape);

/// One row of the isotherm table below the heading (row 1: the surface).
struct SIsothermRow
{
    double depth = 0.0;        ///< mm
    double temperature = 0.0;  ///< display unit
};

class CInitTempDistribution
{
public:
    /// aDoc and aShape must outlive the object; aShape gets a non-uniform initial temperature
    /// when it has none. aSettings name the data folder of the templates.
    CInitTempDistribution(CDurenoxDoc& aDoc, CShape3153& aShape, SCoolingCalcSettings aSettings);

    CNonuniformInitTemp& Record() const;
    /// "Rozložení počáteční teploty - <shape name>".
    CString GetTitle() const;
    /// "Projekt: <file name>", "2D-těleso: <body>", and the full source path for the tooltip.
    CString GetProjectLabel() const;
    CString GetBodyLabel() const;
    CString GetSourcePath() const;

    /// The mode of the dialog; saved into the record at OK.
    int  GetMode() const { return m_mode; }
    void SetMode(int aMode) { m_mode = aMode; }

    // --- the table ----------------------------------------------------------------------------
    /// Row 1 (depth 0) and one row per isotherm, temperatures in the display unit.
    std::vector<SIsothermRow> GetRows() const;
    /// Bounds of the temperature cells, display unit (0 °C to 1500 °C converted).
    std::pair<double, double> TemperatureBounds() const;
    /// The table as the user left it (surface temperature and isotherms in the display
    /// unit). A depth outside the shape or not above zero shows 3686 and leaves the record
    /// as it was: false then, and the table is to be filled again from the record.
    bool ReadTable(double aSurface, const std::vector<SIsothermRow>& aIsotherms);
    /// A popup command on table row aRow (isotherms from row 2); true when the isotherms changed.
    bool ExecuteCommand(int aCommand, int aRow);
    bool IsCommandEnabled(int aCommand, int aRow, int aCol) const;
    /// Every isotherm inside the shape and below the surface; 3686 at the first that is not.
    bool CheckDepths() const;
    /// No two isotherms at the same depth; 3680 when two are.
    bool CheckDistinctDepths() const;
    /// OK: the depths distinct (else false), the mode saved into the shape; whoever gave the
    /// shape marks the project changed when the shape differs from its own.
    bool Confirm();

    // --- import and preview -------------------------------------------------------------------
    /// The node temperatures of the matching body of another project file (the document's
    /// import, whose messages tell a failure; aChooser picks one of several). On success the
    /// record takes the temperatures, the body and profile names and the path; on failure
    /// or a cancelled choice it stays as it was.
    bool Import(const std::filesystem::path& aPath, const BodyChooser& aChooser);
    /// The nodes of the shape's template: none when it cannot be read.
    int GetPreviewNodeCount() const { return static_cast<int>(m_problem.nodes.size()); }
    /// The preview model; null without node temperatures (mode 1 without an import).
    std::unique_ptr<ContourSpace::CFEMModel> BuildPreview() const;
    /// The temperatures of the preview's nodes in °C; empty when there are none.
    std::vector<double> PreviewTemperatures() const;

private:
    void buildMesh();

    CDurenoxDoc&                  m_doc;    ///< Not owned
    CShape3153&                   m_shape;  ///< Not owned
    SCoolingCalcSettings          m_settings;
    int                           m_mode = 0;
    STempFemProblem               m_problem;  ///< the template's nodes and elements, in metres
};
