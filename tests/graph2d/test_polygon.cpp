// Polygon clipping and the point-in-polygon test: the hand-worked cases, the boundaries, and
// random simple polygons against Boost.Geometry.
#include "graph2d/polygon.h"

// Exact intersection points, not rescaled to integers, for a 1e-9 comparison.
#define BOOST_GEOMETRY_NO_ROBUSTNESS
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace
{
using Pts = std::vector<std::pair<double, double>>;

CPolygon Make(const Pts& aPoints)
{
    CPolygon p;
    for (auto [x, y] : aPoints)
        p.AddVertex(C2DPoint(x, y));
    return p;
}

Pts PointsOf(const CPolygon& aPolygon)
{
    Pts                out;
    CPolygon::POSITION pos = aPolygon.GetHeadPosition();
    while (pos)
    {
        const C2DPoint& p = aPolygon.GetNext(pos);
        out.emplace_back(p.GetX(), p.GetY());
    }
    return out;
}

/// The pieces of an intersection, owned.
std::vector<std::unique_ptr<CPolygon>> Clip(const CPolygon& aPiece, const CPolygon& aClip)
{
    CObArray result;
    aPiece.Intersect(aClip, &result);
    std::vector<std::unique_ptr<CPolygon>> pieces;
    for (CObject* o : result)
        pieces.emplace_back(static_cast<CPolygon*>(o));
    return pieces;
}

double Area(const CPolygon& aPolygon)
{
    const Pts p = PointsOf(aPolygon);
    double    twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        twice += a.first * b.second - b.first * a.second;
    }
    return std::fabs(twice) / 2.0;
}

const Pts kRect = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
} // namespace

TEST(PolygonClip, HandWorkedCases)
{
    struct Case
    {
        const char*      name;
        Pts              piece;
        std::vector<Pts> expected;
    };
    const Case cases[] = {
        {"inside", {{2, 2}, {2, 8}, {8, 8}}, {{{2, 2}, {2, 8}, {8, 8}}}},
        {"outside", {{20, 20}, {20, 30}, {30, 30}}, {}},
        {"rectangle inside a large piece", {{-5, -5}, {-5, 20}, {20, 20}, {20, -5}}, {kRect}},
        // The entering crossing on the square's closing edge starts the walk.
        {"overlapping square", {{5, 5}, {5, 15}, {15, 15}, {15, 5}}, {{{10, 5}, {5, 5}, {5, 10}, {10, 10}}}},
        {"touching at a corner", {{10, 10}, {10, 20}, {20, 20}, {20, 10}}, {}},
        {"two crossings through a side", {{5, 2}, {5, 8}, {15, 5}}, {{{10, 3.5}, {5, 2}, {5, 8}, {10, 6.5}}}},
        // An edge along the rectangle's side: the shared vertices decide.
        {"edge along a side", {{10, 2}, {10, 8}, {15, 8}, {15, 2}}, {}},
        {"piece sharing a side inside", {{0, 2}, {0, 8}, {5, 8}, {5, 2}}, {{{0, 2}, {0, 8}, {5, 8}, {5, 2}}}},
        // Counter-clockwise input is reversed first: [1, 2, 3, 4] becomes [1, 4, 3, 2].
        {"counter-clockwise piece", {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, {{{2, 2}, {2, 8}, {8, 8}, {8, 2}}}},
    };
    const CPolygon rect = Make(kRect);
    for (const Case& c : cases)
    {
        const auto pieces = Clip(Make(c.piece), rect);
        ASSERT_EQ(pieces.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(PointsOf(*pieces[i]), c.expected[i]) << c.name;
    }
}

TEST(PolygonClip, SeveralPiecesAndInputsUnchanged)
{
    // A comb whose two teeth reach into the rectangle from below.
    const Pts      combPts = {{2, -5}, {2, 5}, {4, 5}, {4, -2}, {6, -2}, {6, 5}, {8, 5}, {8, -5}};
    const CPolygon comb = Make(combPts), rect = Make(kRect);
    const auto     pieces = Clip(comb, rect);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_DOUBLE_EQ(Area(*pieces[0]) + Area(*pieces[1]), 20.0);
    EXPECT_EQ(PointsOf(comb), combPts);
    EXPECT_EQ(PointsOf(rect), kRect);
}

TEST(PolygonClip, Orientation)
{
    CPolygon ccw = Make({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    EXPECT_FALSE(ccw.IsClockwise());
    ccw.Orient();
    EXPECT_EQ(PointsOf(ccw), (Pts{{1, 0}, {1, 1}, {2, 1}, {2, 0}}));
    EXPECT_TRUE(ccw.IsClockwise());

    // An anticlockwise polygon of many vertices is still recognised and reversed, so that
    // clipping a many-sided region keeps the part inside the rectangle.
    CPolygon circle;
    for (int i = 0; i < 100; ++i)
        circle.AddVertex(C2DPoint(5 + 8 * std::cos(i * std::numbers::pi / 50), 5 + 8 * std::sin(i * std::numbers::pi / 50)));
    EXPECT_FALSE(circle.IsClockwise());
    const auto pieces = Clip(circle, Make(kRect));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_DOUBLE_EQ(Area(*pieces[0]), 100.0);
}

TEST(PolygonClip, PositionsAndDegenerateInput)
{
    const CPolygon     p = Make({{0, 0}, {1, 1}});
    CPolygon::POSITION pos = p.GetTailPosition();
    EXPECT_EQ(p.GetPrev(pos).GetX(), 1.0);
    EXPECT_EQ(p.GetAt(pos).GetX(), 0.0);
    pos = nullptr;
    EXPECT_THROW(p.GetNext(pos), CInvalidArgException);
    EXPECT_THROW(p.GetAt(nullptr), CInvalidArgException);

    // Self-intersecting and repeated-vertex input ends, whatever it yields.
    const CPolygon rect = Make(kRect);
    Clip(Make({{-5, -5}, {15, 15}, {15, -5}, {-5, 15}}), rect);
    Clip(Make({{5, 5}, {5, 5}, {15, 5}, {15, 5}, {5, 15}}), rect);
    Clip(Make({{5, 5}, {15, 15}}), rect);
    EXPECT_EQ(Clip(CPolygon(), rect).size(), 1u);  // the empty piece, as it came
}

TEST(PointInPolygon, BoundariesAndInside)
{
    const CPolygon square = Make(kRect);
    const CPolygon triangle = Make({{0, 0}, {5, 10}, {10, 0}});
    struct Case
    {
        const CPolygon* polygon;
        double          x, y;
        bool            inside, onBoundary;
    };
    const Case cases[] = {
        {&square, 5, 5, true, false},      {&square, 15, 5, false, false},   {&square, 5, 10, true, true},
        {&square, 0, 5, true, true},       {&square, 10, 0, true, true},     {&square, -1, 10, false, false},
        {&triangle, 2.5, 5, true, true},   {&triangle, 5, 1, true, false},   {&triangle, 9, 9, false, false},
        {&triangle, 5, 10, true, true},    // the apex, where the outline only touches its line
        {&triangle, 4, 10, false, false},  {&triangle, 0, 0, true, true},
    };
    for (const Case& c : cases)
    {
        bool       on = false;
        const bool in = c.polygon->PointInPolygon(C2DPoint(c.x, c.y), &on);
        EXPECT_EQ(in, c.inside) << c.x << "," << c.y;
        EXPECT_EQ(on, c.onBoundary) << c.x << "," << c.y;
    }
}

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;

namespace
{
/// A random polygon that is star-shaped around its centre, hence simple: the vertices go once
/// round the centre with no angular gap of π or more.
Pts RandomStar(std::mt19937& aRng, double aCx, double aCy, double aRadius, int aVertices)
{
    std::uniform_real_distribution<double> jitter(0.0, 0.4), radius(0.2 * aRadius, aRadius);
    Pts                                    pts;
    for (int i = 0; i < aVertices; ++i)
    {
        const double a = 2 * std::numbers::pi * (i + jitter(aRng)) / aVertices;
        const double r = radius(aRng);
        pts.emplace_back(aCx + r * std::cos(a), aCy + r * std::sin(a));
    }
    return pts;
}

double BoostIntersectionArea(const Pts& a, const Pts& b)
{
    BPolygon pa, pb;
    for (auto [x, y] : a)
        bg::append(pa.outer(), BPoint(x, y));
    for (auto [x, y] : b)
        bg::append(pb.outer(), BPoint(x, y));
    bg::correct(pa);
    bg::correct(pb);
    std::vector<BPolygon> out;
    bg::intersection(pa, pb, out);
    double area = 0.0;
    for (const BPolygon& p : out)
        area += bg::area(p);
    return area;
}
} // namespace

TEST(PolygonClip, RandomSimplePolygonsAgreeWithBoostGeometry)
{
    std::mt19937                           rng(20240611);
    std::uniform_real_distribution<double> centre(-1.0, 1.0);
    std::uniform_int_distribution<int>     vertices(3, 120);
    int                                    multiPiece = 0;
    for (int trial = 0; trial < 400; ++trial)
    {
        const Pts a = RandomStar(rng, centre(rng), centre(rng), 1.5, vertices(rng));
        // Every other trial clips with a rectangle, as the charts do.
        const Pts b = trial % 2 ? RandomStar(rng, centre(rng), centre(rng), 1.5, vertices(rng))
                                : Pts{{-0.7, -0.4}, {-0.7, 0.9}, {0.6, 0.9}, {0.6, -0.4}};
        const auto pieces = Clip(Make(a), Make(b));
        double     area = 0.0;
        for (const auto& piece : pieces)
            area += Area(*piece);
        multiPiece += pieces.size() > 1;
        const double expected = BoostIntersectionArea(a, b);
        EXPECT_NEAR(area, expected, 1e-9 * std::max(expected, 1e-3)) << "trial " << trial;
    }
    EXPECT_GT(multiPiece, 10);  // the trials include intersections of several pieces
}
