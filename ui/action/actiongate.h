// The open edit comes first: while a cell or a field of any window holds text that its window
// has not taken, nothing else of the program acts. One check decides it for every action
// (TakeOpenEdits): a click on a button, check box or radio button, a choice of a list or a box,
// a step of a spin button, a change of tab, a command of a menu or of the tool bar (the event
// filter here puts the check before their handlers), and a click on a radio, check box, tree box
// or button cell of a table, a command of a table's menu or a table's own key action (the table
// asks before it tells its owner).
//
// Each window with cells or fields takes them through its gate (CActionGate), with every check
// the window makes: the open edits inside it (a table's cell being typed: the cell's own check,
// then its owner's; IOpenEdit), then its fields (TakeTypedFields). An open edit under no gate is
// taken on its own, its owner's check included. A refused entry keeps its text and stops the
// action: its message was shown, and the choices the action moved already show what the window
// holds again.
#pragma once

class wxWindow;

/// An editor that holds typed text of its own until it is ended and its owner has taken it: a
/// table's cell being typed (CGridCtrl). Registered while its window exists (UseOpenEdit).
class IOpenEdit
{
public:
    virtual ~IOpenEdit() = default;
    /// The window it lies in (the table).
    virtual wxWindow& OpenEditWindow() = 0;
    /// Typed text not taken yet: an editor open, an ended entry its owner has not heard of, or
    /// a refused entry whose message or editor is still to come.
    virtual bool HoldsOpenEdit() const = 0;
    /// Ends the edit and hands it to its owner now, with the checks of both. False when refused
    /// (the message shown or to come, the typed text back in the editor).
    virtual bool TakeOpenEdit() = 0;
};

/// The open edits whose windows exist, in the order they came; each keeps the event filter of
/// the one check in place while it is registered.
void UseOpenEdit(IOpenEdit& aEdit);
void ReleaseOpenEdit(IOpenEdit& aEdit);
/// Every open edit inside aWindow (a dialog, a frame or a part of one: a page) is taken. False
/// when one was refused.
bool TakeOpenEditsIn(const wxWindow& aWindow);

/// The gate of a window with cells or fields (a page, a dialog, the main window with its tool
/// bar's lists): a class that derives from it and from wxWindow, or that names the window it
/// takes (GateWindow). Registered while it lives; the one check asks it while its window is
/// shown in the window that acts or that has the keyboard, or while one of its tables holds an
/// open edit.
class CActionGate
{
public:
    CActionGate();
    virtual ~CActionGate();
    CActionGate(const CActionGate&) = delete;
    CActionGate& operator=(const CActionGate&) = delete;

    /// Before an action of the window: the one check (TakeOpenEdits) with the window acting.
    /// False when an entry was refused: its message was shown, the typed text stays, and the
    /// action must not happen.
    bool MayAct();

    /// The window whose tables and fields the gate takes.
    virtual wxWindow& GateWindow() = 0;
    /// What was typed into the window's own fields and boxes, taken with every check the window
    /// makes, without the choices (a radio, a list, a check box: those are the actions' own).
    /// False when refused, with the message shown and the text left as typed. True by default:
    /// a window without such fields.
    virtual bool TakeTypedFields() { return true; }
    /// After a refused action: the radios, check boxes, lists and table cells that the action
    /// moved already show the choices the window holds again; the typed text stays.
    virtual void ShowStoredChoices() {}

protected:
    /// A field was left: what was typed into the fields is taken as before an action, the
    /// tables' cells left as they are (the focus may have gone into one to edit it). False when
    /// refused; a refusal that an action is telling already is not told again.
    bool TakeLeftFields();
};

/// The one check of the program before anything acts. aActor is the control, table, tool bar
/// or window that is to act (nullptr: the program's main window). The gates asked, innermost
/// first: those whose window is shown in aActor's top-level window or in the one with the
/// keyboard, and those that hold an open edit; then every open edit under no gate. False at the
/// first refusal: the action must not happen, and the gate of aActor shows its stored choices
/// again. An action that comes while a refusal is being told is refused too, without a message
/// of its own.
bool TakeOpenEdits(wxWindow* aActor);
