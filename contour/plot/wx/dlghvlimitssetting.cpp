/*
 * Edits the maximum and minimum of one direction at a time on the values held in m_limits.
 * TransferDataToWindow puts those values into the controls and TransferDataFromWindow reads the
 * two number fields back. The direction and show-all handlers change m_limits first and then
 * refresh the controls from it. OK reads the fields, lets m_limits accept or refuse the pair, and
 * closes the dialog when each step has succeeded.
 */
#include "contour/plot/wx/dlghvlimitssetting.h"

#include "contour/plot/wx/dialogcheck.h"
#include "contour/plot/wx/plotimages.h"
#include "contour/plot/wx/sxbutton.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "ui/text/numbertext.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ContourSpace
{

namespace
{
constexpr int      kDialogId = 10032;
constexpr unsigned kShowAllPicture = 10238;
} // namespace

CDlgHVLimitsSetting::CDlgHVLimitsSetting(wxWindow* aParent)
    : wxDialog(aParent, kDialogId, wxString::FromUTF8("Svislý a vodorovný rozsah"))
{
    build();
    // The two ids are the ends of a range, 1001 to 1002, so one binding serves both radio buttons
    // as long as their ids stay adjacent.
    Bind(wxEVT_RADIOBUTTON, &CDlgHVLimitsSetting::onDirection, this, kHorizontalId, kVerticalId);
    Bind(wxEVT_BUTTON, &CDlgHVLimitsSetting::onShowAll, this, kShowAllId);
    Bind(wxEVT_BUTTON, &CDlgHVLimitsSetting::onOk, this, wxID_OK);
    BindEnterToOk(*this);
}

void CDlgHVLimitsSetting::build()
{
    const int gap = FromDIP(6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP opens the group and the radio button created next joins it, so m_vertical has to
    // follow without the flag.
    m_horizontal = new wxRadioButton(this, kHorizontalId, wxString::FromUTF8("ve vodorovném směru"),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_vertical = new wxRadioButton(this, kVerticalId, wxString::FromUTF8("ve svislém směru"));
    sizer->Add(m_horizontal, 0, wxLEFT | wxRIGHT | wxTOP, 2 * gap);
    sizer->Add(m_vertical, 0, wxLEFT | wxRIGHT | wxTOP, 2 * gap);

    auto* fields = new wxFlexGridSizer(2, gap, 2 * gap);
    fields->AddGrowableCol(1);
    m_maximum = new wxTextCtrl(this, kMaximumId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    m_minimum = new wxTextCtrl(this, kMinimumId, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    fields->Add(new wxStaticText(this, wxID_ANY, wxS("Maximum")), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_maximum, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, wxS("Minimum")), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_minimum, 1, wxEXPAND);
    sizer->Add(fields, 0, wxEXPAND | wxALL, 2 * gap);

    m_showAll = new CSXButton(this, kShowAllId, wxString::FromUTF8("Zobrazit vše"));
    const wxSize picture = PlotButtonImageSize(kShowAllPicture);
    m_showAll->SetBitmap(wxBitmap(PlotButtonImage(kShowAllPicture)), picture.x, picture.y);
    m_showAll->SetMinSize(m_showAll->GetBestSize());
    sizer->Add(m_showAll, 0, wxLEFT | wxRIGHT, 2 * gap);

    sizer->Add(CreateOkCancelButtons(this, wxS("Storno")), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(sizer);
}

bool CDlgHVLimitsSetting::TransferDataToWindow()
{
    // Checking one button of the group clears the other (GTK cannot clear a radio button).
    (m_limits.GetDirection() == CLimitsDialogRules::Vertical ? m_vertical : m_horizontal)->SetValue(true);
    // ChangeValue, unlike SetValue, sends no text event, so a refresh does not look like typing.
    m_maximum->ChangeValue(ToWx(FormatNumberField(m_limits.ShownMax())));
    m_minimum->ChangeValue(ToWx(FormatNumberField(m_limits.ShownMin())));
    return true;
}

bool CDlgHVLimitsSetting::TransferDataFromWindow()
{
    // Both texts are read into locals first. A refused maximum ends the call before the minimum is
    // read, and m_limits keeps its former pair unless both are numbers.
    double max = 0.0;
    double min = 0.0;
    if (!AcceptedOrShown(*this, ReadNumberField(FromWx(m_maximum->GetValue()), kMaximumId, &max)) ||
        !AcceptedOrShown(*this, ReadNumberField(FromWx(m_minimum->GetValue()), kMinimumId, &min)))
        return false;
    m_limits.SetShown(max, min);
    return true;
}

// Sets the radio button alone and leaves the two texts as they stand, where TransferDataToWindow
// would overwrite them.
void CDlgHVLimitsSetting::ShowStoredChoices()
{
    (m_limits.GetDirection() == CLimitsDialogRules::Vertical ? m_vertical : m_horizontal)->SetValue(true);
}

void CDlgHVLimitsSetting::onDirection(wxCommandEvent& aEvent)
{
    // The values typed were taken for the direction left (TakeTypedFields); the values of the
    // direction chosen are shown.
    m_limits.SetDirection(aEvent.GetId() == kVerticalId ? CLimitsDialogRules::Vertical : CLimitsDialogRules::Horizontal);
    TransferDataToWindow();
}

void CDlgHVLimitsSetting::onShowAll(wxCommandEvent&)
{
    m_limits.ShowAll();
    TransferDataToWindow();
}

void CDlgHVLimitsSetting::onOk(wxCommandEvent&)
{
    // The order matters: Accept judges the values that TransferDataFromWindow has just stored. A
    // failed step returns before EndModal, so the dialog stays open for a correction. The event is
    // not skipped, so the default OK handling of wxDialog does not run as well.
    if (!Validate() || !TransferDataFromWindow() || !AcceptedOrShown(*this, m_limits.Accept()))
        return;
    EndModal(wxID_OK);
}

} // namespace ContourSpace
