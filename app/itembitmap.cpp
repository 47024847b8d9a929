/*
 * LoadItemBitmap picks a picture number, renders it at a fixed size and flattens it over white,
 * then asks FindItemMarker for a row of the constant table. MarkerBitmap draws that row's arrow on
 * white, and DrawTransparent lays it on the picture. White links the last two: the background one
 * paints is the colour the other masks out.
 */
#include "app/itembitmap.h"

#include "app/steelpage.h"
#include "project/bodies/shape.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>

namespace
{
// Marker positions are pixels of a picture this size and are not scaled, so a change here would
// misplace them.
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 150;

struct SMarkerRow
{
    int         types[2];  ///< one or two types (the same twice for one)
    int         symmetric; ///< 1, 0, or -1 for either
    int         state;
    SItemMarker marker;
};

constexpr SMarkerRow kMarkers[] = {
    {{0, 1}, -1, 1, {221, 75, 72, 69, 7}},   {{0, 1}, 1, 0, {222, 74, 44, 7, 34}},
    {{0, 1}, 0, 0, {229, 74, 44, 7, 63}},    {{2, 2}, -1, 0, {225, 77, 73, 52, 7}},
    {{3, 3}, 1, 1, {226, 97, 72, 47, 7}},   {{3, 3}, 0, 1, {227, 97, 72, 47, 7}},
    {{3, 3}, 1, 0, {222, 117, 44, 7, 34}},  {{3, 3}, 0, 0, {229, 117, 44, 7, 63}},
    {{4, 4}, -1, 0, {228, 96, 73, 33, 7}},  {{9, 10}, -1, 0, {249, 74, 24, 7, 115}},
    {{11, 11}, -1, 0, {250, 74, 17, 7, 122}},
};
} // namespace

// Type 1, symmetric, state 0 fails the first row on its state and takes the second: marker 222 at
// (74, 44), 7 by 34. The result points into the constant table, so callers must not free it.
const SItemMarker* FindItemMarker(int aType, bool aSymmetric, int aState)
{
    for (const SMarkerRow& row : kMarkers)
        if ((row.types[0] == aType || row.types[1] == aType) && row.state == aState &&
            (row.symmetric < 0 || (row.symmetric == 1) == aSymmetric))
            return &row.marker;
    return nullptr;
}

void DrawTransparent(wxBitmap& aTarget, const wxBitmap& aOverlay, int aX, int aY, int aWidth, int aHeight,
                     const wxColour& aTransparent)
{
    if (!aTarget.IsOk() || !aOverlay.IsOk() || aWidth <= 0 || aHeight <= 0)
        return;
    wxImage overlay = aOverlay.ConvertToImage();
    // GetSubImage needs a rectangle inside the image, so a size larger than the overlay is cut
    // down first.
    const wxRect part = wxRect(0, 0, aWidth, aHeight).Intersect(wxRect(overlay.GetSize()));
    if (part.IsEmpty())
        return;
    overlay = overlay.GetSubImage(part);
    overlay.SetMaskColour(aTransparent.Red(), aTransparent.Green(), aTransparent.Blue());
    wxMemoryDC dc(aTarget);
    dc.DrawBitmap(wxBitmap(overlay), aX, aY, true);
}

wxBitmap MarkerBitmap(const SItemMarker& aMarker)
{
    wxBitmap bitmap(aMarker.width, aMarker.height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxColour red(208, 0, 0);
    dc.SetPen(wxPen(red));
    dc.SetBrush(wxBrush(red));
    const bool across = aMarker.width >= aMarker.height;
    const int  length = across ? aMarker.width : aMarker.height;
    const int  mid = (across ? aMarker.height : aMarker.width) / 2;
    // For 69 by 7, mid is 3 and head 6: the bar runs from 0 to 63, the tip is at 68. A 7 by 34
    // marker swaps the axes and points down.
    const int  head = std::min(6, length / 3);
    auto       at = [across](int along, int side) { return across ? wxPoint(along, side) : wxPoint(side, along); };
    // The bar, then the head at its far end (the depth it measures goes that way).
    const wxPoint bar[] = {at(0, mid - 1), at(length - head, mid - 1), at(length - head, mid + 1), at(0, mid + 1)};
    dc.DrawPolygon(4, bar);
    const wxPoint arrow[] = {at(length - head, 0), at(length - 1, mid), at(length - head, 2 * mid)};
    dc.DrawPolygon(3, arrow);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

wxBitmap LoadItemBitmap(const CShape3153* aShape, int aState)
{
    if (!aShape)
        return wxNullBitmap;
    // Zero counts as a picture number; only a negative one means none.
    const int number = aShape->pointsPicture >= 0 ? aShape->pointsPicture : aShape->dimensionPicture;
    if (number < 0)
        return wxNullBitmap;
    const wxBitmapBundle bundle = PictureBundle(("body-" + std::to_string(number)).c_str());
    if (!bundle.IsOk())
        return wxNullBitmap;
    // Drawn over white into a plain bitmap, so that the marker's mask applies as on any other.
    wxImage picture = bundle.GetBitmap(wxSize(kPictureWidth, kPictureHeight)).ConvertToImage();
    if (picture.HasAlpha())
    {
        const int      pixels = picture.GetWidth() * picture.GetHeight();
        unsigned char* rgb = picture.GetData();
        const unsigned char* alpha = picture.GetAlpha();
        // Colour 100 at alpha 51 becomes (5100 + 52020) / 255 = 224; alpha 0 gives pure white.
        for (int i = 0; i < pixels; ++i)
            for (int k = 0; k < 3; ++k)
                rgb[3 * i + k] = static_cast<unsigned char>((rgb[3 * i + k] * alpha[i] + 255 * (255 - alpha[i])) / 255);
        picture.ClearAlpha();
    }
    wxBitmap bitmap(picture, 24);
    if (const SItemMarker* marker = FindItemMarker(aShape->type, aShape->symmetric != 0, aState))
        DrawTransparent(bitmap, MarkerBitmap(*marker), marker->x, marker->y, marker->width, marker->height,
                        *wxWHITE);
    return bitmap;
}
