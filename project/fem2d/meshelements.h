// The viewer's element set of a finite-element record: the record's elements, each listing
// its node numbers from 1, become the edge lists of the contour plot's mesh.
#pragma once

#include "contour/model/mesh.h"
#include "platform/collections.h"

#include <memory>

class C2DElement;

/// One viewer element per record element, in order; the smallest node count of all decides
/// the edge kind (6: three three-node edges, 3 or 4: one edge per side, else an empty set).
/// No elements give an empty set. The caller owns the result.
std::unique_ptr<ContourSpace::CMeshElements> CreateMeshElements(const CTypedPtrArray<C2DElement>& aElements);

/// How the 3D view completes a record's section: 0 by rotation (a cylinder or ring of the
/// program's own calculation, a forming run of a rotational body), 1 by extrusion, -1 the
/// plot's default (a source or shape it does not know).
int ContourModelKind(int aSource, int aShapeType, int aBodyKind);
