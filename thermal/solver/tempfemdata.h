// Records of the transient temperature solver: the input record of one cooling section
// (STempFemData), its problem block (STempFemProblem) with the model, the boundary block and the
// output block, and the record in which a caller keeps one accepted step (SCoolingStepResult).
//
// Units are consistent SI (m, s, W, J, kg); temperatures in deg C. The caller owns every record
// for the whole calculation; the solver reads the inputs, writes the outputs and keeps no
// pointer into them after TempFem2DSolve returns.
#pragma once

#include "femfiles/xml/material.h"
#include "thermal/solver/linearsolver.h"

#include <array>
#include <iterator>
#include <vector>

/// Result codes of TempFem2DSolve.
enum : int
{
    kTempFemDone = 0,        ///< the section was computed (also for a step mode without steps)
    kTempFemNoTimeStep = 1,  ///< the step settings give no time step (see TempFem2DSolve)
    kTempFemCancelled = 2,   ///< the cancel callback asked to stop after a reported step
    kTempFemFailed = 3,      ///< the model cannot be solved; the message id says why
    /// A step took a medium or the part below absolute zero: it is not reported, and
    /// STempFemData::belowAbsoluteZero says when and by which medium.
    kTempFemBelowAbsoluteZero = 4
};

/// Message ids of a failed solve. The caller shows the text of the id.
enum : int
{
    kTempFemMsgNone = 0,
    kTempFemMsgNodes = 136,      ///< node coordinates missing or not finite (negative radius)
    kTempFemMsgJacobian = 137,   ///< an element whose Jacobian determinant is not positive
    kTempFemMsgMaterials = 143,  ///< a material missing, or a property not finite and positive
    kTempFemMsgElements = 144,   ///< an element of a bad node count or node number, or a node of no element
    kTempFemMsgNodeValues = 154, ///< start values missing or not finite, a solution that is not, or no storage
    kTempFemMsgBoundary = 156    ///< a boundary record, table or medium record the solver cannot use
};

/// Geometry kinds of the problem.
enum : int
{
    kTempFemPlane = 1,         ///< per unit thickness
    kTempFemAxisymmetric = 2   ///< about the y axis; x is the radius; per radian
};

/// Step modes of the input record.
enum : int
{
    kTempFemFixedSteps = 0,
    kTempFemAdaptiveSteps = 2
};

/// Media kinds of a media record.
enum : int
{
    kMediumRamp = 0,         ///< temperature ramps from start to end over the section
    kMediumSurfaceMean = 6,  ///< the mean of the ramp and the surface temperature
    kMediumMass = 7,         ///< a mass of medium heated by the part (heat balance)
    kMediumMassFlow = 8      ///< a flow of medium heated by the part (heat balance)
};

struct STempFemNode
{
    double x = 0.0;
    double y = 0.0;
};

/// One element: its material id, node count (3, 4, 6 or 8) and node numbers (0-based) in the
/// element's local order, counter-clockwise.
struct STempFemElement
{
    int                material = 0;
    int                nodeCount = 0;
    std::array<int, 8> nodes{};
};

/// A coefficient against temperature: kind 0 a constant, kind 1 a table (temperatures ascending).
struct SCoefficientTable
{
    int                 kind = 0;
    double              constant = 0.0;
    std::vector<double> temperatures;  ///< kind 1, deg C
    std::vector<double> values;        ///< kind 1, as many as temperatures

    bool operator==(const SCoefficientTable&) const = default;
};

/// One surface edge of the model.
struct SBoundaryRecord
{
    int    element = 0;        ///< 1-based element number
    int    edge = 0;           ///< 1-based local edge number (only its low byte counts)
    int    edgeNodeCount = 0;  ///< not read: the element's node count decides
    /// Scales the edge's heat flows: those reported, and those a medium of kind 7 or 8 takes up.
    double multiplier = 1.0;
    int    medium = 0;         ///< 0-based index of the media record
    /// 0-based index of the heat-transfer and emissivity tables; -1: the medium's index. Edges
    /// of one medium may see it through tables of their own (one tank around sides whose
    /// coefficients differ).
    int    table = -1;

    int TableIndex() const { return table >= 0 ? table : medium; }

    bool operator==(const SBoundaryRecord&) const = default;
};

/// How the temperature of one medium behaves during the section.
struct SMediumRecord
{
    int    kind = kMediumRamp;
    double startTemperature = 0.0;  ///< deg C
    double endTemperature = 0.0;    ///< deg C
    double quantity = 0.0;          ///< kind 7: mass, kg; kind 8: mass flow, kg/s (share of the model)
    double heatPower = 0.0;         ///< additional heat power into the medium, W (kinds 7, 8)
    double efficiency = 0.0;        ///< kinds 7, 8
    double specificHeat = 0.0;      ///< J kg-1 K-1, kinds 7, 8

    /// Kinds 7 and 8: the temperature follows the heat the medium takes up from its edges.
    bool TakesUpHeat() const { return kind == kMediumMass || kind == kMediumMassFlow; }

    bool operator==(const SMediumRecord&) const = default;
};

/// Whether the solver can use aMedium: its temperatures finite and above absolute zero, and a
/// heat balance (kinds 7, 8) of a finite quantity and specific heat above 0 and a finite
/// power and efficiency.
bool IsUsableMedium(const SMediumRecord& aMedium);
/// Whether the solver can use aTable: a constant, or a table of as many finite temperatures as
/// values, every value finite and not below 0.
bool IsUsableTable(const SCoefficientTable& aTable);

/// Surface edges and their media. The number of media the solver uses is 1 + the largest
/// medium index of the records, and the media list must be that long; both table lists must
/// be as long as 1 + the largest table index of the records.
struct SBoundaryBlock
{
    std::vector<SBoundaryRecord>   records;
    int                            sideCount = 0;  ///< as given by the caller; not read
    std::vector<SCoefficientTable> heatTransfer;   ///< convection coefficient, W m-2 K-1
    std::vector<SCoefficientTable> emissivity;     ///< radiation is added with these
    std::vector<SMediumRecord>     media;
};

struct SNodeFlux
{
    int    node = 0;     ///< 1-based, in the caller's numbering
    double flux = 0.0;   ///< mean flux into the body, W m-2 (negative while the body cools)
};

struct SEdgeHeatFlow
{
    int    medium = 0;
    double start = 0.0;  ///< heat flow into the body at the step start, W (per m or per radian)
    double end = 0.0;    ///< the same at the step end
    /// The heat that entered the body through the edge over the step, divided by the step's
    /// length, as the step's equation balances it (CTempFemStep); the flow itself where the
    /// step has no length.
    double mean = 0.0;
};

struct SMediumTemperature
{
    int    medium = 0;
    double temperature = 0.0;  ///< deg C
};

/// What every solve reports besides the node temperatures.
struct STempFemOutput
{
    std::vector<SNodeFlux>          nodeFluxes;          ///< surface nodes, in node order
    std::vector<SEdgeHeatFlow>      edgeHeatFlows;       ///< one per boundary record, in record order
    std::vector<SMediumTemperature> mediumTemperatures;  ///< one per medium index
};

/// The model, the material set and the arrays of one solve.
struct STempFemProblem
{
    int geometry = kTempFemPlane;  ///< kTempFemAxisymmetric, or plane for any other value

    // Set by TempFem2DSolve before every solve.
    double timeStep = 0.0;         ///< s; 0 for the initial evaluation
    double sectionDuration = 0.0;  ///< s
    double sectionTime = 0.0;      ///< s from the section start to the step start
    int    stepIndex = -1;         ///< -1 for the initial evaluation
    int    stepCount = 0;

    int    maxIterations = 200;  ///< Picard limit; 0 or less means 1
    double t_krit = 0.005;       ///< relative-change limit of the Picard iteration; 0 or less means 0.01

    std::vector<STempFemNode>    nodes;     ///< m
    std::vector<STempFemElement> elements;

    std::vector<double> initialTemperatures;  ///< deg C at the step start, one per node
    std::vector<double> temperatures;         ///< out: deg C at the step end
    std::vector<double> initialRates;         ///< K/s at the step start (zeros before the first section)
    std::vector<double> rates;                ///< out: K/s at the step end

    SBoundaryBlock boundary;
    STempFemOutput output;          ///< out
    int            iterations = 0;  ///< out: Picard iterations of the last solve

    FileLib::CMaterialManager materials;  ///< a material's Order is the id that elements give
};

/// Called once per reported step with the node temperatures and the output block, both in the
/// caller's node numbering. The arrays are rewritten by the next step: copy what you keep.
/// The result is ignored.
using TempFemStepCallback = int (*)(const std::vector<double>& aTemperatures, const STempFemOutput& aOutput,
                                    void* aUserData, double aTime, int aSection, int aStep);
/// Polled after every reported step; non-zero cancels.
using TempFemCancelCallback = int (*)(void* aUserData);

/// Per element of aElements (each with nodeCount and nodes) its node count, then its nodes: what
/// tells one mesh's elements from another's.
template <class Elements> std::vector<int> NodesByElement(const Elements& aElements)
{
    std::vector<int> key;
    key.reserve(aElements.size() * 9);
    for (const auto& e : aElements)
    {
        key.push_back(e.nodeCount);
        key.insert(key.end(), std::begin(e.nodes), std::begin(e.nodes) + e.nodeCount);
    }
    return key;
}

/// Per element of aElements (each with nodeCount and nodes) the group of its nodes: the nodes
/// the element couples in the system.
template <class Elements> std::vector<std::vector<int>> NodeGroups(const Elements& aElements)
{
    std::vector<std::vector<int>> groups;
    groups.reserve(aElements.size());
    for (const auto& e : aElements)
        groups.emplace_back(std::begin(e.nodes), std::begin(e.nodes) + e.nodeCount);
    return groups;
}

/// What a section leaves to the next one on the same mesh besides its solver: the shape part of
/// every element matrix and the system's pattern with every element entry's slot (CTempFemStep),
/// with the mesh they were made for, in the work numbering.
struct STempFemMeshCache
{
    bool                axisymmetric = false;
    std::vector<double> x, y;
    std::vector<int>    elementNodes;  ///< NodesByElement of the elements
    std::vector<double> weights, gradients;
    SSymmetricPattern   pattern;
    std::vector<int>    slots;
};

/// What a section leaves the next one of the same record besides its field: the boundary it
/// ended on, the temperature of every medium at its end, and the adaptive step control. The
/// next section goes on from it where its own boundary goes on (BoundaryGoesOn), else it starts
/// from rest.
struct STempFemSectionEnd
{
    bool                ended = false;  ///< a section has ended on the record
    SBoundaryBlock      boundary;       ///< the section's, as it was given
    /// Per medium index, deg C: a ramp's (kinds 0 and 6) at its end; a mass of medium's after
    /// the last step; a flow's as it left the last step.
    std::vector<double> mediumTemperatures;
    double              rate = 0.0;        ///< K/s, the adaptive control's last rate; 0 after fixed steps
    double              previousStep = 0.0;  ///< s, the last step's length
    /// Per boundary record, the heat flow into the body through it at the end of the last step
    /// (without the multiplier): the part of the rates the next section carries on that is its.
    std::vector<double> edgeFlows;
};

/// The input record of one cooling section. The arrays of the problem persist from section to
/// section: every accepted step's temperatures and rates become the next step's start values.
/// It holds the material set, so it is neither copied nor moved: keep it in one place.
struct STempFemData
{
    double duration = 0.0;                  ///< s
    int    stepCount = 10;                  ///< equal steps of the fixed mode
    int    stepMode = kTempFemFixedSteps;   ///< 0 fixed, 2 adaptive; any other value: no step
    double startTime = 0.0;                 ///< s, the section's start in the whole calculation
    double allowedTemperatureChange = 0.0;  ///< K, base of the adaptive step control
    double initialRate = 1.0;               ///< K/s; logged by the caller, not read
    double growthRatio = 1.5;               ///< adaptive steps grow or shrink at most by this factor (>= 1)
    /// Written by every section for the next one (read by sections after the first).
    STempFemSectionEnd lastSection;
    /// Written by every section: the end times (s) of the steps it reported although their
    /// iteration had not met its limit of change when its count ran out. Fixed steps are
    /// reported so; an adaptive step is shortened instead, down to a hundred-thousandth of the
    /// section.
    std::vector<double> unconvergedSteps;
    /// Written by every section: the end times (s) of the steps solved again by backward Euler
    /// because their first result took the body past its media or a tank past its range.
    std::vector<double> mendedSteps;
    /// Written by a section that ended with kTempFemBelowAbsoluteZero.
    struct
    {
        double time = 0.0;  ///< s, the end of the step that went below
        int    medium = -1; ///< the coldest medium whose added power takes heat out
    } belowAbsoluteZero;

    /// The reference band elimination is there for comparisons; the program uses the default.
    ELinearSolver linearSolver = ELinearSolver::Sparse;
    /// The last section's linear solver: the next section of the same mesh takes it over with
    /// its ordering, analysis and factor (the solver object keeps it meanwhile).
    SLinearSolverCache solverCache;
    /// The last section's element geometry and pattern, which the next section of the same mesh
    /// takes over.
    STempFemMeshCache meshCache;
    /// The sparse solver's node numbering new[old] (ComputeFillReducingNumbering), made once per
    /// mesh, and the elements it was made for (NodesByElement).
    struct
    {
        std::vector<int> elements, newOfOld;
    } sparseNumbering;

    /// Frees what the sections keep for each other (solver, geometry, numbering, the last
    /// section's end): after the last section, or before the record serves another mesh.
    void ReleaseKept()
    {
        solverCache.Release();
        meshCache = STempFemMeshCache{};
        sparseNumbering = {};
        lastSection = STempFemSectionEnd{};
    }

    STempFemProblem problem;

    TempFemStepCallback   stepCallback = nullptr;
    void*                 stepUserData = nullptr;
    TempFemCancelCallback cancelCallback = nullptr;
    void*                 cancelUserData = nullptr;
};

/// One reported step as a caller keeps it.
struct SCoolingStepResult
{
    /// Copies what the step callback receives.
    static SCoolingStepResult FromStep(const std::vector<double>& aTemperatures, const STempFemOutput& aOutput,
                                       double aTime, int aSection, int aStep);
    /// The same without the node temperatures, for a caller that keeps them node by node.
    static SCoolingStepResult FromOutput(const STempFemOutput& aOutput, double aTime, int aSection, int aStep);

    double              time = 0.0;  ///< s, the end of the step
    int                 stepIndex = -1;
    int                 sectionIndex = 0;
    std::vector<double> temperatures;
    std::vector<double> nodeFluxes;
    std::vector<double> startHeatFlows;
    std::vector<double> endHeatFlows;
    std::vector<double> meanHeatFlows;  ///< SEdgeHeatFlow::mean of every edge
    std::vector<double> mediumTemperatures;
};
