/*
 * Keeps a polygon as a doubly linked vertex list and computes the common area of two polygons.
 * Intersect works on copies: it turns both clockwise, has ComputeIntersections splice the
 * crossings into both lists as linked vertex pairs, and then walks from one list to the other at
 * each link to collect the pieces. The turning must come first, since the entry marks depend on
 * the direction of the outlines. Without crossings, the point test decides whether one polygon
 * holds the other. Comparisons are exact, with no tolerance.
 */
#include "graph2d/polygon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

KX_IMPLEMENT_ABSTRACT(CPolygon, CObject)

namespace
{
struct Vec2
{
    double x, y;
};
Vec2   operator-(const C2DPoint& a, const C2DPoint& b) { return {a.GetX() - b.GetX(), a.GetY() - b.GetY()}; }
// Positive when b points to the left of a, with y up. For a clockwise polygon the inside lies to
// the right of its edges, so Cross(dA, dB) > 0 means that A passes into B.
double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
double Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
double Length(const Vec2& a) { return std::sqrt(Dot(a, a)); }
/// Both vectors divided by their lengths are equal component by component.
bool SameDirection(const Vec2& a, const Vec2& b)
{
    const double la = Length(a), lb = Length(b);
    return la != 0.0 && lb != 0.0 && a.x / la == b.x / lb && a.y / la == b.y / lb;
}
Vec2 Negated(const Vec2& a) { return {-a.x, -a.y}; }

/// An edge intersection while the lists are being linked.
struct INTERSECTION
{
    C2DPoint        point;
    // 0 and 1 are crossings inside both edges, into B and out of it. At a vertex, A arrives from
    // outside (2) or inside (3) and goes on to the inside (4) or outside (5).
    int             type = 0;
    VERTEX*         posA = nullptr;  ///< the vertex that ends the first polygon's edge
    double          alpha = 0.0;     ///< 0 at the edge's start, 1 at its end
    VERTEX*         posB = nullptr;  ///< the vertex that ends the second polygon's edge
    double          beta = 0.0;
};

// The list is open but the outline is closed, so these two wrap around at the ends.
VERTEX* PrevCyclic(const CPolygon& aPolygon, VERTEX* v) { return v->prev ? v->prev : aPolygon.GetTailPosition(); }
VERTEX* NextCyclic(const CPolygon& aPolygon, VERTEX* v) { return v->next ? v->next : aPolygon.GetHeadPosition(); }

/// The input vertex before aPos, passing the intersection vertices inserted before it.
VERTEX* OriginalBefore(const CPolygon& aPolygon, VERTEX* aPos)
{
    // Finds the start of the edge that ends at aPos even after crossings were spliced into that
    // edge. The guard bounds the walk by the vertex count.
    VERTEX* v = PrevCyclic(aPolygon, aPos);
    for (int guard = aPolygon.GetCount(); v->inserted && guard > 0; --guard)
        v = PrevCyclic(aPolygon, v);
    return v;
}
} // namespace

bool VertexTurn(const C2DPoint& P, const C2DPoint& V, const C2DPoint& N)
{
    const Vec2 a = P - V;
    // True for a right turn or a straight line at V: P=(0,0), V=(1,0), N=(1,-1) gives 1, while
    // N=(1,1) gives -1. If P and V coincide, the quotient is NaN and the result false.
    return Cross(a, N - P) / Dot(a, a) >= 0.0;
}

CPolygon::CPolygon(const CPolygon& aOther) : CObject()
{
    // Copies the points alone; links, entry flags and inserted marks belong to one intersection
    // run and start fresh.
    for (VERTEX* v = aOther.m_head; v; v = v->next)
        AddVertex(v->point);
}

void CPolygon::RemoveAll()
{
    while (m_head)
    {
        VERTEX* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
}

void CPolygon::AddVertex(const C2DPoint& aPoint)
{
    auto* v = new VERTEX;
    v->point = aPoint;
    v->prev = m_tail;
    if (m_tail)
        m_tail->next = v;
    else
        m_head = v;
    m_tail = v;
    ++m_count;
}

// aPos must not be null. The tail needs no update, since the new vertex has aPos behind it.
CPolygon::POSITION CPolygon::insertBefore(POSITION aPos, const C2DPoint& aPoint)
{
    auto* v = new VERTEX;
    v->point = aPoint;
    // Lets OriginalBefore tell spliced crossings from input vertices.
    v->inserted = true;
    v->next = aPos;
    v->prev = aPos->prev;
    if (aPos->prev)
        aPos->prev->next = v;
    else
        m_head = v;
    aPos->prev = v;
    ++m_count;
    return v;
}

// Relinks the neighbours, or the head and tail at the ends of the list, before the vertex is
// freed.
void CPolygon::remove(POSITION aPos)
{
    (aPos->prev ? aPos->prev->next : m_head) = aPos->next;
    (aPos->next ? aPos->next->prev : m_tail) = aPos->prev;
    delete aPos;
    --m_count;
}

void CPolygon::checkPosition(POSITION aPos)
{
    if (!aPos)
        throw CInvalidArgException("null position in a polygon's vertex list");
}

// Returns the current point and then steps on; aPos becomes null after the last vertex. The
// reference points into the list and lasts as long as that vertex.
const C2DPoint& CPolygon::GetNext(POSITION& aPos) const
{
    checkPosition(aPos);
    const C2DPoint& p = aPos->point;
    aPos = aPos->next;
    return p;
}

const C2DPoint& CPolygon::GetPrev(POSITION& aPos) const
{
    checkPosition(aPos);
    const C2DPoint& p = aPos->point;
    aPos = aPos->prev;
    return p;
}

const C2DPoint& CPolygon::GetAt(POSITION aPos) const
{
    checkPosition(aPos);
    return aPos->point;
}

bool CPolygon::IsClockwise() const
{
    // The sign of the enclosed area. The vertex angles add up to (n − 2)·π for a clockwise
    // polygon and (n + 2)·π for an anticlockwise one, which a 5 % tolerance on that sum no
    // longer tells apart from 78 vertices on.
    if (m_count < 3)
        return false;
    // Sums the cross products over the closed outline. For (0,0), (0,1), (1,0) the sum is -1, so
    // it is clockwise; an outline of zero area is not.
    double        twiceArea = 0.0;
    const VERTEX* previous = m_tail;
    for (const VERTEX* v = m_head; v; previous = v, v = v->next)
        twiceArea += previous->point.GetX() * v->point.GetY() - v->point.GetX() * previous->point.GetY();
    return twiceArea < 0.0;
}

void CPolygon::Orient()
{
    if (m_count < 3 || IsClockwise())
        return;
    // Reverse every vertex after the first.
    VERTEX* first = m_head;
    // A, B, C, D becomes A, D, C, B: the first vertex stays the head and the old second one
    // becomes the tail.
    VERTEX* v = first->next;
    first->next = nullptr;
    VERTEX* newTail = v;
    VERTEX* reversed = nullptr;
    while (v)
    {
        VERTEX* next = v->next;
        v->next = reversed;
        if (reversed)
            reversed->prev = v;
        reversed = v;
        v = next;
    }
    first->next = reversed;
    reversed->prev = first;
    newTail->next = nullptr;
    m_tail = newTail;
}

// Counts the edges crossed to the left of the point; an odd number means inside. A point on the
// outline returns true and sets aOnBoundary.
bool CPolygon::PointInPolygon(const C2DPoint& aPoint, bool* aOnBoundary) const
{
    if (aOnBoundary)
        *aOnBoundary = false;
    if (!m_head)
        return false;
    const double px = aPoint.GetX(), py = aPoint.GetY();

    // Side of the outline before the first edge: the last vertex off the horizontal line.
    bool side = false;
    for (const VERTEX* v = m_tail; v; v = v->prev)
        if (v->point.GetY() != py)
        {
            // True when that vertex lies below the line. It is needed when an edge starts exactly
            // on the line, to tell passing through from touching.
            side = py > v->point.GetY();
            break;
        }

    int           crossings = 0;
    const VERTEX* start = m_tail;
    for (const VERTEX* end = m_head; end; start = end, end = end->next)
    {
        const C2DPoint& S = start->point;
        const C2DPoint& E = end->point;
        const double    dx = E.GetX() - S.GetX(), dy = E.GetY() - S.GetY();
        // A horizontal edge can hold the point but adds no crossing; the edge that later leaves
        // the line decides that through side.
        if (dy == 0.0)
        {
            if (py == S.GetY() && px >= std::min(S.GetX(), E.GetX()) && px <= std::max(S.GetX(), E.GetX()))
            {
                if (aOnBoundary)
                    *aOnBoundary = true;
                return true;
            }
            continue;
        }
        const double t = (py - S.GetY()) / dy;
        // A point on a vertex where the outline only touches its horizontal line is on the
        // outline as well, though no edge crosses there.
        if (t == 0.0 && px == S.GetX())
        {
            if (aOnBoundary)
                *aOnBoundary = true;
            return true;
        }
        // A vertex on the line counts once, at the edge leaving it, and only if the outline
        // changes sides. For a point at y = 2, the path (0,0), (2,2), (0,4) crosses there, but
        // (0,0), (2,2), (4,0) does not.
        const bool crosses = (t > 0.0 && t < 1.0) || (t == 0.0 && ((!side && py > E.GetY()) || (side && py < E.GetY())));
        if (!crosses)
            continue;
        const double x = S.GetX() + t * dx;
        if (px > x)
            ++crossings;
        else if (px == x)
        {
            if (aOnBoundary)
                *aOnBoundary = true;
            return true;
        }
        side = py > E.GetY();
    }
    return (crossings % 2) == 1;
}

// Splices the crossings into both lists and returns the number of links made. Both polygons are
// changed and should already be clockwise.
int CPolygon::ComputeIntersections(CPolygon& aA, CPolygon& aB)
{
    for (CPolygon* polygon : {&aA, &aB})
        for (VERTEX* v = polygon->m_head; v; v = v->next)
        {
            v->link = nullptr;
            v->entry = 1;
        }
    if (!aA.m_head || !aB.m_head)
        return 0;

    std::vector<INTERSECTION> found;
    // Every edge of A, the closing one first, against every edge of B in the same order.
    VERTEX* p0 = aA.m_tail;
    for (VERTEX* p1 = aA.m_head; p1; p0 = p1, p1 = p1->next)
    {
        const C2DPoint& P0 = p0->point;
        const C2DPoint& P1 = p1->point;
        const Vec2      dA = P1 - P0;
        // Marks where this A edge's records begin; the search for a shared B vertex and the
        // sorting stay within them.
        const std::size_t edgeStart = found.size();

        VERTEX* q0 = aB.m_tail;
        for (VERTEX* q1 = aB.m_head; q1; q0 = q1, q1 = q1->next)
        {
            const C2DPoint& Q0 = q0->point;
            const C2DPoint& Q1 = q1->point;
            const Vec2      dB = Q1 - Q0;
            const double    den = Cross(dA, dB);
            if (den == 0.0)
                continue;  // parallel, overlapping or not
            const Vec2   g = P0 - Q0;
            // Solves P0 + alpha * dA = Q0 + beta * dB. For A from (0,0) to (4,0) and B from (1,-1)
            // to (1,3), den is 16 and alpha 4 / 16 = 0.25, giving the point (1,0). beta divides by
            // the larger component of dB, which cannot be zero here.
            const double alpha = Cross(dB, g) / den;
            const double beta = std::fabs(dB.y) < std::fabs(dB.x) ? (dA.x * alpha + g.x) / dB.x
                                                                   : (dA.y * alpha + g.y) / dB.y;
            if (!(alpha >= 0.0 && alpha <= 1.0 && beta >= 0.0 && beta <= 1.0))
                continue;

            INTERSECTION is;
            is.point = C2DPoint(P0.GetX() + alpha * dA.x, P0.GetY() + alpha * dA.y);
            is.alpha = alpha;
            is.beta = beta;
            is.posA = p1;
            is.posB = q1;
            const double c = den;
            const bool   alphaInside = alpha > 0.0 && alpha < 1.0;
            const bool   betaInside = beta > 0.0 && beta < 1.0;

            if (betaInside)
            {
                if (alphaInside)
                    is.type = c > 0 ? 0 : 1;
                else if (alpha == 1.0)
                    is.type = c > 0 ? 2 : 3;
                else
                    is.type = c > 0 ? 4 : 5;
                found.push_back(is);
                continue;
            }

            // The intersection lies on B's vertex V; E → F is B's other edge at V.
            VERTEX*         V = beta == 1.0 ? q1 : q0;
            VERTEX*         Vp = PrevCyclic(aB, V);
            VERTEX*         Vn = NextCyclic(aB, V);
            const C2DPoint& E = beta == 1.0 ? V->point : Vp->point;
            const C2DPoint& F = beta == 1.0 ? Vn->point : V->point;
            const Vec2      f = F - E;
            // m is to B's other edge what c is to this one: positive when A passes to its inner
            // side. k is true for a corner that does not bend inward.
            const double    m = Cross(dA, f);
            const bool      k = VertexTurn(Vp->point, V->point, Vn->point);
            VERTEX*         otherEdgePos = beta == 1.0 ? Vn : V;
            // Both B edges at V report the same meeting with A. This looks for a record the other
            // edge has already made on the current A edge.
            std::size_t     registered = found.size();
            for (std::size_t i = edgeStart; i < found.size(); ++i)
                if (found[i].posB == otherEdgePos)
                {
                    registered = i;
                    break;
                }
            const bool isRegistered = registered < found.size();
            const bool alongF = SameDirection(dA, f);
            const bool againstF = SameDirection(dA, Negated(f));

            if (!alphaInside)
            {
                if (isRegistered)
                    continue;
                if (alongF && (P0.IsEqual(E) || P1.IsEqual(F)))
                    continue;
                if (againstF && (P0.IsEqual(F) || P1.IsEqual(E)))
                    continue;
                // At a corner that does not bend inward, the inside lies to the right of both
                // edges; at an inward one, to the right of either. Hence mixed signs of c and m
                // are settled by k.
                if (alpha == 0.0)
                    is.type = (c > 0 && m > 0) || (!k && m * c <= 0) ? 4 : 5;
                else
                    is.type = (c > 0 && m > 0) || (k && c * m <= 0) ? 2 : 3;
                found.push_back(is);
                continue;
            }
            if (isRegistered)
            {
                // Inside an A edge a B vertex gets two records: the first says where A comes from,
                // this second one where it goes. It is placed right behind the first so that the
                // check below sees them as a pair.
                is.type = (c > 0 && m > 0) || (!k && m * c < 0) ? 4 : 5;
                found.insert(found.begin() + static_cast<std::ptrdiff_t>(registered) + 1, is);
                continue;
            }
            // If B's other edge lies along A, it is parallel and makes no record. With the shared
            // stretch ahead of V the arrival type is recorded, with it behind V the departure
            // type.
            if ((beta == 1.0 && alongF) || (beta == 0.0 && againstF))
                is.type = c > 0 ? 2 : 3;
            else if ((beta == 0.0 && alongF) || (beta == 1.0 && againstF))
                is.type = c > 0 ? 4 : 5;
            else
                is.type = (c > 0 && m > 0) || (k && c * m < 0) ? 2 : 3;
            found.push_back(is);
        }

        // Order the edge's intersections along it.
        for (std::size_t i = edgeStart; i < found.size(); ++i)
            for (std::size_t j = i + 1; j < found.size(); ++j)
                if (found[j].alpha < found[i].alpha)
                    std::swap(found[i], found[j]);
    }

    // A touch seen from both neighbouring edges of A is no crossing.
    for (std::size_t i = 0; i < found.size();)
    {
        // Wraps around, because the last edge of A ends where its closing edge, handled first,
        // begins.
        const std::size_t prev = i == 0 ? found.size() - 1 : i - 1;
        const int         tp = found[prev].type, tq = found[i].type;
        // 2 then 5 touches B from outside, 3 then 4 from inside; in both cases A stays on the same
        // side.
        if (prev != i && ((tp == 2 && tq == 5) || (tp == 3 && tq == 4)))
        {
            if (i == 0)
            {
                found.pop_back();
                found.erase(found.begin());
                i = 1;
            }
            else
                found.erase(found.begin() + static_cast<std::ptrdiff_t>(prev), found.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            continue;
        }
        ++i;
    }

    int count = 0;
    for (const INTERSECTION& is : found)
    {
        // Coming from outside or going on to the outside changes nothing by itself; the matching 4
        // or 3 carries the link.
        if (is.type == 2 || is.type == 5)
            continue;
        VERTEX* a = nullptr;
        // A crossing at the end of an edge reuses the existing vertex, while one inside it is
        // inserted. The records are sorted by alpha, so inserting each before posA keeps them in
        // order along A.
        if (is.alpha == 0.0)
            a = OriginalBefore(aA, is.posA);
        else if (is.alpha == 1.0)
            a = is.posA;
        else
            a = aA.insertBefore(is.posA, is.point);

        VERTEX* b = nullptr;
        if (is.beta == 0.0)
            b = OriginalBefore(aB, is.posB);
        else if (is.beta == 1.0)
            b = is.posB;
        else
        {
            // Keep the intersections of one B edge in their order along it.
            const Vec2 G = is.posB->point - is.point;
            const bool useX = std::fabs(G.x) > std::fabs(G.y);
            VERTEX*    before = is.posB;
            while (before->prev && before->prev->link)
            {
                const Vec2   z = before->prev->point - is.point;
                // Not negative when the earlier crossing lies between this one and the edge's end.
                // On an edge from x = 0 to 10, a new point at 4 goes before one at 7 (3 / 6 = 0.5)
                // but stays behind one at 2 (-2 / 6).
                const double ratio = useX ? z.x / G.x : z.y / G.y;
                if (!(ratio >= 0.0))
                    break;
                before = before->prev;
            }
            b = aB.insertBefore(before, is.point);
        }
        a->link = b;
        b->link = a;
        // Set on A's vertex alone, which is where Intersect reads it.
        a->entry = (is.type == 0 || is.type == 4) ? 1 : 0;
        ++count;
    }
    return count;
}

// For clockwise squares (0,0)-(2,2) and (1,1)-(3,3), A enters at (1,2) and leaves at (2,1). The
// walk collects (1,2), (2,2), (2,1) from A and (1,1) from B, then meets its start again.
void CPolygon::Intersect(const CPolygon& aClip, CObArray* aResult) const
{
    CPolygon A(*this), B(aClip);
    A.Orient();
    B.Orient();
    const int n = ComputeIntersections(A, B);

    if (n == 0)
    {
        // No crossing: one polygon holds the other, or they are apart.
        auto holds = [](const CPolygon& aOuter, const CPolygon& aInner) {
            bool anyOutside = false;
            for (VERTEX* v = aInner.m_head; v; v = v->next)
            {
                bool onBoundary = false;
                if (aOuter.PointInPolygon(v->point, &onBoundary))
                {
                    // With no crossings, one vertex strictly inside settles it. If all vertices
                    // lie on the outline, the polygon also counts as held.
                    if (!onBoundary)
                        return true;
                }
                else
                    anyOutside = true;
            }
            return !anyOutside;
        };
        // An empty operand puts an empty polygon into the result; for two equal polygons the copy
        // of A is added.
        if (!A.m_head || holds(B, A))
            aResult->Add(new CPolygon(A));
        else if (!B.m_head || holds(A, B))
            aResult->Add(new CPolygon(B));
        return;
    }

    std::vector<VERTEX*> pending;
    for (VERTEX* v = A.m_head; v; v = v->next)
        if (v->link && v->entry == 1)
            pending.push_back(v);

    // A walk of a sound input returns to its start within the two vertex lists.
    const long limit = static_cast<long>(A.m_count) + B.m_count;
    while (!pending.empty())
    {
        VERTEX* S = pending.front();
        pending.erase(pending.begin());
        auto piece = std::make_unique<CPolygon>();
        piece->AddVertex(S->point);
        bool    inA = true;
        VERTEX* v = NextCyclic(A, S);
        bool    closed = false;
        for (long steps = 0; steps <= limit; ++steps)
        {
            if (inA)
            {
                // On A the start is recognised by its vertex. On B its partner is a different
                // vertex, so the coordinates are compared there.
                if (v == S)
                {
                    closed = true;
                    break;
                }
                piece->AddVertex(v->point);
                if (v->link)
                {
                    v = NextCyclic(B, v->link);
                    inA = false;
                }
                else
                    v = NextCyclic(A, v);
            }
            else
            {
                if (v->point.IsEqual(S->point))
                {
                    closed = true;
                    break;
                }
                piece->AddVertex(v->point);
                if (v->link)
                {
                    VERTEX* linked = v->link;
                    // An entry passed on the way belongs to this piece; left in the list, it would
                    // yield the same piece again.
                    if (linked->entry == 1)
                        pending.erase(std::remove(pending.begin(), pending.end(), linked), pending.end());
                    v = NextCyclic(A, linked);
                    inA = true;
                }
                else
                    v = NextCyclic(B, v);
            }
        }
        // A walk that did not close within the limit adds nothing, and its piece is freed by the
        // unique_ptr.
        if (closed)
            aResult->Add(piece.release());
    }
}
