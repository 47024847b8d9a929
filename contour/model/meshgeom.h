// Node transforms, element areas and the point-in-element searches of a body's mesh.
#pragma once

#include "contour/model/mesh.h"

namespace ContourSpace
{

void TranslateNodes(CMeshNodes* aNodes, double aDx, double aDy);
/// Turns every node about (cx, cy) by aAngle radians, counter-clockwise.
void RotateNodes(CMeshNodes* aNodes, double aCx, double aCy, double aAngle);

/// Absolute areas of triangles and quadrilaterals of nodes given by position.
double TriangleArea(const CMeshNodes* aNodes, int a, int b, int c);
double QuadArea(const CMeshNodes* aNodes, int a, int b, int c, int d);
double TriangleAreaAt(const CMeshNodes* aNodes, int a, int b, double aPx, double aPy);

// The first element of the kind that holds the point (its area equals the sum of the areas
// that the point cuts it into, within 1e-6), or -1.
int FindTriangleAt(const CMeshElements* aElements, const CMeshNodes* aNodes, double aPx, double aPy);
int FindQuadAt(const CMeshElements* aElements, const CMeshNodes* aNodes, double aPx, double aPy);
/// The four triangles of a 6-node element (corners 0, 2, 4; mid-side nodes 1, 3, 5), by node
/// position, in the order searches try them.
inline constexpr int kTriangle6Parts[4][3] = {{5, 1, 0}, {3, 2, 1}, {4, 3, 5}, {5, 3, 1}};

/// 6-node elements, each tried as its four triangles.
int FindTriangle6At(const CMeshElements* aElements, const CMeshNodes* aNodes, double aPx, double aPy);

} // namespace ContourSpace
