#include "ui/action/actiongate.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/spinbutt.h>
#include <wx/textentry.h>
#include <wx/thread.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{
/// The open edits whose windows exist.
std::vector<IOpenEdit*>& openEdits()
{
    static std::vector<IOpenEdit*> edits;
    return edits;
}

bool isOpenEdit(const IOpenEdit* aEdit)
{
    const auto& edits = openEdits();
    return std::find(edits.begin(), edits.end(), aEdit) != edits.end();
}

/// The one check is taking what was typed (a message of its own may be up): every action that
/// comes meanwhile is refused.
bool g_taking = false;

/// Whether aWindow is the window of an open edit (a table) or lies inside one (its cell windows,
/// its editor): such a window asks the one check for itself.
bool insideOpenEdit(const wxWindow* aWindow)
{
    for (; aWindow; aWindow = aWindow->GetParent())
    {
        for (IOpenEdit* edit : openEdits())
            if (&edit->OpenEditWindow() == aWindow)
                return true;
        if (aWindow->IsTopLevel())
            return false;
    }
    return false;
}

/// The gate nearest to aWindow: the page or dialog it lies in (itself included), none when a
/// top-level window without one comes first.
CActionGate* gateOf(wxWindow* aWindow)
{
    for (wxWindow* window = aWindow; window; window = window->GetParent())
    {
        if (auto* gate = dynamic_cast<CActionGate*>(window))
            return gate;
        if (window->IsTopLevel())
            return nullptr;
    }
    return nullptr;
}

int depthOf(const wxWindow* aWindow)
{
    int depth = 0;
    for (; aWindow; aWindow = aWindow->GetParent())
        ++depth;
    return depth;
}

/// The gates shown in aWindow, a top-level window (other top-level windows are their own).
void shownGates(wxWindow& aWindow, std::vector<CActionGate*>& aGates)
{
    if (auto* gate = dynamic_cast<CActionGate*>(&aWindow); gate && aWindow.IsShownOnScreen())
        aGates.push_back(gate);
    for (wxWindow* child : aWindow.GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            shownGates(*child, aGates);
}

/// The gates the one check asks before aActor acts, innermost first.
std::vector<CActionGate*> gatesToAsk(wxWindow* aActor)
{
    std::vector<CActionGate*> gates;
    std::vector<wxWindow*>    tops;
    for (wxWindow* window : {aActor, wxWindow::FindFocus()})
        if (wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
            top && std::find(tops.begin(), tops.end(), top) == tops.end())
            tops.push_back(top);
    for (wxWindow* top : tops)
        shownGates(*top, gates);
    // An edit may be open where nothing shows it now (a page left by a key that sends no
    // command).
    for (IOpenEdit* edit : openEdits())
        if (edit->HoldsOpenEdit())
            if (CActionGate* gate = gateOf(&edit->OpenEditWindow()))
                gates.push_back(gate);
    std::vector<std::pair<int, CActionGate*>> ordered;
    for (CActionGate* gate : gates)
        if (std::none_of(ordered.begin(), ordered.end(), [gate](const auto& aKnown) { return aKnown.second == gate; }))
            ordered.emplace_back(depthOf(&gate->GateWindow()), gate);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    gates.clear();
    for (const auto& [depth, gate] : ordered)
        gates.push_back(gate);
    return gates;
}

/// The window that acts on aEvent: its control, the window of its menu, the tool bar; the main
/// window for a command with no object (a key of a frame's key table).
wxWindow* actorOf(const wxEvent& aEvent)
{
    wxObject* object = aEvent.GetEventObject();
    if (auto* window = dynamic_cast<wxWindow*>(object))
        return window;
    if (auto* menu = dynamic_cast<wxMenu*>(object))
    {
        if (wxWindow* window = menu->GetWindow())
            return window;
        if (wxMenuBar* bar = menu->GetMenuBar())
            return bar->GetFrame();
    }
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

/// Whether button aId of aActor's window is its Cancel: wxID_CANCEL, or the dialog's own escape.
bool isEscape(int aId, wxWindow* aActor)
{
    if (aId == wxID_CANCEL)
        return true;
    const auto* dialog = aActor ? wxDynamicCast(wxGetTopLevelParent(aActor), wxDialog) : nullptr;
    return dialog && dialog->GetEscapeId() != wxID_ANY && dialog->GetEscapeId() != wxID_NONE && aId == dialog->GetEscapeId();
}

/// Whether aEvent is an action: a button, check box or radio button clicked, a list's or a
/// box's choice, a spin button's step (before it moves, so that a veto keeps its position), a
/// change of tab (before it happens), a command of a menu or of the tool bar.
bool isAction(const wxEvent& aEvent)
{
    const wxEventType type = aEvent.GetEventType();
    if (type == wxEVT_SPIN_UP || type == wxEVT_SPIN_DOWN)
        return dynamic_cast<wxSpinButton*>(aEvent.GetEventObject()) != nullptr;
    return type == wxEVT_BUTTON || type == wxEVT_CHECKBOX || type == wxEVT_RADIOBUTTON || type == wxEVT_CHOICE ||
           type == wxEVT_COMBOBOX || type == wxEVT_LISTBOX || type == wxEVT_MENU ||
           type == wxEVT_BOOKCTRL_PAGE_CHANGING;
}

/// Before anything acts on a command, the one check; a refused action does not happen: a tab
/// change is vetoed (the tabs show the page that keeps the entry), a check box under no gate
/// shows its state again (a gate puts its own choices back).
class CActionFilter : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& aEvent) override
    {
        if (!aEvent.IsCommandEvent() || !wxIsMainThread() || !isAction(aEvent))
            return Event_Skip;
        const wxEventType type = aEvent.GetEventType();
        wxWindow* actor = actorOf(aEvent);
        // Cancel (or the button a dialog has in its place) throws the edits away with the rest.
        if (type == wxEVT_BUTTON && isEscape(aEvent.GetId(), actor))
            return Event_Skip;
        // A table's own cells and menus ask for themselves; a field's own menu (cut, paste) is
        // part of typing.
        if (actor && (insideOpenEdit(actor) || (type == wxEVT_MENU && dynamic_cast<wxTextEntry*>(actor))))
            return Event_Skip;
        // GTK may show the other page already (a click, Ctrl+PageDown) when the change is
        // refused: the tabs go back to the page that keeps the entry, before the entry's editor
        // opens again there (a later switch would take the keyboard from it).
        const auto refused = std::make_shared<bool>(false);
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(aEvent.GetEventObject()); book && type == wxEVT_BOOKCTRL_PAGE_CHANGING)
        {
            const int kept = static_cast<const wxBookCtrlEvent&>(aEvent).GetOldSelection();
            book->CallAfter([book, kept, refused] {
                if (*refused && kept >= 0 && kept < static_cast<int>(book->GetPageCount()) && book->GetSelection() != kept)
                    book->ChangeSelection(static_cast<size_t>(kept));
            });
        }
        if (TakeOpenEdits(actor))
            return Event_Skip;
        *refused = true;
        if (auto* check = dynamic_cast<wxCheckBox*>(actor); check && type == wxEVT_CHECKBOX && !gateOf(check))
            check->SetValue(!static_cast<wxCommandEvent&>(aEvent).IsChecked());
        if (auto* notify = dynamic_cast<wxNotifyEvent*>(&aEvent))
            notify->Veto();
        return Event_Processed;
    }
};

/// Put in place while tables or gates exist. Never deleted: wx keeps filters in a list of its
/// own.
CActionFilter* g_filter = nullptr;
int            g_filterUsers = 0;

void useFilter()
{
    if (g_filterUsers++ == 0)
    {
        if (!g_filter)
            g_filter = new CActionFilter;
        wxEvtHandler::AddFilter(g_filter);
    }
}

void releaseFilter()
{
    if (--g_filterUsers == 0)
        wxEvtHandler::RemoveFilter(g_filter);
}

/// The gate's open edits, then its fields; on a refusal its choices are shown again.
bool takeGate(CActionGate& aGate)
{
    const bool taken = TakeOpenEditsIn(aGate.GateWindow()) && aGate.TakeTypedFields();
    if (!taken)
        aGate.ShowStoredChoices();
    return taken;
}
} // namespace

void UseOpenEdit(IOpenEdit& aEdit)
{
    useFilter();
    openEdits().push_back(&aEdit);
}

void ReleaseOpenEdit(IOpenEdit& aEdit)
{
    auto&      edits = openEdits();
    const auto it = std::find(edits.begin(), edits.end(), &aEdit);
    if (it == edits.end())
        return;
    edits.erase(it);
    releaseFilter();
}

bool TakeOpenEditsIn(const wxWindow& aWindow)
{
    bool taken = true;
    // A copy: an owner may make or destroy tables as it hears of an edit.
    const std::vector<IOpenEdit*> edits = openEdits();
    for (IOpenEdit* edit : edits)
        // Within aWindow's own top-level window: a dialog over it holds its own edits.
        if (isOpenEdit(edit) && aWindow.IsDescendant(&edit->OpenEditWindow()))
            taken = edit->TakeOpenEdit() && taken;
    return taken;
}

bool TakeOpenEdits(wxWindow* aActor)
{
    if (!aActor && wxTheApp)
        aActor = wxTheApp->GetTopWindow();
    CActionGate* own = aActor ? gateOf(aActor) : nullptr;
    if (g_taking)
    {
        if (own)
            own->ShowStoredChoices();
        return false;
    }
    g_taking = true;
    bool taken = true;
    for (CActionGate* gate : gatesToAsk(aActor))
        if (!takeGate(*gate))
        {
            taken = false;
            if (gate != own && own)
                own->ShowStoredChoices();
            break;
        }
    // Edits under no gate: their own checks and their owners'.
    const std::vector<IOpenEdit*> edits = taken ? openEdits() : std::vector<IOpenEdit*>();
    for (IOpenEdit* edit : edits)
        if (isOpenEdit(edit) && !gateOf(&edit->OpenEditWindow()) && edit->HoldsOpenEdit() && !edit->TakeOpenEdit())
        {
            taken = false;
            if (own)
                own->ShowStoredChoices();
            break;
        }
    g_taking = false;
    return taken;
}

CActionGate::CActionGate()
{
    useFilter();
}

CActionGate::~CActionGate()
{
    releaseFilter();
}

bool CActionGate::MayAct()
{
    return TakeOpenEdits(&GateWindow());
}

bool CActionGate::TakeLeftFields()
{
    if (g_taking)
        return false;
    g_taking = true;
    const bool taken = TakeTypedFields();
    g_taking = false;
    return taken;
}
