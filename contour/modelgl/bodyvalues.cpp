#include "contour/modelgl/bodyvalues.h"

#include "contour/model/bandfill.h"
#include "contour/model/colormanager.h"
#include "contour/model/sim3d.h"
#include "contour/modelgl/body.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"
#include "platform/exceptions.h"
#include "platform/archive.h"
#include "thermal/elements/naturalcoords.h"
#include "thermal/elements/shapefunctions.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ContourSpace
{

namespace
{
/// The triangles an element is filled by, as node positions; position 6 is a quadrilateral's
/// middle.
constexpr int kMiddle = 6;
constexpr int kTriangle3[1][3] = {{0, 1, 2}};
constexpr int kQuadTriangles[4][3] = {{0, 1, kMiddle}, {1, 2, kMiddle}, {2, 3, kMiddle}, {3, 0, kMiddle}};

bool isValueBound(double v)
{
    return std::isfinite(v) && std::abs(v) < kHugeValue;
}

/// Linear weights of p in the triangle a, b, c.
void triangleWeights(CDblPoint a, CDblPoint b, CDblPoint c, CDblPoint p, double aWeights[3])
{
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (det == 0.0)
    {
        aWeights[0] = aWeights[1] = aWeights[2] = 1.0 / 3.0;
        return;
    }
    const double xi = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / det;
    const double eta = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
    CalcShapeFunctions(3, xi, eta, aWeights, nullptr, nullptr);
}

} // namespace

void SerializeSwitch(CArchive& ar, bool& aOn)
{
    if (ar.IsStoring())
    {
        ar << std::int32_t(aOn ? 1 : 0);
        return;
    }
    std::int32_t on = 0;
    ar >> on;
    aOn = on != 0;
}

void WidenValueRange(double& aLower, double& aUpper, bool aRangeGiven)
{
    if (!isValueBound(aLower) || !isValueBound(aUpper))
    {
        aLower = 0.0;
        aUpper = 1.0;
    }
    else if (aUpper == aLower || (!aRangeGiven && aUpper - aLower < 1e-6))
        aLower = aUpper - 1.0;
}

void NormaliseValues(const std::vector<double>& aRaw, std::vector<double>& aOut, double aLower, double aUpper,
                     bool aClamp)
{
    aOut.resize(aRaw.size());
    for (size_t i = 0; i < aRaw.size(); ++i)
    {
        const double v = (aRaw[i] - aLower) / (aUpper - aLower);
        aOut[i] = aClamp ? std::clamp(v, 0.0, 1.0) : v;
    }
}

void ValueExtremes(const std::vector<double>& aValues, double& aMin, double& aMax)
{
    aMin = kHugeValue;
    aMax = -kHugeValue;
    for (double v : aValues)
    {
        aMin = std::min(aMin, v);
        aMax = std::max(aMax, v);
    }
}

double VectorScaleUpper(double aUpper, bool aRangeGiven)
{
    if (!isValueBound(aUpper) || aUpper == 0.0 || (!aRangeGiven && aUpper < 1e-6))
        return 1.0;
    return aUpper;
}

int ShapeWeightsAt(const CMeshElement& aElement, const CMeshNodes& aNodes, CDblPoint p,
                   double aWeights[kMaxValueNodes], unsigned aNodeIndexes[kMaxValueNodes])
{
    const int n = aElement.GetNodeCount();
    if (n != 3 && n != 4 && n != 6)
        return 0;
    CDblPoint at[kMaxValueNodes];
    for (int i = 0; i < n; ++i)
    {
        aNodeIndexes[i] = aElement.GetNode(i);
        at[i] = aNodes.GetPoint(int(aNodeIndexes[i]));
    }
    if (n == 3)
    {
        triangleWeights(at[0], at[1], at[2], p, aWeights);
        return n;
    }
    double xi = 0.0, eta = 0.0;
    if (n == 4)
        FindQuad4NaturalCoords(p.x, p.y, at[0].x, at[0].y, at[1].x, at[1].y, at[2].x, at[2].y, at[3].x, at[3].y,
                               xi, eta);
    else
    {
        const int order[6] = {0, 1, 2, 3, 4, 5};
        double xy[12];
        for (int i = 0; i < 6; ++i)
        {
            xy[2 * i] = at[i].x;
            xy[2 * i + 1] = at[i].y;
        }
        FindTria6NaturalCoords(p.x, p.y, order, xy, xi, eta);
    }
    CalcShapeFunctions(n, xi, eta, aWeights, nullptr, nullptr);
    return n;
}

void GlColour(COLORREF aColour)
{
    glColor3d(GetRValue(aColour) / 255.0, GetGValue(aColour) / 255.0, GetBValue(aColour) / 255.0);
}

COLORREF MaterialColourOf(const CColorManager& aMap, int aMaterial)
{
    try
    {
        return aMap.GetIndexedColor(aMaterial);
    }
    catch (const CInvalidArgException&)
    {
        return 0xFFFFFF;
    }
}

void FreeRegisteredList(COpenGLChecker* aRegistry, unsigned& aId)
{
    if (aId != 0 && aRegistry && aRegistry->IndexOf(aId) >= 0)
        aRegistry->DeleteList(aId, 1);
    aId = 0;
}

void DrawElementBands(const CMeshElements& aElements, const CMeshNodes& aNodes, const std::vector<double>& aValues,
                      const CColorManager& aMap, bool aRelief, bool aStartAtZero)
{
    // 1.1 lies outside the map's range: its out-of-range grey.
    double grey[3];
    aMap.ValueToColor(1.1, grey);
    CGlBandSink sink;
    for (const auto& element : aElements)
    {
        const int n = element->GetNodeCount();
        if (n != 3 && n != 4 && n != 6)
            continue;
        const int(*triangles)[3] = n == 3 ? kTriangle3 : n == 4 ? kQuadTriangles : kSixNodeFillTriangles;
        const int triangleCount = n == 3 ? 1 : 4;
        CBandVertex at[kMiddle + 1];
        for (int i = 0; i < n; ++i)
        {
            const CDblPoint p = aNodes.GetPoint(int(element->GetNode(i)));
            at[i].x = p.x;
            at[i].y = p.y;
            at[i].value = aValues[size_t(element->GetNode(i))];
        }
        if (n == 4)
        {
            // The middle of the corners' bounding box, with the corners' mean value.
            const auto [minX, maxX] = std::minmax({at[0].x, at[1].x, at[2].x, at[3].x});
            const auto [minY, maxY] = std::minmax({at[0].y, at[1].y, at[2].y, at[3].y});
            at[kMiddle].x = (minX + maxX) / 2;
            at[kMiddle].y = (minY + maxY) / 2;
            at[kMiddle].value = (at[0].value + at[1].value + at[2].value + at[3].value) / 4;
        }
        for (CBandVertex& v : at)
            v.z = aRelief ? v.value : 0.0;
        for (int t = 0; t < triangleCount; ++t)
        {
            CBandVertex a = at[triangles[t][0]], b = at[triangles[t][1]], c = at[triangles[t][2]];
            if (element->IsExcluded())
            {
                for (CBandVertex* v : {&a, &b, &c})
                    std::copy(grey, grey + 3, v->rgb);
                GlColouredTriangle(a, b, c);
            }
            else if (aRelief)
                FillTriangleBands3D(aMap, aStartAtZero, a.x, a.y, a.z, a.value, b.x, b.y, b.z, b.value, c.x, c.y,
                                    c.z, c.value, sink);
            else
                FillTriangleBands(aMap, aStartAtZero, a.x, a.y, a.value, b.x, b.y, b.value, c.x, c.y, c.value, sink);
        }
    }
}

std::vector<std::vector<int>> OutlineRings(const std::vector<tag_EDGES>& aLoops)
{
    std::vector<std::vector<int>> rings;
    for (const tag_EDGES& loop : aLoops)
    {
        if (loop.edges.empty())
            continue;
        std::vector<int> ring{loop.edges.front().firstNode};
        for (const tag_SUBEDGE& e : loop.edges)
            ring.push_back(e.secondNode);
        rings.push_back(std::move(ring));
    }
    return rings;
}

std::vector<int> OutlineRingNodes(const std::vector<tag_EDGES>& aLoops)
{
    std::vector<int> nodes;
    for (const std::vector<int>& ring : OutlineRings(aLoops))
        nodes.insert(nodes.end(), ring.begin(), ring.end());
    return nodes;
}

void MapNodesToView(const CBody& aBody, const CMeshNodes& aModel, std::unique_ptr<CMeshNodes>& aWorld)
{
    if (!aWorld)
        aWorld = std::make_unique<CMeshNodes>(aModel);
    for (int i = 0; i < aModel.GetCount(); ++i)
    {
        const CDblPoint w = aBody.ModelToView(aModel.GetPoint(i));
        aWorld->GetAt(i)->SetXY(w.x, w.y);
    }
}

std::unique_ptr<CSplines> MapSplinesToView(const CBody& aBody, const CSplines& aModel)
{
    auto world = std::make_unique<CSplines>();
    world->SetKey(aModel.GetKey());
    for (const auto& spline : aModel)
    {
        auto mapped = std::make_unique<CSpline>();
        for (int j = 0; j < spline->GetCount(); ++j)
            mapped->AddPoint(aBody.ModelToView(spline->GetPoint(j)));
        world->Add(std::move(mapped));
    }
    return world;
}

const CSim3DRotate* RevolutionOf(const CBody& aBody)
{
    return dynamic_cast<const CSim3DRotate*>(aBody.Get3DView());
}

bool EndsShown(const CBody& aBody)
{
    const CSim3DRotate* turn = RevolutionOf(aBody);
    return !turn || std::abs(turn->GetSweepAngle() - 360.0) > 1e-6;
}

void CallAtEnds(const CBody& aBody, const std::function<void(bool aFarEnd)>& aDraw)
{
    if (!aBody.Get3DView())
        aDraw(false);
    else if (const CSim3DRotate* turn = RevolutionOf(aBody))
    {
        const double axis = aBody.Get3DOffset();
        glPushMatrix();
        glTranslated(-axis, 0.0, 0.0);
        aDraw(false);
        glTranslated(axis, 0.0, 0.0);
        glRotated(turn->GetSweepAngle(), 0.0, 1.0, 0.0);
        glTranslated(-axis, 0.0, 0.0);
        aDraw(true);
        glPopMatrix();
    }
    else
    {
        glPushMatrix();
        aDraw(false);
        glTranslated(0.0, 0.0, -aBody.Get3DDepth());
        aDraw(true);
        glPopMatrix();
    }
}

void CallListsAtEnds(const CBody& aBody, unsigned aFront, unsigned aBack)
{
    CallAtEnds(aBody, [aFront, aBack](bool aFarEnd) { glCallList(aFarEnd ? aBack : aFront); });
}

void CallSideList(const CBody& aBody, unsigned aList)
{
    glPushMatrix();
    if (RevolutionOf(aBody))
        glTranslated(-aBody.Get3DOffset(), 0.0, 0.0);
    glCallList(aList);
    glPopMatrix();
}

void DrawListAtEnds(const CBody& aBody, unsigned aList)
{
    aBody.PushTransform();
    if (EndsShown(aBody))
        CallListsAtEnds(aBody, aList, aList);
    aBody.PopTransform();
}

void DrawSideList(const CBody& aBody, unsigned aList)
{
    aBody.PushTransform();
    CallSideList(aBody, aList);
    aBody.PopTransform();
}

} // namespace ContourSpace
