// The plot's context menu as plain items: what each entry reads and whether it applies, from
// what the plot holds. The window side builds its pop-up menu from these items.
#pragma once

#include "platform/cstr.h"

#include <vector>

namespace ContourSpace
{

class CContourManager;

/// What the menu depends on, collected from the plot at the right click.
struct CPlotMenuState
{
    bool bodies = false;
    bool textWindow = false;
    bool textWindowVisible = false;
    bool valueLabel = false;
    bool valueLabelVisible = false;
    bool profile = false;
    bool profileVisible = false;
    bool firstBodyMeshBased = false;
    bool viewHost = false;  ///< the plot sits in a document view, which can print
    bool titleVisible = false;
    bool scale = false;
    bool scaleVisible = false;
    int  commonBodyType = -1;
    bool flat = true;  ///< neither a 3D body nor a 3D surface
    int  historyCount = 0;
    bool elementsShown = false;
    bool elementProbe = false;
};

/// The state of aPlot; a plot without a title counts as one whose title is hidden.
CPlotMenuState PlotMenuStateOf(const CContourManager& aPlot, bool aViewHost);

/// One entry: a command (id and text), a separator, or a sub-menu with its own entries.
struct CPlotMenuItem
{
    enum Kind
    {
        Command,
        Separator,
        SubMenu,
    };
    Kind                       kind = Command;
    int                        id = 0;  ///< 0 for separators and sub-menus
    CString                    text;
    bool                       enabled = true;
    std::vector<CPlotMenuItem> items;
    unsigned                   picture = 0;  ///< the menu picture's number (plot-<n>.svg); 0: none
};

/// The menu with the check marks of the two switches that have no entry of their own
/// (a derived plot that adds entries for 39010 and 39018 shows them).
struct CPlotMenu
{
    std::vector<CPlotMenuItem> items;
    bool                       elementsChecked = false;
    bool                       elementProbeChecked = false;
};

/// The menu for aState; 28 of its entries carry a picture (the separator after "HV rozsah"
/// one too, which no toolkit shows).
CPlotMenu PlotContextMenu(const CPlotMenuState& aState);

/// The numbers of the menu's pictures, in the order they are loaded.
extern const unsigned kPlotMenuPictures[28];

/// The command entry aId anywhere in aItems, sub-menus included; null when there is none.
const CPlotMenuItem* FindPlotMenuItem(const std::vector<CPlotMenuItem>& aItems, int aId);

} // namespace ContourSpace
