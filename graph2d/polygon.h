// CPolygon: a closed polygon of C2DPoint vertices in graph coordinates, with the intersection
// of two simple polygons (which may give several pieces) and a point-in-polygon test.
//
// The intersection follows vertex lists in the manner of Greiner and Hormann: the edge
// intersections are computed once, inserted into both vertex lists with cross links, marked
// entering or leaving, and the pieces are collected by walking forward along both lists and
// switching lists at every intersection. Comparisons are exact except the orientation test.
#pragma once

#include "graph2d/obarray.h"
#include "graph2d/point.h"

/// One vertex of a polygon's list; positions in the list are pointers to it.
struct VERTEX
{
    C2DPoint point;
    VERTEX*  link = nullptr;     ///< the same intersection in the other polygon's list, or null
    int      entry = 1;          ///< for an intersection of the first polygon: 1 when it enters the second
    bool     inserted = false;   ///< an intersection vertex added by the clipping, not one of the input
    VERTEX*  prev = nullptr;     ///< list order; owned by the polygon
    VERTEX*  next = nullptr;
};

class CPolygon : public CObject
{
    KX_DECLARE_RUNTIME(CPolygon)

public:
    using POSITION = VERTEX*;

    CPolygon() = default;
    /// A new vertex for every vertex of the source: same point, no link, entry flag 1.
    CPolygon(const CPolygon& aOther);
    CPolygon& operator=(const CPolygon&) = delete;
    ~CPolygon() override { RemoveAll(); }

    /// Deletes every vertex.
    void RemoveAll();
    /// Appends a vertex (no link, entry flag 1).
    void AddVertex(const C2DPoint& aPoint);

    int      GetCount() const { return m_count; }
    POSITION GetHeadPosition() const { return m_head; }
    POSITION GetTailPosition() const { return m_tail; }
    /// The point at aPos; aPos moves to the next vertex (null after the last). A null
    /// position raises CInvalidArgException, as in GetPrev and GetAt.
    const C2DPoint& GetNext(POSITION& aPos) const;
    const C2DPoint& GetPrev(POSITION& aPos) const;
    const C2DPoint& GetAt(POSITION aPos) const;

    /// True when aPoint lies inside the polygon or on its outline; *aOnBoundary (when given)
    /// tells the second case.
    bool PointInPolygon(const C2DPoint& aPoint, bool* aOnBoundary = nullptr) const;

    /// Appends to aResult one new CPolygon per piece of the intersection of this polygon with
    /// aClip; the caller owns them. Neither polygon changes. A walk that does not come back to
    /// its start within the two vertex counts is dropped (self-intersecting input).
    void Intersect(const CPolygon& aClip, CObArray* aResult) const;

    /// Clockwise in a y-up system (negative enclosed area); false below three vertices.
    bool IsClockwise() const;
    /// Reverses a counter-clockwise polygon, keeping its first vertex first.
    void Orient();
    /// Inserts the intersections of aA and aB into both lists and links them; returns their
    /// number. Changes both polygons: only used on copies.
    static int ComputeIntersections(CPolygon& aA, CPolygon& aB);

private:
    POSITION insertBefore(POSITION aPos, const C2DPoint& aPoint);
    void     remove(POSITION aPos);
    static void checkPosition(POSITION aPos);

    VERTEX* m_head = nullptr;  ///< owned list of vertices
    VERTEX* m_tail = nullptr;
    int     m_count = 0;
};

/// True when the turn P → V → N is to the left or straight (y up).
bool VertexTurn(const C2DPoint& P, const C2DPoint& V, const C2DPoint& N);
