// The small pictures of the plot's style dialogs: the bold, italic and underline buttons
// (10200 to 10202, 13 × 13), the colour buttons (10233 paint bucket, 10234 pen, 10235 letter
// "A", 17 × 17) and the limits dialog's "show all" (10238, 20 × 20). Each is the picture
// "plot-<number>.svg" of the folder SetPlotPictureFolder sets (plotcursors.h), drawn at its own
// size; where the file is missing or unreadable a plain drawing stands in.
#pragma once

#include "platform/gditypes.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <map>

namespace ContourSpace
{

/// The size a button picture is drawn at; wxDefaultSize for a number without a picture.
wxSize PlotButtonImageSize(unsigned aId);

/// The picture "plot-<aId>.svg" of the picture folder drawn at aSize; an invalid image when
/// the file is missing or unreadable.
wxImage PlotPicture(unsigned aId, wxSize aSize);

/// A button picture with a transparent background; an invalid image for a number without one.
wxImage PlotButtonImage(unsigned aId);

/// A colour button's picture (10233 to 10235) with the stripe from (1, 13) to (16, 16), right
/// and bottom exclusive, filled with aColour.
wxImage PlotColourButtonImage(unsigned aId, COLORREF aColour);

/// The 16 × 16 pictures of the plot's context menu (kPlotMenuPictures of plotmenurules.h),
/// loaded once per plot window from "plot-<number>.svg"; a picture whose file is missing or
/// unreadable is left out, and its entry shows no picture.
class CPlotMenuBitmaps
{
public:
    void LoadMenuBitmaps();
    void DeleteMenuBitmaps();
    /// The picture aId; an invalid bitmap when it is not loaded.
    const wxBitmap& GetMenuBitmap(unsigned aId) const;
    int GetLoadedCount() const { return static_cast<int>(m_bitmaps.size()); }

private:
    std::map<unsigned, wxBitmap> m_bitmaps;
};

} // namespace ContourSpace
