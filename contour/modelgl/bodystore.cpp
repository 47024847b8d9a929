#include "contour/modelgl/bodystore.h"

#include "contour/model/femmodel.h"
#include "contour/modelgl/bodygeometry.h"
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymacrovalue.h"
#include "contour/modelgl/bodymaterial.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/bodyscalar.h"
#include "contour/modelgl/bodyspline.h"
#include "contour/modelgl/bodyvector.h"

namespace ContourSpace
{

namespace
{
// The bodies report their settings through the property record the body sheet reads, so the
// record here gets exactly what the sheet shows.
CBodyProperties propertiesOf(const CBody& aBody)
{
    CBodyProperties p;
    aBody.StoreProperties(&p);
    return p;
}

void meshFields(CFEMBody& aRecord, const CBodyProperties& p)
{
    aRecord.visible = p.visible;
    aRecord.showElements = p.showElements;
    aRecord.showOutline = p.showOutline;
    aRecord.showNodes = p.showNodes;
    aRecord.showFill = p.showFill;
    aRecord.fillColour = p.fillColour;
    aRecord.outlineColour = p.outlineColour;
    aRecord.showGridH = p.showGridH;
    aRecord.showGridV = p.showGridV;
    aRecord.gridHColour = p.gridHColour;
    aRecord.gridVColour = p.gridVColour;
}

void geometryFields(CFEMBody& aRecord, const CBodyProperties& p)
{
    aRecord.visible = p.visible;
    aRecord.pointColour = p.pointColour;
    aRecord.lineColour = p.lineColour;
    aRecord.arcColour = p.arcColour;
    aRecord.circleColour = p.circleColour;
    aRecord.showPoints = p.showPoints;
    aRecord.showLines = p.showLines;
    aRecord.showArcs = p.showArcs;
    aRecord.showCircles = p.showCircles;
}

void macroFields(CFEMBody& aRecord, const CBodyMacro& aBody, const CBodyProperties& p)
{
    geometryFields(aRecord, p);
    aRecord.elementColour = p.elementColour;
    aRecord.nodeColour = p.nodeColour;
    aRecord.outlineColour = p.outlineColour;
    aRecord.fillColour = aBody.GetElementFillColour();
    aRecord.showElements = p.showElements;
    aRecord.showOutline = p.showOutline;
    aRecord.showNodes = p.showNodes;
    aRecord.showFill = aBody.GetShowElementFill() ? 1 : 0;
    aRecord.showMacroEdges = p.showMacroEdges;
    aRecord.showMacroNodes = p.showMacroNodes;
    aRecord.showGridH = p.showGridH;
    aRecord.showGridV = p.showGridV;
}
} // namespace

void StoreVisibility(CFEMBody& aRecord, const CBody& aBody)
{
    aRecord.visible = aBody.IsVisible() ? 1 : 0;
}

void StoreMeshDisplay(CFEMBody& aRecord, const CBodyMesh& aBody)
{
    meshFields(aRecord, propertiesOf(aBody));
}

void StoreScalarDisplay(CFEMBody& aRecord, const CBodyScalar& aBody)
{
    const CBodyProperties p = propertiesOf(aBody);
    meshFields(aRecord, p);
    aRecord.showContourLines = p.showContourLines;
}

void StoreVectorDisplay(CFEMBody& aRecord, const CBodyVector& aBody)
{
    const CBodyProperties p = propertiesOf(aBody);
    meshFields(aRecord, p);
    aRecord.showVectors = p.showVectors;
}

void StoreMaterialDisplay(CFEMBody& aRecord, const CBodyMaterial& aBody)
{
    const CBodyProperties p = propertiesOf(aBody);
    meshFields(aRecord, p);
    aRecord.showMaterials = p.showMaterials;
}

void StoreSplineDisplay(CFEMBody& aRecord, const CBodySpline& aBody)
{
    const CBodyProperties p = propertiesOf(aBody);
    meshFields(aRecord, p);
    aRecord.showSplines = p.showSplines;
}

void StoreGeometryDisplay(CFEMBody& aRecord, const CBodyGeometry& aBody)
{
    geometryFields(aRecord, propertiesOf(aBody));
}

void StoreMacroDisplay(CFEMBody& aRecord, const CBodyMacro& aBody)
{
    macroFields(aRecord, aBody, propertiesOf(aBody));
}

void StoreMacroScalarDisplay(CFEMBody& aRecord, const CBodyMacroScalar& aBody)
{
    const CBodyProperties p = propertiesOf(aBody);
    macroFields(aRecord, aBody, p);
    aRecord.showContourLines = p.showContourLines;
}

void StoreMacroMaterialDisplay(CFEMBody& aRecord, const CBodyMacroMaterial& aBody)
{
    const CBodyProperties p = propertiesOf(aBody);
    macroFields(aRecord, aBody, p);
    aRecord.showMaterials = p.showMaterials;
}

void StoreBodyDisplay(CFEMBody& aRecord, const CBody& aBody)
{
    // The most derived kind first: a scalar body is a mesh body too.
    if (const auto* b = dynamic_cast<const CBodyMacroScalar*>(&aBody))
        StoreMacroScalarDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodyMacroMaterial*>(&aBody))
        StoreMacroMaterialDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodyMacro*>(&aBody))
        StoreMacroDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodyGeometry*>(&aBody))
        StoreGeometryDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodyScalar*>(&aBody))
        StoreScalarDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodyVector*>(&aBody))
        StoreVectorDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodyMaterial*>(&aBody))
        StoreMaterialDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodySpline*>(&aBody))
        StoreSplineDisplay(aRecord, *b);
    else if (const auto* b = dynamic_cast<const CBodyMesh*>(&aBody))
        StoreMeshDisplay(aRecord, *b);
    else
        StoreVisibility(aRecord, aBody);
}

} // namespace ContourSpace
