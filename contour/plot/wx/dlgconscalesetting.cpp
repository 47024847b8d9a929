/*
 * Edits a colour scale's value range and decimal places on top of the base dialog's title and
 * fonts. m_range holds the limits and judges them; the controls are filled from it and read back
 * into it. A click on an automatic box changes m_range first and then refills the controls,
 * whereas the decimals list is read only on OK. OK closes the dialog only after validation,
 * transfer and the final range check have all passed.
 */
#include "contour/plot/wx/dlgconscalesetting.h"

#include "contour/plot/wx/dialogcheck.h"
#include "ui/draw/wxtext.h"
#include "ui/text/numbertext.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ContourSpace
{

namespace
{
constexpr int kDialogId = 10024;
} // namespace

CDlgConScaleSetting::CDlgConScaleSetting(wxWindow* aParent)
    : CScaleStyleDialog(aParent, kDialogId, wxString::FromUTF8("Styl škály"))
{
    build();
    // Command events of child controls travel up to the dialog, so binding here with the box's id
    // is enough; onAutomatic tells the two boxes apart by that id.
    Bind(wxEVT_CHECKBOX, &CDlgConScaleSetting::onAutomatic, this, kMaximumAutoId);
    Bind(wxEVT_CHECKBOX, &CDlgConScaleSetting::onAutomatic, this, kMinimumAutoId);
    Bind(wxEVT_BUTTON, &CDlgConScaleSetting::onOk, this, wxID_OK);
}

void CDlgConScaleSetting::build()
{
    const int gap = FromDIP(6);
    wxBoxSizer* sizer = startLayout();

    auto* levels = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("Nastavení hladin "));
    // An empty window that only carries the second font's id and reserves its place in the group.
    levels->Add(new wxWindow(this, kLevelFontId), 0, wxEXPAND | wxALL, gap);
    auto* decimalsRow = new wxBoxSizer(wxHORIZONTAL);
    m_decimalsList = new wxChoice(this, kDecimalsId);
    for (const std::wstring& item : ScaleDecimalsItems())
        m_decimalsList->Append(wxString(item));
    decimalsRow->Add(m_decimalsList, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    decimalsRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("počet desetinných míst")), 0,
                     wxALIGN_CENTER_VERTICAL);
    levels->Add(decimalsRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(levels, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* limits = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("Nastavení mezí "));
    auto* grid = new wxFlexGridSizer(3, gap, 2 * gap);
    grid->AddGrowableCol(1);
    // Adds one row of three cells (label, field, box), matching the grid's three columns. The last
    // two parameters are references to pointers, so each call also sets the member pointers that
    // the transfer methods use.
    const auto addLimit = [&](const char* aLabel, int aEditId, int aBoxId, wxTextCtrl*& aEdit, wxCheckBox*& aBox) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(aLabel)), 0, wxALIGN_CENTER_VERTICAL);
        aEdit = new wxTextCtrl(this, aEditId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
        grid->Add(aEdit, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        aBox = new wxCheckBox(this, aBoxId, wxS("automaticky"));
        grid->Add(aBox, 0, wxALIGN_CENTER_VERTICAL);
    };
    addLimit("Maximum", kMaximumEditId, kMaximumAutoId, m_maximum, m_maximumAuto);
    addLimit("Minimum", kMinimumEditId, kMinimumAutoId, m_minimum, m_minimumAuto);
    limits->Add(grid, 0, wxEXPAND | wxALL, gap);
    sizer->Add(limits, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    finishLayout(sizer);
}

void CDlgConScaleSetting::initControls()
{
    m_decimalsList->SetSelection(ScaleDecimalsSelection(m_decimals));
}

bool CDlgConScaleSetting::TransferDataToWindow()
{
    const CColorRange& range = m_range.GetRange();
    // ChangeValue sends no text event, so filling the fields does not look like typing.
    m_maximum->ChangeValue(ToWx(FormatNumberField(range.shownUpper)));
    m_minimum->ChangeValue(ToWx(FormatNumberField(range.shownLower)));
    m_maximumAuto->SetValue(range.automaticMax != 0);
    m_minimumAuto->SetValue(range.automaticMin != 0);
    // The rules decide the enabling per control id, so this loop must run again after each change
    // to the range's automatic ends.
    for (int id : {kMaximumEditId, kMaximumAutoId, kMinimumEditId, kMinimumAutoId})
        FindWindow(id)->Enable(m_range.IsEnabled(id));
    return CScaleStyleDialog::TransferDataToWindow();
}

bool CDlgConScaleSetting::TransferDataFromWindow()
{
    // Here the boxes count as they are shown, unlike in TakeTypedFields. A refused limit stops the
    // chain, and the base class then transfers nothing.
    const SDialogCheck check = m_range.Read(m_maximumAuto->GetValue(), FromWx(m_maximum->GetValue()),
                                            m_minimumAuto->GetValue(), FromWx(m_minimum->GetValue()));
    return AcceptedOrShown(*this, check) && CScaleStyleDialog::TransferDataFromWindow();
}

bool CDlgConScaleSetting::TakeTypedFields()
{
    // The automatic flags come from the stored range because a clicked box already shows its new
    // state before its action has run. If the maximum is stored as typed and its box has just been
    // ticked, the typed maximum is still checked as a typed one.
    const CColorRange& range = m_range.GetRange();
    const SDialogCheck check = m_range.Read(range.automaticMax != 0, FromWx(m_maximum->GetValue()),
                                            range.automaticMin != 0, FromWx(m_minimum->GetValue()));
    return AcceptedOrShown(*this, check) && CScaleStyleDialog::TakeTypedFields();
}

void CDlgConScaleSetting::ShowStoredChoices()
{
    // Puts the boxes and the list back to the stored values without touching the limit fields.
    CScaleStyleDialog::ShowStoredChoices();
    m_maximumAuto->SetValue(m_range.GetRange().automaticMax != 0);
    m_minimumAuto->SetValue(m_range.GetRange().automaticMin != 0);
    m_decimalsList->SetSelection(ScaleDecimalsSelection(m_decimals));
}

void CDlgConScaleSetting::onAutomatic(wxCommandEvent& aEvent)
{
    // What was typed was taken before the box acted (TakeTypedFields).
    const bool automatic = aEvent.IsChecked();
    // The order matters: the range takes the new flag, the transfer then refills and enables the
    // fields from it, and only after that can the field of a box just cleared take the focus.
    m_range.SetAutomatic(aEvent.GetId(), automatic);
    TransferDataToWindow();
    if (!automatic)
    {
        wxTextCtrl* edit = aEvent.GetId() == kMinimumAutoId ? m_minimum : m_maximum;
        edit->SetFocus();
        edit->SelectAll();
    }
}

void CDlgConScaleSetting::onOk(wxCommandEvent&)
{
    // The tests run left to right and stop at the first failure: Accept judges the range that
    // TransferDataFromWindow has just read. A failure leaves the dialog open and m_decimals
    // unchanged.
    if (!Validate() || !TransferDataFromWindow() || !AcceptedOrShown(*this, m_range.Accept()))
        return;
    m_decimals = ScaleDecimalsOfSelection(m_decimalsList->GetSelection(), m_decimals);
    EndModal(wxID_OK);
}

} // namespace ContourSpace
