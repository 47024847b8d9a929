#include "app/menuhelp.h"

#include "app/durenoxapp.h"
#include "ui/commandids.h"
#include "ui/toolkitcall.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <cstdio>

namespace
{
// The few toolkit calls this needs (ToolkitCall: wx runs on the toolkit, so it is loaded).
using ConnectFn = unsigned long (*)(void* aInstance, const char* aSignal, void (*aHandler)(), void* aData,
                                    void (*aDestroy)(void*, void*), int aFlags);
using KeyvalFn = int (*)(const void* aEvent, unsigned* aKeyval);
using SelectedItemFn = void* (*)(void* aMenuShell);
using CancelFn = void (*)(void* aMenuShell);

struct SToolkit
{
    ConnectFn      connect = nullptr;
    KeyvalFn       keyval = nullptr;
    SelectedItemFn selectedItem = nullptr;
    CancelFn       cancel = nullptr;

    bool IsOk() const { return connect && keyval && selectedItem && cancel; }
};

const SToolkit& toolkit()
{
    static const SToolkit calls = [] {
        SToolkit t;
        t.connect = ToolkitCall<ConnectFn>("g_signal_connect_data");
        t.keyval = ToolkitCall<KeyvalFn>("gdk_event_get_keyval");
        t.selectedItem = ToolkitCall<SelectedItemFn>("gtk_menu_shell_get_selected_item");
        t.cancel = ToolkitCall<CancelFn>("gtk_menu_shell_cancel");
        if (!t.IsOk())
        {
            // The loader may have no reason to give (another caller took it first).
            const char* reason = dlerror();
            std::fprintf(stderr, "kalorix: F1 in menus is not available: %s\n",
                         reason ? reason : "the toolkit lacks a function it needs");
        }
        return t;
    }();
    return calls;
}

constexpr unsigned kKeyF1 = 0xFFBE;  // the F1 key symbol

/// The "key-press-event" handler of a menu; aMenu is the wx menu of the toolkit's menu.
int onMenuKey(void* aToolkitMenu, const void* aEvent, void* aMenu)
{
    const SToolkit& t = toolkit();
    unsigned        key = 0;
    if (!t.keyval(aEvent, &key) || key != kKeyF1)
        return 0;
    void* highlighted = t.selectedItem(aToolkitMenu);
    if (!highlighted)
        return 0;
    for (const wxMenuItem* item : static_cast<wxMenu*>(aMenu)->GetMenuItems())
    {
        if (item->GetMenuItem() != highlighted || item->IsSeparator() || item->IsSubMenu())
            continue;
        const std::uint32_t context = 0x10000u + static_cast<std::uint32_t>(CommandOfHighId(item->GetId()));
        t.cancel(aToolkitMenu);
        // The help window opens once the menu has let go of the keyboard and the mouse.
        if (wxTheApp)
            wxTheApp->CallAfter([context] { OpenHelpContext(context); });
        return 1;
    }
    return 0;
}

void catchOn(wxMenu& aMenu)
{
    const SToolkit& t = toolkit();
    t.connect(aMenu.m_menu, "key-press-event", reinterpret_cast<void (*)()>(&onMenuKey), &aMenu, nullptr, 0);
    for (wxMenuItem* item : aMenu.GetMenuItems())
        if (wxMenu* sub = item->GetSubMenu())
            catchOn(*sub);
}
} // namespace

void CatchMenuHelpKey(wxMenuBar& aBar)
{
    if (!toolkit().IsOk())
        return;
    for (size_t i = 0; i < aBar.GetMenuCount(); ++i)
        catchOn(*aBar.GetMenu(i));
}
