// The plot's context menu as a wxMenu, built in code from the window-free entries of
// plotmenurules.h: the same ids, texts, sub-menus and greyed entries. The entries carry no
// pictures (GTK 3 does not show menu images).
#pragma once

#include <memory>

class wxMenu;

namespace ContourSpace
{

struct CPlotMenu;

/// The menu for aMenu; the caller owns it. Its items carry the commands as wx ids
/// (CommandId of ui/commandids.h: the plot's numbers lie above wx's limit for menu ids), which
/// PlotCommandOfMenuId turns back. Entries for the element switch (39010) and the
/// element probe (39018), which only derived plots add, are check items ticked as aMenu says.
std::unique_ptr<wxMenu> BuildPlotContextMenu(const CPlotMenu& aMenu);
/// The plot's command of a chosen item's id.
int PlotCommandOfMenuId(int aId);

} // namespace ContourSpace
