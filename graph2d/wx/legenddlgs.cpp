/*
 * Implements the short-lived windows that edit curve names: a text field laid over a legend row,
 * and one dialog whose controls depend on the kind of the request. The field ends through
 * finish(), reached from a key or from the loss of focus, which reports the text at most once and
 * then queues the window's destruction. The dialog builds its controls in the constructor, so the
 * kind must be set in the request beforehand. wxWidgets then calls the two transfer methods, on
 * showing and on acceptance, and both work directly on the caller's request, which must outlive
 * the dialog.
 */
#include "graph2d/wx/legenddlgs.h"

#include "ui/draw/wxgdi.h"
#include "ui/draw/wxtext.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

// --- C2DLegendEdit ------------------------------------------------------------------------------

C2DLegendEdit::C2DLegendEdit(wxWindow* aParent, const CRect& aDeviceRect, const LOGFONT& aFont, const CString& aText,
                             std::function<void(const CString&)> aDone)
    : wxTextCtrl(aParent, 1, ToWx(aText), wxPoint(aDeviceRect.left, aDeviceRect.top),
                 wxSize(aDeviceRect.Width(), -1), wxTE_PROCESS_ENTER | wxBORDER_SIMPLE),
      m_original(ToWx(aText)), m_done(std::move(aDone))
{
    // The font comes before the measuring below, because GetBestSize() takes its height from the
    // current font.
    SetFont(FontFromLogFont(aFont));
    // At least as high as the name's row, taller when the font needs it.
    SetSize(wxSize(aDeviceRect.Width(), std::max(aDeviceRect.Height(), GetBestSize().y)));
    // The char hook arrives before the ordinary key events, so Enter and Escape are caught before
    // default key handling can use them.
    Bind(wxEVT_CHAR_HOOK, &C2DLegendEdit::onKey, this);
    Bind(wxEVT_TEXT, &C2DLegendEdit::onText, this);
    Bind(wxEVT_KILL_FOCUS, &C2DLegendEdit::onKillFocus, this);
    SetFocus();
    SelectAll();
    // The window system places the caret when the focus arrives: the whole name is selected
    // again once it has.
    CallAfter([this] {
        if (!m_finished)
            SetSelection(-1, -1);
    });
}

void C2DLegendEdit::onKey(wxKeyEvent& aEvent)
{
    switch (aEvent.GetKeyCode())
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Where the focus loss is delivered at once, finish() already runs inside this call and
        // the one below returns immediately; elsewhere the one below does the work.
        GetParent()->SetFocus();
        finish();
        return;
    case WXK_ESCAPE:
        ChangeValue(m_original);
        // Must be set before the focus moves: the focus loss runs finish(), which would otherwise
        // report the text.
        m_cancelled = true;
        GetParent()->SetFocus();
        finish();
        return;
    default:
        aEvent.Skip();
    }
}

void C2DLegendEdit::onText(wxCommandEvent& aEvent)
{
    // The editor grows with its text, but not out of its window.
    const int wanted = GetTextExtent(GetValue()).x + 15;
    // In a parent 300 pixels wide, a field at x = 120 has room for 180; a text that wants 215
    // therefore gets 180. Deleting text leaves the width as it is, since only a larger width is
    // applied.
    const int room = GetParent()->GetClientSize().x - GetPosition().x;
    const int width = std::min(wanted, room);
    if (width > GetSize().x)
        SetSize(wxSize(width, GetSize().y));
    aEvent.Skip();
}

void C2DLegendEdit::onKillFocus(wxFocusEvent& aEvent)
{
    finish();
    aEvent.Skip();
}

void C2DLegendEdit::finish()
{
    if (m_finished)
        return;
    // Set before the callback runs, so that a focus change caused by the callback comes back here
    // and returns at once.
    m_finished = true;
    if (!m_cancelled && m_done)
        m_done(FromWx(GetValue()));
    m_done = nullptr;
    // The window may be inside its own event handler: it goes once that has returned.
    CallAfter([this] { Destroy(); });
}

// --- The name dialogs -----------------------------------------------------------------------------

C2DNameDlgBase::C2DNameDlgBase(wxWindow* aParent, SLegendNameRequest& aRequest) : m_request(aRequest)
{
    using Kind = SLegendNameRequest::Kind;
    const Kind kind = aRequest.kind;
    const int  id = kind == Kind::Replace ? 1662 : kind == Kind::Prefix ? 1663 : 1664;
    const char* title = kind == Kind::Replace ? "Nahradit" : kind == Kind::Prefix ? "Přidat předponu" : "Přidat příponu";
    Create(aParent, id, wxString::FromUTF8(title));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* fields = new wxFlexGridSizer(2, 6, 8);
    fields->AddGrowableCol(1);
    auto field = [&](int aId, const char* aLabel) {
        fields->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(aLabel)), 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, aId, wxString(), wxDefaultPosition, wxSize(260, -1));
        fields->Add(text, 1, wxEXPAND);
        return text;
    };
    // m_replace and m_matchCase stay null for the other kinds, so the transfer methods test the
    // kind before they use them.
    if (kind == Kind::Replace)
    {
        m_text = field(1784, "Najít:");
        m_replace = field(1785, "Nahradit:");
    }
    else
        m_text = field(kind == Kind::Prefix ? 1789 : 1790, kind == Kind::Prefix ? "Předpona:" : "Přípona:");
    sizer->Add(fields, 0, wxALL | wxEXPAND, 10);
    if (kind == Kind::Replace)
    {
        m_matchCase = new wxCheckBox(this, 1786, wxString::FromUTF8("&Rozlišovat malá a velká písmena"));
        sizer->Add(m_matchCase, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    }

    const char* group = kind == Kind::Replace ? "Nahradit u" : title;
    auto*       box = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(group));
    m_selected = new wxRadioButton(box->GetStaticBox(), 1787,
                                   wxString::FromUTF8(kind == Kind::Replace ? "v&ybraných grafů" : "v&ybraným grafům"),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_all = new wxRadioButton(box->GetStaticBox(), 1788,
                              wxString::FromUTF8(kind == Kind::Replace ? "&všech grafů" : "&všem grafům"));
    box->Add(m_selected, 0, wxALL, 4);
    box->Add(m_all, 0, wxALL, 4);
    sizer->Add(box, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(kind == Kind::Replace ? "&Nahradit" : "&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("&Zrušit")));
    buttons->Realize();
    sizer->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

// A request with scope 0 but noSelection set starts on "all curves", as its own choice is
// disabled.
bool C2DNameDlgBase::TransferDataToWindow()
{
    using Kind = SLegendNameRequest::Kind;
    if (m_request.kind == Kind::Replace)
    {
        m_text->ChangeValue(ToWx(m_request.find));
        m_replace->ChangeValue(ToWx(m_request.replace));
        m_matchCase->SetValue(m_request.matchCase);
    }
    else
        m_text->ChangeValue(ToWx(m_request.text));
    // Without a selected curve only all curves can be meant.
    m_selected->Enable(!m_request.noSelection);
    (m_request.scope == 0 && !m_request.noSelection ? m_selected : m_all)->SetValue(true);
    m_text->SetFocus();
    m_text->SelectAll();
    return true;
}

// Runs when the dialog is accepted; Cancel leaves the request untouched.
bool C2DNameDlgBase::TransferDataFromWindow()
{
    using Kind = SLegendNameRequest::Kind;
    if (m_request.kind == Kind::Replace)
    {
        m_request.find = FromWx(m_text->GetValue());
        m_request.replace = FromWx(m_replace->GetValue());
        m_request.matchCase = m_matchCase->GetValue();
    }
    else
        m_request.text = FromWx(m_text->GetValue());
    // 0 means the selected curves and 1 all of them. A request that came in with scope 0 and
    // noSelection therefore leaves with 1.
    m_request.scope = m_selected->GetValue() ? 0 : 1;
    return true;
}
