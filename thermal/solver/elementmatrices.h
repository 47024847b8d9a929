// Element kernels of the heat equation: the conductivity matrix K and the consistent capacity
// matrix C of one element,
//
//   K_ij = \int lambda(T) grad N_i . grad N_j dA,   C_ij = \int rho(T) cp(T) N_i N_j dA,
//
// with dA = dx dy (plane, per unit thickness) or r dr dy (axisymmetric, per radian), integrated
// with the solver's own point table (points moved towards the nodes, which brings C close to a
// lumped matrix). Properties are taken at the interpolated start-of-step temperature.
//
// What depends on the element's shape only (point measures and gradient products) is computed
// once per mesh; every step then only weighs it with the properties at the points. Matrices are
// symmetric and kept as upper triangles, row by row: (0,0), (0,1) .. (0,n-1), (1,1) ..
#pragma once

#include "thermal/elements/shapefunctions.h"

class CMaterialTables;

/// Entries of the upper triangle of a symmetric matrix of aNodeCount rows.
constexpr int UpperTriangleSize(int aNodeCount)
{
    return aNodeCount * (aNodeCount + 1) / 2;
}

/// One integration rule with the shape functions of one element kind at its points.
struct SElementRule
{
    int    nodeCount = 0;
    int    pointCount = 0;
    double xi[kMaxRulePoints] = {}, eta[kMaxRulePoints] = {}, w[kMaxRulePoints] = {};
    double n[kMaxRulePoints][kMaxElementNodes] = {};
    double dXi[kMaxRulePoints][kMaxElementNodes] = {};
    double dEta[kMaxRulePoints][kMaxElementNodes] = {};
    double nn[kMaxRulePoints][UpperTriangleSize(kMaxElementNodes)] = {};  ///< N_i N_j, upper triangle
};

/// Rule length of the solver's table for an element of aNodeCount nodes: 3 -> 3, 4 -> 4,
/// 6 -> 6, 8 -> 9; 0 for any other count.
int GetSolverRuleLength(int aNodeCount);

/// The solver's rule of table length aRuleLength (3, 4, 6, 9; edges 12 and 13) with the shape
/// functions of aNodeCount nodes at its points. The weights are scaled to sum to the measure of
/// the reference element (1/2 for triangles, 4 for the square, 2 for an edge), so that every
/// rule weighs area and length alike. False for a length the table does not have.
bool MakeSolverRule(int aRuleLength, int aNodeCount, SElementRule& aRule);

/// The shape's part of an element with node coordinates aX, aY: at every point q of aRule,
/// aWeights[q] is the point's measure (rule weight times det J, times r when axisymmetric) and
/// aGradients[q * T + k] that measure times grad N_i . grad N_j of the k-th entry (i, j) of the
/// upper triangle, T = UpperTriangleSize(nodeCount). False when det J is not positive at some
/// point (an element numbered clockwise, or degenerate); the outputs are then of no use.
bool CalcElementGeometry(const SElementRule& aRule, const double* aX, const double* aY, bool aAxisymmetric,
                         double* aWeights, double* aGradients);

/// K and C (upper triangles, UpperTriangleSize(nodeCount) entries each) of one element of
/// material aMaterial with the geometry of CalcElementGeometry, at start-of-step nodal
/// temperatures aT. Overwrites aKe and aCe. aSegments holds every point's table position for
/// the next call (CMaterialTables::LookupMaterialProperties).
void CalcElementMatrices(const SElementRule& aRule, const double* aWeights, const double* aGradients, const double* aT,
                         const CMaterialTables& aTables, int aMaterial, int* aSegments, double* aKe, double* aCe);
