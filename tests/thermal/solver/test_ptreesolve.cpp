// The tree-parallel solve with a sparse LDL^T factor: CHOLMOD's own solve is the reference, on
// factors whose elimination trees branch (grids), have a long path (a chain of nodes) or no
// edges at all (a diagonal matrix); the result's bits do not depend on the team; and the step's
// sparse solver, which hands its large factors to the tree solve, stays right when one solver
// is analysed for one mesh after another.
#include "thermal/solver/linearsolver.h"
#include "thermal/solver/ptreesolve.h"
#include "thermal/solver/workteam.h"

#include <cholmod.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
/// The pattern of a grid of aNx x aNy nodes coupled by its quadrilateral cells.
SSymmetricPattern gridPattern(int aNx, int aNy)
{
    std::vector<std::vector<int>> cells;
    for (int y = 0; y + 1 < aNy; ++y)
        for (int x = 0; x + 1 < aNx; ++x)
            cells.push_back({y * aNx + x, y * aNx + x + 1, (y + 1) * aNx + x + 1, (y + 1) * aNx + x});
    return SSymmetricPattern::FromGroups(aNx * aNy, cells);
}

/// Nodes 0 .. aN - 1 in a row, each coupled to the next.
SSymmetricPattern chainPattern(int aN)
{
    std::vector<std::vector<int>> links;
    for (int i = 0; i + 1 < aN; ++i)
        links.push_back({i, i + 1});
    return SSymmetricPattern::FromGroups(aN, links);
}

/// Uneven negative couplings and a diagonal that outweighs them: symmetric positive definite,
/// with values that differ from slot to slot so that a misplaced entry shows.
std::vector<double> dominantValues(const SSymmetricPattern& aPattern)
{
    std::vector<double> v(aPattern.Size()), weight(aPattern.n, 0.0);
    for (int c = 0; c < aPattern.n; ++c)
        for (int s = aPattern.start[c] + 1; s < aPattern.start[c + 1]; ++s)
        {
            v[s] = -0.2 - 0.7 * std::fabs(std::sin(0.7 * s + 0.3 * c));
            weight[c] -= v[s];
            weight[aPattern.rows[s]] -= v[s];
        }
    for (int c = 0; c < aPattern.n; ++c)
        v[aPattern.start[c]] = weight[c] + 0.05 + 0.01 * (c % 7);
    return v;
}

std::vector<double> rightHandSide(int aN)
{
    std::vector<double> b(aN);
    for (int i = 0; i < aN; ++i)
        b[i] = std::cos(0.37 * i) + 0.5;
    return b;
}

/// A simplicial LDL^T factor made by CHOLMOD (its default AMD ordering), and its own solve.
class CFactor
{
public:
    CFactor(const SSymmetricPattern& aPattern, const std::vector<double>& aValues)
    {
        cholmod_start(&m_common);
        m_common.print = 0;
        m_common.supernodal = CHOLMOD_SIMPLICIAL;
        m_common.final_ll = 0;
        m_matrix = cholmod_allocate_sparse(aPattern.n, aPattern.n, aPattern.Size(), 1, 1, -1, CHOLMOD_REAL, &m_common);
        std::copy(aPattern.start.begin(), aPattern.start.end(), static_cast<int*>(m_matrix->p));
        std::copy(aPattern.rows.begin(), aPattern.rows.end(), static_cast<int*>(m_matrix->i));
        std::copy(aValues.begin(), aValues.end(), static_cast<double*>(m_matrix->x));
        m_factor = cholmod_analyze(m_matrix, &m_common);
        cholmod_factorize(m_matrix, m_factor, &m_common);
    }
    ~CFactor()
    {
        cholmod_free_factor(&m_factor, &m_common);
        cholmod_free_sparse(&m_matrix, &m_common);
        cholmod_finish(&m_common);
    }
    CFactor(const CFactor&) = delete;
    CFactor& operator=(const CFactor&) = delete;

    bool IsUsable() const
    {
        return m_factor && m_common.status == CHOLMOD_OK && !m_factor->is_super && !m_factor->is_ll &&
               m_factor->minor == m_factor->n;
    }
    int N() const { return static_cast<int>(m_factor->n); }
    const double* Values() const { return static_cast<const double*>(m_factor->x); }

    void Analyse(CTreeParallelSolve& aTree, int aParts) const
    {
        aTree.Analyse(N(), static_cast<const int*>(m_factor->p), static_cast<const int*>(m_factor->nz),
                      static_cast<const int*>(m_factor->i), static_cast<const int*>(m_factor->Perm), aParts);
    }

    std::vector<double> Solve(std::vector<double> aB)
    {
        cholmod_dense b{};
        b.nrow = b.nzmax = b.d = aB.size();
        b.ncol = 1;
        b.x = aB.data();
        b.xtype = CHOLMOD_REAL;
        b.dtype = CHOLMOD_DOUBLE;
        cholmod_dense* x = cholmod_solve(CHOLMOD_A, m_factor, &b, &m_common);
        const double*  v = static_cast<const double*>(x->x);
        std::vector<double> result(v, v + aB.size());
        cholmod_free_dense(&x, &m_common);
        return result;
    }

private:
    cholmod_common  m_common{};
    cholmod_sparse* m_matrix = nullptr;
    cholmod_factor* m_factor = nullptr;
};

/// The largest difference of aX from aReference relative to aReference's largest entry.
double relativeDifference(const std::vector<double>& aX, const std::vector<double>& aReference)
{
    double difference = 0.0, size = 0.0;
    for (std::size_t i = 0; i < aX.size(); ++i)
    {
        difference = std::max(difference, std::fabs(aX[i] - aReference[i]));
        size = std::max(size, std::fabs(aReference[i]));
    }
    return difference / size;
}

struct SFactorCase
{
    std::string       name;
    SSymmetricPattern pattern;
    int               parts;
};
} // namespace

TEST(TreeParallelSolve, EqualsTheLibrarySolveForEveryTreeShapeAndTeam)
{
    const SFactorCase cases[] = {
        {"grid of 60 x 50, 4 parts", gridPattern(60, 50), 4},
        {"grid of 60 x 50, 8 parts", gridPattern(60, 50), 8},
        {"grid of 60 x 50, one part", gridPattern(60, 50), 1},
        {"grid of 3 x 2, more parts than columns", gridPattern(3, 2), 8},
        {"chain of 500 nodes, 4 parts", chainPattern(500), 4},
        {"diagonal matrix, 3 parts", SSymmetricPattern::FromGroups(40, {}), 3},
    };
    for (const SFactorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CFactor factor(c.pattern, dominantValues(c.pattern));
        ASSERT_TRUE(factor.IsUsable());
        const std::vector<double> b = rightHandSide(factor.N());
        const std::vector<double> reference = factor.Solve(b);
        CTreeParallelSolve        tree;
        factor.Analyse(tree, c.parts);
        for (int size : {1, 2, 4})
        {
            CWorkTeam           team(size);
            std::vector<double> x(b.size(), -1.0);
            tree.Solve(factor.Values(), b.data(), x.data(), team);
            EXPECT_LT(relativeDifference(x, reference), 1e-13) << "team of " << size;
            // In place: the right-hand side overwritten by the solution.
            std::vector<double> inPlace = b;
            tree.Solve(factor.Values(), inPlace.data(), inPlace.data(), team);
            EXPECT_EQ(inPlace, x) << "team of " << size;
        }
    }
}

TEST(TreeParallelSolve, GivesTheSameBitsForEveryTeamAndRun)
{
    // A grid's tree branches: its subtrees are split over the parts and their updates to the
    // top gathered, so a sum whose order followed the threads would show in the last bits.
    const SSymmetricPattern pattern = gridPattern(80, 70);
    CFactor                 factor(pattern, dominantValues(pattern));
    ASSERT_TRUE(factor.IsUsable());
    CTreeParallelSolve tree;
    factor.Analyse(tree, 8);
    EXPECT_GT(tree.GetTopShare(), 0.0) << "the grid's tree was not split";
    const std::vector<double> b = rightHandSide(factor.N());
    std::vector<double>       first;
    for (int size : {1, 2, 3, 4, 8})
    {
        CWorkTeam team(size);
        for (int run = 0; run < 3; ++run)
        {
            std::vector<double> x(b.size());
            tree.Solve(factor.Values(), b.data(), x.data(), team);
            if (first.empty())
                first = x;
            ASSERT_EQ(x, first) << "team of " << size << ", run " << run;
        }
    }
}

TEST(TreeParallelSolve, StepSolverStaysRightFromOneLargeMeshToAnother)
{
    // Both grids have factors large enough for the tree solve and as many nodes, but the second's
    // factor has another layout, which the solver must analyse afresh before it solves with it.
    auto solver = MakeLinearSolver(ELinearSolver::Sparse);
    for (const auto& [nx, ny] : {std::pair{150, 140}, std::pair{140, 150}})
    {
        SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
        const SSymmetricPattern pattern = gridPattern(nx, ny);
        const std::vector<double> values = dominantValues(pattern);
        solver->Analyse(pattern);
        const std::vector<double> b = rightHandSide(pattern.n);
        std::vector<double>       x(pattern.n, 0.0);
        ASSERT_TRUE(solver->Solve(values, b, x));
        CFactor factor(pattern, values);
        EXPECT_LT(relativeDifference(x, factor.Solve(b)), 1e-12);
    }
}
