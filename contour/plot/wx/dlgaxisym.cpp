#include "contour/plot/wx/dlgaxisym.h"

#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/sheetpictures.h"
#include "platform/prompt.h"
#include "ui/draw/wxtext.h"
#include "ui/text/numbertext.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>

namespace ContourSpace
{

namespace
{
/// A whole number typed with the user's conventions; nothing for other texts.
std::optional<int> readWhole(const wxString& aText)
{
    const std::optional<double> value = ParseUserNumber(FromWx(aText.Strip(wxString::both)));
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 1e9)
        return std::nullopt;
    return static_cast<int>(*value);
}
} // namespace

void CDlgAxiSym::BuildControls()
{
    const char* texts[5] = {"90°", "180°", "270°", "360°", "předepsán"};
    auto*       sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Úhel otočení")), 0, wxBOTTOM, 4);
    auto* rightAngles = new wxBoxSizer(wxHORIZONTAL);
    auto* prescribed = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 5; ++i)
    {
        m_angles[i] = new wxRadioButton(this, kAngleIds[i], wxString::FromUTF8(texts[i]), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_angles[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { onAngle(); });
        (i < 4 ? rightAngles : prescribed)->Add(m_angles[i], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    }
    m_angle = new wxTextCtrl(this, kAngleEditId, wxString(), wxDefaultPosition, wxSize(FromDIP(70), -1));
    prescribed->Add(m_angle, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(rightAngles, 0, wxLEFT | wxBOTTOM, 4);
    sizer->Add(prescribed, 0, wxLEFT | wxBOTTOM, 4);
    auto* segments = new wxBoxSizer(wxHORIZONTAL);
    segments->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("Počet segmentů")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_segments = new wxTextCtrl(this, kSegmentsEditId, wxString(), wxDefaultPosition, wxSize(FromDIP(70), -1));
    segments->Add(m_segments, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(segments, 0, wxTOP, 4);
    auto* withPicture = new wxBoxSizer(wxHORIZONTAL);
    if (wxStaticBitmap* picture = NewSheetPicture(this, kRotationPicture, FromDIP(wxSize(48, 48))))
        withPicture->Add(picture, 0, wxRIGHT, 8);
    withPicture->Add(sizer, 1);
    SetSizer(withPicture);
}

void CDlgAxiSym::Load()
{
    m_values.Read(m_sheet.State().sim3D.get());
    showValues();
    updateEnabling();
}

void CDlgAxiSym::SetEnabled(bool aEnabled)
{
    m_values.enabled = aEnabled;
    updateEnabling();
}

std::uint32_t CDlgAxiSym::Apply()
{
    CBodySheetState& state = m_sheet.State();
    if (m_values.enabled && !readControls())
        return kRotationValuesRefused;
    return m_values.Write(state.sim3D, state.ModelBodyCount());
}

bool CDlgAxiSym::readControls()
{
    for (int i = 0; i < 5; ++i)
        if (m_angles[i]->GetValue())
            m_values.angleChoice = i;
    return readTexts(m_values);
}

bool CDlgAxiSym::readTexts(SRotationValues& aValues) const
{
    const std::optional<int>    segments = readWhole(m_segments->GetValue());
    const std::optional<double> angle = ParseUserNumber(FromWx(m_angle->GetValue().Strip(wxString::both)));
    if (segments)
        aValues.segments = *segments;
    if (angle)
        aValues.angle = *angle;
    return segments && angle;
}

bool CDlgAxiSym::TakeTypedFields()
{
    if (!m_values.enabled)
        return true;
    // The texts alone: the button that an action clicked may show its choice already.
    SRotationValues typed = m_values;
    if (readTexts(typed) && typed.Check() == 0)
    {
        m_values = typed;
        return true;
    }
    Prompts().Prompt(kRotationValuesRefused);
    // The field to correct: the segments, unless they are sound and the angle is not.
    SRotationValues          segmentsOnly = m_values;
    const std::optional<int> segments = readWhole(m_segments->GetValue());
    segmentsOnly.angleChoice = 0;
    segmentsOnly.segments = segments.value_or(0);
    (segmentsOnly.Check() == 0 ? m_angle : m_segments)->SetFocus();
    return false;
}

void CDlgAxiSym::ShowStoredChoices()
{
    m_angles[m_values.angleChoice >= 0 && m_values.angleChoice < 5 ? m_values.angleChoice : 4]->SetValue(true);
    updateEnabling();
}

void CDlgAxiSym::showValues()
{
    m_angles[m_values.angleChoice >= 0 && m_values.angleChoice < 5 ? m_values.angleChoice : 4]->SetValue(true);
    m_angle->ChangeValue(ToWx(FormatNumberShort(m_values.angle)));
    m_segments->ChangeValue(wxString::Format("%d", m_values.segments));
}

void CDlgAxiSym::updateEnabling()
{
    for (wxRadioButton* angle : m_angles)
        angle->Enable(m_values.enabled);
    m_segments->Enable(m_values.enabled);
    m_angle->Enable(m_values.enabled && m_values.angleChoice == 4);
}

void CDlgAxiSym::onAngle()
{
    readControls();
    // The edit box shows the angle of the chosen button.
    if (m_values.angleChoice < 4)
        m_values.angle = m_values.SweepAngle();
    updateEnabling();
    CBodySheetState& state = m_sheet.State();
    m_values.Write(state.sim3D, state.ModelBodyCount());
    showValues();
}

} // namespace ContourSpace
