// The step's linear solve: the pattern of the mesh, both solvers on small systems, and the
// sparse solver against the band elimination over a whole cooling of a 20,000-node bar.
#include "solvertest.h"
#include "thermal/solver/linearsolver.h"
#include "thermal/solver/workteam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvertest;

namespace
{
/// Two triangles 0-1-2 and 1-3-2 sharing the edge 1-2: nodes 0 and 3 are not coupled.
SSymmetricPattern twoTriangles()
{
    return SSymmetricPattern::FromGroups(4, {{0, 1, 2}, {1, 3, 2}});
}

/// The values at the slots of aPattern of the dense symmetric aA.
std::vector<double> slotValues(const SSymmetricPattern& aPattern, const std::vector<std::vector<double>>& aA)
{
    std::vector<double> v(aPattern.Size());
    for (int c = 0; c < aPattern.n; ++c)
        for (int s = aPattern.start[c]; s < aPattern.start[c + 1]; ++s)
            v[s] = aA[aPattern.rows[s]][c];
    return v;
}

class LinearSolvers : public ::testing::TestWithParam<ELinearSolver>
{
};

std::string SolverName(const ::testing::TestParamInfo<ELinearSolver>& aInfo)
{
    return aInfo.param == ELinearSolver::Band ? "Band" : "Sparse";
}
} // namespace

TEST(SolverPattern, HoldsEveryCoupledPairOnceAndNothingElse)
{
    const SSymmetricPattern p = twoTriangles();
    // 4 diagonal entries and the 5 edges 0-1, 0-2, 1-2, 1-3, 2-3.
    EXPECT_EQ(p.Size(), 9);
    std::vector<int> seen;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
        {
            const int slot = p.Find(a, b);
            EXPECT_EQ(slot, p.Find(b, a));
            if ((a == 0 && b == 3) || (a == 3 && b == 0))
                EXPECT_EQ(slot, -1);
            else if (a <= b)
                seen.push_back(slot);
        }
    std::sort(seen.begin(), seen.end());
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end()) == seen.end()) << "two entries share a slot";
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 8);
    EXPECT_EQ(p.Find(4, 0), -1);
    EXPECT_EQ(p.Find(-1, 0), -1);
}

TEST_P(LinearSolvers, SolveNewValuesExactlyAndRefuseIndefiniteMatrices)
{
    const SSymmetricPattern p = twoTriangles();
    auto                    solver = MakeLinearSolver(GetParam());
    solver->Analyse(p);
    // A diagonally dominant matrix and its solution for x = (1, 2, 3, 4).
    std::vector<std::vector<double>> a = {{4, -1, -1, 0}, {-1, 5, -2, -1}, {-1, -2, 6, -1}, {0, -1, -1, 3}};
    const std::vector<double>        x = {1, 2, 3, 4};
    const auto                       product = [&] {
        std::vector<double> b(4, 0.0);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                b[i] += a[i][j] * x[j];
        return b;
    };
    // The same matrix twice, then values changed a little and a lot on the same pattern: every
    // solution is the matrix's own, whether the solver factorised it or refined an older factor.
    for (const double change : {0.0, 0.0, 0.01, 10.0, 0.0})
    {
        for (int i = 0; i < 4; ++i)
            a[i][i] += (i + 1) * change;
        a[1][2] = a[2][1] -= 0.5 * change;
        std::vector<double> solution(4, 0.0);
        ASSERT_TRUE(solver->Solve(slotValues(p, a), product(), solution)) << "change " << change;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(solution[i], x[i], 1e-12) << "change " << change << " x" << i;
    }
    EXPECT_GE(solver->GetFactorisations(), 1);
    if (GetParam() == ELinearSolver::Sparse)
    {
        EXPECT_LT(solver->GetFactorisations(), 4) << "the factor was never reused for changed values";
    }
    // A negative pivot: not positive definite, whether or not a factor is held.
    a[2][2] = -1.0;
    std::vector<double> solution(4, 0.0);
    EXPECT_FALSE(solver->Solve(slotValues(p, a), product(), solution));
    auto fresh = MakeLinearSolver(GetParam());
    fresh->Analyse(p);
    EXPECT_FALSE(fresh->Solve(slotValues(p, a), product(), solution));
}

TEST(SolverLinearTeams, RefinedSolveIsRightAndTheSameBitsForEveryTeam)
{
    // A grid of 100 x 100 nodes coupled as bilinear quadrilaterals (several pieces of the
    // iterations' loops), a matrix factorised and then a changed one refined with that factor
    // on teams of 1, 2 and 4: the same solution to the bit, and the changed matrix's own.
    constexpr int                 side = 100, n = side * side;
    std::vector<std::vector<int>> groups;
    for (int i = 0; i + 1 < side; ++i)
        for (int j = 0; j + 1 < side; ++j)
            groups.push_back({i * side + j, i * side + j + 1, (i + 1) * side + j, (i + 1) * side + j + 1});
    const SSymmetricPattern p = SSymmetricPattern::FromGroups(n, groups);
    const auto              values = [&](double aChange) {
        std::vector<double> v(p.Size());
        for (int c = 0; c < n; ++c)
            for (int s = p.start[c]; s < p.start[c + 1]; ++s)
                v[s] = p.rows[s] == c ? 9.0 + aChange * (c % 13) : -1.0 + aChange * 0.01 * (s % 5);
        return v;
    };
    std::vector<double> b(n);
    for (int i = 0; i < n; ++i)
        b[i] = 100.0 + 50.0 * std::sin(0.01 * i);
    std::vector<std::vector<double>> solutions;
    for (const int size : {1, 2, 4})
    {
        CWorkTeam team(size);
        auto      solver = MakeLinearSolver(ELinearSolver::Sparse);
        solver->Analyse(p);
        solver->SetTeam(&team);
        std::vector<double> x(n, 0.0);
        ASSERT_TRUE(solver->Solve(values(0.0), b, x));
        const std::vector<double> changed = values(0.02);
        ASSERT_TRUE(solver->Solve(changed, b, x));
        EXPECT_EQ(solver->GetFactorisations(), 1) << "the changed matrix was factorised, not refined";
        // A x against b, from the lower triangle.
        std::vector<double> ax(n, 0.0);
        for (int c = 0; c < n; ++c)
            for (int s = p.start[c]; s < p.start[c + 1]; ++s)
            {
                const int r = p.rows[s];
                ax[r] += changed[s] * x[c];
                if (r != c)
                    ax[c] += changed[s] * x[r];
            }
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(ax[i], b[i], 1e-9 * std::fabs(b[i])) << "team " << size << " row " << i;
        solutions.push_back(x);
    }
    EXPECT_EQ(solutions[0], solutions[1]);
    EXPECT_EQ(solutions[0], solutions[2]);
}

INSTANTIATE_TEST_SUITE_P(Solver, LinearSolvers, ::testing::Values(ELinearSolver::Sparse, ELinearSolver::Band),
                         SolverName);

TEST(SolverLinearAgreement, SparseEqualsBandOnATwentyThousandNodeBar)
{
    // A quarter of a round bar of 100 mm, 128 rings of 155 cells (19,969 nodes), quenched in
    // water whose coefficient depends on the surface temperature, so that the system changes
    // in every Picard iteration; fixed steps of 2 s. The sparse solver refines its older factor
    // for most of these systems.
    const Mesh mesh = QuarterDiscMesh(Kind::Quad4, 128, 155, 0.05);
    ASSERT_EQ(mesh.nodes.size(), 19969u);
    std::vector<Recorder> runs(2);
    for (int k = 0; k < 2; ++k)
    {
        auto data = std::make_unique<STempFemData>();
        SetProblem(*data, mesh, kTempFemPlane, 850.0,
                   EdgesWhere(mesh, [](double x, double y) { return std::hypot(x, y) > 0.05 * (1 - 1e-9); }), 0.0,
                   0.0, 20.0);
        data->problem.boundary.heatTransfer = {
            Table({0, 100, 200, 300, 400, 500, 600, 700, 800, 900}, {800, 3000, 7000, 8500, 5000, 2200, 1000, 600, 450, 400})};
        data->duration = 16.0;
        data->stepCount = 8;
        data->linearSolver = k == 0 ? ELinearSolver::Sparse : ELinearSolver::Band;
        runs[k].Attach(*data);
        ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    }
    ASSERT_EQ(runs[0].steps.size(), 9u);
    ASSERT_EQ(runs[1].steps.size(), 9u);
    EXPECT_LT(runs[0].steps.back().temperatures[mesh.nodes.size() - 1], 800.0) << "the surface has not cooled";
    for (std::size_t s = 0; s < 9; ++s)
    {
        const std::vector<double>&sparse = runs[0].steps[s].temperatures, &band = runs[1].steps[s].temperatures;
        ASSERT_EQ(sparse.size(), band.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < sparse.size(); ++i)
            worst = std::max(worst, std::fabs(sparse[i] - band[i]) / std::fabs(band[i]));
        EXPECT_LE(worst, 1e-9) << "step " << s;
    }
}

TEST(SolverLinearAgreement, SectionsOfOneMeshShareTheirSolver)
{
    // The ordering and analysis are made once per mesh: the second section of the same mesh
    // takes over the first's solver; another mesh or solver kind gets a new one.
    const Mesh                    mesh = RectangleMesh(Kind::Quad4, 12, 8, 0.06, 0.04);
    const auto                    data = std::make_unique<STempFemData>();
    const std::vector<SBoundaryRecord> surface = EdgesWhere(mesh, [](double x, double) { return x > 0.06 - 1e-9; });
    SetProblem(*data, mesh, kTempFemPlane, 850.0, surface, 2000.0, 0.0, 20.0);
    data->duration = 10.0;
    data->stepCount = 5;
    ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    const ILinearSolver* first = data->solverCache.solver.get();
    ASSERT_NE(first, nullptr);
    const int factorised = first->GetFactorisations();
    // Section 2: another medium on the same mesh.
    data->problem.boundary.media = {Ramp(60.0, 60.0)};
    ASSERT_EQ(TempFem2DSolve(data.get(), 1), kTempFemDone);
    EXPECT_EQ(data->solverCache.solver.get(), first);
    EXPECT_GE(data->solverCache.solver->GetFactorisations(), factorised);
    // The band elimination for the same mesh, then a finer mesh: new solvers.
    data->linearSolver = ELinearSolver::Band;
    ASSERT_EQ(TempFem2DSolve(data.get(), 2), kTempFemDone);
    EXPECT_NE(data->solverCache.solver.get(), first);
    EXPECT_EQ(data->solverCache.kind, ELinearSolver::Band);
    const Mesh finer = RectangleMesh(Kind::Quad4, 24, 16, 0.06, 0.04);
    SetProblem(*data, finer, kTempFemPlane, 850.0, EdgesWhere(finer, [](double x, double) { return x > 0.06 - 1e-9; }),
               2000.0, 0.0, 20.0);
    data->linearSolver = ELinearSolver::Sparse;
    ASSERT_EQ(TempFem2DSolve(data.get(), 0), kTempFemDone);
    EXPECT_EQ(data->solverCache.pattern.n, static_cast<int>(finer.nodes.size()));
    EXPECT_EQ(data->solverCache.kind, ELinearSolver::Sparse);
}

TEST(SolverLinearAgreement, SectionsOfOneMeshShareTheirGeometry)
{
    // The element geometry and pattern pass from section to section as the solver does: a
    // section that takes them over computes what one that made its own computes, to the bit,
    // and a mesh of the same elements with its nodes moved makes its own.
    const Mesh mesh = RectangleMesh(Kind::Quad8, 10, 6, 0.06, 0.04);
    const auto surface = EdgesWhere(mesh, [](double x, double) { return x > 0.06 - 1e-9; });
    std::vector<std::unique_ptr<STempFemData>> runs;  // [0] keeps the geometry, [1] never does
    for (int k = 0; k < 2; ++k)
    {
        runs.push_back(std::make_unique<STempFemData>());
        SetProblem(*runs[k], mesh, kTempFemPlane, 850.0, surface, 2000.0, 0.0, 20.0);
        runs[k]->duration = 10.0;
        runs[k]->stepCount = 5;
        ASSERT_EQ(TempFem2DSolve(runs[k].get(), 0), kTempFemDone);
    }
    EXPECT_EQ(runs[0]->meshCache.pattern.n, static_cast<int>(mesh.nodes.size()));
    EXPECT_FALSE(runs[0]->meshCache.gradients.empty());
    for (const bool moved : {false, true})
    {
        for (int k = 0; k < 2; ++k)
        {
            STempFemData& d = *runs[k];
            if (k == 1)
                d.meshCache = STempFemMeshCache{};
            d.problem.boundary.media = {Ramp(60.0, 60.0)};
            if (moved)
                for (STempFemNode& node : d.problem.nodes)
                    node.x *= 1.25;
            ASSERT_EQ(TempFem2DSolve(&d, 1), kTempFemDone) << moved;
        }
        EXPECT_EQ(runs[0]->problem.temperatures, runs[1]->problem.temperatures) << (moved ? "nodes moved" : "same mesh");
    }
}
