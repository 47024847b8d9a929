// The store operations: a drawable body's current display settings written back into its
// record, so that a plot built again from the records shows the style the user gave it. Each
// writes the fields its kind of body shows and leaves the others of the record alone; the
// collections are never touched.
#pragma once

namespace ContourSpace
{

class CBody;
class CBodyGeometry;
class CBodyMacro;
class CBodyMacroMaterial;
class CBodyMacroScalar;
class CBodyMaterial;
class CBodyMesh;
class CBodyScalar;
class CBodySpline;
class CBodyVector;
class CFEMBody;

/// Visible.
void StoreVisibility(CFEMBody& aRecord, const CBody& aBody);
/// Visible; elements, outline, nodes and fill shown; fill and outline colour; both grid sets
/// shown and their colours.
void StoreMeshDisplay(CFEMBody& aRecord, const CBodyMesh& aBody);
/// The mesh's fields, then contour lines shown.
void StoreScalarDisplay(CFEMBody& aRecord, const CBodyScalar& aBody);
/// The mesh's fields, then vectors shown.
void StoreVectorDisplay(CFEMBody& aRecord, const CBodyVector& aBody);
/// The mesh's fields, then materials shown.
void StoreMaterialDisplay(CFEMBody& aRecord, const CBodyMaterial& aBody);
/// The mesh's fields, then splines shown.
void StoreSplineDisplay(CFEMBody& aRecord, const CBodySpline& aBody);
/// Visible; point, line, arc and circle colours and whether each is shown.
void StoreGeometryDisplay(CFEMBody& aRecord, const CBodyGeometry& aBody);
/// The geometry's fields; element, node, outline and fill colour; elements, outline, nodes,
/// fill, macro edges and macro nodes shown; both grid sets shown.
void StoreMacroDisplay(CFEMBody& aRecord, const CBodyMacro& aBody);
/// The macro body's fields, then contour lines shown.
void StoreMacroScalarDisplay(CFEMBody& aRecord, const CBodyMacroScalar& aBody);
/// The macro body's fields, then materials shown.
void StoreMacroMaterialDisplay(CFEMBody& aRecord, const CBodyMacroMaterial& aBody);

/// The store operation of aBody's kind; StoreVisibility for a kind without one of its own.
void StoreBodyDisplay(CFEMBody& aRecord, const CBody& aBody);

} // namespace ContourSpace
