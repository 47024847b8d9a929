// The pictures of the body sheet's "Rozšířený styl" page: the mirror choices (10229 to 10232)
// and the rotation and extrusion panels (10227, 10228), from the plot's picture folder.
#pragma once

#include "contour/plot/wx/plotimages.h"

#include <wx/statbmp.h>

namespace ContourSpace
{

inline constexpr unsigned kMirrorPictures[4] = {10232, 10229, 10230, 10231};  ///< none, Y, X, both
inline constexpr unsigned kRotationPicture = 10227;
inline constexpr unsigned kExtrusionPicture = 10228;

/// A control showing picture aId at aSize, child of aParent; null when the picture is missing
/// (the page then shows its controls alone).
inline wxStaticBitmap* NewSheetPicture(wxWindow* aParent, unsigned aId, wxSize aSize)
{
    const wxImage image = PlotPicture(aId, aSize);
    return image.IsOk() ? new wxStaticBitmap(aParent, wxID_ANY, wxBitmap(image)) : nullptr;
}

} // namespace ContourSpace
