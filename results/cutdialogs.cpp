/*
 * Lets the user pick one of up to two cuts of a body and, for the mechanical properties, the
 * stages and a mean interval. CCutChoice reads the cut back from its radio buttons and loads the
 * picture from the record's shape, so its Create has to run before a dialog binds handlers to the
 * buttons. In the mechanical dialog a change of cut or mean mode goes through onCutOrMeanChanged,
 * which resets the interval. On OK, TransferDataFromWindow gathers the controls, AcceptCutDialog
 * decides, and m_choice changes only when the input is accepted.
 */
#include "results/cutdialogs.h"

#include "app/itembitmap.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/fem2d/femproject.h"
#include "results/core/cutgraphs.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "ui/text/numbertext.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// The literals here hold Czech letters in UTF-8; naming the encoding keeps them independent of the
// user's locale.
wxString text(const char* aUtf8)
{
    return wxString::FromUTF8(aUtf8);
}

/// A group of radio buttons with the labels aLabels in a box titled aTitle.
void addRadioGroup(wxWindow* aParent, wxSizer* aSizer, const wxString& aTitle, std::initializer_list<const char*> aLabels,
                   wxRadioButton** aButtons)
{
    // aButtons must have room for one pointer per label; both callers pass an array of three with
    // three labels. The position in the list becomes the button's index and later the mode number
    // read on OK.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, aParent, aTitle);
    int   i = 0;
    for (const char* label : aLabels)
    {
        // wxRB_GROUP on the first button opens a new group and the later ones join it, so choosing
        // one clears the others of this box only.
        aButtons[i] = new wxRadioButton(box->GetStaticBox(), wxID_ANY, text(label), wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        box->Add(aButtons[i], 0, wxALL, 3);
        ++i;
    }
    aSizer->Add(box, 0, wxEXPAND | wxALL, 5);
}
} // namespace

// --- the cut and its picture ---------------------------------------------------------------------

void CCutChoice::Create(wxWindow* aDialog, wxSizer* aSizer, const C2DFEMProject25& aRecord, const wxString& aGroupTitle)
{
    m_record = &aRecord;
    auto*      box = new wxStaticBoxSizer(wxVERTICAL, aDialog, aGroupTitle);
    const auto captions = CutCaptionIds(aRecord.shapeType);
    for (int i = 0; i < 2; ++i)
    {
        // Both buttons are created even when the shape has no captions. They are then hidden, so
        // Button(0) and Button(1) can still be bound by the dialogs.
        m_buttons[i] = new wxRadioButton(box->GetStaticBox(), wxID_ANY,
                                         captions ? ToWx(CStringEx(i == 0 ? captions->first : captions->second))
                                                  : wxString(),
                                         wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_buttons[i]->Show(captions.has_value());
        box->Add(m_buttons[i], 0, wxALL, 3);
    }
    m_buttons[0]->SetValue(true);
    // The one-pixel bitmap only holds the place until UpdatePicture below loads the real one. That
    // happens before the dialog calls SetSizerAndFit, so the fit measures the loaded picture.
    m_picture = new wxStaticBitmap(box->GetStaticBox(), wxID_ANY, wxBitmap(1, 1));
    box->Add(m_picture, 1, wxALIGN_CENTER | wxALL, 5);
    aSizer->Add(box, 1, wxEXPAND | wxALL, 5);
    UpdatePicture();
}

// IsShown tells the button's own flag, not whether the dialog is on screen, so the answer is
// already right while the dialog is being built.
int CCutChoice::GetCut() const
{
    // A body with a single cut keeps cut 0.
    return m_buttons[1] && m_buttons[1]->IsShown() && m_buttons[1]->GetValue() ? 1 : 0;
}

// Any value other than 1 selects cut 0, and a hidden button is left alone. SetValue sends no radio
// event, so the picture is refreshed here directly.
void CCutChoice::SetCut(int aCut)
{
    if (m_buttons[aCut == 1 ? 1 : 0] && m_buttons[aCut == 1 ? 1 : 0]->IsShown())
        m_buttons[aCut == 1 ? 1 : 0]->SetValue(true);
    UpdatePicture();
}

// Does nothing before Create. When no bitmap can be loaded, the previous picture stays.
void CCutChoice::UpdatePicture()
{
    if (!m_picture || !m_record)
        return;
    const wxBitmap bitmap = LoadItemBitmap(&m_record->shape, GetCut());
    if (bitmap.IsOk())
        m_picture->SetBitmap(bitmap);
}

// --- properties below the surface ------------------------------------------------------------------

CDlgBelowSurfaceMech::CDlgBelowSurfaceMech(wxWindow* aParent, const C2DFEMProject25& aRecord, bool aTemperingAvailable)
    : wxDialog(aParent, wxID_ANY, text("Průběh mechanických vlastností")), m_record(aRecord),
      m_temperingAvailable(aTemperingAvailable)
{
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    m_cut.Create(this, columns, aRecord, text("Mechanické vlastnosti "));
    auto* right = new wxBoxSizer(wxVERTICAL);
    // The order of the labels fixes the meaning of the index: 0, 1 and 2 go unchanged into
    // SCutDialogInput as what, and those of the next group as meanMode.
    addRadioGroup(this, right, text("Zobrazení mechanických vlastností"),
                  {"po kalení i popouštění", "pouze po kalení", "pouze po popouštění"}, m_what);
    addRadioGroup(this, right, text("Zobrazení středních hodnot"), {"žádné střední hodnoty", "pro celý profil", "od"},
                  m_mean);
    auto* interval = new wxBoxSizer(wxHORIZONTAL);
    m_from = new wxTextCtrl(this, wxID_ANY);
    m_to = new wxTextCtrl(this, wxID_ANY);
    interval->Add(m_from, 1, wxALL, 3);
    interval->Add(new wxStaticText(this, wxID_ANY, text("do")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    interval->Add(m_to, 1, wxALL, 3);
    interval->Add(new wxStaticText(this, wxID_ANY, text("mm")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    right->Add(interval, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    right->AddStretchSpacer();
    right->Add(CreateOkCancelButtons(this, text("Storno")), 0, wxEXPAND | wxALL, 5);
    columns->Add(right, 0, wxEXPAND);
    SetSizerAndFit(columns);

    // Without results after tempering only the values after hardening can be shown.
    m_what[m_temperingAvailable ? 0 : 1]->SetValue(true);
    m_mean[0]->SetValue(true);
    for (int i = 0; i < 2; ++i)
        m_cut.Button(i)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onCutOrMeanChanged(); });
    for (wxRadioButton* mean : m_mean)
        mean->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onCutOrMeanChanged(); });
    // Brings the fresh dialog into a consistent state: with no mean selected, the edits show the
    // whole cut and are disabled.
    onCutOrMeanChanged();
}

// Runs for a change of the mean mode as well as of the cut, so an interval typed before is
// replaced either way. For a cut of 40 mm the edits become 0 and 40, written with two decimals.
// Layout comes last because the new picture may differ in size.
void CDlgBelowSurfaceMech::onCutOrMeanChanged()
{
    // ChangeValue, unlike SetValue, sends no text event.
    m_from->ChangeValue(ToWx(FormatUserNumber(0.0, 2)));
    m_to->ChangeValue(ToWx(FormatUserNumber(CutLengthMm(m_record, m_cut.GetCut()), 2)));
    m_cut.UpdatePicture();
    updateStates();
    Layout();
}

// Button 1, after hardening only, is never disabled, which is why the constructor falls back to
// it. The two edits accept input only in mean mode 2.
void CDlgBelowSurfaceMech::updateStates()
{
    m_what[0]->Enable(m_temperingAvailable);
    m_what[2]->Enable(m_temperingAvailable);
    const bool interval = m_mean[2]->GetValue();
    m_from->Enable(interval);
    m_to->Enable(interval);
}

// wxWidgets calls this on OK, and a false result keeps the dialog open. A refused input leaves
// m_choice as it was at the last accepted OK.
bool CDlgBelowSurfaceMech::TransferDataFromWindow()
{
    SCutDialogInput input;
    input.cut = m_cut.GetCut();
    for (int i = 0; i < 3; ++i)
    {
        if (m_what[i]->GetValue())
            input.what = i;
        if (m_mean[i]->GetValue())
            input.meanMode = i;
    }
    input.fromText = FromWx(m_from->GetValue());
    input.toText = FromWx(m_to->GetValue());
    // The length is computed again from the cut selected now, so the check does not depend on the
    // rounded text in the edit.
    input.cutLengthMm = CutLengthMm(m_record, input.cut);
    SCutRefusal refusal;
    const auto  choice = AcceptCutDialog(input, refusal);
    if (!choice)
    {
        Prompts().Prompt(refusal.id, PromptButtons::Ok, PromptIcon::Warning, refusal.args);
        m_from->SetFocus();
        return false;
    }
    m_choice = *choice;
    return true;
}

// --- temperatures below the surface ----------------------------------------------------------------

CDlgBelowSurfaceTemp::CDlgBelowSurfaceTemp(wxWindow* aParent, const C2DFEMProject25& aRecord)
    : wxDialog(aParent, wxID_ANY, text("Průběh teploty"))
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_cut.Create(this, column, aRecord, text("Teplota "));
    column->Add(CreateOkCancelButtons(this, text("Storno")), 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(column);
    // There is no interval here, so a new cut only needs a new picture; the caller reads the cut
    // through GetCut.
    for (int i = 0; i < 2; ++i)
        m_cut.Button(i)->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_cut.UpdatePicture(); });
}
