/*
 * Shows the monitoring points of one shape: a picture with marks, tick boxes for the points, and
 * rows with a tick box, a depth and a spin button. The layout says which controls there are, while
 * m_state holds the ticks and depths. Tick and Spin first save the typed depths, then change
 * m_state and show the outcome. Save, Tick, Spin and ShowTicks ask alive() first, since the shape
 * may have left the project while the page is still on screen. Changes are reported through
 * m_changed.
 */
#include "app/cooling/coolingcalcpage.h"

#include "app/steelpage.h"
#include "ui/draw/wxtext.h"
#include "project/bodies/shape.h"

#include <wx/checkbox.h>
#include <wx/image.h>

#include <algorithm>
#include <wx/statbmp.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

CCoolingCalcPage::CCoolingCalcPage(wxWindow* aParent, CShape3153& aShape, std::function<void()> aChanged,
                                   std::function<bool()> aAlive)
    : wxPanel(aParent, 1255), m_state(aShape), m_changed(std::move(aChanged)), m_alive(std::move(aAlive))
{
    SetBackgroundColour(*wxWHITE);
    auto* column = new wxBoxSizer(wxVERTICAL);
    const SPointPageLayout* layout = m_state.GetLayout();
    m_pictureId = aShape.pointsPicture;
    m_picture = new wxStaticBitmap(this, 1248, wxNullBitmap);
    column->Add(m_picture, 0, wxALIGN_CENTER | wxALL, 2);
    // Without a layout m_ticks and m_depths stay empty, and the loops over them do nothing.
    if (layout)
    {
        // The points, then the depth rows: a depth row's tick box stands before its edit.
        for (const SPointTick& tick : layout->ticks)
        {
            if (!*tick.text)
                continue;
            auto* box = new wxCheckBox(this, tick.control, wxString::FromUTF8(tick.text));
            column->Add(box, 0, wxALL, 2);
            m_ticks.push_back(box);
        }
        for (size_t row = 0; row < layout->depths.size(); ++row)
        {
            const SDepthRow& depth = layout->depths[row];
            auto*            line = new wxBoxSizer(wxHORIZONTAL);
            auto*            box = new wxCheckBox(this, depth.tickControl, wxEmptyString);
            m_ticks.push_back(box);
            line->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
            auto* edit = new wxTextCtrl(this, depth.editControl, wxEmptyString, wxDefaultPosition, wxSize(64, -1));
            // One edit is added per depth row, so an index into m_depths is also the row number
            // that m_state uses.
            m_depths.push_back(edit);
            line->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
            auto* spin = new wxSpinButton(this, depth.spinControl, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
            spin->SetRange(-1000, 1000);
            line->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
            line->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(depth.label)), 0, wxALIGN_CENTER_VERTICAL);
            column->Add(line, 0, wxALL, 2);
            spin->Bind(wxEVT_SPIN, [this, row, spin](wxSpinEvent& aEvent) {
                // Only the direction counts, so the button goes back to 0 after each step. Without
                // that, two steps up and one down would leave it at 1, and the step down would be
                // read as up.
                Spin(row, aEvent.GetPosition() > 0 ? 1 : -1);
                spin->SetValue(0);
            });
            // Saves while typing, without messages. A text that ShouldSaveOnEdit passes over, or
            // that is refused, stays in the edit until Save takes it.
            edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
                const std::vector<CString> texts = depthTexts();
                bool                       changed = false;
                if (!m_filling && alive() && CPointPageState::ShouldSaveOnEdit(texts) &&
                    !m_state.SaveDepths(texts, false, &changed) && changed && m_changed)
                    m_changed();
            });
        }
        for (wxCheckBox* box : m_ticks)
            box->Bind(wxEVT_CHECKBOX, [this, box](wxCommandEvent&) { Tick(box->GetId(), box->GetValue()); });
    }
    SetSizer(column);
    ShowTicks();
    showDepths();
    enableDepths();
    drawPicture();
}

// Draws the marks of m_state into a copy of the shape's picture. Without a picture the result is
// an invalid bitmap, which drawPicture takes as a sign to hide the control.
wxBitmap CCoolingCalcPage::GetPicture() const
{
    if (m_pictureId < 0)
        return wxNullBitmap;
    const std::string name = "cooling-points-" + std::to_string(m_pictureId);
    const wxBitmapBundle picture = PictureBundle(name.c_str());
    if (!picture.IsOk())
        return wxNullBitmap;
    // The pictures' own sizes: the marks' positions are pixels of a picture of this size. The
    // marks are blended in by their alpha, the same on every platform.
    const SPictureSize pictureSize = PointPictureSize(m_pictureId);
    wxImage            image = picture.GetBitmap(wxSize(pictureSize.width, pictureSize.height)).ConvertToImage();
    // The base is made opaque, because the mixing below writes colours only.
    if (image.HasAlpha())
        image.ClearAlpha();
    for (const SPointTick& mark : m_state.GetMarks())
    {
        // A negative arrow stands for a plain mark of 5 by 5 pixels. Arrows at 0 and 180 are
        // upright, 9 by 13, the others lie at 13 by 9.
        const bool  upright = mark.arrow == 0 || mark.arrow == 180;
        const char* kind = mark.arrow < 0      ? "cooling-mark-220"
                           : mark.arrow == 0   ? "cooling-arrow-216"
                           : mark.arrow == 90  ? "cooling-arrow-219"
                           : mark.arrow == 180 ? "cooling-arrow-217"
                                               : "cooling-arrow-218";
        const wxSize         size = mark.arrow < 0 ? wxSize(5, 5) : upright ? wxSize(9, 13) : wxSize(13, 9);
        const wxBitmapBundle symbol = PictureBundle(kind);
        if (!symbol.IsOk())
            continue;
        const wxImage sign = symbol.GetBitmap(size).ConvertToImage();
        for (int y = 0; y < sign.GetHeight(); ++y)
            for (int x = 0; x < sign.GetWidth(); ++x)
            {
                const int px = mark.markX + x, py = mark.markY + y;
                // A mark may reach over the picture's edge; its pixels outside are left out.
                if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight())
                    continue;
                // The rendered marks come with their colour already multiplied by their alpha.
                const double a = sign.HasAlpha() ? sign.GetAlpha(x, y) / 255.0 : 1.0;
                const auto mix = [a](unsigned char aOver, unsigned char aUnder) {
                    // With a = 128 / 255, 100 over 200 gives 100 + 99.6 + 0.5, cut to 200. The
                    // limit is needed where a is 0: 0 over 255 gives 255.5.
                    return static_cast<unsigned char>(std::min(255.0, aOver + (1.0 - a) * aUnder + 0.5));
                };
                image.SetRGB(px, py, mix(sign.GetRed(x, y), image.GetRed(px, py)),
                             mix(sign.GetGreen(x, y), image.GetGreen(px, py)),
                             mix(sign.GetBlue(x, y), image.GetBlue(px, py)));
            }
    }
    return wxBitmap(image);
}

void CCoolingCalcPage::drawPicture()
{
    const wxBitmap picture = GetPicture();
    m_picture->SetBitmap(picture.IsOk() ? picture : wxNullBitmap);
    m_picture->Show(picture.IsOk());
    // Showing or hiding the picture moves the controls below it.
    Layout();
}

wxCheckBox* CCoolingCalcPage::TickBox(int aControl) const
{
    for (wxCheckBox* box : m_ticks)
        if (box->GetId() == aControl)
            return box;
    return nullptr;
}

std::vector<CString> CCoolingCalcPage::depthTexts() const
{
    std::vector<CString> texts;
    for (const wxTextCtrl* edit : m_depths)
        texts.push_back(FromWx(edit->GetValue()));
    return texts;
}

// ChangeValue sends no text event, and m_filling also bars the edits' own saving, so stored depths
// are not taken for typed ones.
void CCoolingCalcPage::showDepths()
{
    m_filling = true;
    for (size_t row = 0; row < m_depths.size(); ++row)
        m_depths[row]->ChangeValue(ToWx(m_state.GetDepthText(row)));
    m_filling = false;
}

void CCoolingCalcPage::enableDepths()
{
    for (size_t row = 0; row < m_depths.size(); ++row)
        m_depths[row]->Enable(m_state.IsDepthEnabled(row));
}

// A shape that is gone counts as saved, so that its page holds nobody up. A refused depth gets the
// focus only with aValidate.
bool CCoolingCalcPage::Save(bool aValidate)
{
    if (!alive())
        return true;
    bool                        changed = false;
    const std::optional<size_t> refused = m_state.SaveDepths(depthTexts(), aValidate, &changed);
    if (!refused)
    {
        // A depth typed and taken only now (a text the edit's own saving passed over) is a change.
        if (changed && m_changed)
            m_changed();
        return true;
    }
    if (aValidate && *refused < m_depths.size())
    {
        m_depths[*refused]->SetFocus();
        m_depths[*refused]->SelectAll();
    }
    return false;
}

void CCoolingCalcPage::Tick(int aControl, bool aTicked)
{
    if (!alive())
        return;
    // Typed depths enter m_state before the tick changes it. A refusal is passed over silently
    // here and does not stop the tick.
    Save(false);
    // Needed when the call does not come from the box itself. SetValue sends no event, so Tick is
    // not called again.
    if (wxCheckBox* box = TickBox(aControl); box && box->GetValue() != aTicked)
        box->SetValue(aTicked);
    if (m_state.SetTicked(aControl, aTicked) && m_changed)
        m_changed();
    // A tick can open or close a depth edit and changes the marks to be drawn.
    enableDepths();
    drawPicture();
}

void CCoolingCalcPage::ShowTicks()
{
    if (!alive())
        return;
    m_filling = true;
    for (wxCheckBox* box : m_ticks)
        box->SetValue(m_state.IsTicked(box->GetId()));
    m_filling = false;
}

void CCoolingCalcPage::Spin(size_t aRow, int aDelta)
{
    if (!alive())
        return;
    // Saved first, so that the step starts from the depth just typed and not from the one stored
    // before it.
    Save(false);
    if (m_state.Spin(aRow, aDelta) && m_changed)
        m_changed();
    // Writes all depths back from m_state, so a text that the silent save refused is replaced too.
    showDepths();
}
