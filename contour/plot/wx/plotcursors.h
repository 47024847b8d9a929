// The cursors of a contour plot's mouse tools. The viewer's own cursors (numbers 10050 to
// 10064) are pictures "cursor-<number>.svg" of the program's pictures folder, drawn at 32
// pixels with their hot spots; the system's numbers, and a viewer cursor whose picture is
// missing or unreadable, give wx's stock cursor of PlotStockCursor (plotcanvas.h).
#pragma once

#include <wx/cursor.h>
#include <wx/image.h>

#include <filesystem>

namespace ContourSpace
{

/// The folder of the program's pictures (data/pictures). The program sets it at start; until
/// then every cursor is a stock one. Setting it forgets the cursors made so far.
void SetPlotPictureFolder(const std::filesystem::path& aFolder);
/// The folder SetPlotPictureFolder set; empty until then.
const std::filesystem::path& PlotPictureFolder();

/// The hot spot of a viewer cursor in pixels of its 32-pixel picture; false for a number
/// without a picture of its own.
bool PlotCursorHotSpot(unsigned aId, wxPoint& aHotSpot);

/// The picture of a viewer cursor, 32 × 32, its hot spot in the image's cursor options; an
/// invalid image when the number has no picture or the file is missing or unreadable.
wxImage PlotCursorImage(unsigned aId);

/// The cursor for a cursor number, made once per number and kept (GUI thread only).
const wxCursor& PlotCursor(unsigned aId);

} // namespace ContourSpace
