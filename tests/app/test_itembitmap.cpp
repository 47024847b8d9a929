// The body pictures with their markers: the table of markers, and a marker drawn so that its
// white leaves the picture as it was.
#include "app/itembitmap.h"
#include "app/steelpage.h"
#include "project/bodies/shape.h"

#include <gtest/gtest.h>

#include <wx/image.h>

namespace
{
wxColour pixel(const wxBitmap& aBitmap, int aX, int aY)
{
    const wxImage image = aBitmap.ConvertToImage();
    return wxColour(image.GetRed(aX, aY), image.GetGreen(aX, aY), image.GetBlue(aX, aY));
}
} // namespace

TEST(ItemBitmap, MarkersByTypeSymmetryAndState)
{
    const struct
    {
        int  type;
        bool symmetric;
        int  state;
        int  id;  ///< 0: none
    } cases[] = {
        {0, true, 1, 221},  {1, false, 1, 221}, {0, true, 0, 222},  {1, false, 0, 229}, {2, true, 0, 225},
        {2, true, 1, 0},    {3, true, 1, 226},  {3, false, 1, 227}, {3, true, 0, 222},  {3, false, 0, 229},
        {4, true, 0, 228},  {9, false, 0, 249}, {10, false, 0, 249}, {11, false, 0, 250}, {11, false, 1, 0},
        {5, false, 0, 0},   {8, false, 1, 0},   {-1, true, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " symmetric " << c.symmetric << " state " << c.state);
        const SItemMarker* marker = FindItemMarker(c.type, c.symmetric, c.state);
        EXPECT_EQ(marker ? marker->id : 0, c.id);
    }
    const SItemMarker* ring = FindItemMarker(3, false, 0);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->x, 117);
    EXPECT_EQ(ring->y, 44);
    EXPECT_EQ(ring->height, 63);
}

TEST(ItemBitmap, MarkerOverThePictureWithWhiteClear)
{
    CShape3153 bar;
    ASSERT_TRUE(bar.BuildDefault(kShapeBar, 1));
    const wxBitmap plain = PictureBundle("body-238").GetBitmap(wxSize(160, 150));
    ASSERT_TRUE(plain.IsOk());
    const wxBitmap marked = LoadItemBitmap(&bar, 0);  // marker 222: 7 × 34 at (74, 44)
    ASSERT_TRUE(marked.IsOk());
    EXPECT_EQ(marked.GetSize(), plain.GetSize());
    const wxColour centre = pixel(marked, 77, 60);
    EXPECT_GT(centre.Red(), 150);
    EXPECT_LT(centre.Green(), 60);
    // The marker's white beside its bar, and everything outside it, stays the picture's.
    for (auto [x, y] : {std::pair{74, 50}, std::pair{80, 50}, std::pair{100, 30}, std::pair{10, 10}})
        EXPECT_EQ(pixel(marked, x, y), pixel(plain, x, y)) << x << ", " << y;

    // A state without a marker gives the plain picture; no shape, no picture.
    CShape3153 rod;
    ASSERT_TRUE(rod.BuildDefault(kShapeRod, 1));
    const wxBitmap rodPlain = LoadItemBitmap(&rod, 1);
    ASSERT_TRUE(rodPlain.IsOk());
    EXPECT_EQ(pixel(rodPlain, 100, 76), pixel(PictureBundle("body-242").GetBitmap(wxSize(160, 150)), 100, 76));
    EXPECT_FALSE(LoadItemBitmap(nullptr, 0).IsOk());

    // DrawTransparent leaves the target alone outside the overlay's part.
    wxBitmap target = plain;
    DrawTransparent(target, MarkerBitmap({228, 0, 0, 33, 7}), 150, 140, 33, 7, *wxWHITE);
    EXPECT_EQ(pixel(target, 149, 139), pixel(plain, 149, 139));
}
