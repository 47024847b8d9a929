#include "contour/plot/wx/plotcontextmenu.h"

#include "contour/plot/plotmenurules.h"
#include "ui/commandids.h"
#include "ui/draw/wxtext.h"

#include <wx/menu.h>

namespace ContourSpace
{

namespace
{
constexpr int kElementsCommand = 39010;
constexpr int kElementProbeCommand = 39018;

void AppendItems(wxMenu& aTarget, const std::vector<CPlotMenuItem>& aItems, const CPlotMenu& aMenu)
{
    for (const CPlotMenuItem& item : aItems)
        switch (item.kind)
        {
        case CPlotMenuItem::Separator: aTarget.AppendSeparator(); break;
        case CPlotMenuItem::SubMenu:
        {
            auto inner = std::make_unique<wxMenu>();
            AppendItems(*inner, item.items, aMenu);
            wxMenuItem* added = aTarget.AppendSubMenu(inner.release(), ToWx(item.text));
            added->Enable(item.enabled);
            break;
        }
        case CPlotMenuItem::Command:
        {
            const bool ticked = item.id == kElementsCommand     ? aMenu.elementsChecked
                                : item.id == kElementProbeCommand ? aMenu.elementProbeChecked
                                                                  : false;
            const bool checkable = item.id == kElementsCommand || item.id == kElementProbeCommand;
            wxMenuItem* added = aTarget.Append(CommandId(item.id), ToWx(item.text), wxString(),
                                               checkable ? wxITEM_CHECK : wxITEM_NORMAL);
            if (checkable)
                added->Check(ticked);
            added->Enable(item.enabled);
            break;
        }
        }
}
} // namespace

std::unique_ptr<wxMenu> BuildPlotContextMenu(const CPlotMenu& aMenu)
{
    auto menu = std::make_unique<wxMenu>();
    AppendItems(*menu, aMenu.items, aMenu);
    return menu;
}

int PlotCommandOfMenuId(int aId)
{
    return CommandOfHighId(aId);
}

} // namespace ContourSpace
