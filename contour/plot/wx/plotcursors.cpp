#include "contour/plot/wx/plotcursors.h"

#include "contour/plot/wx/plotcanvas.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxtext.h"

#include <wx/bmpbndl.h>

#include <iterator>
#include <map>
#include <string>

namespace ContourSpace
{

namespace
{
constexpr int kCursorPixels = 32;

std::filesystem::path& pictureFolder()
{
    static std::filesystem::path folder;
    return folder;
}

std::map<unsigned, wxCursor>& madeCursors()
{
    // Kept to the end and never destroyed: GTK may be gone before static destructors run.
    static auto* cursors = new std::map<unsigned, wxCursor>;
    return *cursors;
}

/// The picture file of a cursor number; empty when the folder has none.
std::filesystem::path picturePath(unsigned aId)
{
    if (pictureFolder().empty())
        return {};
    return pictureFolder() / ("cursor-" + std::to_string(aId) + ".svg");
}
} // namespace

void SetPlotPictureFolder(const std::filesystem::path& aFolder)
{
    pictureFolder() = aFolder;
    madeCursors().clear();
}

const std::filesystem::path& PlotPictureFolder()
{
    return pictureFolder();
}

bool PlotCursorHotSpot(unsigned aId, wxPoint& aHotSpot)
{
    // Where each picture points: the tip of the finger, the middle of the cross or of the
    // arrows, the centre of the magnifier's glass, the foot of the leader line.
    static const wxPoint kHotSpots[] = {
        {16, 15}, // 10050 new centre: four short strokes
        {12, 13}, // 10051 zoom out: magnifier with a minus
        {12, 13}, // 10052 zoom in: magnifier with a plus
        {12, 13}, // 10053 zoom window: magnifier with a dashed frame
        {14, 7},  // 10054 can be dragged: open hand
        {14, 12}, // 10055 dragging: grabbing hand
        {16, 5},  // 10056 free rotation: two curved arrows
        {16, 6},  // 10057 rotate left
        {11, 6},  // 10058 rotate right
        {26, 15}, // 10059 over a body or the title: pointing hand
        {15, 15}, // 10060 move freely: four-way arrows
        {15, 15}, // 10061 move vertically
        {15, 15}, // 10062 move horizontally
        {3, 26},  // 10063 new value label: label box with a leader line
        {3, 25},  // 10064 new dimension: dimension arrows
    };
    if (aId < 10050 || aId >= 10050 + std::size(kHotSpots))
        return false;
    aHotSpot = kHotSpots[aId - 10050];
    return true;
}

wxImage PlotCursorImage(unsigned aId)
{
    wxPoint hotSpot;
    if (!PlotCursorHotSpot(aId, hotSpot))
        return {};
    const std::filesystem::path path = picturePath(aId);
    if (path.empty())
        return {};
    const wxBitmapBundle bundle = LoadSvgPicture(path, wxSize(kCursorPixels, kCursorPixels));
    if (!bundle.IsOk())
        return {};
    wxImage image = bundle.GetBitmap(wxSize(kCursorPixels, kCursorPixels)).ConvertToImage();
    if (!image.IsOk())
        return {};
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotSpot.x);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotSpot.y);
    return image;
}

const wxCursor& PlotCursor(unsigned aId)
{
    std::map<unsigned, wxCursor>& cursors = madeCursors();
    auto found = cursors.find(aId);
    if (found == cursors.end())
    {
        const wxImage image = PlotCursorImage(aId);
        found = cursors.emplace(aId, image.IsOk() ? wxCursor(image) : wxCursor(PlotStockCursor(aId))).first;
    }
    return found->second;
}

} // namespace ContourSpace
