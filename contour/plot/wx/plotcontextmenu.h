// The plot's context menu as a wxMenu, built in code from the window-free entries of
// plotmenurules.h: the same ids, texts, sub-menus, greyed entries and pictures. GTK 3 hides
// menu images unless an item is told to show its image always; the pictured items are.
#pragma once

#include <memory>

class wxMenu;
class wxMenuItem;

namespace ContourSpace
{

struct CPlotMenu;
class CPlotMenuBitmaps;

/// The menu for aMenu; the caller owns it. Its items carry the commands as wx ids
/// (CommandId of ui/commandids.h: the plot's numbers lie above wx's limit for menu ids), which
/// PlotCommandOfMenuId turns back. Entries for the element switch (39010) and the
/// element probe (39018), which only derived plots add, are check items ticked as aMenu says.
/// Entries with a picture show it from aPictures (not owned; null: no pictures).
std::unique_ptr<wxMenu> BuildPlotContextMenu(const CPlotMenu& aMenu, const CPlotMenuBitmaps* aPictures = nullptr);
/// True when the toolkit shows aItem's picture whatever the desktop's setting for menu images.
bool ShowsImageAlways(const wxMenuItem& aItem);
/// The plot's command of a chosen item's id.
int PlotCommandOfMenuId(int aId);

} // namespace ContourSpace
