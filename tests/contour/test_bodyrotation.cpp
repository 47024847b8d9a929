// A body's turn: picked points turned back, and an interactive rotation whose figure follows the
// mouse on a screen whose y grows downwards.
#include "contour/model/bodyrotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{
constexpr double kPi = std::numbers::pi;

TEST(BodyRotation, RotateBackUndoesTheBodysTurn)
{
    struct Case
    {
        std::string name;
        CDblPoint   p, centre;
        double      degrees;
        CDblPoint   expected;
    };
    const std::vector<Case> cases{
        {"no turn", {3, 4}, {1, 1}, 0, {3, 4}},
        {"90 degrees about (1, 1)", {1, 2}, {1, 1}, 90, {2, 1}},
        {"-90 degrees", {1, 2}, {1, 1}, -90, {0, 1}},
        {"half a turn about the origin", {2, 0}, {0, 0}, 180, {-2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CDblPoint back = RotateBack(c.p, c.centre, c.degrees);
        EXPECT_NEAR(back.x, c.expected.x, 1e-12);
        EXPECT_NEAR(back.y, c.expected.y, 1e-12);
    }
}

TEST(BodyRotation, DragAngleIsCounterClockwiseOnScreen)
{
    const CPoint centre{100, 100};
    const CPoint right{110, 100}, up{100, 90};  // "up" has the smaller pixel y
    EXPECT_NEAR(TrackDragAngle(0, right, centre, up), kPi / 2, 1e-12);
    EXPECT_NEAR(TrackDragAngle(0, up, centre, right), -kPi / 2, 1e-12);
    EXPECT_NEAR(TrackDragAngle(30, right, centre, up), kPi / 6 + kPi / 2, 1e-12);
    EXPECT_NEAR(TrackDragAngle(30, right, centre, right), kPi / 6, 1e-12);
}

TEST(BodyRotation, TurnedFigureFollowsTheMouse)
{
    const CPoint centre{100, 100};
    const CPoint start{110, 100};
    for (CPoint at : {CPoint{100, 90}, CPoint{90, 100}, CPoint{100, 110}})
    {
        SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
        const double angle = TrackDragAngle(0, start, centre, at);
        const CPoint turned = TurnPixel(start, centre, angle);
        // the cosine of a quarter turn is not exactly 0, so allow the truncation's pixel
        EXPECT_LE(std::abs(turned.x - at.x), 1);
        EXPECT_LE(std::abs(turned.y - at.y), 1);
    }
}

TEST(BodyRotation, TurnedPixelIsTruncated)
{
    // (107.07, 92.93) for an eighth of a turn counter-clockwise on the screen
    EXPECT_EQ(TurnPixel({110, 100}, {100, 100}, kPi / 4), CPoint(107, 92));
    EXPECT_EQ(TurnPixel({100, 100}, {100, 100}, 1.0), CPoint(100, 100));
}

} // namespace
