// The solver's kernels on single elements and edges: integration weights, element matrices,
// edge conductance, coefficient tables, material tables, the allowed change of adaptive steps.
#include "solvertest.h"

#include "thermal/solver/materialtables.h"

#include <gtest/gtest.h>

using namespace solvertest;

TEST(SolverKernels, RulesWeighTheWholeReferenceElement)
{
    // The table's 4-point and 2-point rules weigh half; the solver scales them, so quads and
    // edges get their full area and length like every other element.
    const std::pair<int, double> cases[] = {{3, 0.5}, {4, 4.0}, {6, 0.5}, {9, 4.0}, {12, 2.0}, {13, 2.0}};
    for (auto [length, measure] : cases)
    {
        SElementRule rule;
        ASSERT_TRUE(MakeSolverRule(length, length == 12 ? 4 : length == 13 ? 8 : length == 9 ? 8 : length, rule));
        double sum = 0.0;
        for (int q = 0; q < rule.pointCount; ++q)
            sum += rule.w[q];
        EXPECT_NEAR(sum, measure, 1e-12) << "length " << length;
    }
    SElementRule quad;
    MakeSolverRule(4, 4, quad);
    EXPECT_EQ(quad.xi[1], 0.977350269189626);  // the points stay where the table puts them
    SElementRule none;
    EXPECT_FALSE(MakeSolverRule(5, 4, none));
}

TEST(SolverKernels, ElementMatricesConserveAndAreSymmetric)
{
    // On general (not rectangular) elements: C sums to rho c times the area, K annihilates
    // constants, and a constant property gives the same matrices at any temperature.
    FileLib::CMaterialManager set;
    SetMaterial(set, Material{30.0, 7000.0, 600.0});
    CMaterialTables tables;
    ASSERT_TRUE(tables.Build(set, {1}));
    struct Case
    {
        int                 nodes;
        std::vector<double> x, y;
        double              area;
    };
    const Case cases[] = {
        {3, {0.0, 0.03, 0.01}, {0.0, 0.005, 0.02}, 0.5 * (0.03 * 0.02 - 0.01 * 0.005)},
        {4, {0.0, 0.02, 0.025, -0.004}, {0.0, 0.002, 0.018, 0.015}, 0.0},
        {6, {0.0, 0.015, 0.03, 0.02, 0.01, 0.005}, {0.0, 0.0025, 0.005, 0.0125, 0.02, 0.01}, 0.5 * (0.03 * 0.02 - 0.01 * 0.005)},
        {8, {0.0, 0.01, 0.02, 0.0225, 0.025, 0.0105, -0.004, -0.002}, {0.0, 0.001, 0.002, 0.01, 0.018, 0.0165, 0.015, 0.0075}, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nodes);
        double area = c.area;
        if (area == 0.0)
        {
            // Shoelace over the corners.
            const int step = c.nodes == 8 ? 2 : 1;
            for (int k = 0; k < c.nodes; k += step)
            {
                const int l = (k + step) % c.nodes;
                area += 0.5 * (c.x[k] * c.y[l] - c.x[l] * c.y[k]);
            }
        }
        SElementRule rule;
        MakeSolverRule(GetSolverRuleLength(c.nodes), c.nodes, rule);
        double weights[kMaxRulePoints], gradients[kMaxRulePoints * UpperTriangleSize(kMaxElementNodes)];
        ASSERT_TRUE(CalcElementGeometry(rule, c.x.data(), c.y.data(), false, weights, gradients));
        const std::vector<double> cold(c.nodes, 20.0), hot(c.nodes, 900.0);
        double                    upperK[36], upperC[36], upperK2[36], upperC2[36];
        int segments[kMaxRulePoints] = {};
        CalcElementMatrices(rule, weights, gradients, cold.data(), tables, 0, segments, upperK, upperC);
        CalcElementMatrices(rule, weights, gradients, hot.data(), tables, 0, segments, upperK2, upperC2);
        // The full matrices from the upper triangles.
        double ke[64], ce[64], ke2[64], ce2[64];
        for (int i = 0, k = 0; i < c.nodes; ++i)
            for (int j = i; j < c.nodes; ++j, ++k)
            {
                ke[i * c.nodes + j] = ke[j * c.nodes + i] = upperK[k];
                ce[i * c.nodes + j] = ce[j * c.nodes + i] = upperC[k];
                ke2[i * c.nodes + j] = ke2[j * c.nodes + i] = upperK2[k];
                ce2[i * c.nodes + j] = ce2[j * c.nodes + i] = upperC2[k];
            }
        double total = 0.0;
        for (int i = 0; i < c.nodes; ++i)
        {
            double row = 0.0;
            for (int j = 0; j < c.nodes; ++j)
            {
                row += ke[i * c.nodes + j];
                total += ce[i * c.nodes + j];
                EXPECT_EQ(ke[i * c.nodes + j], ke2[i * c.nodes + j]);
                EXPECT_EQ(ce[i * c.nodes + j], ce2[i * c.nodes + j]);
            }
            EXPECT_NEAR(row, 0.0, 1e-12 * 30.0);
        }
        EXPECT_NEAR(total, 7000.0 * 600.0 * area, 1e-9 * 7000.0 * 600.0 * area);
        // Numbered clockwise, the element is refused.
        std::vector<double> rx = {c.x[0]}, ry = {c.y[0]};
        rx.insert(rx.end(), c.x.rbegin(), c.x.rend() - 1);
        ry.insert(ry.end(), c.y.rbegin(), c.y.rend() - 1);
        EXPECT_FALSE(CalcElementGeometry(rule, rx.data(), ry.data(), false, weights, gradients));
    }
}

TEST(SolverKernels, EdgeConductanceIsTheCoefficientTimesTheEdge)
{
    // Constant h on a straight edge: the conductances sum to h L (plane) or h \int r ds
    // (axisymmetric), the loads to h Tm times the same, for 2- and 3-node edges alike.
    const SCoefficientTable alpha = Constant(250.0), none = Constant(0.0);
    SElementRule            rules[2];
    MakeSolverRule(12, 4, rules[0]);
    MakeSolverRule(13, 8, rules[1]);
    const double ax = 0.01, ay = 0.0, bx = 0.04, by = 0.04, length = 0.05;
    for (int nodes : {2, 3})
        for (bool axisymmetric : {false, true})
        {
            SCOPED_TRACE(testing::Message() << nodes << " nodes" << (axisymmetric ? ", axisymmetric" : ""));
            double x[3], y[3];
            const int local[3] = {0, 1, 2};
            x[0] = ax, y[0] = ay;
            x[nodes - 1] = bx, y[nodes - 1] = by;
            if (nodes == 3)
                x[1] = 0.5 * (ax + bx), y[1] = 0.5 * (ay + by);
            SEdgeGeometry edge;
            MakeEdgeGeometry(rules[nodes - 2], local, nodes, x, y, axisymmetric, edge);
            const double t[3] = {500.0, 500.0, 500.0};
            double       ke[9], fe[3], wh[3], tm[3];
            CalcEdgeMatrix(edge, t, t, SEdgeMedium{&alpha, &none, 60.0, false}, ke, fe, wh, tm);
            double conductance = 0.0, load = 0.0;
            for (int b = 0; b < nodes; ++b)
            {
                load += fe[b];
                for (int c = 0; c < nodes; ++c)
                    conductance += ke[b * 3 + c];
            }
            const double measure = axisymmetric ? length * 0.5 * (ax + bx) : length;
            EXPECT_NEAR(conductance, 250.0 * measure, 1e-12);
            EXPECT_NEAR(load, 250.0 * 60.0 * measure, 1e-9);
        }
}

TEST(SolverKernels, RadiationIsLinearisedExactlyAtTheStartTemperature)
{
    // h (Ts - Tm) = alpha (Ts - Tm) + eps sigma (Ts^4 - Tm^4) in kelvin.
    for (auto [ts, tm] : {std::pair{850.0, 20.0}, {20.0, 300.0}, {400.0, 400.0}})
    {
        const double h = EffectiveHeatTransfer(35.0, 0.8, ts, tm);
        const double k4 = std::pow(ts + 273.15, 4) - std::pow(tm + 273.15, 4);
        EXPECT_NEAR(h * (ts - tm), 35.0 * (ts - tm) + 0.8 * 5.67e-8 * k4, 1e-9 * (1.0 + std::fabs(h * (ts - tm))));
    }
}

TEST(SolverKernels, TableMeanIsTheMeanOfTheTableLine)
{
    // Table 100 -> 10, 200 -> 30, 400 -> 20; held at 10 below and 20 above.
    const SCoefficientTable t = Table({100.0, 200.0, 400.0}, {10.0, 30.0, 20.0});
    struct Case
    {
        double a, b, mean;
    };
    const Case cases[] = {
        {150.0, 150.0, 20.0},                          // a point: the line's value
        {50.0, 50.0, 10.0},                            // a point below
        {500.0, 500.0, 20.0},                          // a point above
        {0.0, 80.0, 10.0},                             // wholly below
        {450.0, 900.0, 20.0},                          // wholly above
        {100.0, 200.0, 20.0},                          // one segment
        {200.0, 100.0, 20.0},                          // either order
        {150.0, 300.0, (25.0 * 50 + 27.5 * 100) / 150},  // across a knot
        {0.0, 500.0, (10.0 * 100 + 20.0 * 100 + 25.0 * 200 + 20.0 * 100) / 500},  // over the whole table
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TableMeanOverInterval(c.a, c.b, t), c.mean, 1e-12) << c.a << " .. " << c.b;
    // No jump where the interval comes to hold the whole table.
    EXPECT_NEAR(TableMeanOverInterval(50.0, 400.0 - 1e-9, t), TableMeanOverInterval(50.0, 400.0 + 1e-9, t), 1e-9);
    EXPECT_EQ(CoefficientOverStep(Constant(7.0), 0.0, 1000.0), 7.0);
}

TEST(SolverKernels, MaterialTablesInterpolateAndHoldTheirEnds)
{
    FileLib::CMaterialManager set;
    SetMaterial(set, Material{40.0, 7800.0, 500.0}, 3);
    FileLib::thermalValue& k = *set.GetMaterial(0).GetThermalProperties(0).conductivity;
    k.kind = FileLib::kValueTable;
    k.Count = 3;
    k.temperatures = {100.0, 200.0, 400.0};
    k.values = {50.0, 40.0, 25.0};
    SetMaterial(set, Material{20.0, 8000.0, 450.0}, 1);
    CMaterialTables tables;
    ASSERT_TRUE(tables.Build(set, {1, 3}));
    const std::pair<double, double> lambda[] = {{-50.0, 50.0}, {100.0, 50.0}, {150.0, 45.0}, {300.0, 32.5}, {900.0, 25.0}};
    for (auto [t, value] : lambda)
        EXPECT_NEAR(tables.LookupMaterialProperties(1, t).lambda, value, 1e-12) << t;
    const CMaterialTables::Properties p = tables.LookupMaterialProperties(0, 600.0);
    EXPECT_EQ(p.lambda, 20.0);
    EXPECT_EQ(p.rho, 8000.0);
    EXPECT_EQ(p.cp, 450.0);
    EXPECT_FALSE(tables.Build(set, {2}));

    // Three tables on one temperature column, with a step at 300: a remembered position from
    // anywhere, right or wrong, finds what a fresh search finds.
    FileLib::thermalProperties& shared = set.GetMaterial(1).GetThermalProperties(0);
    const std::vector<double>   column = {100.0, 200.0, 300.0, 300.0, 500.0};
    int                         row = 0;
    for (FileLib::thermalValue* v : {shared.specHeat.get(), shared.density.get(), shared.conductivity.get()})
    {
        v->kind = FileLib::kValueTable;
        v->Count = 5;
        v->temperatures = column;
        v->values = {10.0 + row, 20.0 + row, 30.0 + row, 40.0 + row, 50.0 + row};
        ++row;
    }
    ASSERT_TRUE(tables.Build(set, {1}));
    for (int start = -3; start <= 8; ++start)
        for (double t = 0.0; t <= 600.0; t += 12.5)
        {
            int                               segment = start;
            const CMaterialTables::Properties a = tables.LookupMaterialProperties(0, t, segment);
            const CMaterialTables::Properties b = tables.LookupMaterialProperties(0, t);
            EXPECT_EQ(a.cp, b.cp) << start << " " << t;
            EXPECT_EQ(a.rho, b.rho) << start << " " << t;
            EXPECT_EQ(a.lambda, b.lambda) << start << " " << t;
            // Carried on to the next temperature, as an element's point does.
            const CMaterialTables::Properties c = tables.LookupMaterialProperties(0, t + 7.0, segment);
            EXPECT_EQ(c.lambda, tables.LookupMaterialProperties(0, t + 7.0).lambda) << start << " " << t;
        }
    EXPECT_EQ(tables.LookupMaterialProperties(0, 300.0).cp, 30.0);  // the step: the first row at 300
    EXPECT_DOUBLE_EQ(tables.LookupMaterialProperties(0, 300.5).cp, 40.025);
}

TEST(SolverKernels, AllowedChangeOfAnAdaptiveStepFollowsTheRate)
{
    const double a = 12.0;
    const std::pair<double, double> cases[] = {{0.0, 8.0}, {10.0, 8.0}, {55.0, 10.0}, {100.0, 12.0},
                                               {550.0, 15.0}, {1000.0, 18.0}, {5000.0, 18.0}};
    for (auto [rate, allowed] : cases)
        EXPECT_NEAR(AllowedTemperatureChange(a, rate), allowed, 1e-12) << rate;
}
