#include "contour/model/bandfill.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ContourSpace;

TEST(ColourMap, ValueToColorRowsAndSnapping)
{
    CColorManager map;
    struct Case { double value; double r, g, b; };
    const Case cases[] = {
        {0.0, 1, 0, 1},          {0.5, 0, 1, 0.5},      {1.0, 1, 0, 0},      {0.1, 0.5, 0, 1},
        {0.3, 0, 0.5, 1},        {0.7, 0.5, 1, 0},      {0.9, 1, 0.5, 0},
        {-0.0000005, 1, 0, 1},   {1.0000005, 1, 0, 0},  {-0.00001, 0.9, 0.9, 0.9},
        {NAN, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        double rgb[3];
        map.ValueToColor(c.value, rgb);
        EXPECT_NEAR(rgb[0], c.r, 1e-9) << c.value;
        EXPECT_NEAR(rgb[1], c.g, 1e-9) << c.value;
        EXPECT_NEAR(rgb[2], c.b, 1e-9) << c.value;
    }
    double rgb[3];
    map.SetRange(10, 20);
    map.ValueToColor(9.9999995, rgb);  // snapping applies only near 0 and 1
    EXPECT_EQ(rgb[0], 0.9);
    map.SetRange(3, 3);
    map.ValueToColor(3, rgb);
    EXPECT_EQ(rgb[0] + rgb[1] + rgb[2], 0);
    map.ValueToColor(4, rgb);
    EXPECT_EQ(rgb[0], 0.9);
}

TEST(ColourMap, DefaultColoursAndIndexMap)
{
    CColorManager map;
    for (int id : {0, 9, 13, -1})
        map.AddDefaultColor(id);
    EXPECT_EQ(map.GetColor(0), 0x8080FFu);
    EXPECT_EQ(map.GetColor(1), 0xDBA6C1u);
    EXPECT_EQ(map.GetColor(2), 0xFFFF80u);  // 13 takes default 3
    EXPECT_EQ(map.GetColor(3), 0xDBA6C1u);  // -1 takes default 9
    EXPECT_EQ(map.GetColorName(2), CString(L"MP 13"));
    EXPECT_EQ(map.GetColorId(2), 13);
    map.SetIndexSize(2);
    map.SetIndex(1, 2);
    EXPECT_EQ(map.GetIndexedColor(1), 0xFFFF80u);
    EXPECT_EQ(map.GetIndexedColor(-1), 0xFFFFFFu);
    EXPECT_THROW(map.GetIndexedColor(2), CInvalidArgException);
}

TEST(BandFill, LevelPointOnEdge)
{
    double x = 0, y = 0;
    EXPECT_EQ(LevelPointOnEdge(0, 0, 0.5, 1, 0, 0.5, 0.5, &x, &y), -1);
    EXPECT_EQ(LevelPointOnEdge(0, 0, 0.5, 1, 0, 0.5, 0.6, &x, &y), 0);
    EXPECT_EQ(LevelPointOnEdge(0, 0, 0, 2, 4, 1, 0.25, &x, &y), 1);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_EQ(LevelPointOnEdge(0, 0, 0, 2, 4, 1, 1.5, &x, &y), 0);
}

namespace
{
/// Records every piece as a polygon of its corners.
class Recorder : public IBandSink
{
public:
    void Triangle(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c) override { pieces.push_back({a, b, c}); }
    void Quad(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c, const CBandVertex& d) override
    {
        pieces.push_back({a, b, c, d});
    }
    std::vector<std::vector<CBandVertex>> pieces;
};

double area(const std::vector<CBandVertex>& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i)
        s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::abs(s) / 2;
}

/// The band of a value: -1 below 0, 0..4 the five bands, 5 above 1.
int bandOf(double v)
{
    return v < 0 ? -1 : v > 1 ? 5 : std::min(4, int(std::floor(v / 0.2)));
}
} // namespace

TEST(BandFill, PiecesTileTheTriangleAndEachLiesInOneBand)
{
    struct Case { double v1, v2, v3; size_t pieces; };
    const Case cases[] = {
        {0.41, 0.45, 0.52, 1},  // one band: the whole triangle
        {0.3, 0.3, 0.3, 1},     // flat
        {0.4, 0.4, 0.4, 1},     // flat on a border
        {0.0, 0.5, 1.0, 6},     // cut at 0.2 .. 0.8; the band of B is a quad and a triangle
        {-2.4, 0.5, 3.0, 0},    // far outside on both sides: grey below and above
        {-5.0, -4.0, -3.0, 1},  // wholly below 0: still drawn, grey
        {1e12, 0.1, -1e12, 0},  // far values cost no more than near ones
    };
    CColorManager map;
    for (const Case& c : cases)
    {
        Recorder rec;
        const double x[3] = {0, 4, 1}, y[3] = {0, 1, 3};
        FillTriangleBands(map, 0, x[0], y[0], c.v1, x[1], y[1], c.v2, x[2], y[2], c.v3, rec);
        if (c.pieces)
        {
            EXPECT_EQ(rec.pieces.size(), c.pieces) << c.v1 << " " << c.v2 << " " << c.v3;
        }
        EXPECT_LE(rec.pieces.size(), 9u);
        double total = 0;
        for (const auto& piece : rec.pieces)
        {
            total += area(piece);
            double lo = piece[0].value, hi = piece[0].value;
            for (const auto& v : piece)
            {
                lo = std::min(lo, v.value);
                hi = std::max(hi, v.value);
            }
            // One band: the piece's middle value decides, and both ends stay within it.
            const int band = bandOf((lo + hi) / 2);
            const double bottom = band < 0 ? -INFINITY : band * 0.2, top = band > 4 ? INFINITY : band * 0.2 + 0.2;
            EXPECT_GE(lo, bottom - 1e-12);
            EXPECT_LE(hi, top + 1e-12);
            for (const auto& v : piece)
            {
                double expected[3];
                map.ValueToColor(v.value, expected);
                if (band < 0 || band > 4)
                    expected[0] = expected[1] = expected[2] = 0.9;  // outside 0..1: flat grey
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(v.rgb[k], expected[k], 1e-12);
            }
        }
        EXPECT_NEAR(total, area({{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}}), 1e-9) << c.v1 << " " << c.v2;
    }
}

TEST(BandFill, ReliefKeepsCornerHeightsAndLiftsCutsToTheirLevel)
{
    CColorManager map;
    Recorder flat, relief;
    FillTriangleBands(map, 0, 0, 0, 0.0, 4, 1, 0.5, 1, 3, 1.0, flat);
    FillTriangleBands3D(map, 0, 0, 0, 3, 0.0, 4, 1, 5, 0.5, 1, 3, 7, 1.0, relief);
    ASSERT_EQ(relief.pieces.size(), flat.pieces.size());
    const double corners[3][3] = {{0, 0, 3}, {4, 1, 5}, {1, 3, 7}};
    for (size_t i = 0; i < relief.pieces.size(); ++i)
        for (size_t k = 0; k < relief.pieces[i].size(); ++k)
        {
            const CBandVertex& v = relief.pieces[i][k];
            EXPECT_EQ(v.x, flat.pieces[i][k].x);
            EXPECT_EQ(flat.pieces[i][k].z, 0.0);
            double z = v.value;  // a cut point
            for (const auto& c : corners)
                if (v.x == c[0] && v.y == c[1])
                    z = c[2];
            EXPECT_EQ(v.z, z) << v.x << " " << v.y;
        }
}

TEST(BandFill, StartingAtZeroLeavesWhatLiesBelowZeroUndrawn)
{
    // With the fill starting at zero the pieces are those of the full fill less the ones below
    // 0: a triangle wholly below 0 gives none, whatever its distance from 0.
    struct Case { double v1, v2, v3; };
    const Case cases[] = {
        {-0.5, -0.4, -0.3}, {-0.1, -0.05, -0.02}, {-0.5, 0.5, 1.0}, {-2.4, 0.5, 3.0},
        {0.0, 0.5, 1.0},    {-1e12, 0.1, 1e12},   {0.0, 0.0, 0.0},
    };
    CColorManager map;
    const double x[3] = {0, 4, 1}, y[3] = {0, 1, 3};
    for (const Case& c : cases)
    {
        Recorder full, fromZero;
        FillTriangleBands(map, 0, x[0], y[0], c.v1, x[1], y[1], c.v2, x[2], y[2], c.v3, full);
        FillTriangleBands(map, 1, x[0], y[0], c.v1, x[1], y[1], c.v2, x[2], y[2], c.v3, fromZero);
        std::vector<std::vector<CBandVertex>> expected;
        for (const auto& piece : full.pieces)
        {
            double hi = piece[0].value;
            for (const auto& v : piece)
                hi = std::max(hi, v.value);
            if (hi > 0 || (hi == 0 && c.v1 == 0 && c.v2 == 0 && c.v3 == 0))
                expected.push_back(piece);
        }
        ASSERT_EQ(fromZero.pieces.size(), expected.size()) << c.v1 << " " << c.v2 << " " << c.v3;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_EQ(fromZero.pieces[i].size(), expected[i].size());
            for (size_t k = 0; k < expected[i].size(); ++k)
            {
                EXPECT_EQ(fromZero.pieces[i][k].x, expected[i][k].x);
                EXPECT_EQ(fromZero.pieces[i][k].y, expected[i][k].y);
                EXPECT_EQ(fromZero.pieces[i][k].value, expected[i][k].value);
                EXPECT_GE(fromZero.pieces[i][k].value, 0.0);
            }
        }
    }
    Recorder below;
    FillTriangleBands3D(map, 1, 0, 0, 0, -0.5, 4, 1, 0, -0.3, 1, 3, 0, -0.25, below);
    EXPECT_TRUE(below.pieces.empty()) << "the relief fill alike";
}
