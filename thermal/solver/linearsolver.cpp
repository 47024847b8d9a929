#include "thermal/solver/linearsolver.h"

#include "thermal/solver/bandsolver.h"
#include "thermal/solver/ptreesolve.h"
#include "thermal/solver/workteam.h"

#include <cholmod.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

SSymmetricPattern SSymmetricPattern::FromGroups(int aN, const std::vector<std::vector<int>>& aGroups)
{
    // The groups of every node (in flat arrays: meshes have thousands of small groups), then
    // every column as the larger members of its node's groups, each once.
    std::vector<int> groupStart(aN + 1, 0);
    for (const std::vector<int>& g : aGroups)
        for (int a : g)
            ++groupStart[a + 1];
    for (int c = 0; c < aN; ++c)
        groupStart[c + 1] += groupStart[c];
    std::vector<int> groupsOf(groupStart[aN]);
    std::vector<int> next(groupStart.begin(), groupStart.end() - 1);
    for (std::size_t g = 0; g < aGroups.size(); ++g)
        for (int a : aGroups[g])
            groupsOf[next[a]++] = static_cast<int>(g);
    SSymmetricPattern p;
    p.n = aN;
    p.start.assign(aN + 1, 0);
    std::vector<int> seen(aN, -1);  // the last column a row was taken into
    for (int c = 0; c < aN; ++c)
    {
        const std::size_t first = p.rows.size();
        p.rows.push_back(c);
        for (int k = groupStart[c]; k < groupStart[c + 1]; ++k)
            for (int a : aGroups[groupsOf[k]])
                if (a > c && seen[a] != c)
                {
                    seen[a] = c;
                    p.rows.push_back(a);
                }
        std::sort(p.rows.begin() + static_cast<std::ptrdiff_t>(first) + 1, p.rows.end());
        p.start[c + 1] = static_cast<int>(p.rows.size());
    }
    return p;
}

int SSymmetricPattern::Find(int aRow, int aColumn) const
{
    const int row = std::max(aRow, aColumn), column = std::min(aRow, aColumn);
    if (column < 0 || row >= n)
        return -1;
    const auto first = rows.begin() + start[column], last = rows.begin() + start[column + 1];
    const auto at = std::lower_bound(first, last, row);
    return at != last && *at == row ? static_cast<int>(at - rows.begin()) : -1;
}

namespace
{
/// The band elimination (bandsolver.h) over the pattern's values, refactorised whenever the
/// values differ from the factored ones.
class CBandLinearSolver final : public ILinearSolver
{
public:
    void Analyse(const SSymmetricPattern& aPattern) override
    {
        m_n = aPattern.n;
        int width = 0;
        for (int c = 0; c < m_n; ++c)
            for (int s = aPattern.start[c]; s < aPattern.start[c + 1]; ++s)
                width = std::max(width, aPattern.rows[s] - c);
        m_bandwidth = width + 1;
        m_position.resize(aPattern.rows.size());
        for (int c = 0; c < m_n; ++c)
            for (int s = aPattern.start[c]; s < aPattern.start[c + 1]; ++s)
                m_position[s] = static_cast<std::size_t>(c) * m_bandwidth + (aPattern.rows[s] - c);
        m_band.assign(static_cast<std::size_t>(m_n) * m_bandwidth, 0.0);
        m_factored.clear();
    }

    bool Solve(const std::vector<double>& aValues, const std::vector<double>& aRhs, std::vector<double>& aX) override
    {
        if (aValues != m_factored)
        {
            m_factored.clear();
            std::fill(m_band.begin(), m_band.end(), 0.0);
            for (std::size_t s = 0; s < m_position.size(); ++s)
                m_band[m_position[s]] = aValues[s];
            ++m_factorisations;
            if (!FactorBandedSystem(m_band.data(), m_n, m_bandwidth))
                return false;
            m_factored = aValues;
        }
        aX = aRhs;
        SubstituteBandedSystem(m_band.data(), m_n, m_bandwidth, aX.data());
        return true;
    }

    int GetFactorisations() const override { return m_factorisations; }

private:
    int                      m_n = 0;
    int                      m_bandwidth = 1;
    std::vector<std::size_t> m_position;  ///< band index of every slot
    std::vector<double>      m_band;
    std::vector<double>      m_factored;  ///< the values the band holds the factor of
    int                      m_factorisations = 0;
};

/// aCommon started for a simplicial LDL^T with the ordering aOrdering.
void startSimplicial(cholmod_common& aCommon, int aOrdering)
{
    cholmod_start(&aCommon);
    aCommon.print = 0;  // faults are reported by the return values, not on stderr
    aCommon.nmethods = 1;
    aCommon.method[0].ordering = aOrdering;
    aCommon.supernodal = CHOLMOD_SIMPLICIAL;
    aCommon.final_ll = 0;  // LDL^T: no square roots
}

/// CHOLMOD's simplicial LDL^T, analysed once, of the matrix in the given numbering, which
/// ComputeFillReducingNumbering makes fill-reducing. The pattern's lower triangle by columns,
/// read from its last column to its first with every row number mirrored (n - 1 - r), is the
/// upper triangle by columns of the mirrored matrix, which the factorisation takes as it is:
/// the values go to CHOLMOD in slot order, with no permuted copy of the matrix per
/// factorisation. The solves mirror the right-hand side and the solution through the factor's
/// permutation.
///
/// From step to step and iteration to iteration the matrix changes a little (temperature-
/// dependent properties, surface coefficients, the time step), and a factorisation costs tens of
/// solves with a factor. So a new matrix is first solved by conjugate gradients preconditioned
/// with the factor held, which converges in a few iterations while the factor is of a nearby
/// matrix, until the factor's correction is at rounding level. Once a solve's iterations cost
/// more than the average solve since the last factorisation (its cost included), the next
/// matrix is factorised afresh; a solve that does not converge factorises its matrix at once and
/// solves directly. Identical values are solved directly with the factor.
class CSparseLinearSolver final : public ILinearSolver
{
public:
    CSparseLinearSolver()
    {
        startSimplicial(m_common, CHOLMOD_NATURAL);
        m_common.postorder = 0;  // keep the order as given
    }

    ~CSparseLinearSolver() override
    {
        release();
        cholmod_finish(&m_common);
    }

    CSparseLinearSolver(const CSparseLinearSolver&) = delete;
    CSparseLinearSolver& operator=(const CSparseLinearSolver&) = delete;

    void Analyse(const SSymmetricPattern& aPattern) override
    {
        release();
        m_pattern = aPattern;
        const int n = aPattern.n, nnz = aPattern.Size();
        // The mirrored upper triangle (stype 1), unpacked (column j is the pattern's column
        // n - 1 - j, in place) and so unsorted.
        m_matrix = cholmod_allocate_sparse(n, n, nnz, 0, 0, 1, CHOLMOD_REAL, &m_common);
        if (!m_matrix)
            throw std::bad_alloc();
        int* p = static_cast<int*>(m_matrix->p);
        int* count = static_cast<int*>(m_matrix->nz);
        int* rows = static_cast<int*>(m_matrix->i);
        for (int j = 0; j < n; ++j)
        {
            const int c = n - 1 - j;
            p[j] = aPattern.start[c];
            count[j] = aPattern.start[c + 1] - aPattern.start[c];
        }
        p[n] = nnz;
        for (int s = 0; s < nnz; ++s)
            rows[s] = n - 1 - aPattern.rows[s];
        std::fill_n(static_cast<double*>(m_matrix->x), nnz, 0.0);
        m_factor = cholmod_analyze(m_matrix, &m_common);
        if (!m_factor && m_common.status == CHOLMOD_OUT_OF_MEMORY)
            throw std::bad_alloc();
        // The solves read the right-hand side and write the solution mirrored through the
        // factor's permutation, which the factorisation ignores as long as the factor says its
        // ordering is the natural one (see factorise).
        if (m_factor)
        {
            int* perm = static_cast<int*>(m_factor->Perm);
            for (int k = 0; k < n; ++k)
                perm[k] = n - 1 - k;
        }
        // A factorisation's cost in iterations: its flops over those of one iteration (two
        // triangular solves, a product with A and the vector updates), doubled because the
        // factorisation's flops run at about half the rate of the solves' (measured on meshes of
        // 2,000 to 20,000 nodes).
        m_factorCost = 2.0 * m_common.fl / (4.0 * m_common.lnz + 4.0 * nnz + 11.0 * n);
        m_haveFactor = false;
        m_refactorise = true;
        for (std::vector<double>* v : {&m_r, &m_z, &m_p, &m_q})
            v->assign(n, 0.0);
        m_rowStart.clear();  // made when there is a team to need it
        m_rowSlot.clear();
        m_rowColumn.clear();
        if (m_team)
            indexRows();
        m_chunks = (n + kChunk - 1) / kChunk;
        m_partial.assign(static_cast<std::size_t>(m_chunks) * 3, 0.0);
    }

    bool Solve(const std::vector<double>& aValues, const std::vector<double>& aRhs, std::vector<double>& aX) override
    {
        if (!m_factor)
            return false;
        if (m_refactorise || !m_haveFactor)
            return factorise(aValues) && solveDirect(aRhs, aX);
        if (std::equal(aValues.begin(), aValues.end(), static_cast<const double*>(m_matrix->x)))
            return solveDirect(aRhs, aX);
        const int iterations = conjugateGradients(aValues, aRhs, aX);
        if (iterations >= 0)
        {
            // Factorise the next matrix once the iterations of a solve cost more than the
            // average solve since the factorisation, the factorisation's cost spread over them.
            ++m_solvesSinceFactor;
            m_iterationsSinceFactor += iterations;
            m_refactorise = iterations * m_solvesSinceFactor > m_factorCost + m_iterationsSinceFactor;
            return true;
        }
        return factorise(aValues) && solveDirect(aRhs, aX);
    }

    int GetFactorisations() const override { return m_factorisations; }
    void SetTeam(CWorkTeam* aTeam) override
    {
        m_team = aTeam;
        if (m_team && m_rowStart.empty())
            indexRows();
    }

private:
    /// An iterative solve that has not converged after this many is given up.
    static constexpr int kMaxIterations = 40;
    /// Converged: the factor's correction at most this part of the solution's largest value
    /// (at least 1). Ten times larger, a 270-step rail cooling moved off the band elimination's
    /// temperatures by 1e-9; at this value by 1e-11.
    static constexpr double kTolerance = 1e-12;
    /// Also converged: a step shrunk to at most kMaxStepRate of the step before, with the
    /// steps to come, at that rate, summing to at most this part of the solution's largest
    /// value (at least 1).
    static constexpr double kStepTolerance = 3e-13;
    static constexpr double kMaxStepRate = 0.1;
    /// Factors of at least this many entries are solved by the team: the tree solve takes
    /// 0.23 ms on four threads against CHOLMOD's 0.51 ms at 690,000 entries (20,000 nodes), but
    /// gains only a tenth at 51,000 (2,800 nodes), where the hand-overs cost about what they save.
    static constexpr std::size_t kTreeSolveEntries = 150000;
    /// The tree solve's pieces: fixed, so that results do not depend on the machine's cores.
    static constexpr int kTreeParts = 8;
    /// Rows per piece of the iterations' vector loops: fixed, so that their sums are made in
    /// the same order whatever the team.
    static constexpr int kChunk = 2048;

    /// aBody(piece, first, last) over the rows in pieces of kChunk, on the team when there is one.
    template <class Body> void forChunks(const Body& aBody) { ForPieces(m_team, m_pattern.n, kChunk, aBody); }

    /// The entries left of the diagonal by rows, so that every row of a team's product is a
    /// sum of its own, independent of the others.
    void indexRows()
    {
        const int n = m_pattern.n;
        m_rowStart.assign(n + 1, 0);
        for (int c = 0; c < n; ++c)
            for (int s = m_pattern.start[c] + 1; s < m_pattern.start[c + 1]; ++s)
                ++m_rowStart[m_pattern.rows[s] + 1];
        for (int r = 0; r < n; ++r)
            m_rowStart[r + 1] += m_rowStart[r];
        m_rowSlot.resize(m_rowStart[n]);
        m_rowColumn.resize(m_rowStart[n]);
        std::vector<int> next(m_rowStart.begin(), m_rowStart.end() - 1);
        for (int c = 0; c < n; ++c)
            for (int s = m_pattern.start[c] + 1; s < m_pattern.start[c + 1]; ++s)
            {
                const int e = next[m_pattern.rows[s]]++;
                m_rowSlot[e] = s;
                m_rowColumn[e] = c;
            }
    }

    void release()
    {
        if (m_factor)
            cholmod_free_factor(&m_factor, &m_common);
        if (m_matrix)
            cholmod_free_sparse(&m_matrix, &m_common);
        for (cholmod_dense** d : {&m_x, &m_y, &m_e})
            if (*d)
                cholmod_free_dense(d, &m_common);
    }

    bool factorise(const std::vector<double>& aValues)
    {
        m_solvesSinceFactor = m_iterationsSinceFactor = 0;
        m_haveFactor = false;
        m_treeSolve = false;
        m_refactorise = false;
        std::copy(aValues.begin(), aValues.end(), static_cast<double*>(m_matrix->x));
        ++m_factorisations;
        m_factor->ordering = CHOLMOD_NATURAL;  // the matrix as it is: no permuted copy
        const bool factored = cholmod_factorize(m_matrix, m_factor, &m_common);
        m_factor->ordering = CHOLMOD_GIVEN;  // solves apply Perm, the mirror
        if (!factored || m_common.status != CHOLMOD_OK ||
            m_factor->minor < m_factor->n)
            return false;
        // As the band elimination: every pivot positive and finite. D is the diagonal entry of
        // every column of the simplicial factor.
        const int*    p = static_cast<const int*>(m_factor->p);
        const double* x = static_cast<const double*>(m_factor->x);
        for (std::size_t j = 0; j < m_factor->n; ++j)
            if (!(x[p[j]] > 0.0) || !std::isfinite(x[p[j]]))
                return false;
        m_haveFactor = true;
        prepareTreeSolve();
        return true;
    }

    /// After a factorisation: whether its solves go to the team (a large factor in the layout
    /// the tree solve reads), analysing the tree when the layout is new. CHOLMOD may have moved
    /// the factor's arrays, so they are read afresh.
    void prepareTreeSolve()
    {
        const cholmod_factor& f = *m_factor;
        m_treeSolve = f.n > 0 && f.nzmax >= kTreeSolveEntries && !f.is_super && !f.is_ll && f.is_monotonic &&
                      f.xtype == CHOLMOD_REAL && f.itype == CHOLMOD_INT;
        if (!m_treeSolve)
            return;
        const int  n = static_cast<int>(f.n);
        const int* p = static_cast<const int*>(f.p);
        const int* nz = static_cast<const int*>(f.nz);
        if (!m_tree.HasLayout(n, p, nz))
            m_tree.Analyse(n, p, nz, static_cast<const int*>(f.i), static_cast<const int*>(f.Perm), kTreeParts);
    }

    /// aX = the held factor's solution for aB.
    bool solveDirect(const std::vector<double>& aB, std::vector<double>& aX)
    {
        const int n = m_pattern.n;
        if (m_treeSolve)
        {
            aX.resize(n);
            m_tree.Solve(static_cast<const double*>(m_factor->x), aB.data(), aX.data(), m_team ? *m_team : m_oneThread);
            return true;
        }
        cholmod_dense b{};
        b.nrow = b.nzmax = b.d = static_cast<std::size_t>(n);
        b.ncol = 1;
        b.x = const_cast<double*>(aB.data());  // read only
        b.xtype = CHOLMOD_REAL;
        b.dtype = CHOLMOD_DOUBLE;
        if (!cholmod_solve2(CHOLMOD_A, m_factor, &b, nullptr, &m_x, nullptr, &m_y, &m_e, &m_common))
            return false;
        const double* x = static_cast<const double*>(m_x->x);
        aX.assign(x, x + n);
        return true;
    }

    /// aY = A aX for the matrix of slot values aValues (its lower triangle by columns); returns
    /// aX . aY.
    double multiply(const std::vector<double>& aValues, const std::vector<double>& aX, std::vector<double>& aY)
    {
        const int* start = m_pattern.start.data();
        const int* rows = m_pattern.rows.data();
        if (!m_team)
        {
            // On one thread, by columns: the diagonal first, then the entries below it, each
            // also standing above it; the later columns add to rows below c only, so aY[c] is
            // complete here. (A third faster than by rows, which reaches the values through
            // an index.)
            std::fill(aY.begin(), aY.end(), 0.0);
            double product = 0.0;
            for (int c = 0; c < m_pattern.n; ++c)
            {
                const double xc = aX[c];
                double       sum = aValues[start[c]] * xc;
                for (int s = start[c] + 1; s < start[c + 1]; ++s)
                {
                    aY[rows[s]] += aValues[s] * xc;
                    sum += aValues[s] * aX[rows[s]];
                }
                aY[c] += sum;
                product += xc * aY[c];
            }
            return product;
        }
        // On the team, by rows, each row a sum of its own.
        forChunks([&](int aChunk, int aFirst, int aLast) {
            double product = 0.0;
            for (int i = aFirst; i < aLast; ++i)
            {
                // Row i: its column (the diagonal and the entries below it), then the entries
                // left of the diagonal.
                double sum = 0.0;
                for (int s = start[i]; s < start[i + 1]; ++s)
                    sum += aValues[s] * aX[rows[s]];
                for (int e = m_rowStart[i]; e < m_rowStart[i + 1]; ++e)
                    sum += aValues[m_rowSlot[e]] * aX[m_rowColumn[e]];
                aY[i] = sum;
                product += aX[i] * sum;
            }
            m_partial[aChunk] = product;
        });
        return sumOfPartials(0);
    }

    /// The sum of the pieces' partial results of kind aKind (0 to 2), in piece order.
    double sumOfPartials(int aKind) const
    {
        double sum = 0.0;
        for (int c = 0; c < m_chunks; ++c)
            sum += m_partial[static_cast<std::size_t>(aKind) * m_chunks + c];
        return sum;
    }

    /// The largest of the pieces' partial results of kind aKind (0 to 2), 0 without pieces.
    double maxOfPartials(int aKind) const
    {
        double largest = 0.0;
        for (int c = 0; c < m_chunks; ++c)
            largest = std::max(largest, m_partial[static_cast<std::size_t>(aKind) * m_chunks + c]);
        return largest;
    }

    /// After the factor's correction m_z = M^-1 r: r . z (aRz), the correction's largest value
    /// (aCorrection), and whether m_z, which stands for the error left in aX, is below a
    /// rounding-level part of the solution; then aX takes it.
    bool takeSmallCorrection(std::vector<double>& aX, double& aRz, double& aCorrection)
    {
        forChunks([&](int aChunk, int aFirst, int aLast) {
            double correction = 0.0, size = 0.0, rz = 0.0;
            for (int i = aFirst; i < aLast; ++i)
            {
                correction = std::max(correction, std::fabs(m_z[i]));
                size = std::max(size, std::fabs(aX[i]));
                rz += m_r[i] * m_z[i];
            }
            m_partial[aChunk] = correction;
            m_partial[m_chunks + aChunk] = size;
            m_partial[2 * m_chunks + aChunk] = rz;
        });
        aCorrection = maxOfPartials(0);
        const double size = std::max(1.0, maxOfPartials(1));
        aRz = sumOfPartials(2);
        if (!(aCorrection <= kTolerance * size))
            return false;
        forChunks([&](int, int aFirst, int aLast) {
            for (int i = aFirst; i < aLast; ++i)
                aX[i] += m_z[i];
        });
        return true;
    }

    /// Conjugate gradients on A(aValues) x = aB from aX, preconditioned with the held factor.
    /// The iterations it took, or -1 when it did not converge (aX is then undefined).
    int conjugateGradients(const std::vector<double>& aValues, const std::vector<double>& aB, std::vector<double>& aX)
    {
        multiply(aValues, aX, m_q);
        forChunks([&](int, int aFirst, int aLast) {
            for (int i = aFirst; i < aLast; ++i)
                m_r[i] = aB[i] - m_q[i];
        });
        double rz = 0.0;
        double previousStep = 0.0;  // the largest change of a value by the last step (first: p = z)
        if (!solveDirect(m_r, m_z))
            return -1;
        if (takeSmallCorrection(aX, rz, previousStep))
            return 0;
        m_p = m_z;
        for (int k = 1; k <= kMaxIterations; ++k)
        {
            const double pq = multiply(aValues, m_p, m_q);
            if (!(pq > 0.0) || !std::isfinite(pq) || !std::isfinite(rz))
                return -1;
            const double alpha = rz / pq;
            forChunks([&](int aChunk, int aFirst, int aLast) {
                double step = 0.0, size = 0.0;
                for (int i = aFirst; i < aLast; ++i)
                {
                    aX[i] += alpha * m_p[i];
                    m_r[i] -= alpha * m_q[i];
                    step = std::max(step, std::fabs(alpha * m_p[i]));
                    size = std::max(size, std::fabs(aX[i]));
                }
                m_partial[aChunk] = step;
                m_partial[m_chunks + aChunk] = size;
            });
            // The error left is about the steps still to come, which shrink at the rate the
            // last one did: once their sum is at rounding level, another correction by the
            // factor would change nothing that matters.
            const double step = maxOfPartials(0), size = std::max(1.0, maxOfPartials(1));
            const double rate = step / previousStep;
            previousStep = step;
            if (rate < kMaxStepRate && step * rate / (1.0 - rate) <= kStepTolerance * size)
                return k;
            if (!solveDirect(m_r, m_z))
                return -1;
            double next = 0.0, correction = 0.0;
            if (takeSmallCorrection(aX, next, correction))
                return k;
            const double beta = next / rz;
            rz = next;
            forChunks([&](int, int aFirst, int aLast) {
                for (int i = aFirst; i < aLast; ++i)
                    m_p[i] = m_z[i] + beta * m_p[i];
            });
        }
        return -1;
    }

    cholmod_common      m_common{};
    SSymmetricPattern   m_pattern;
    cholmod_sparse*     m_matrix = nullptr;  ///< the pattern, with the values last factorised
    cholmod_factor*     m_factor = nullptr;
    cholmod_dense *     m_x = nullptr, *m_y = nullptr, *m_e = nullptr;  ///< the solves' storage
    bool                m_haveFactor = false;  ///< the factor is of m_matrix's values
    bool                m_refactorise = true;
    double              m_factorCost = 0.0;  ///< of a factorisation, in iterations
    int                 m_solvesSinceFactor = 0, m_iterationsSinceFactor = 0;
    int                 m_factorisations = 0;
    std::vector<double> m_r, m_z, m_p, m_q;  ///< the iterative solve's vectors
    std::vector<int>    m_rowStart, m_rowSlot, m_rowColumn;  ///< the entries left of the diagonal by rows (indexRows)
    int                 m_chunks = 0;   ///< pieces of kChunk rows
    std::vector<double> m_partial;      ///< per piece, up to three partial results
    CTreeParallelSolve         m_tree;
    CWorkTeam*                 m_team = nullptr;     ///< not owned (SetTeam)
    CWorkTeam                  m_oneThread{1};      ///< the team without one
    bool                       m_treeSolve = false;  ///< the held factor is solved by m_tree
};
} // namespace

std::unique_ptr<ILinearSolver> MakeLinearSolver(ELinearSolver aKind)
{
    if (aKind == ELinearSolver::Band)
        return std::make_unique<CBandLinearSolver>();
    return std::make_unique<CSparseLinearSolver>();
}

std::vector<int> ComputeFillReducingNumbering(int aN, const std::vector<std::vector<int>>& aGroups)
{
    std::vector<int> numbering(aN);
    std::iota(numbering.begin(), numbering.end(), 0);
    if (aN < 2)
        return numbering;
    const SSymmetricPattern pattern = SSymmetricPattern::FromGroups(aN, aGroups);
    cholmod_common common{};
    startSimplicial(common, CHOLMOD_AMD);
    cholmod_sparse* a = cholmod_allocate_sparse(aN, aN, pattern.Size(), 1, 1, -1, CHOLMOD_PATTERN, &common);
    cholmod_factor* f = nullptr;
    if (a)
    {
        std::copy(pattern.start.begin(), pattern.start.end(), static_cast<int*>(a->p));
        std::copy(pattern.rows.begin(), pattern.rows.end(), static_cast<int*>(a->i));
        f = cholmod_analyze(a, &common);
    }
    const bool ordered = f && f->Perm;
    if (ordered)
    {
        const int* order = static_cast<const int*>(f->Perm);  // order[k]: the k-th eliminated
        for (int k = 0; k < aN; ++k)
            numbering[order[k]] = aN - 1 - k;
    }
    if (f)
        cholmod_free_factor(&f, &common);
    if (a)
        cholmod_free_sparse(&a, &common);
    const bool outOfMemory = common.status == CHOLMOD_OUT_OF_MEMORY;
    cholmod_finish(&common);
    if (!ordered && outOfMemory)
        throw std::bad_alloc();
    return numbering;
}

std::unique_ptr<ILinearSolver> SLinearSolverCache::Take(ELinearSolver aKind, const SSymmetricPattern& aPattern)
{
    if (solver && kind == aKind && pattern == aPattern)
        return std::move(solver);
    solver.reset();
    auto made = MakeLinearSolver(aKind);
    made->Analyse(aPattern);
    return made;
}

void SLinearSolverCache::Keep(ELinearSolver aKind, const SSymmetricPattern& aPattern, std::unique_ptr<ILinearSolver> aSolver)
{
    kind = aKind;
    pattern = aPattern;
    solver = std::move(aSolver);
}

void SLinearSolverCache::Release()
{
    solver.reset();
    team.reset();
    pattern = SSymmetricPattern{};
}

CWorkTeam& SLinearSolverCache::Team(int aLimit)
{
    if (!team)
        team = std::make_unique<CWorkTeam>(CWorkTeam::DefaultSize(aLimit));
    return *team;
}
