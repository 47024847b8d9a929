// The pictures of the bodies with the marker of the side or cut they are about: a body's
// picture from data/pictures with a marker bar drawn over it, white in the marker being clear.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

class CShape3153;

/// Where a marker goes on a body's picture: its number (221 … 250), position and size in pixels.
struct SItemMarker
{
    int id;
    int x, y;
    int width, height;
};

/// The marker of a body of type aType and symmetry flag aSymmetric in state aState (0 or 1);
/// null where the picture has none.
const SItemMarker* FindItemMarker(int aType, bool aSymmetric, int aState);

/// Copies the aWidth × aHeight corner of aOverlay onto aTarget at (aX, aY); overlay pixels of
/// the colour aTransparent leave aTarget as it was.
void DrawTransparent(wxBitmap& aTarget, const wxBitmap& aOverlay, int aX, int aY, int aWidth, int aHeight,
                     const wxColour& aTransparent);

/// The marker bitmap aId at its size: a red bar along its length with an arrow head, on white.
wxBitmap MarkerBitmap(const SItemMarker& aMarker);

/// The picture of aShape (its points picture, else its dimension picture) with the marker of
/// its type, flag and aState drawn on; without a marker the plain picture; an invalid bitmap
/// without a shape or picture.
wxBitmap LoadItemBitmap(const CShape3153* aShape, int aState);
