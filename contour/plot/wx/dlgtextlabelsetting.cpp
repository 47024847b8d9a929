/*
 * Edits copies of text labels, one at a time, through a rich text editor, a tab size field and two
 * colour buttons. load brings the copy at m_current into the controls and into m_tabSize,
 * m_background and m_frame; store writes the editor's rows and these three members back. Whatever
 * switches to another copy or ends with OK has to store first, since a picked colour stays in the
 * members until then. m_loading marks changes made by the code, which the event handlers must not
 * take as typing.
 */
#include "contour/plot/wx/dlgtextlabelsetting.h"

#include "contour/model/pickers.h"
#include "contour/plot/labeldialogrules.h"
#include "contour/plot/wx/plotimages.h"
#include "contour/plot/wx/richeditctrlex.h"
#include "contour/plot/wx/stylecopylist.h"
#include "contour/plot/wx/sxbutton.h"
#include "graph2d/syscolor.h"
#include "platform/exceptions.h"
#include "ui/draw/wxgdi.h"
#include "ui/draw/wxtext.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

namespace ContourSpace
{

namespace
{
constexpr int kListId = 10100, kEditorId = 10069, kTabSizeId = 10065, kFontId = 10101;
constexpr int kBackgroundId = 10071, kFrameId = 10074;
constexpr int kColourImagePixels = 17;
} // namespace

// m_background gets the system's info colour because showColours draws the buttons here, before
// load has brought the colours of a copy.
CDlgTextLabelSetting::CDlgTextLabelSetting(wxWindow* aParent, int aStartId)
    : wxDialog(aParent, wxID_ANY, wxS("Styl textových polí"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_background(GetSysColor(COLOR_INFOBK)), m_startId(aStartId)
{
    m_list = std::make_unique<CStyleCopyList>(this, kListId, [this](int aRow) { onRowClicked(aRow); });
    m_list->Window()->SetMinSize(FromDIP(wxSize(170, 220)));

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Text a styl "));
    wxWindow* box = group->GetStaticBox();
    m_editor = new CRichEditCtrlEx(box, kEditorId, wxDefaultPosition, FromDIP(wxSize(320, 160)));
    m_tabField = new wxTextCtrl(box, kTabSizeId, wxString(), wxDefaultPosition, FromDIP(wxSize(50, -1)));
    m_backButton = new CSXButtonEx(box, kBackgroundId);
    m_frameButton = new CSXButtonEx(box, kFrameId);
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    tools->Add(new wxStaticText(box, wxID_ANY, wxS("Velikost Tab")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    tools->Add(m_tabField, 0, wxALIGN_CENTER_VERTICAL);
    tools->AddStretchSpacer();
    tools->Add(new wxButton(box, kFontId, wxS("Písmo")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    tools->Add(m_backButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(2));
    tools->Add(m_frameButton, 0, wxALIGN_CENTER_VERTICAL);
    // Needs both buttons to exist, and gives them their pictures before the layout below.
    showColours();
    group->Add(m_editor, 1, wxEXPAND | wxALL, FromDIP(4));
    group->Add(tools, 0, wxEXPAND | wxALL, FromDIP(4));

    LayOutStyleDialog(*this, *m_list, group);

    Bind(wxEVT_INIT_DIALOG, &CDlgTextLabelSetting::onInit, this);
    m_editor->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_loading || m_copies.empty())
            return;
        // store comes first because the row's text is taken from the copy, not from the editor.
        store();
        m_list->SetRowText(m_current, m_copies[m_current]->GetDisplayText());
    });
    m_tabField->Bind(wxEVT_TEXT, &CDlgTextLabelSetting::onTabSize, this);
    Bind(wxEVT_BUTTON, &CDlgTextLabelSetting::onColour, this, kBackgroundId);
    Bind(wxEVT_BUTTON, &CDlgTextLabelSetting::onColour, this, kFrameId);
    Bind(wxEVT_BUTTON, &CDlgTextLabelSetting::onFont, this, kFontId);
}

CDlgTextLabelSetting::~CDlgTextLabelSetting() = default;

void CDlgTextLabelSetting::AddCopy(const CTextLabel& aWindow)
{
    m_copies.push_back(std::make_unique<CTextLabel>(aWindow));
}

const CTextLabel& CDlgTextLabelSetting::GetCopy(int aIndex) const
{
    // An index equal to the count is refused too: with two copies, 0 and 1 are valid.
    if (aIndex < 0 || aIndex >= GetCount())
        throw CInvalidArgException("text window copy " + std::to_string(aIndex) + " of " + std::to_string(GetCount()));
    return *m_copies[aIndex];
}

void CDlgTextLabelSetting::onInit(wxInitDialogEvent& aEvent)
{
    // load and store index m_copies without a check of their own, so an empty dialog is stopped
    // here.
    if (m_copies.empty())
        throw CInvalidArgException("the text-window style dialog has no text window");
    // Has to be set before Fill, which marks this row, and before load, which reads this copy.
    m_current = StartCopyIndex(m_copies, m_startId);
    std::vector<CStyleCopyList::SRow> rows;
    for (const auto& copy : m_copies)
        rows.push_back({copy->GetDisplayText(), copy->IsVisible()});
    m_list->Fill(rows, m_current);
    load();
    aEvent.Skip();
}

void CDlgTextLabelSetting::load()
{
    const CTextLabel& copy = *m_copies[m_current];
    m_tabSize = copy.GetTabSize();
    m_background = copy.GetBackColor();
    m_frame = copy.GetTextColor();
    // The members are complete before the controls change. Without the flag, a text event from
    // SetRows would run store while the editor is only partly loaded and write that back into the
    // copy.
    m_loading = true;
    m_editor->SetRows(copy.GetRowArray());
    m_editor->SetTabSize(m_tabSize);
    m_editor->SetBackgroundColour(ToWxColour(m_background));
    m_editor->Refresh();
    m_tabField->ChangeValue(wxString::Format(wxS("%i"), m_tabSize));
    m_loading = false;
    showColours();
}

void CDlgTextLabelSetting::store()
{
    CTextLabel& copy = *m_copies[m_current];
    copy.SetRows(m_editor->GetRows());
    copy.SetBackColor(m_background);
    // The frame colour is kept as the label's text colour, and load reads it from there.
    copy.SetTextColor(m_frame);
    copy.SetTabSize(m_tabSize);
}

bool CDlgTextLabelSetting::TransferDataFromWindow()
{
    // Runs on OK and saves what no text event has stored, such as a colour picked last.
    if (!m_copies.empty())
        store();
    return wxDialog::TransferDataFromWindow();
}

void CDlgTextLabelSetting::showColours()
{
    m_backButton->SetBitmap(wxBitmap(PlotColourButtonImage(10233, m_background)), kColourImagePixels, kColourImagePixels);
    m_frameButton->SetBitmap(wxBitmap(PlotColourButtonImage(10234, m_frame)), kColourImagePixels, kColourImagePixels);
}

void CDlgTextLabelSetting::onRowClicked(int aRow)
{
    if (aRow < 0 || aRow >= GetCount())
        return;
    // Must come before m_current changes, or the editor's contents would go into the copy just
    // clicked. The old row's text is refreshed for the same reason while m_current still points at
    // it.
    store();
    m_list->SetRowText(m_current, m_copies[m_current]->GetDisplayText());
    m_current = aRow;
    // A click may have changed a check box, so the visibility of each copy is taken from the list
    // again.
    for (int row = 0; row < GetCount(); ++row)
        m_copies[row]->SetVisible(m_list->IsChecked(row));
    load();
}

void CDlgTextLabelSetting::onTabSize(wxCommandEvent&)
{
    if (m_loading || m_copies.empty())
        return;
    const std::optional<int> size = TabSizeFromText(m_tabField->GetValue().ToStdWstring());
    // Text that gives no tab size, as can happen halfway through typing, leaves the last good size
    // in force and the field as typed.
    if (!size)
        return;
    m_tabSize = *size;
    m_copies[m_current]->SetTabSize(m_tabSize);
    // The copy already has the new size, so a text event caused by the editor's change need not
    // store again.
    m_loading = true;
    m_editor->SetTabSize(m_tabSize);
    m_loading = false;
}

void CDlgTextLabelSetting::onColour(wxCommandEvent& aEvent)
{
    const bool background = aEvent.GetId() == kBackgroundId;
    // PickColor writes the choice straight into the member it is given; when it returns false,
    // nothing is redrawn.
    if (!PickColor(background ? &m_background : &m_frame))
        return;
    // Only the background shows in the editor; the frame colour shows on its button alone.
    if (background)
    {
        m_editor->SetBackgroundColour(ToWxColour(m_background));
        m_editor->Refresh();
    }
    showColours();
}

void CDlgTextLabelSetting::onFont(wxCommandEvent&)
{
    // Widens the selection to whole lines first, so the chosen font applies to complete lines and
    // not to part of one.
    m_editor->SelectWholeLines();
    m_editor->ChooseSelectionFont();
}

} // namespace ContourSpace
