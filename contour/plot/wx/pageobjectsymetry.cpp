#include "contour/plot/wx/pageobjectsymetry.h"

#include "contour/plot/wx/dlgaxisym.h"
#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/dlgplane.h"
#include "contour/plot/wx/sheetpictures.h"
#include "platform/prompt.h"
#include "ui/draw/wxtext.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace ContourSpace
{

CPageObjectSymetry::CPageObjectSymetry(CDlgBodySheet& aSheet)
    : CPropertyPageBase(aSheet.GetBookCtrl(), wxString::FromUTF8("Rozšířený styl")), m_sheet(aSheet)
{
    const char* mirrorTexts[4] = {"žádná symetrie", "symetrie podle Y", "symetrie podle X", "úplná symetrie"};
    auto*       view2D = new wxStaticBoxSizer(wxVERTICAL, this, wxS("2D-pohled"));
    auto*       choices = new wxFlexGridSizer(2, wxSize(16, 4));
    for (int i = 0; i < 4; ++i)
    {
        wxWindow* box = view2D->GetStaticBox();
        m_mirror[i] = new wxRadioButton(box, kMirrorIds[i], wxString::FromUTF8(mirrorTexts[i]), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_mirror[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { onMirror(static_cast<EMirrorChoice>(i)); });
        auto* choice = new wxBoxSizer(wxHORIZONTAL);
        if (wxStaticBitmap* picture = NewSheetPicture(box, kMirrorPictures[i], FromDIP(wxSize(40, 40))))
            choice->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        choice->Add(m_mirror[i], 0, wxALIGN_CENTER_VERTICAL);
        choices->Add(choice, 0, wxALL, 2);
    }
    view2D->Add(choices, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    auto* view3D = new wxStaticBoxSizer(wxVERTICAL, this, wxS("3D-pohled"));
    m_body3D = new wxCheckBox(view3D->GetStaticBox(), kBody3DId, wxString::FromUTF8("těleso 3D"));
    m_surface3D = new wxCheckBox(view3D->GetStaticBox(), kSurface3DId, wxS("plocha v 3D"));
    m_body3D->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { onBody3D(); });
    m_surface3D->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { onSurface3D(); });
    auto* placeholder = new wxWindow(view3D->GetStaticBox(), kPlaceholderId);
    placeholder->Hide();
    view3D->Add(m_body3D, 0, wxALL, 4);
    view3D->Add(m_surface3D, 0, wxALL, 4);
    view3D->Add(placeholder, 0, wxALL, 4);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view2D, 0, wxEXPAND | wxALL, 8);
    sizer->Add(view3D, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(sizer);
    // The model's 3D panel is made now, so that the sheet is laid out with it; it reads the
    // sheet when the page is first shown.
    const int        kind = aSheet.State().ModelKind();
    CEmbeddedDialog* embedded = nullptr;
    if (kind == kModelRotation)
        embedded = new CDlgAxiSym(aSheet);
    else if (kind == kModelExtrusion)
        embedded = new CDlgPlane(aSheet);
    if (embedded && embedded->CreateEmbedded(kPlaceholderId, view3D->GetStaticBox()))
        m_embedded = embedded;
    else
        delete embedded;
}

void CPageObjectSymetry::OnSetActive()
{
    CBodySheetState& state = m_sheet.State();
    m_state.modelKind = state.ModelKind();
    m_state.firstBodyType = state.FirstBodyType();
    m_state.surface3D = state.surfaceIn3D;
    m_state.Read(state.symmetry.get(), state.sim3D.get());
    if (m_firstActivation)
    {
        m_firstActivation = false;
        if (m_embedded)
            m_embedded->Load();
    }
    updateEmbedded();
    const int caption = m_state.Body3DCaption();
    m_body3D->SetLabel(caption ? CatalogueText(static_cast<std::uint32_t>(caption)) : wxString());
    showState();
    Layout();
}

bool CPageObjectSymetry::OnKillActive()
{
    if (m_embedded)
        if (const std::uint32_t refused = m_embedded->Apply())
        {
            Prompts().Prompt(refused);
            return false;
        }
    CBodySheetState& state = m_sheet.State();
    state.surfaceIn3D = m_state.surface3D;
    m_state.WriteMirror(state.symmetry);
    return true;
}

void CPageObjectSymetry::onMirror(EMirrorChoice aChoice)
{
    m_state.choice = aChoice;
    updateEmbedded();
    showState();
}

void CPageObjectSymetry::onBody3D()
{
    m_state.SetBody3D(m_body3D->GetValue());
    updateEmbedded();
    showState();
}

void CPageObjectSymetry::onSurface3D()
{
    m_state.SetSurface3D(m_surface3D->GetValue());
    updateEmbedded();
    showState();
}

void CPageObjectSymetry::updateEmbedded()
{
    if (m_embedded)
        m_embedded->SetEnabled(m_state.Dialog3DEnabled());
}

void CPageObjectSymetry::showState()
{
    m_mirror[static_cast<int>(m_state.choice)]->SetValue(true);
    const bool mirrorY = m_state.CanMirrorY();
    m_mirror[1]->Enable(mirrorY);
    m_mirror[3]->Enable(mirrorY);
    m_body3D->SetValue(m_state.body3D);
    m_body3D->Enable(m_state.CanBody3D());
    m_surface3D->SetValue(m_state.surface3D);
    m_surface3D->Enable(m_state.CanSurface3D());
}

} // namespace ContourSpace
