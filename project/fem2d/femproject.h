// C2DFEMProject25: the stored result of one 2D calculation of a part's cross-section (a body):
// mesh, node temperature histories, the metallurgical results per node after quenching and
// after tempering, the time steps with the surface heat flows, evaluation cuts and named
// points, and the steel data, shape and tempering the results belong to.
//
// The cooling calculation, the imports of external results and copies create records; the
// structure and property run works on a copy and hands it back by assignment, which keeps the
// target's own time steps.
#pragma once

#include "metallurgy/model/metalurg.h"
#include "platform/collections.h"
#include "platform/cstr.h"
#include "project/bodies/monitoringpoint.h"
#include "project/bodies/shape.h"
#include "project/fem2d/node.h"
#include "project/fem2d/timestep.h"
#include "project/records/corrections.h"
#include "project/records/temperingcurve.h"

#include <cstdint>

/// The tempering a record's stored results were computed with, as values apart from the
/// record: a window that outlives the record names it again. The body's settings for the next
/// run do not count; they may have changed since.
struct SResultTempering
{
    int     mode = -1;            ///< TemperMode of the run (resultTemperMode); -1: no results
    double  hours = 0.0;          ///< for kSimpleTempering
    double  temperatureC = 0.0;   ///< for kSimpleTempering
    CString regimeName;           ///< for kRegimeTempering: the regime the run applied
    CString regimeNote;

    bool operator==(const SResultTempering&) const = default;
};

class C2DFEMProject25 : public CObject
{
    KX_DECLARE_RUNTIME(C2DFEMProject25)

public:
    /// Who produced a record (source).
    enum Source : std::int32_t
    {
        kOwnCalculation = 2,  ///< the program's own cooling calculation
        kFluxImport = 3,      ///< an imported "FLUX" run
        kFormingImport = 4,   ///< an imported run of the forming-simulation program
    };

    /// Tempering after quenching (temperMode, resultTemperMode).
    enum TemperMode : std::int32_t
    {
        kNoTempering = 0,
        kSimpleTempering = 1,  ///< temperTime at temperTemperature
        kRegimeTempering = 2,  ///< the regime regimeIndex of the project
    };

    C2DFEMProject25() = default;
    /// Deep copy of everything, time steps included.
    C2DFEMProject25(const C2DFEMProject25& aOther);
    /// Deep copy of everything but the time steps: the target keeps its own.
    C2DFEMProject25& operator=(const C2DFEMProject25& aOther);

    /// Name of the producer: "Kalorix", "FLUX" or "Plastrom"; empty for another source.
    virtual CString GetSourceName() const;

    /// The tempering of the stored results.
    SResultTempering ResultTempering() const;
    /// True when the stored results hold phase shares: they are valid and a phase formed. A run
    /// whose every curve stayed above Ac1/Ac3 leaves valid results without any.
    bool HasStructureResults() const;
    /// True when the stored results hold a property to show: among the first nodeCount nodes
    /// one whose hardness HV after quenching (or, with tempering results, after quenching or
    /// after tempering) is not the marker -1 of a node without properties.
    bool HasPropertyResults() const;

    /// Deletes the elements, nodes, cuts and monitoring points and the named points; the time
    /// steps stay. Returns 1.
    int RemoveAll();

    /// Index of the first element that holds the point, -1 when none does. Only 4- and 6-node
    /// elements are tested, and only those whose node numbers all lie within the nodes; a
    /// degenerate element holds nothing.
    int FindElementAt(double aX, double aY) const;

    /// Lets nodes whose step times equal those of the node before hold them in one block.
    void ShareNodeTimes();

    /// True when aNumber (1-based) names one of the nodes.
    bool IsValidNodeNumber(int aNumber) const { return aNumber >= 1 && aNumber <= nodes.GetSize(); }
    /// True when aIndex (0-based) is a position in the nodes.
    bool IsValidNodeIndex(int aIndex) const { return aIndex >= 0 && aIndex < nodes.GetSize(); }

    /// Stores every field; loads the layout of the archive's FileVersionIndex (see the .cpp).
    ///
    /// After loading, nodeCount and elementCount never exceed the nodes and elements actually
    /// read (a larger stored count is brought down to it), so whoever bounds a loop by them
    /// stays inside the arrays. Incompatible metallurgical results (neither the quench nor the
    /// temper block of metalurg finite) clear resultsValid and set incompatibleResultsLoaded;
    /// the reader of the file tells the user (message 3599).
    ///
    /// A record whose source is not the own calculation carries no shape: its shape type is
    /// set to -1 before the shape is stored or loaded, on storing in the record itself.
    void Serialize(CArchive& ar) override;

    CTypedPtrArray<C2DElement>  elements;   ///< never null
    CTypedPtrArray<C2DNode23>   nodes;      ///< never null
    CTypedPtrArray<C2DTimeStep> timeSteps;  ///< never null
    std::int32_t elementCount = 0;          ///< elements as the producer reported them
    std::int32_t nodeCount = 0;             ///< nodes as the producer reported them
    std::int32_t stepCount = 0;             ///< time steps of all calculated cooling sections
    double       duration = 0.0;            ///< s, of all calculated cooling sections
    double       heatTreatedLength = 1.0;   ///< m
    std::int64_t timeStamp = 0;             ///< s since 1970, when the results were stored
    double       maxTemperature = 0.0;      ///< °C over all nodes and steps
    double       minTemperature = 0.0;      ///< °C over all nodes and steps (imports set it)
    std::int32_t hasQuenchResults = 0;
    std::int32_t hasTemperResults = 0;
    std::int32_t hasAustenite = 0;
    std::int32_t hasFerrite = 0;
    std::int32_t hasPearlite = 0;
    std::int32_t hasBainite = 0;
    std::int32_t hasMartensite = 0;
    CString      name;                      ///< the body's name
    std::int32_t source = kOwnCalculation;  ///< Source
    std::int32_t shapeType = 0;             ///< ShapeType of the body
    std::int32_t resultsValid = 0;          ///< 1 when the node results are valid
    std::int32_t resultTemperMode = -1;     ///< temperMode of the stored results, -1 none
    std::int32_t resultRegimeIndex = -1;    ///< regimeIndex of the stored results, -1 none
    double       resultTemperTime = -1.0;   ///< h
    double       resultTemperTemperature = -1.0;  ///< °C
    CTemperingCurve20 temperRegime;         ///< the regime that was applied
    CString      notice;                    ///< free description, may hold several lines
    CMetalurg    metalurg;                  ///< the steel's context the results belong to
    CCorrections corrections;
    std::int32_t regimeIndex = 0;           ///< in the project's regimes (temperMode 2)
    CString      regimeName;
    std::int32_t temperMode = kNoTempering; ///< TemperMode
    std::int32_t bodyKind = 0;              ///< -1 / -2 for imported bodies, 0 own
    CTypedPtrArray<C2DCut> cuts;            ///< never null
    CArray<std::int32_t>   pointNodes;      ///< 0-based node positions of the profile's named points
    CShape3153   shape;
    CTypedPtrArray<MonitoringPoint> monitoringPoints;  ///< never null
    double       temperTime = 1.0;          ///< h, for temperMode 1
    double       temperTemperature = 500.0; ///< °C, for temperMode 1

    /// Set by loading when the stored results were incompatible; not stored.
    bool incompatibleResultsLoaded = false;

private:
    /// Every member but the time steps.
    void copyAllButTimeSteps(const C2DFEMProject25& aOther);
    void serializeShape(CArchive& ar);
};
