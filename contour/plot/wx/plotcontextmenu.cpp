#include "contour/plot/wx/plotcontextmenu.h"

#include "contour/plot/plotmenurules.h"
#include "contour/plot/wx/plotimages.h"
#include "ui/commandids.h"
#include "ui/draw/wxtext.h"

#include <wx/menu.h>

#ifdef __WXGTK__
#include "ui/toolkitcall.h"
#endif

namespace ContourSpace
{

namespace
{
constexpr int kElementsCommand = 39010;
constexpr int kElementProbeCommand = 39018;

#ifdef __WXGTK__
// The image-item calls of the GTK that wx runs on (ToolkitCall). GtkImageMenuItem is deprecated
// but present in GTK 3.
struct CGtkImageItemCalls
{
    using TypeFromName = unsigned long (*)(const char*);
    using InstanceIsA = int (*)(void*, unsigned long);
    using SetAlways = void (*)(void*, int);
    using GetAlways = int (*)(void*);

    CGtkImageItemCalls()
    {
        typeFromName = ToolkitCall<TypeFromName>("g_type_from_name");
        instanceIsA = ToolkitCall<InstanceIsA>("g_type_check_instance_is_a");
        setAlways = ToolkitCall<SetAlways>("gtk_image_menu_item_set_always_show_image");
        getAlways = ToolkitCall<GetAlways>("gtk_image_menu_item_get_always_show_image");
    }
    /// aWidget when it is an image menu item, else null.
    void* imageItem(GtkWidget* aWidget) const
    {
        if (!aWidget || !typeFromName || !instanceIsA)
            return nullptr;
        const unsigned long type = typeFromName("GtkImageMenuItem");
        return type != 0 && instanceIsA(aWidget, type) ? aWidget : nullptr;
    }

    TypeFromName typeFromName = nullptr;
    InstanceIsA  instanceIsA = nullptr;
    SetAlways    setAlways = nullptr;
    GetAlways    getAlways = nullptr;
};

const CGtkImageItemCalls& gtkCalls()
{
    static const CGtkImageItemCalls calls;
    return calls;
}
#endif

/// aItem's picture is shown even where the desktop hides menu images (GTK 3's default).
void showImageAlways(wxMenuItem& aItem)
{
#ifdef __WXGTK__
    if (void* item = gtkCalls().imageItem(aItem.GetMenuItem()); item && gtkCalls().setAlways)
        gtkCalls().setAlways(item, 1);
#else
    (void)aItem;
#endif
}

/// The item appended with its picture (set before it joins the menu, so that the toolkit makes
/// an item that can show one).
wxMenuItem* appendPictured(wxMenu& aTarget, wxMenuItem* aItem, unsigned aPicture, const CPlotMenuBitmaps* aPictures)
{
    const wxBitmap* picture = aPictures && aPicture ? &aPictures->GetMenuBitmap(aPicture) : nullptr;
    if (picture && picture->IsOk())
        aItem->SetBitmap(*picture);
    aTarget.Append(aItem);
    if (picture && picture->IsOk())
        showImageAlways(*aItem);
    return aItem;
}

void AppendItems(wxMenu& aTarget, const std::vector<CPlotMenuItem>& aItems, const CPlotMenu& aMenu,
                 const CPlotMenuBitmaps* aPictures)
{
    for (const CPlotMenuItem& item : aItems)
        switch (item.kind)
        {
        case CPlotMenuItem::Separator: aTarget.AppendSeparator(); break;
        case CPlotMenuItem::SubMenu:
        {
            auto inner = std::make_unique<wxMenu>();
            AppendItems(*inner, item.items, aMenu, aPictures);
            auto* added = new wxMenuItem(&aTarget, wxID_ANY, ToWx(item.text), wxString(), wxITEM_NORMAL, inner.release());
            appendPictured(aTarget, added, item.picture, aPictures)->Enable(item.enabled);
            break;
        }
        case CPlotMenuItem::Command:
        {
            const bool ticked = item.id == kElementsCommand     ? aMenu.elementsChecked
                                : item.id == kElementProbeCommand ? aMenu.elementProbeChecked
                                                                  : false;
            const bool checkable = item.id == kElementsCommand || item.id == kElementProbeCommand;
            auto* added = new wxMenuItem(&aTarget, CommandId(item.id), ToWx(item.text), wxString(),
                                         checkable ? wxITEM_CHECK : wxITEM_NORMAL);
            appendPictured(aTarget, added, checkable ? 0 : item.picture, aPictures);
            if (checkable)
                added->Check(ticked);
            added->Enable(item.enabled);
            break;
        }
        }
}
} // namespace

std::unique_ptr<wxMenu> BuildPlotContextMenu(const CPlotMenu& aMenu, const CPlotMenuBitmaps* aPictures)
{
    auto menu = std::make_unique<wxMenu>();
    AppendItems(*menu, aMenu.items, aMenu, aPictures);
    return menu;
}

bool ShowsImageAlways(const wxMenuItem& aItem)
{
#ifdef __WXGTK__
    void* item = gtkCalls().imageItem(aItem.GetMenuItem());
    return item && gtkCalls().getAlways && gtkCalls().getAlways(item) != 0;
#else
    return aItem.GetBitmap().IsOk();
#endif
}

int PlotCommandOfMenuId(int aId)
{
    return CommandOfHighId(aId);
}

} // namespace ContourSpace
