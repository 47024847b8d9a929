#include "contour/model/meshgeom.h"

#include "contour/model/geomfunc.h"

#include <cmath>

namespace ContourSpace
{

namespace
{
constexpr double kAreaTolerance = 1e-6;

double triangleArea(CDblPoint a, CDblPoint b, CDblPoint c)
{
    return std::abs(a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y)) / 2;
}

/// The point splits the triangle (a, b, c) into three whose areas add up to its own.
bool triangleHolds(const CMeshNodes* aNodes, unsigned a, unsigned b, unsigned c, CDblPoint p)
{
    const CDblPoint A = aNodes->GetPoint(a), B = aNodes->GetPoint(b), C = aNodes->GetPoint(c);
    return std::abs(triangleArea(A, B, C) - triangleArea(A, B, p) - triangleArea(B, C, p) - triangleArea(C, A, p)) <
           kAreaTolerance;
}
} // namespace

void TranslateNodes(CMeshNodes* aNodes, double aDx, double aDy)
{
    for (const auto& n : *aNodes)
        n->SetXYZ(n->GetX() + aDx, n->GetY() + aDy, n->GetZ());
}

void RotateNodes(CMeshNodes* aNodes, double aCx, double aCy, double aAngle)
{
    for (const auto& n : *aNodes)
    {
        const CDblPoint q = RotatePoint(n->GetPoint(), aCx, aCy, aAngle);
        n->SetXYZ(q.x, q.y, n->GetZ());
    }
}

double TriangleArea(const CMeshNodes* aNodes, int a, int b, int c)
{
    return triangleArea(aNodes->GetPoint(a), aNodes->GetPoint(b), aNodes->GetPoint(c));
}

double QuadArea(const CMeshNodes* aNodes, int a, int b, int c, int d)
{
    const CDblPoint A = aNodes->GetPoint(a), B = aNodes->GetPoint(b), C = aNodes->GetPoint(c), D = aNodes->GetPoint(d);
    const double ux = C.x - A.x, uy = C.y - A.y, vx = B.x - D.x, vy = B.y - D.y;
    const double lu = Hypot(ux, uy), lv = Hypot(vx, vy);
    if (lu == 0 || lv == 0)
        return 0.0;
    // Half the product of the diagonals times the sine of their angle.
    return std::abs(ux * vy - uy * vx) / 2;
}

double TriangleAreaAt(const CMeshNodes* aNodes, int a, int b, double aPx, double aPy)
{
    return triangleArea(aNodes->GetPoint(a), aNodes->GetPoint(b), {aPx, aPy});
}

int FindTriangleAt(const CMeshElements* aElements, const CMeshNodes* aNodes, double aPx, double aPy)
{
    for (int i = 0; i < aElements->GetCount(); ++i)
    {
        const CMeshElement* e = aElements->GetAt(i);
        if (e->GetNodeCount() == 3 && triangleHolds(aNodes, e->GetNode(0), e->GetNode(1), e->GetNode(2), {aPx, aPy}))
            return i;
    }
    return -1;
}

int FindQuadAt(const CMeshElements* aElements, const CMeshNodes* aNodes, double aPx, double aPy)
{
    for (int i = 0; i < aElements->GetCount(); ++i)
    {
        const CMeshElement* e = aElements->GetAt(i);
        if (e->GetNodeCount() != 4)
            continue;
        const int n[4] = {int(e->GetNode(0)), int(e->GetNode(1)), int(e->GetNode(2)), int(e->GetNode(3))};
        double parts = 0;
        for (int k = 0; k < 4; ++k)
            parts += TriangleAreaAt(aNodes, n[k], n[(k + 1) % 4], aPx, aPy);
        if (std::abs(QuadArea(aNodes, n[0], n[1], n[2], n[3]) - parts) < kAreaTolerance)
            return i;
    }
    return -1;
}

int FindTriangle6At(const CMeshElements* aElements, const CMeshNodes* aNodes, double aPx, double aPy)
{
    for (int i = 0; i < aElements->GetCount(); ++i)
    {
        const CMeshElement* e = aElements->GetAt(i);
        if (e->GetNodeCount() != 6)
            continue;
        for (const auto& t : kTriangle6Parts)
            if (triangleHolds(aNodes, e->GetNode(t[0]), e->GetNode(t[1]), e->GetNode(t[2]), {aPx, aPy}))
                return i;
    }
    return -1;
}

} // namespace ContourSpace
