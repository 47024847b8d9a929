// One time step of the semi-discrete heat equation
//
//   C(T) dT/dt + (K(T) + H(T)) T = F(T),   v = dT/dt,
//
// by the generalised trapezoidal rule with theta = 0.75 in rate form:
//
//   (C + theta dt (K + H)) T1 = C (T0 + (1 - theta) dt v0) + theta dt F,
//   v1 = (T1 - T0 - (1 - theta) dt v0) / (theta dt),
//
// where C and K come from the elements at the start temperatures T0, H and F from the surface
// edges (surfaceexchange.h). Summed over the nodes (the rows of K add up to 0) the step puts
//
//   1ᵀC (T1 - T0) = dt ((1 - theta) 1ᵀC v0 + theta q1)
//
// into the body, q1 the heat flow through the surface at the step's end: the start term is
// what the start rates carry, nothing for a step that starts from rest. H and F depend on T1 through the averaged coefficient tables and
// the media, so the step is solved by Picard iteration; every iteration starts again from T0 and
// v0, so a converged iterate is the theta scheme itself, whatever the iteration count.
//
// The object holds all work storage of the steps of one section, in the node numbering it is
// given (bandwidth-reducing for the band elimination); Publish writes the results back in the
// caller's numbering. The system is assembled into the fixed pattern of the mesh; the linear
// solver analyses that pattern once and decides when to factorise (linearsolver.h).
#pragma once

#include "thermal/solver/elementmatrices.h"
#include "thermal/solver/linearsolver.h"
#include "thermal/solver/materialtables.h"
#include "thermal/solver/surfaceexchange.h"
#include "thermal/solver/tempfemdata.h"

#include <memory>
#include <utility>
#include <vector>

class CTempFemStep
{
public:
    /// Checks aProblem and builds what lasts for the section: the nodes and elements in the
    /// numbering aNewOfOld (new[old]), rules, material tables, the boundary copy, the system's
    /// pattern and its analysis by a solver of kind aSolver.
    /// The start values are the problem's initial temperatures and rates (no rates: zeros).
    /// A solver kept in aCache for the same pattern and kind is taken over instead of a new one,
    /// and so are the element geometry and pattern kept in aMesh for the same mesh.
    /// Returns 0, or the message id of the first fault found (kTempFemMsg...).
    int Prepare(const STempFemProblem& aProblem, const std::vector<int>& aNewOfOld,
                ELinearSolver aSolver = ELinearSolver::Sparse, SLinearSolverCache* aCache = nullptr,
                STempFemMeshCache* aMesh = nullptr);
    /// At the end of the section: hands the linear solver over to aCache, then the element
    /// geometry and pattern to aMesh, for the next section of the same mesh. The step cannot
    /// solve again until it is prepared anew.
    void KeepForNextSection(SLinearSolverCache& aCache, STempFemMeshCache& aMesh);

    /// Solves the step of length aDt (0: evaluates the heat flows at the start values only)
    /// that starts aSectionTime into a section of aDuration; aStepIndex < 0 marks the initial
    /// evaluation. Returns 0, or kTempFemMsgNodeValues when the solution is not finite.
    int Solve(double aDt, double aSectionTime, double aDuration, int aStepIndex);

    /// The largest |T1 - T0| of the last solve.
    double GetMaxTemperatureChange() const { return m_maxChange; }
    /// Picard iterations of the last solve.
    int GetIterations() const { return m_iterations; }
    /// Whether the last solve's iteration met its limit of change before its count ran out.
    bool IsConverged() const { return m_converged; }
    /// The index of the medium to blame where the last solve took a temperature below absolute
    /// zero: of the media whose added power takes heat out (the only ones that can), the
    /// coldest that touches the part; -1 when none did.
    int MediumBelowAbsoluteZero() const;
    /// Whether the last solve was solved again by backward Euler because its first result left
    /// the range its media and start allow.
    bool WasMended() const { return m_mended; }

    /// Writes the last solve's temperatures, rates and output block into aProblem, in the
    /// caller's numbering.
    void Publish(STempFemProblem& aProblem) const;

    /// Every medium's temperature where a section of aDuration s ends after the steps solved
    /// so far: a ramp (kinds 0 and 6) at its end, a mass of medium as the last accepted step
    /// left it, a flow as the last solve gave it.
    std::vector<double> MediumTemperaturesAtEnd(double aDuration) const;

    /// Makes the last solve the start of the next step (temperatures, rates, the temperature
    /// of media that store heat or carry it off, and every edge's heat flow), and writes that
    /// start into aProblem's initial temperatures and rates, in the caller's numbering. They
    /// differ from the reported temperatures only where the surface of quadratic triangles is
    /// smoothed for the report.
    void Accept(STempFemProblem& aProblem);

    /// The heat flow into the body through every edge (per m or per radian, without the
    /// multiplier) at the end of the last accepted step, in record order.
    std::vector<double> EdgeFlowsAtEnd() const;
    /// Where a section goes on from the previous one, aFlows (EdgeFlowsAtEnd of that section,
    /// on the same edges) are what the start rates carry through each edge. Ignored when they
    /// are not one per edge.
    void TakeEdgeFlowsAtStart(const std::vector<double>& aFlows);

private:
    struct Element
    {
        int                 material = 0;  ///< index into the material tables
        int                 nodeCount = 0;
        int                 nodes[kMaxElementNodes] = {};
        const SElementRule* rule = nullptr;
        int                 slots = 0;     ///< first of its upper triangle's pattern slots in m_slots
        int                 geometry = 0;   ///< first of its point measures in m_weights and m_segments
        int                 gradients = 0;  ///< first of its gradient products in m_gradients
        int                 temperatures = 0;  ///< first of its nodes' temperatures in m_elementT
    };
    struct Edge
    {
        SEdgeGeometry geometry;
        int           nodes[3] = {};   ///< work node numbers in edge order
        int           slots[9] = {};   ///< pattern slot of every (b, c), -1 above the diagonal
        int           element = 0;
        int           medium = 0;
        int           table = 0;      ///< of m_coefficients
        double        multiplier = 1.0;
        double        wh[3] = {};      ///< per point, from the last assembly
        double        tm[3] = {};
        double        ke[9] = {};
        double        fe[3] = {};
        double        flowStart = 0.0, flowEnd = 0.0;
        double        intoStart = 0.0, intoEnd = 0.0;  ///< the same without the multiplier
        double        flowMean = 0.0;  ///< the heat of the step through the edge per second
        double        share = 0.0;     ///< its share of the heat the start rates carry (shareStepHeat)
        double        lastEnd = 0.0;   ///< intoEnd of the last accepted step
    };
    /// The coefficient tables an edge sees its medium through.
    struct Coefficients
    {
        SCoefficientTable alpha;
        SCoefficientTable emissivity;
    };
    struct Medium
    {
        SMediumRecord     record;
        double            stepStart = 0.0;  ///< kinds 7, 8: temperature at the step start
        double            current = 0.0;    ///< what the surface sees
        double            reported = 0.0;
        int               edges = 0;        ///< of the boundary records
    };
    /// A medium whose temperature is solved with the body (kinds 7 and 8 with edges), and what
    /// one iteration needs of it.
    struct Coupled
    {
        int                 medium = 0;
        std::vector<double> load;      ///< d rhs / d Tm: theta dt of its edges' loads per kelvin
        std::vector<double> response;  ///< the body's response to 1 K more of the medium
    };

    int checkBoundary(const STempFemProblem& aProblem);
    /// Every medium's temperature at the start of a step (a ramp's at the step's middle).
    void startMedia(double aDt, double aSectionTime, double aDuration, int aStepIndex);
    /// The Picard iteration of a step with the scheme's weight m_theta, from the step's start.
    /// Returns 0, or kTempFemMsgNodeValues when the solution is not finite.
    int iterate(double aDt, double aSectionTime, double aDuration, int aStepIndex);
    /// Whether the last iteration took the body below the coldest or above the hottest medium it
    /// touches (where that lies beyond its start temperatures), or a medium that takes up heat
    /// outside the range between its start and the surface temperatures of its edges, widened
    /// by the heat its added power gives it over the step.
    bool leavesItsRange() const;
    /// The pattern of the elements and every element entry's slot (taken from aKept when it
    /// is given), and its analysis (or the solver of aCache analysed for it).
    void buildPattern(ELinearSolver aSolver, SLinearSolverCache& aCache, STempFemMeshCache* aKept);
    /// Every element's K and C at the step's start temperatures.
    void computeElementMatrices();
    /// K and C of all elements (computeElementMatrices, then their sums per entry).
    void assembleConductionAndCapacity();
    /// Entry aSlot of K and C: the sum of its elements' parts, in element order.
    std::pair<double, double> sumOfElements(int aSlot) const
    {
        double k = 0.0, c = 0.0;
        for (int e = m_slotStart[aSlot]; e < m_slotStart[aSlot + 1]; ++e)
        {
            k += m_elementK[m_slotEntries[e]];
            c += m_elementC[m_slotEntries[e]];
        }
        return {k, c};
    }
    /// C + theta dt K and C (T0 + (1 - theta) dt v0) of all elements, once per step.
    void assembleElements(double aDt);
    /// The edge kernels at the current iterate.
    void evaluateSurface();
    /// The system of one iteration: the elements' part plus the surface terms.
    void AssembleSystem(double aDt);
    /// Heat flows of every edge and the temperatures of the media after an iteration: a
    /// medium that stores heat or carries it away takes up what its edges' shares of the
    /// step's heat give off (shareStepHeat), so that no heat is made between part and medium.
    void UpdateMediaTemperatures(double aDt);
    /// Mean flux of every surface node after the last iteration.
    void CalcNodeFluxes();
    /// Every edge's flow into the body at the step's start temperatures, with its medium's
    /// temperature at the step's start where that follows the heat it takes up.
    void edgeStartFlows();
    /// Every edge's share of the heat flow the start rates carry: each medium takes what its
    /// edges gave at the end of the last step, the rest of 1ᵀC v0 (the capacity's change
    /// between steps) spread by size; within a medium by the edges' start flows.
    void shareStepHeat();
    /// The temperatures of the media solved with the body: the iterate T = x + sum of each
    /// medium's response times its change, where x is m_solution as solved with the media's
    /// current temperatures (the step's start values for aDt = 0), and every such medium's
    /// balance over the step holds with the edges' conductances of the iteration. Sets the
    /// media's current temperatures; false when their system is singular.
    bool solveCoupledMedia(double aDt);
    /// F W k of medium aMedium over a step of aDt: its edges' conductance W (multiplier
    /// included) against its capacity over the step (a mass: M c / dt; a flow: m' c).
    double exchangeOverCapacity(int aMedium, double aDt) const;
    /// W of medium aMedium: its edges' conductances at the points, multipliers included.
    double conductance(int aMedium) const;
    /// Sum over the edges of medium aMedium of multiplier x conductance x aT at the points.
    double edgeSum(int aMedium, const std::vector<double>& aT) const;
    void smoothQuadraticEdges(std::vector<double>& aT) const;
    /// The surface edges of quadratic triangles, each with its neighbours (smoothQuadraticEdges).
    void findQuadraticEdges();

    // Model, in the work numbering.
    int                   m_n = 0;
    bool                  m_axisymmetric = false;
    int                   m_maxIterations = 1;
    double                m_tKrit = 0.01;
    std::vector<int>      m_newOfOld;
    std::vector<double>   m_x, m_y;
    std::vector<Element>  m_elements;
    std::vector<double>   m_weights;    ///< every element's point measures (CalcElementGeometry)
    std::vector<double>   m_gradients;  ///< every element's gradient products, in element order
    std::vector<int>      m_segments;   ///< every point's last material table position
    std::vector<Edge>     m_edges;
    /// The edges of quadratic triangles (index into m_edges), and for each the first other such
    /// edge that starts where it ends and the first that ends where it starts (-1: none).
    std::vector<int>      m_quadraticEdges, m_edgeAfter, m_edgeBefore;
    std::vector<Medium>   m_media;
    std::vector<Coefficients> m_coefficients;  ///< by the records' table index
    SElementRule          m_rules[4];  ///< 3, 4, 6, 8 nodes
    CMaterialTables       m_tables;

    // Step state.
    std::vector<double> m_tn, m_vn;      ///< start of the step
    /// The change of the rate per second over the last step; 0 until the section has made two
    /// steps (its first starts from zero rates or from rates that jump with the medium).
    std::vector<double> m_an;
    double              m_dt = 0.0;        ///< of the last solve
    /// The weight of the step's end in the scheme of the last solve: 0.75, or 1 (backward Euler)
    /// for a step in which a medium that takes up heat would leave the range between its start
    /// and the surface it touches, or the body would swing past its media (leavesItsRange).
    double              m_theta = 0.75;
    double              m_startHeat = 0.0;  ///< 1ᵀC v0: the heat flow the start rates carry
    int                 m_accepted = 0;    ///< steps of the section accepted
    std::vector<double> m_t, m_v;        ///< current iterate and its rate
    std::vector<double> m_reported;      ///< m_t with the surfaces of quadratic triangles smoothed
    // The system, by slot of the pattern.
    SSymmetricPattern              m_pattern;
    std::vector<int>               m_slots;  ///< of the elements' upper triangles, element by element
    /// The inverse of m_slots: for pattern slot s, m_slotEntries[m_slotStart[s] ...
    /// m_slotStart[s + 1]) are the positions in m_slots that add to it, in element order.
    std::vector<int>               m_slotStart, m_slotEntries;
    std::vector<double>            m_elementK, m_elementC;  ///< every element's upper triangles, as m_slots
    std::vector<double>            m_elementT;  ///< every element's node temperatures of its matrices
    bool                           m_elementsDone = false;  ///< m_elementK, C and T hold every element's
    SLinearSolverCache             m_ownCache;  ///< the solver and team when the caller keeps none
    std::unique_ptr<ILinearSolver> m_solver;    ///< may point to the team: declared after it
    ELinearSolver                  m_solverKind = ELinearSolver::Sparse;
    CWorkTeam*                     m_team = nullptr;  ///< of the cache; null: one thread
    std::vector<double>            m_k, m_c;    ///< K and C
    bool                           m_constantElements = false;  ///< K and C independent of temperature
    std::vector<double>            m_base;      ///< C + theta dt K
    std::vector<double>            m_matrix;    ///< the system of the current iteration
    std::vector<double>            m_rhsBase, m_rhs;
    std::vector<double>            m_solution;  ///< the solver's start guess and result
    std::vector<double> m_fluxSum;
    std::vector<int>    m_fluxCount;
    double              m_maxChange = 0.0;
    int                 m_iterations = 0;
    bool                m_mended = false;  ///< the last solve was solved again (leavesItsRange)
    bool                m_converged = true;
    std::vector<Coupled> m_coupled;
    bool                 m_haveLastEnd = false;  ///< Edge::lastEnd holds the flows the start rates carry
};
