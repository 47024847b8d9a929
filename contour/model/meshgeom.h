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
/// 6-node elements, each tried as its four corner and mid-side triangles.
int FindTriangle6At(const CMeshElements* aElements, const CMeshNodes* aNodes, double aPx, double aPy);

} // namespace ContourSpace
