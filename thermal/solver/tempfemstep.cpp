#include "thermal/solver/tempfemstep.h"

#include "thermal/solver/tempfemlog.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <tuple>

namespace
{
constexpr double kTheta = 0.75;
/// Elements per task of the team, and the element count from which the step uses threads (a
/// rail section of 1,300 elements gained nothing).
constexpr int kElementChunk = 256;
/// Pattern entries per task when the element parts are summed.
constexpr int kSlotChunk = 4096;
constexpr int kParallelElements = 5000;
/// The calculation's threads, for the element loop and the linear solver's tree solve: on
/// 20,000 nodes four run the whole calculation as fast as eight, and leave other cores free.
constexpr int kMaxTeam = 4;

int ruleSlot(int aNodeCount)
{
    switch (aNodeCount)
    {
    case 3: return 0;
    case 4: return 1;
    case 6: return 2;
    case 8: return 3;
    default: return -1;
    }
}

bool finite(const std::vector<double>& aValues)
{
    return std::all_of(aValues.begin(), aValues.end(), [](double v) { return std::isfinite(v); });
}

/// aT at point aQ of an edge of geometry aG and work nodes aNodes.
double atEdgePoint(const SEdgeGeometry& aG, const int* aNodes, int aQ, const std::vector<double>& aT)
{
    double v = 0;
    for (int b = 0; b < aG.nodeCount; ++b)
        v += aG.n[aQ][b] * aT[aNodes[b]];
    return v;
}

/// Kelvin per joule of a tank over a step of aDt, or per watt of a flow (the step length
/// cancels): what the medium's temperature gains from the heat it takes up.
double gainPerHeat(const SMediumRecord& aMedium, double aDt)
{
    return aMedium.efficiency * (aMedium.kind == kMediumMass ? aDt : 1.0) / (aMedium.quantity * aMedium.specificHeat);
}

/// Solves the small dense system aA x = aRhs (aA row by row, aK x aK) in place by Gaussian
/// elimination with partial pivoting; false when it is singular.
bool solveSmallSystem(std::vector<double>& aA, std::vector<double>& aRhs, std::size_t aK, std::vector<double>& aX)
{
    for (std::size_t c = 0; c < aK; ++c)
    {
        std::size_t pivot = c;
        for (std::size_t p = c + 1; p < aK; ++p)
            if (std::fabs(aA[p * aK + c]) > std::fabs(aA[pivot * aK + c]))
                pivot = p;
        if (!(std::fabs(aA[pivot * aK + c]) > 0.0))
            return false;
        if (pivot != c)
        {
            for (std::size_t j = 0; j < aK; ++j)
                std::swap(aA[c * aK + j], aA[pivot * aK + j]);
            std::swap(aRhs[c], aRhs[pivot]);
        }
        for (std::size_t p = c + 1; p < aK; ++p)
        {
            const double f = aA[p * aK + c] / aA[c * aK + c];
            for (std::size_t j = c; j < aK; ++j)
                aA[p * aK + j] -= f * aA[c * aK + j];
            aRhs[p] -= f * aRhs[c];
        }
    }
    aX.assign(aK, 0.0);
    for (std::size_t c = aK; c-- > 0;)
    {
        double v = aRhs[c];
        for (std::size_t j = c + 1; j < aK; ++j)
            v -= aA[c * aK + j] * aX[j];
        aX[c] = v / aA[c * aK + c];
    }
    return finite(aX);
}

} // namespace

bool IsUsableTable(const SCoefficientTable& aTable)
{
    const auto ok = [](double v) { return std::isfinite(v) && v >= 0.0; };
    if (aTable.kind == 0)
        return ok(aTable.constant);
    if (aTable.kind != 1 || aTable.temperatures.empty() || aTable.temperatures.size() != aTable.values.size())
        return false;
    return finite(aTable.temperatures) && std::all_of(aTable.values.begin(), aTable.values.end(), ok);
}

bool IsUsableMedium(const SMediumRecord& aMedium)
{
    const auto temperature = [](double t) { return std::isfinite(t) && t > -kKelvinOffset; };
    if (!temperature(aMedium.startTemperature) || !temperature(aMedium.endTemperature))
        return false;
    switch (aMedium.kind)
    {
    case kMediumRamp:
    case kMediumSurfaceMean: return true;
    case kMediumMass:
    case kMediumMassFlow:
        return aMedium.quantity > 0.0 && aMedium.specificHeat > 0.0 && std::isfinite(aMedium.quantity) &&
               std::isfinite(aMedium.specificHeat) && std::isfinite(aMedium.efficiency) &&
               std::isfinite(aMedium.heatPower);
    default: return false;
    }
}

int CTempFemStep::Prepare(const STempFemProblem& aProblem, const std::vector<int>& aNewOfOld, ELinearSolver aSolver,
                          SLinearSolverCache* aCache, STempFemMeshCache* aMesh)
{
    *this = CTempFemStep{};
    const int n = static_cast<int>(aProblem.nodes.size());
    m_n = n;
    m_axisymmetric = aProblem.geometry == kTempFemAxisymmetric;
    m_maxIterations = aProblem.maxIterations > 0 ? aProblem.maxIterations : 1;
    m_tKrit = aProblem.t_krit > 0.0 ? aProblem.t_krit : 0.01;
    m_newOfOld = aNewOfOld;

    // Nodes.
    if (n < 1 || static_cast<int>(aNewOfOld.size()) != n)
        return kTempFemMsgNodes;
    double extent = 0.0;
    for (const STempFemNode& p : aProblem.nodes)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return kTempFemMsgNodes;
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    }
    m_x.assign(n, 0.0);
    m_y.assign(n, 0.0);
    for (int i = 0; i < n; ++i)
    {
        const STempFemNode& p = aProblem.nodes[i];
        if (m_axisymmetric && p.x < -1e-12 * extent)
            return kTempFemMsgNodes;
        m_x[m_newOfOld[i]] = m_axisymmetric ? std::max(p.x, 0.0) : p.x;
        m_y[m_newOfOld[i]] = p.y;
    }

    // Elements, and the sorted material ids they use.
    if (aProblem.elements.empty())
        return kTempFemMsgElements;
    std::vector<int>  ids;
    std::vector<char> used(n, 0);
    for (const STempFemElement& e : aProblem.elements)
    {
        if (ruleSlot(e.nodeCount) < 0)
            return kTempFemMsgElements;
        for (int k = 0; k < e.nodeCount; ++k)
        {
            if (e.nodes[k] < 0 || e.nodes[k] >= n)
                return kTempFemMsgElements;
            used[e.nodes[k]] = 1;
        }
        const auto at = std::lower_bound(ids.begin(), ids.end(), e.material);
        if (at == ids.end() || *at != e.material)
            ids.insert(at, e.material);
    }
    // A node of no element would leave a zero row in the system.
    if (std::find(used.begin(), used.end(), 0) != used.end())
        return kTempFemMsgElements;
    for (int count : {3, 4, 6, 8})
        MakeSolverRule(GetSolverRuleLength(count), count, m_rules[ruleSlot(count)]);
    std::size_t points = 0, products = 0, temperatures = 0;
    m_elements.reserve(aProblem.elements.size());
    for (const STempFemElement& e : aProblem.elements)
    {
        Element w;
        w.material = static_cast<int>(std::lower_bound(ids.begin(), ids.end(), e.material) - ids.begin());
        w.nodeCount = e.nodeCount;
        w.rule = &m_rules[ruleSlot(e.nodeCount)];
        for (int k = 0; k < e.nodeCount; ++k)
            w.nodes[k] = m_newOfOld[e.nodes[k]];
        w.temperatures = static_cast<int>(temperatures);
        w.geometry = static_cast<int>(points);
        w.gradients = static_cast<int>(products);
        temperatures += e.nodeCount;
        points += w.rule->pointCount;
        products += w.rule->pointCount * UpperTriangleSize(e.nodeCount);
        m_elements.push_back(w);
    }
    m_segments.assign(points, 0);
    m_elementT.resize(temperatures);
    // The geometry of the last section's mesh when this is the same, else computed here (into
    // storage of its final size: grown element by element, a large mesh's would be copied about
    // twice over).
    const bool kept = aMesh && aMesh->axisymmetric == m_axisymmetric && aMesh->x == m_x && aMesh->y == m_y &&
                      aMesh->elementNodes == NodesByElement(m_elements);
    STempFemMeshCache taken;
    if (aMesh)
    {
        if (kept)
            taken = std::move(*aMesh);
        *aMesh = STempFemMeshCache{};  // taken over, or of another mesh
    }
    if (kept)
    {
        m_weights = std::move(taken.weights);
        m_gradients = std::move(taken.gradients);
    }
    else
    {
        m_weights.resize(points);
        m_gradients.resize(products);
        for (const Element& w : m_elements)
        {
            double x[kMaxElementNodes], y[kMaxElementNodes];
            for (int k = 0; k < w.nodeCount; ++k)
            {
                x[k] = m_x[w.nodes[k]];
                y[k] = m_y[w.nodes[k]];
            }
            if (!CalcElementGeometry(*w.rule, x, y, m_axisymmetric, &m_weights[w.geometry], &m_gradients[w.gradients]))
                return kTempFemMsgJacobian;
        }
    }
    // Start values.
    if (static_cast<int>(aProblem.initialTemperatures.size()) != n || !finite(aProblem.initialTemperatures))
        return kTempFemMsgNodeValues;
    const bool rates = !aProblem.initialRates.empty();
    if ((rates && static_cast<int>(aProblem.initialRates.size()) != n) || !finite(aProblem.initialRates))
        return kTempFemMsgNodeValues;
    m_tn.assign(n, 0.0);
    m_vn.assign(n, 0.0);
    m_an.assign(n, 0.0);
    for (int i = 0; i < n; ++i)
    {
        m_tn[m_newOfOld[i]] = aProblem.initialTemperatures[i];
        m_vn[m_newOfOld[i]] = rates ? aProblem.initialRates[i] : 0.0;
    }
    m_t = m_tn;
    m_v = m_vn;

    if (!m_tables.Build(aProblem.materials, ids))
        return kTempFemMsgMaterials;
    if (const int fault = checkBoundary(aProblem))
        return fault;
    findQuadraticEdges();

    SLinearSolverCache& cache = aCache ? *aCache : m_ownCache;
    buildPattern(aSolver, cache, kept ? &taken : nullptr);
    m_elementK.assign(m_slots.size(), 0.0);
    m_elementC.assign(m_slots.size(), 0.0);
    // Threads pay for themselves from a few thousand elements on.
    m_team = static_cast<int>(m_elements.size()) >= kParallelElements ? &cache.Team(kMaxTeam) : nullptr;
    m_solver->SetTeam(m_team);
    m_constantElements = std::all_of(m_elements.begin(), m_elements.end(),
                                     [&](const Element& e) { return m_tables.IsConstant(e.material); });
    // K and C are kept apart where they are assembled once or on the team (assembleElements).
    if (m_constantElements || m_team)
    {
        m_k.assign(m_pattern.Size(), 0.0);
        m_c.assign(m_pattern.Size(), 0.0);
    }
    if (m_constantElements)
        assembleConductionAndCapacity();
    m_rhsBase.assign(n, 0.0);
    m_rhs.assign(n, 0.0);
    m_solution.assign(n, 0.0);
    m_fluxSum.assign(n, 0.0);
    m_fluxCount.assign(n, 0);
    return 0;
}

int CTempFemStep::checkBoundary(const STempFemProblem& aProblem)
{
    const SBoundaryBlock& b = aProblem.boundary;
    int                   mediumCount = 0, tableCount = 0;
    for (const SBoundaryRecord& r : b.records)
    {
        if (r.element < 1 || r.element > static_cast<int>(m_elements.size()) || r.medium < 0 ||
            !std::isfinite(r.multiplier))
            return kTempFemMsgBoundary;
        mediumCount = std::max(mediumCount, r.medium + 1);
        tableCount = std::max(tableCount, r.TableIndex() + 1);
    }
    if (static_cast<int>(b.heatTransfer.size()) < tableCount || static_cast<int>(b.emissivity.size()) < tableCount ||
        static_cast<int>(b.media.size()) < mediumCount)
        return kTempFemMsgBoundary;
    m_media.resize(mediumCount);
    for (int p = 0; p < mediumCount; ++p)
    {
        if (!IsUsableMedium(b.media[p]))
            return kTempFemMsgBoundary;
        Medium& m = m_media[p];
        m.record = b.media[p];
        m.stepStart = m.current = m.reported = m.record.startTemperature;
        m.edges = 0;
    }
    m_coefficients.resize(tableCount);
    for (int p = 0; p < tableCount; ++p)
    {
        if (!IsUsableTable(b.heatTransfer[p]) || !IsUsableTable(b.emissivity[p]))
            return kTempFemMsgBoundary;
        m_coefficients[p] = {b.heatTransfer[p], b.emissivity[p]};
    }

    SElementRule edgeRules[2];
    MakeSolverRule(12, 4, edgeRules[0]);
    MakeSolverRule(13, 8, edgeRules[1]);
    for (const SBoundaryRecord& r : b.records)
    {
        const Element& e = m_elements[r.element - 1];
        Edge           edge;
        int            local[3] = {};
        const int      count = GetEdgeLocalNodes(e.nodeCount, r.edge & 0xFF, local);
        if (count == 0)
            return kTempFemMsgBoundary;
        double x[3], y[3];
        for (int k = 0; k < count; ++k)
        {
            edge.nodes[k] = e.nodes[local[k]];
            x[k] = m_x[edge.nodes[k]];
            y[k] = m_y[edge.nodes[k]];
        }
        MakeEdgeGeometry(edgeRules[count == 2 ? 0 : 1], local, count, x, y, m_axisymmetric, edge.geometry);
        edge.element = r.element - 1;
        edge.medium = r.medium;
        edge.table = r.TableIndex();
        edge.multiplier = r.multiplier;
        m_edges.push_back(edge);
        ++m_media[r.medium].edges;
    }
    m_coupled.clear();
    for (std::size_t p = 0; p < m_media.size(); ++p)
    {
        if (m_media[p].record.TakesUpHeat() && m_media[p].edges > 0)
        {
            Coupled c;
            c.medium = static_cast<int>(p);
            c.load.assign(m_n, 0.0);
            c.response.assign(m_n, 0.0);
            m_coupled.push_back(std::move(c));
        }
    }
    return 0;
}

void CTempFemStep::buildPattern(ELinearSolver aSolver, SLinearSolverCache& aCache, STempFemMeshCache* aKept)
{
    if (aKept)
    {
        m_pattern = std::move(aKept->pattern);
        m_slots = std::move(aKept->slots);
    }
    else
    {
        m_pattern = SSymmetricPattern::FromGroups(m_n, NodeGroups(m_elements));
        m_slots.clear();
    }
    int first = 0;
    for (Element& e : m_elements)
    {
        e.slots = first;
        first += UpperTriangleSize(e.nodeCount);
        if (!aKept)
            for (int i = 0; i < e.nodeCount; ++i)
                for (int j = i; j < e.nodeCount; ++j)
                    m_slots.push_back(m_pattern.Find(e.nodes[i], e.nodes[j]));
    }
    m_slotStart.assign(m_pattern.Size() + 1, 0);
    for (const int s : m_slots)
        ++m_slotStart[s + 1];
    for (int s = 0; s < m_pattern.Size(); ++s)
        m_slotStart[s + 1] += m_slotStart[s];
    m_slotEntries.resize(m_slots.size());
    std::vector<int> next(m_slotStart.begin(), m_slotStart.end() - 1);
    for (std::size_t k = 0; k < m_slots.size(); ++k)
        m_slotEntries[next[m_slots[k]]++] = static_cast<int>(k);
    // Edge nodes are nodes of their element, so their entries are in the pattern.
    for (Edge& edge : m_edges)
        for (int b = 0; b < edge.geometry.nodeCount; ++b)
            for (int c = 0; c < edge.geometry.nodeCount; ++c)
                edge.slots[b * 3 + c] = edge.nodes[c] >= edge.nodes[b] ? m_pattern.Find(edge.nodes[b], edge.nodes[c]) : -1;
    m_base.assign(m_pattern.Size(), 0.0);
    m_matrix.assign(m_pattern.Size(), 0.0);
    m_solverKind = aSolver;
    m_solver = aCache.Take(aSolver, m_pattern);
}

void CTempFemStep::computeElementMatrices()
{
    // The element matrices are independent of each other: they are computed on the team, a
    // chunk of elements per task, into storage of their own, then added up in element order,
    // so that K and C are the same whatever the team's size. An element whose nodes start the
    // step at the temperatures its matrices were computed for keeps them.
    ForPieces(m_team, static_cast<int>(m_elements.size()), kElementChunk, [&](int, int aFirst, int aLast) {
        for (int e = aFirst; e < aLast; ++e)
        {
            const Element& element = m_elements[e];
            double*        t = &m_elementT[element.temperatures];
            bool           same = m_elementsDone;
            for (int i = 0; i < element.nodeCount; ++i)
            {
                same = same && t[i] == m_tn[element.nodes[i]];
                t[i] = m_tn[element.nodes[i]];
            }
            if (!same)
                CalcElementMatrices(*element.rule, &m_weights[element.geometry], &m_gradients[element.gradients], t,
                                    m_tables, element.material, &m_segments[element.geometry], &m_elementK[element.slots],
                                    &m_elementC[element.slots]);
        }
    });
    m_elementsDone = true;
}

void CTempFemStep::assembleConductionAndCapacity()
{
    computeElementMatrices();
    // Each entry gathers its elements' parts in element order: the same sums as adding every
    // element into a zeroed matrix, without clearing and scattering over the whole pattern.
    ForPieces(m_team, m_pattern.Size(), kSlotChunk, [&](int, int aFirst, int aLast) {
        for (int s = aFirst; s < aLast; ++s)
            std::tie(m_k[s], m_c[s]) = sumOfElements(s);
    });
}

void CTempFemStep::assembleElements(double aDt)
{
    // C + theta dt K and C (T0 + (1 - theta) dt v0): the part that stays during the iteration.
    // Element matrices of constant properties do not change: K and C were assembled once.
    std::fill(m_rhsBase.begin(), m_rhsBase.end(), 0.0);
    m_startHeat = 0.0;
    const auto start = [&](int aNode) { return m_tn[aNode] + (1.0 - m_theta) * aDt * m_vn[aNode]; };
    // C is symmetric and stored as its lower triangle.
    const auto addEntries = [&](const auto& aEntry) {
        for (int c = 0; c < m_n; ++c)
            for (int s = m_pattern.start[c]; s < m_pattern.start[c + 1]; ++s)
            {
                const int                 r = m_pattern.rows[s];
                const auto [k, capacity] = aEntry(s);
                m_base[s] = m_theta * aDt * k + capacity;
                m_rhsBase[r] += capacity * start(c);
                m_startHeat += capacity * m_vn[c];
                if (r != c)
                {
                    m_rhsBase[c] += capacity * start(r);
                    m_startHeat += capacity * m_vn[r];
                }
            }
    };
    if (!m_constantElements && !m_team)
    {
        // On one thread the sums are made where they are used, in the same pass.
        computeElementMatrices();
        addEntries([&](int aSlot) { return sumOfElements(aSlot); });
        return;
    }
    if (!m_constantElements)
        assembleConductionAndCapacity();
    addEntries([&](int aSlot) { return std::pair{m_k[aSlot], m_c[aSlot]}; });
}

void CTempFemStep::evaluateSurface()
{
    for (Edge& edge : m_edges)
    {
        const Medium&       m = m_media[edge.medium];
        const Coefficients& c = m_coefficients[edge.table];
        SEdgeMedium         medium{&c.alpha, &c.emissivity, m.current, m.record.kind == kMediumSurfaceMean};
        double        tn[3], t[3];
        for (int b = 0; b < edge.geometry.nodeCount; ++b)
        {
            tn[b] = m_tn[edge.nodes[b]];
            t[b] = m_t[edge.nodes[b]];
        }
        CalcEdgeMatrix(edge.geometry, tn, t, medium, edge.ke, edge.fe, edge.wh, edge.tm);
    }
}

void CTempFemStep::AssembleSystem(double aDt)
{
    // The elements' part, then the surface terms at the current iterate.
    std::copy(m_base.begin(), m_base.end(), m_matrix.begin());
    std::copy(m_rhsBase.begin(), m_rhsBase.end(), m_rhs.begin());
    for (const Edge& edge : m_edges)
    {
        const int nn = edge.geometry.nodeCount;
        for (int b = 0; b < nn; ++b)
        {
            const int a = edge.nodes[b];
            m_rhs[a] += m_theta * aDt * edge.fe[b];
            for (int c = 0; c < nn; ++c)
                if (edge.slots[b * 3 + c] >= 0)
                    m_matrix[edge.slots[b * 3 + c]] += m_theta * aDt * edge.ke[b * 3 + c];
        }
    }
}

void CTempFemStep::edgeStartFlows()
{
    for (Edge& edge : m_edges)
    {
        const Medium&        m = m_media[edge.medium];
        const bool           follows = m.record.TakesUpHeat();
        const SEdgeGeometry& g = edge.geometry;
        double               qs = 0;
        for (int q = 0; q < g.pointCount; ++q)
            qs += (atEdgePoint(g, edge.nodes, q, m_tn) - (follows ? m.stepStart : edge.tm[q])) * edge.wh[q];
        edge.intoStart = -qs;
        edge.flowStart = edge.multiplier * edge.intoStart;
    }
}

void CTempFemStep::shareStepHeat()
{
    // The start term 1ᵀC v0 is the heat flow the start rates carry: what the edges gave at the
    // end of the last step, apart from the capacity's change between the steps. Each medium
    // takes its own edges' part, the rest spread by size; the last medium with edges takes
    // what is left, so that the media's parts add up to the whole. A step from rest has none:
    // a new medium's first step gives off no heat through the old medium's flows.
    const std::size_t   count = m_media.size();
    std::vector<double> startSum(count, 0.0), startSize(count, 0.0), last(count, 0.0), heat(count, 0.0);
    for (const Edge& edge : m_edges)
    {
        startSum[edge.medium] += edge.intoStart;
        startSize[edge.medium] += std::fabs(edge.intoStart);
        last[edge.medium] += edge.lastEnd;
    }
    const std::vector<double>& carried = m_haveLastEnd ? last : startSum;
    double                     total = 0.0, size = 0.0;
    int                        edges = 0, lastMedium = -1;
    for (std::size_t p = 0; p < count; ++p)
        if (m_media[p].edges > 0)
        {
            total += carried[p];
            size += std::fabs(carried[p]);
            edges += m_media[p].edges;
            lastMedium = static_cast<int>(p);
        }
    double given = 0.0;
    for (std::size_t p = 0; p < count; ++p)
    {
        if (m_media[p].edges == 0)
            continue;
        if (static_cast<int>(p) == lastMedium)
        {
            heat[p] = m_startHeat - given;
            break;
        }
        const double part = size > 0.0 ? std::fabs(carried[p]) / size : m_media[p].edges / static_cast<double>(edges);
        heat[p] = carried[p] + (m_startHeat - total) * part;
        given += heat[p];
    }
    // Within a medium the part is shared as the start flows are, the difference spread by
    // their size.
    for (Edge& edge : m_edges)
    {
        edge.share = 0.0;
        if (m_startHeat == 0.0)
            continue;
        const int    p = edge.medium;
        const double rest = heat[p] - startSum[p];
        edge.share = edge.intoStart + (startSize[p] > 0.0 ? rest * std::fabs(edge.intoStart) / startSize[p]
                                                          : rest / static_cast<double>(m_media[p].edges));
    }
}

double CTempFemStep::conductance(int aMedium) const
{
    double w = 0.0;
    for (const Edge& edge : m_edges)
        if (edge.medium == aMedium)
            for (int q = 0; q < edge.geometry.pointCount; ++q)
                w += edge.multiplier * edge.wh[q];
    return w;
}

double CTempFemStep::exchangeOverCapacity(int aMedium, double aDt) const
{
    return std::fabs(gainPerHeat(m_media[aMedium].record, aDt)) * conductance(aMedium);
}

double CTempFemStep::edgeSum(int aMedium, const std::vector<double>& aT) const
{
    double sum = 0.0;
    for (const Edge& edge : m_edges)
    {
        if (edge.medium != aMedium)
            continue;
        const SEdgeGeometry& g = edge.geometry;
        double               s = 0.0;
        for (int q = 0; q < g.pointCount; ++q)
            s += edge.wh[q] * atEdgePoint(g, edge.nodes, q, aT);
        sum += edge.multiplier * s;
    }
    return sum;
}

bool CTempFemStep::solveCoupledMedia(double aDt)
{
    // Medium p with edge conductances w (multiplier included), W = sum w, and its edges' parts
    // s of the start heat: its balance over the step,
    //   Tm - base = F k (P - sum w [(1 - theta) s + theta (Tm - T)])
    // (a mass: base its start temperature, k = dt / (M c); a flow: base its inflow, k = 1/(m' c);
    // no step: the end flows alone), is linear in Tm and the iterate T = x + sum_r X_r dTm_r,
    // X_r the body's response to medium r (the system's column of its loads). One small system
    // gives the media's changes from the temperatures x was solved with.
    const bool                 step = aDt > 0.0;
    const double               wEnd = step ? m_theta : 1.0, wStart = step ? 1.0 - m_theta : 0.0;
    const std::vector<double>& x = step ? m_solution : m_tn;
    const std::size_t          k = m_coupled.size();
    if (step)
        for (Coupled& c : m_coupled)
        {
            std::fill(c.load.begin(), c.load.end(), 0.0);
            for (const Edge& edge : m_edges)
            {
                if (edge.medium != c.medium)
                    continue;
                const SEdgeGeometry& g = edge.geometry;
                for (int q = 0; q < g.pointCount; ++q)
                    for (int b = 0; b < g.nodeCount; ++b)
                        c.load[edge.nodes[b]] += m_theta * aDt * g.n[q][b] * edge.wh[q];
            }
            if (!m_solver->Solve(m_matrix, c.load, c.response) || !finite(c.response))
                return false;
        }
    std::vector<double> a(k * k, 0.0), rhs(k, 0.0);
    for (std::size_t p = 0; p < k; ++p)
    {
        const Medium&        m = m_media[m_coupled[p].medium];
        const SMediumRecord& r = m.record;
        const double         fk = gainPerHeat(r, aDt);
        const double         base = r.kind == kMediumMass ? m.stepStart : r.startTemperature;
        const double         w = conductance(m_coupled[p].medium);
        double               start = 0.0;
        for (const Edge& edge : m_edges)
            if (edge.medium == m_coupled[p].medium)
                start += edge.multiplier * edge.share;
        const double diagonal = 1.0 + fk * wEnd * w;
        for (std::size_t c = 0; c < k; ++c)
            a[p * k + c] = (p == c ? diagonal : 0.0) - (step ? fk * wEnd * edgeSum(m_coupled[p].medium, m_coupled[c].response) : 0.0);
        rhs[p] = base + fk * (r.heatPower - wStart * start) + fk * wEnd * edgeSum(m_coupled[p].medium, x) - diagonal * m.current;
    }
    std::vector<double> change;
    if (!solveSmallSystem(a, rhs, k, change))
        return false;
    for (std::size_t p = 0; p < k; ++p)
    {
        m_media[m_coupled[p].medium].current += change[p];
        if (step)
            for (int i = 0; i < m_n; ++i)
                m_solution[i] += m_coupled[p].response[i] * change[p];
    }
    return true;
}

void CTempFemStep::UpdateMediaTemperatures(double aDt)
{
    // Heat flows into the body at the step's end, with the conductances of the assembly and
    // the media's temperatures the body was solved with, so that they balance the solved
    // system exactly.
    std::vector<double> flow(m_media.size(), 0.0), meanSum(m_media.size(), 0.0);
    std::vector<int>    records(m_media.size(), 0);
    for (Edge& edge : m_edges)
    {
        const Medium&        m = m_media[edge.medium];
        const bool           follows = m.record.TakesUpHeat();
        const SEdgeGeometry& g = edge.geometry;
        double               qe = 0, mean = 0;
        for (int q = 0; q < g.pointCount; ++q)
        {
            const double t = atEdgePoint(g, edge.nodes, q, m_t);
            qe += (t - (follows ? m.current : edge.tm[q])) * edge.wh[q];
            mean += 0.5 * m.current + 0.5 * t;
        }
        edge.intoEnd = -qe;
        edge.flowEnd = edge.multiplier * edge.intoEnd;
        meanSum[edge.medium] += mean / g.pointCount;
        ++records[edge.medium];
        // A medium that stores the heat or carries it off takes up the step's heat as the body
        // gives it off, edge by edge: the mean of the start and end flows would make heat, most
        // in a step from rest, which gives off nothing of its start flow.
        edge.flowMean = aDt > 0.0 ? edge.multiplier * ((1.0 - m_theta) * edge.share + m_theta * edge.intoEnd)
                                  : edge.flowEnd;
        flow[edge.medium] += edge.flowMean;
    }
    for (std::size_t p = 0; p < m_media.size(); ++p)
    {
        Medium&              m = m_media[p];
        const SMediumRecord& r = m.record;
        switch (r.kind)
        {
        case kMediumSurfaceMean: m.reported = records[p] ? meanSum[p] / records[p] : 0.0; break;
        case kMediumMass:
            m.current = m.stepStart + (r.heatPower - flow[p]) * gainPerHeat(r, aDt);
            m.reported = m.current;
            break;
        case kMediumMassFlow:
            // A flow takes up the heat as it passes: the step length cancels.
            m.current = r.startTemperature + (r.heatPower - flow[p]) * gainPerHeat(r, aDt);
            m.reported = m.current;
            break;
        default: m.reported = records[p] ? m.current : 0.0; break;
        }
    }
}

void CTempFemStep::CalcNodeFluxes()
{
    std::fill(m_fluxSum.begin(), m_fluxSum.end(), 0.0);
    std::fill(m_fluxCount.begin(), m_fluxCount.end(), 0);
    for (const Edge& edge : m_edges)
    {
        const Medium&       m = m_media[edge.medium];
        const Coefficients& c = m_coefficients[edge.table];
        for (int b = 0; b < edge.geometry.nodeCount; ++b)
        {
            const int    node = edge.nodes[b];
            const double tn = m_tn[node], t = m_t[node];
            const double tm = m.record.kind == kMediumSurfaceMean ? 0.5 * m.current + 0.5 * t : m.current;
            const double h = EffectiveHeatTransfer(CoefficientOverStep(c.alpha, tn, t),
                                                   CoefficientOverStep(c.emissivity, tn, t), 0.5 * (tn + t), tm);
            m_fluxSum[node] += (tm - t) * h;
            ++m_fluxCount[node];
        }
    }
}

void CTempFemStep::findQuadraticEdges()
{
    m_quadraticEdges.clear();
    for (std::size_t e = 0; e < m_edges.size(); ++e)
        if (m_elements[m_edges[e].element].nodeCount == 6)
            m_quadraticEdges.push_back(static_cast<int>(e));
    const std::size_t count = m_quadraticEdges.size();
    m_edgeAfter.assign(count, -1);
    m_edgeBefore.assign(count, -1);
    for (std::size_t s = 0; s < count; ++s)
    {
        const int* v = m_edges[m_quadraticEdges[s]].nodes;
        for (std::size_t k = 0; k < count && (m_edgeAfter[s] < 0 || m_edgeBefore[s] < 0); ++k)
        {
            const int* w = m_edges[m_quadraticEdges[k]].nodes;
            if (k == s)
                continue;
            if (m_edgeAfter[s] < 0 && w[0] == v[2])
                m_edgeAfter[s] = static_cast<int>(k);
            if (m_edgeBefore[s] < 0 && w[2] == v[0])
                m_edgeBefore[s] = static_cast<int>(k);
        }
    }
}

void CTempFemStep::smoothQuadraticEdges(std::vector<double>& aT) const
{
    // Quadratic triangles along the surface: the mid-side node takes the mean of its edge, a
    // corner the mean of its two edges' means.
    const std::size_t   count = m_quadraticEdges.size();
    std::vector<double> mean(count);
    for (std::size_t s = 0; s < count; ++s)
    {
        const int* v = m_edges[m_quadraticEdges[s]].nodes;
        mean[s] = (aT[v[0]] + aT[v[1]] + aT[v[2]]) / 3.0;
        aT[v[1]] = mean[s];
    }
    std::vector<char> startDone(count, 0), endDone(count, 0);
    for (std::size_t s = 0; s < count; ++s)
    {
        const int* v = m_edges[m_quadraticEdges[s]].nodes;
        const int  start = v[0], end = v[2];
        if (!endDone[s])
        {
            const int after = m_edgeAfter[s];
            aT[end] = after < 0 ? mean[s] : 0.5 * (mean[s] + mean[after]);
            if (after >= 0)
                startDone[after] = 1;
            endDone[s] = 1;
        }
        if (!startDone[s])
        {
            const int before = m_edgeBefore[s];
            aT[start] = before < 0 ? mean[s] : 0.5 * (mean[s] + mean[before]);
            if (before >= 0)
                endDone[before] = 1;
            startDone[s] = 1;
        }
    }
}

void CTempFemStep::startMedia(double aDt, double aSectionTime, double aDuration, int aStepIndex)
{
    // The medium of a ramp is taken at the middle of the step.
    for (Medium& m : m_media)
    {
        const SMediumRecord& r = m.record;
        switch (r.kind)
        {
        case kMediumRamp:
        case kMediumSurfaceMean:
            m.current = aStepIndex < 0 ? r.startTemperature
                                       : RampTemperature(r.startTemperature, r.endTemperature, aDuration,
                                                         aSectionTime + 0.5 * aDt);
            break;
        case kMediumMass: m.current = m.stepStart; break;
        default: m.current = r.startTemperature; break;
        }
        m.reported = m.current;
    }
}

int CTempFemStep::iterate(double aDt, double aSectionTime, double aDuration, int aStepIndex)
{
    startMedia(aDt, aSectionTime, aDuration, aStepIndex);
    m_t = m_tn;
    m_v = m_vn;
    m_dt = aDt;
    if (aDt > 0.0)
        assembleElements(aDt);
    std::vector<double> previous(m_n), previousMedia(m_media.size());
    m_iterations = 0;
    for (;;)
    {
        ++m_iterations;
        previous = m_t;
        evaluateSurface();
        edgeStartFlows();
        if (aDt > 0.0)
            shareStepHeat();
        // A medium that follows the heat it takes up is solved with the body: from the last
        // iterate's temperature alone its balance swings, and diverges where its edges' conductance
        // outweighs its capacity over the step (a small tank, a small flow).
        const bool coupled = !m_coupled.empty();
        if (aDt > 0.0)
        {
            // The solver starts from a guess: the previous iterate, or at the first iteration the
            // scheme's end values for rates that keep changing as over the last step (the end
            // rate v + dt a weighs theta). The closer the guess, the fewer corrections a sparse
            // solve needs and the longer its factor serves.
            AssembleSystem(aDt);
            if (m_iterations == 1)
                for (int i = 0; i < m_n; ++i)
                    m_solution[i] = m_tn[i] + aDt * (m_vn[i] + m_theta * aDt * m_an[i]);
            else
                m_solution = m_t;
            if (!m_solver->Solve(m_matrix, m_rhs, m_solution))
                return kTempFemMsgNodeValues;
            if (coupled && !solveCoupledMedia(aDt))
                return kTempFemMsgNodeValues;
            // The rate from the step's start values, not from the previous iterate's rate.
            for (int i = 0; i < m_n; ++i)
            {
                m_t[i] = m_solution[i];
                m_v[i] = (m_t[i] - m_tn[i] - (1.0 - m_theta) * aDt * m_vn[i]) / (m_theta * aDt);
            }
            if (!finite(m_t))
                return kTempFemMsgNodeValues;
        }
        else if (coupled && !solveCoupledMedia(aDt))
            return kTempFemMsgNodeValues;

        double change = -DBL_MAX;
        int    changeNode = 0;
        for (int i = 0; i < m_n; ++i)
        {
            const double c = std::fabs(previous[i] - m_t[i]) / std::fabs(previous[i]);
            if (std::isnan(c))
                continue;
            if (c > change)
                change = c, changeNode = i;
        }
        for (std::size_t p = 0; p < m_media.size(); ++p)
            previousMedia[p] = m_media[p].reported;
        UpdateMediaTemperatures(aDt);
        double mediaChange = DBL_MIN;
        for (std::size_t p = 0; p < m_media.size(); ++p)
        {
            // Relative to the previous value, or to 1 K where that is 0.
            const double d = std::fabs(previousMedia[p]) > 0.0 ? std::fabs(previousMedia[p]) : 1.0;
            mediaChange = std::max(mediaChange, std::fabs(previousMedia[p] - m_media[p].reported) / d);
        }
        if (TempFem2DLogIsOn())
        {
            TempFem2DLogText("--------------");
            TempFem2DLogInt("    Max node:", changeNode + 1);
            TempFem2DLogDouble("    dPrevTemp:", previous[changeNode]);
            TempFem2DLogDouble("    dTemp:", m_t[changeNode]);
            TempFem2DLogText("--------------");
            TempFem2DLogDouble("    dKonvergence_Temp:", change);
            TempFem2DLogDouble("    t_krit:", m_tKrit);
        }
        m_converged = !(change >= m_tKrit || mediaChange >= m_tKrit);
        if (m_converged || m_iterations >= m_maxIterations)
            return 0;
    }
}

bool CTempFemStep::leavesItsRange() const
{
    // The body takes heat from its media alone: it cannot fall below the coldest medium it
    // touches nor rise above the hottest. A step whose weight on its start rates carries the
    // surface past its medium swings; the start's own bound is left alone, since the capacity's
    // coupling crosses it a little in the shortest steps, which no weight of the scheme mends.
    double startLow = DBL_MAX, startHigh = -DBL_MAX, mediumLow = DBL_MAX, mediumHigh = -DBL_MAX;
    for (const double t : m_tn)
        startLow = std::min(startLow, t), startHigh = std::max(startHigh, t);
    for (const Medium& m : m_media)
    {
        if (m.edges == 0)
            continue;
        mediumLow = std::min(mediumLow, m.current), mediumHigh = std::max(mediumHigh, m.current);
        if (m.record.kind == kMediumMass)
            mediumLow = std::min(mediumLow, m.stepStart), mediumHigh = std::max(mediumHigh, m.stepStart);
    }
    // Rounding is no swing.
    const double slack = 1e-9 * std::max({1.0, std::fabs(mediumLow), std::fabs(mediumHigh)});
    const auto [coldest, hottest] = std::minmax_element(m_t.begin(), m_t.end());
    if ((mediumLow < startLow && *coldest < mediumLow - slack) ||
        (mediumHigh > startHigh && *hottest > mediumHigh + slack))
        return true;

    // A medium that takes up heat is a mean of where it started and what its edges gave it,
    // moved by the heat of its own power: it ends between its start and the temperatures of
    // the surface it touches, widened by that heat.
    std::vector<double> low(m_media.size(), DBL_MAX), high(m_media.size(), -DBL_MAX);
    for (const Edge& edge : m_edges)
        for (int b = 0; b < edge.geometry.nodeCount; ++b)
        {
            const double t = m_t[edge.nodes[b]];
            low[edge.medium] = std::min(low[edge.medium], t);
            high[edge.medium] = std::max(high[edge.medium], t);
        }
    for (const Coupled& c : m_coupled)
    {
        const Medium& m = m_media[c.medium];
        const double  start = m.record.kind == kMediumMass ? m.stepStart : m.record.startTemperature;
        const double  own = m.record.heatPower * gainPerHeat(m.record, m_dt);
        const double  from = std::min(start, low[c.medium]) + std::min(own, 0.0);
        const double  to = std::max(start, high[c.medium]) + std::max(own, 0.0);
        const double  slack = 1e-9 * std::max({1.0, std::fabs(from), std::fabs(to)});
        if (m.current < from - slack || m.current > to + slack)
            return true;
    }
    return false;
}

int CTempFemStep::Solve(double aDt, double aSectionTime, double aDuration, int aStepIndex)
{
    // A medium that takes up heat must end the step between its start and the surface it
    // touches, and the body within its media: a step whose start flow, at the gap the step
    // started with, would carry either past is taken by backward Euler, whose medium is a mean
    // of its start and the surface at the step's end and whose field does not swing. Where the
    // start flow's part of a medium's exchange alone outweighs its capacity,
    // (1 - theta) F W k >= 1, that is known before the step.
    m_theta = kTheta;
    m_mended = false;
    if (aDt > 0.0 && !m_coupled.empty())
    {
        startMedia(aDt, aSectionTime, aDuration, aStepIndex);
        m_t = m_tn;
        evaluateSurface();
        for (const Coupled& c : m_coupled)
            if ((1.0 - kTheta) * exchangeOverCapacity(c.medium, aDt) >= 1.0)
                m_theta = 1.0;
    }
    if (const int fault = iterate(aDt, aSectionTime, aDuration, aStepIndex))
        return fault;
    if (aDt > 0.0 && m_theta < 1.0 && leavesItsRange())
    {
        // Else only the result tells: the part's surface may fall under the medium within the
        // step, most where the part's capacity is small against its exchange.
        m_mended = true;
        m_theta = 1.0;
        if (const int fault = iterate(aDt, aSectionTime, aDuration, aStepIndex))
            return fault;
    }

    CalcNodeFluxes();
    // Reported temperatures are smoothed; the solved field stays the state of the next step,
    // else the smoothing would pile up from step to step.
    m_reported = m_t;
    smoothQuadraticEdges(m_reported);
    m_maxChange = 0.0;
    for (int i = 0; i < m_n; ++i)
        m_maxChange = std::max(m_maxChange, std::fabs(m_t[i] - m_tn[i]));
    return 0;
}

int CTempFemStep::MediumBelowAbsoluteZero() const
{
    // Only a medium whose added power takes heat out can take anything below absolute zero:
    // every other step stays within its media and its start (Solve).
    const auto below = [](double aT) { return aT < -kKelvinOffset; };
    const bool bodyBelow = std::any_of(m_t.begin(), m_t.end(), below);
    int        coldest = -1;
    for (std::size_t p = 0; p < m_media.size(); ++p)
    {
        const Medium& m = m_media[p];
        if (m.edges == 0 || !m.record.TakesUpHeat() || !(m.record.heatPower < 0.0))
            continue;
        if ((bodyBelow || below(m.reported)) && (coldest < 0 || m.reported < m_media[coldest].reported))
            coldest = static_cast<int>(p);
    }
    return coldest;
}

void CTempFemStep::Publish(STempFemProblem& aProblem) const
{
    const int n = m_n;
    aProblem.temperatures.assign(n, 0.0);
    aProblem.rates.assign(n, 0.0);
    for (int i = 0; i < n; ++i)
    {
        aProblem.temperatures[i] = m_reported[m_newOfOld[i]];
        aProblem.rates[i] = m_v[m_newOfOld[i]];
    }
    STempFemOutput& out = aProblem.output;
    out.nodeFluxes.clear();
    for (int i = 0; i < n; ++i)
    {
        const int w = m_newOfOld[i];
        if (m_fluxCount[w] > 0)
            out.nodeFluxes.push_back({i + 1, m_fluxSum[w] / m_fluxCount[w]});
    }
    out.edgeHeatFlows.clear();
    for (const Edge& edge : m_edges)
        out.edgeHeatFlows.push_back({edge.medium, edge.flowStart, edge.flowEnd, edge.flowMean});
    out.mediumTemperatures.clear();
    for (std::size_t p = 0; p < m_media.size(); ++p)
        out.mediumTemperatures.push_back({static_cast<int>(p), m_media[p].reported});
    aProblem.iterations = m_iterations;
}

std::vector<double> CTempFemStep::MediumTemperaturesAtEnd(double aDuration) const
{
    std::vector<double> t;
    for (const Medium& m : m_media)
    {
        const SMediumRecord& r = m.record;
        switch (r.kind)
        {
        case kMediumMass: t.push_back(m.stepStart); break;
        case kMediumMassFlow: t.push_back(m.reported); break;
        default: t.push_back(aDuration > 0.0 ? r.endTemperature : r.startTemperature); break;
        }
    }
    return t;
}

std::vector<double> CTempFemStep::EdgeFlowsAtEnd() const
{
    std::vector<double> flows;
    for (const Edge& edge : m_edges)
        flows.push_back(edge.lastEnd);
    return flows;
}

void CTempFemStep::TakeEdgeFlowsAtStart(const std::vector<double>& aFlows)
{
    if (aFlows.size() != m_edges.size())
        return;
    for (std::size_t e = 0; e < aFlows.size(); ++e)
        m_edges[e].lastEnd = aFlows[e];
    m_haveLastEnd = true;
}

void CTempFemStep::KeepForNextSection(SLinearSolverCache& aCache, STempFemMeshCache& aMesh)
{
    if (m_solver)
        aCache.Keep(m_solverKind, m_pattern, std::move(m_solver));
    aMesh.axisymmetric = m_axisymmetric;
    aMesh.x = m_x;
    aMesh.y = m_y;
    aMesh.elementNodes = NodesByElement(m_elements);
    aMesh.weights = std::move(m_weights);
    aMesh.gradients = std::move(m_gradients);
    aMesh.pattern = std::move(m_pattern);
    aMesh.slots = std::move(m_slots);
}

void CTempFemStep::Accept(STempFemProblem& aProblem)
{
    const bool rateChange = m_accepted++ > 0 && m_dt > 0.0;
    for (int i = 0; i < m_n; ++i)
        m_an[i] = rateChange ? (m_v[i] - m_vn[i]) / m_dt : 0.0;
    m_tn = m_t;
    m_vn = m_v;
    for (Medium& m : m_media)
        if (m.record.TakesUpHeat())
            m.stepStart = m.current;
    for (Edge& edge : m_edges)
        edge.lastEnd = edge.intoEnd;
    m_haveLastEnd = true;
    aProblem.initialTemperatures.assign(m_n, 0.0);
    aProblem.initialRates.assign(m_n, 0.0);
    for (int i = 0; i < m_n; ++i)
    {
        aProblem.initialTemperatures[i] = m_tn[m_newOfOld[i]];
        aProblem.initialRates[i] = m_vn[m_newOfOld[i]];
    }
}
