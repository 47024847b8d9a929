/*
 * Implements a font bar that keeps its state in m_choice and three colours, with the controls as a
 * view of them. CreateEmbedded makes the window beside a placeholder and build fills it. A user
 * action updates the state first and then calls notifyOwner, so an owner that reads the bar back
 * in its handler gets the new values. The setters change state and view but notify nobody.
 */
#include "contour/plot/wx/dlgfontctrl.h"

#include "contour/model/pickers.h"
#include "contour/plot/wx/placeholder.h"
#include "contour/plot/wx/plotimages.h"
#include "contour/plot/wx/sxbutton.h"
#include "ui/draw/wxgdi.h"
#include "ui/draw/wxtext.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/fontenum.h>
#include <wx/sizer.h>

namespace ContourSpace
{

wxDEFINE_EVENT(EVT_FONTBAR_CHANGED, wxCommandEvent);

namespace
{
constexpr int kSizeListId = 10067, kCharSetListId = 10068;
constexpr int kBoldId = 10070, kItalicId = 10072, kUnderlineId = 10073;
constexpr int kTextColourId = 10075, kFillColourId = 10092, kLineColourId = 10093;
constexpr int kToggleImagePixels = 13, kColourImagePixels = 17;

wxArrayString toWx(const std::vector<std::wstring>& aItems)
{
    wxArrayString items;
    items.reserve(aItems.size());
    for (const std::wstring& item : aItems)
        items.push_back(wxString(item));
    return items;
}

/// Puts aItems into aList when they differ from what it holds, then selects aSelected.
void showList(wxChoice* aList, const std::vector<std::wstring>& aItems, int aSelected)
{
    // Comparing first avoids refilling a list that already holds the same items. The count check
    // also guards the loop: with 3 shown items and 4 wanted, same starts false, no item is
    // compared and the list is refilled.
    bool same = aList->GetCount() == aItems.size();
    for (unsigned i = 0; same && i < aItems.size(); ++i)
        same = aList->GetString(i) == wxString(aItems[i]);
    if (!same)
        aList->Set(toWx(aItems));
    // A negative index clears the selection.
    aList->SetSelection(aSelected >= 0 ? aSelected : wxNOT_FOUND);
}
} // namespace

CDlgFontCtrl::CDlgFontCtrl(wxWindow* aOwner, int aButtonFlags)
    : m_owner(aOwner), m_buttonFlags(aButtonFlags)
{
}

bool CDlgFontCtrl::CreateEmbedded(int aPlaceholderId, wxWindow* aHost)
{
    // The host is tested before FindWindow is called on it; an id that is not found gives null,
    // which the other overload refuses.
    return aHost && CreateEmbedded(aHost->FindWindow(aPlaceholderId), aHost);
}

bool CDlgFontCtrl::CreateEmbedded(wxWindow* aPlaceholder, wxWindow* aHost)
{
    // A non-null handle means that the window already exists, so a second call is refused instead
    // of building the controls twice.
    if (!aPlaceholder || !aHost || GetHandle())
        return false;
    // The bar stands where the placeholder stood: beside it, in the window that holds it (the
    // host, or a group box of the host's).
    if (!Create(aPlaceholder->GetParent(), wxID_ANY, aPlaceholder->GetPosition(), wxDefaultSize, wxTAB_TRAVERSAL))
        return false;
    build();
    // This comes after build so that the bar already has its sizer and minimum size when it takes
    // the slot.
    TakePlaceholdersPlace(*this, *aPlaceholder);
    return true;
}

void CDlgFontCtrl::build()
{
    wxArrayString reported = wxFontEnumerator::GetFacenames();
    std::vector<std::wstring> faces;
    faces.reserve(reported.size());
    for (const wxString& face : reported)
        faces.push_back(face.ToStdWstring());
    m_choice.faces = FontBarFaces(std::move(faces));
    // With no faces the index is -1, which showList turns into an empty selection.
    m_choice.face = m_choice.faces.empty() ? -1 : 0;
    m_choice.size = 0;
    m_choice.charSetRow = 0;

    m_faces = new wxChoice(this, kFontBarId);
    m_sizes = new wxChoice(this, kSizeListId);
    m_charSets = new wxChoice(this, kCharSetListId);
    // Rows are appended in the order of CharSetRows, so a list index is also the value of
    // m_choice.charSetRow.
    for (const CCharSetRow& row : CharSetRows())
        m_charSets->Append(CatalogueText(row.textId));
    m_faces->SetMinSize(wxSize(FromDIP(190), -1));

    const auto makeButton = [this](int aId) { return new CSXButtonEx(this, aId); };
    m_bold = makeButton(kBoldId);
    m_italic = makeButton(kItalicId);
    m_underline = makeButton(kUnderlineId);
    m_textButton = makeButton(kTextColourId);
    m_fillButton = makeButton(kFillColourId);
    m_lineButton = makeButton(kLineColourId);
    m_bold->SetBitmap(wxBitmap(PlotButtonImage(10200)), kToggleImagePixels, kToggleImagePixels);
    m_italic->SetBitmap(wxBitmap(PlotButtonImage(10201)), kToggleImagePixels, kToggleImagePixels);
    m_underline->SetBitmap(wxBitmap(PlotButtonImage(10202)), kToggleImagePixels, kToggleImagePixels);
    // The colour images are set before the size is measured, so m_textButton is measured with its
    // image.
    showColours();
    // The toggles take the colour buttons' size so that the row lines up.
    const wxSize buttonSize = m_textButton->GetBestSize();
    for (CSXButtonEx* button : {m_bold, m_italic, m_underline, m_textButton, m_fillButton, m_lineButton})
        button->SetMinSize(buttonSize);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_faces, 1, wxEXPAND);
    top->Add(m_sizes, 0, wxLEFT, FromDIP(4));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (CSXButtonEx* button : {m_bold, m_italic, m_underline})
        buttons->Add(button, 0, wxRIGHT, FromDIP(2));
    buttons->Add(m_textButton, 0, wxLEFT, FromDIP(6));
    buttons->AddStretchSpacer();
    buttons->Add(m_fillButton, 0, wxLEFT, FromDIP(2));
    buttons->Add(m_lineButton, 0, wxLEFT, FromDIP(2));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND);
    column->Add(m_charSets, 0, wxEXPAND | wxTOP, FromDIP(4));
    column->Add(buttons, 0, wxEXPAND | wxTOP, FromDIP(4));
    SetSizer(column);

    showChoice();
    // Both buttons are created whatever the flags say and are merely hidden, so showColours can
    // use them without a null check. Flags of 3 show both, 1 only the fill button. This precedes
    // SetSizeHints because a sizer reserves no room for hidden windows.
    m_fillButton->Show((m_buttonFlags & kShowFill) != 0);
    m_lineButton->Show((m_buttonFlags & kShowLine) != 0);
    column->SetSizeHints(this);

    // Bound without an id, this receives the choice events of all three lists; onListChanged sorts
    // them by id.
    Bind(wxEVT_CHOICE, &CDlgFontCtrl::onListChanged, this);
    for (int id : {kBoldId, kItalicId, kUnderlineId})
        Bind(wxEVT_BUTTON, &CDlgFontCtrl::onToggle, this, id);
    for (int id : {kTextColourId, kFillColourId, kLineColourId})
        Bind(wxEVT_BUTTON, &CDlgFontCtrl::onColour, this, id);
    Bind(wxEVT_CHAR_HOOK, &CDlgFontCtrl::onCharHook, this);
}

// Gives null for an id that is not a button's, the list ids included, and for a button's own id
// until build has run.
CSXButtonEx* CDlgFontCtrl::Button(int aId) const
{
    switch (aId)
    {
    case kBoldId: return m_bold;
    case kItalicId: return m_italic;
    case kUnderlineId: return m_underline;
    case kTextColourId: return m_textButton;
    case kFillColourId: return m_fillButton;
    case kLineColourId: return m_lineButton;
    default: return nullptr;
    }
}

void CDlgFontCtrl::SetFont(const LOGFONT& aFont, COLORREF aTextColour)
{
    // The font is converted at the screen's resolution here and converted back at the same one in
    // GetFont, so the two calls must stay in step.
    ShowFontInBar(aFont, ScreenPixelsPerInch(), &m_choice);
    m_textColour = aTextColour;
    // m_faces is null until build has run, so it serves as the sign that there are controls to
    // update.
    if (m_faces)
    {
        showChoice();
        showColours();
    }
}

void CDlgFontCtrl::GetFont(LOGFONT& aFont, COLORREF& aTextColour) const
{
    // The answer comes from m_choice and not from the controls, so each handler has to store its
    // change there.
    aFont = FontOfBar(m_choice, ScreenPixelsPerInch());
    aTextColour = m_textColour;
}

void CDlgFontCtrl::SetFillColour(COLORREF aColour)
{
    // Before the window exists the colour is only stored; build then shows it through showColours.
    // SetLineColour works the same way.
    m_fillColour = aColour;
    if (m_faces)
        showColours();
}

void CDlgFontCtrl::SetLineColour(COLORREF aColour)
{
    m_lineColour = aColour;
    if (m_faces)
        showColours();
}

// Copies the whole choice into the controls. Setting a wxChoice selection from code sends no
// event, so this does not lead back into onListChanged.
void CDlgFontCtrl::showChoice()
{
    showList(m_faces, m_choice.faces, m_choice.face);
    showList(m_sizes, m_choice.sizes, m_choice.size);
    m_charSets->SetSelection(m_choice.charSetRow >= 0 ? m_choice.charSetRow : wxNOT_FOUND);
    m_bold->SetChecked(m_choice.bold);
    m_italic->SetChecked(m_choice.italic);
    m_underline->SetChecked(m_choice.underline);
}

void CDlgFontCtrl::showColours()
{
    // The images are made anew from the current colours, so this must follow each colour change.
    m_textButton->SetBitmap(wxBitmap(PlotColourButtonImage(10235, m_textColour)), kColourImagePixels, kColourImagePixels);
    m_fillButton->SetBitmap(wxBitmap(PlotColourButtonImage(10233, m_fillColour)), kColourImagePixels, kColourImagePixels);
    m_lineButton->SetBitmap(wxBitmap(PlotColourButtonImage(10234, m_lineColour)), kColourImagePixels, kColourImagePixels);
}

void CDlgFontCtrl::onListChanged(wxCommandEvent& aEvent)
{
    switch (aEvent.GetId())
    {
    case kFontBarId: m_choice.face = m_faces->GetSelection(); break;
    case kSizeListId: m_choice.size = m_sizes->GetSelection(); break;
    case kCharSetListId: m_choice.charSetRow = m_charSets->GetSelection(); break;
    // A choice event from another control is passed on, and the owner is not notified.
    default: aEvent.Skip(); return;
    }
    notifyOwner();
}

void CDlgFontCtrl::onToggle(wxCommandEvent& aEvent)
{
    // Underline can be the fallback because the handler is bound to just three ids; a further
    // toggle needs its own branch here. The stored flag is flipped first and the button then
    // follows it.
    bool* flag = aEvent.GetId() == kBoldId     ? &m_choice.bold
                 : aEvent.GetId() == kItalicId ? &m_choice.italic
                                               : &m_choice.underline;
    *flag = !*flag;
    Button(aEvent.GetId())->SetChecked(*flag);
    notifyOwner();
}

void CDlgFontCtrl::onColour(wxCommandEvent& aEvent)
{
    COLORREF* colour = aEvent.GetId() == kTextColourId ? &m_textColour
                       : aEvent.GetId() == kFillColourId ? &m_fillColour
                                                         : &m_lineColour;
    // PickColor works directly on the stored colour through the pointer. Its result is not
    // examined, so the repaint and the notification follow each pick, even one that leaves the
    // colour as it was.
    PickColor(colour);
    showColours();
    notifyOwner();
}

// The hook sees a key before the focused control does. Keys other than Enter and Escape are
// skipped so that lists and buttons still get them; those two stop here and go no further.
void CDlgFontCtrl::onCharHook(wxKeyEvent& aEvent)
{
    const int key = aEvent.GetKeyCode();
    if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER && key != WXK_ESCAPE)
    {
        aEvent.Skip();
        return;
    }
    // Enter and Escape are the embedding dialog's OK and Cancel; outside a dialog they do nothing.
    if (auto* dialog = wxDynamicCast(m_owner, wxDialog))
    {
        // Imitates a click on the dialog's own button, so the dialog's normal OK or Cancel
        // handling runs, with whatever checks it makes. Numpad Enter counts as OK too.
        wxCommandEvent press(wxEVT_BUTTON, key == WXK_ESCAPE ? wxID_CANCEL : wxID_OK);
        press.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(press);
    }
}

void CDlgFontCtrl::notifyOwner()
{
    if (!m_owner)
        return;
    wxCommandEvent changed(EVT_FONTBAR_CHANGED, kFontBarId);
    changed.SetEventObject(this);
    changed.SetInt(1);
    // ProcessEvent runs the owner's handler before it returns, so state must be complete when
    // notifyOwner is called. The event goes straight to m_owner because the bar's parent may be a
    // group box inside it.
    m_owner->GetEventHandler()->ProcessEvent(changed);
}

} // namespace ContourSpace
