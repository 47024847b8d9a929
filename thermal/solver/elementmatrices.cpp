#include "thermal/solver/elementmatrices.h"

#include "thermal/solver/materialtables.h"

#include <algorithm>

int GetSolverRuleLength(int aNodeCount)
{
    switch (aNodeCount)
    {
    case 3: return 3;
    case 4: return 4;
    case 6: return 6;
    case 8: return 9;
    default: return 0;
    }
}

bool MakeSolverRule(int aRuleLength, int aNodeCount, SElementRule& aRule)
{
    double measure = 0.0;
    int    points = 0;
    switch (aRuleLength)
    {
    case 3: points = 3, measure = 0.5; break;
    case 6: points = 6, measure = 0.5; break;
    case 4: points = 4, measure = 4.0; break;
    case 9: points = 9, measure = 4.0; break;
    case 12: points = 2, measure = 2.0; break;
    case 13: points = 3, measure = 2.0; break;
    default: return false;
    }
    aRule = SElementRule{};
    aRule.nodeCount = aNodeCount;
    aRule.pointCount = points;
    GetSolverQuadraturePoints(aRuleLength, aRule.xi, aRule.eta, aRule.w);
    // The table's 4-point and 2-point rules weigh only half the area and the length.
    double sum = 0.0;
    for (int q = 0; q < points; ++q)
        sum += aRule.w[q];
    for (int q = 0; q < points; ++q)
    {
        aRule.w[q] *= measure / sum;
        CalcShapeFunctions(aNodeCount, aRule.xi[q], aRule.eta[q], aRule.n[q], aRule.dXi[q], aRule.dEta[q]);
        for (int i = 0, k = 0; i < aNodeCount; ++i)
            for (int j = i; j < aNodeCount; ++j, ++k)
                aRule.nn[q][k] = aRule.n[q][i] * aRule.n[q][j];
    }
    return true;
}

bool CalcElementGeometry(const SElementRule& aRule, const double* aX, const double* aY, bool aAxisymmetric,
                         double* aWeights, double* aGradients)
{
    const int nn = aRule.nodeCount, size = UpperTriangleSize(nn);
    for (int q = 0; q < aRule.pointCount; ++q)
    {
        const double* n = aRule.n[q];
        const double* dxi = aRule.dXi[q];
        const double* deta = aRule.dEta[q];
        double        j11 = 0, j12 = 0, j21 = 0, j22 = 0, r = 0;
        for (int i = 0; i < nn; ++i)
        {
            j11 += aX[i] * dxi[i];
            j12 += aY[i] * dxi[i];
            j21 += aX[i] * deta[i];
            j22 += aY[i] * deta[i];
            r += n[i] * aX[i];
        }
        const double det = j11 * j22 - j12 * j21;
        if (!(det > 0.0))
            return false;
        double w = det * aRule.w[q];
        if (aAxisymmetric)
            w *= r;
        double dx[kMaxElementNodes], dy[kMaxElementNodes];
        for (int i = 0; i < nn; ++i)
        {
            dx[i] = (j22 * dxi[i] - j12 * deta[i]) / det;
            dy[i] = (-j21 * dxi[i] + j11 * deta[i]) / det;
        }
        aWeights[q] = w;
        double* g = aGradients + q * size;
        for (int i = 0; i < nn; ++i)
            for (int j = i; j < nn; ++j)
                *g++ = w * (dx[i] * dx[j] + dy[i] * dy[j]);
    }
    return true;
}

namespace
{
/// CalcElementMatrices for elements of Nodes nodes: the loops of known length unroll.
template <int Nodes>
void elementMatrices(const SElementRule& aRule, const double* aWeights, const double* aGradients, const double* aT,
                     const CMaterialTables& aTables, int aMaterial, int* aSegments, double* aKe, double* aCe)
{
    constexpr int size = UpperTriangleSize(Nodes);
    if (aRule.pointCount < 1)
        std::fill_n(aKe, size, 0.0), std::fill_n(aCe, size, 0.0);
    for (int q = 0; q < aRule.pointCount; ++q)
    {
        double t = 0.0;
        for (int i = 0; i < Nodes; ++i)
            t += aRule.n[q][i] * aT[i];
        const CMaterialTables::Properties p = aTables.LookupMaterialProperties(aMaterial, t, aSegments[q]);
        const double                      wc = aWeights[q] * p.rho * p.cp;
        const double*                     g = aGradients + q * size;
        const double*                     nnq = aRule.nn[q];
        // The first point sets what the others add to (0 + x is x: the same sums).
        if (q == 0)
            for (int k = 0; k < size; ++k)
            {
                aKe[k] = p.lambda * g[k];
                aCe[k] = wc * nnq[k];
            }
        else
            for (int k = 0; k < size; ++k)
            {
                aKe[k] += p.lambda * g[k];
                aCe[k] += wc * nnq[k];
            }
    }
}
} // namespace

void CalcElementMatrices(const SElementRule& aRule, const double* aWeights, const double* aGradients, const double* aT,
                         const CMaterialTables& aTables, int aMaterial, int* aSegments, double* aKe, double* aCe)
{
    switch (aRule.nodeCount)
    {
    case 3: elementMatrices<3>(aRule, aWeights, aGradients, aT, aTables, aMaterial, aSegments, aKe, aCe); break;
    case 4: elementMatrices<4>(aRule, aWeights, aGradients, aT, aTables, aMaterial, aSegments, aKe, aCe); break;
    case 6: elementMatrices<6>(aRule, aWeights, aGradients, aT, aTables, aMaterial, aSegments, aKe, aCe); break;
    case 8: elementMatrices<8>(aRule, aWeights, aGradients, aT, aTables, aMaterial, aSegments, aKe, aCe); break;
    default: break;
    }
}
