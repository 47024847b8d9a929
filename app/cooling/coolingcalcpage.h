// The monitoring-point page of the current shape inside the cooling-calculation page: the tick
// boxes of its points and its depth rows (tick box, depth edit, spin button, label) as the
// layout of the shape's page class gives them, bound to CPointPageState, and the shape's
// picture with the marks of the chosen points. One window class serves every layout.
#pragma once

#include "app/core/coolingpoints.h"

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

class CShape3153;
class wxCheckBox;
class wxStaticBitmap;
class wxSpinButton;
class wxTextCtrl;

class CCoolingCalcPage : public wxPanel
{
public:
    /// The page of aShape's selection (not owned); aChanged is called after every change of the
    /// selection (the document is then modified); aAlive (may be empty) tells whether the
    /// document still holds the shape; while it does not, the page touches nothing.
    CCoolingCalcPage(wxWindow* aParent, CShape3153& aShape, std::function<void()> aChanged,
                     std::function<bool()> aAlive = {});

    /// Stores the depths: with aValidate a refused depth shows its message, keeps the focus
    /// in its edit and gives false.
    bool Save(bool aValidate);

    const CPointPageState& State() const { return m_state; }
    wxCheckBox*            TickBox(int aControl) const;
    wxTextCtrl*            DepthEdit(size_t aRow) const { return aRow < m_depths.size() ? m_depths[aRow] : nullptr; }
    /// A tick box as a click changes it.
    void Tick(int aControl, bool aTicked);
    /// The tick boxes as the selection holds them (a click the page refused).
    void ShowTicks();
    /// A step of row aRow's spin button.
    void Spin(size_t aRow, int aDelta);
    /// The picture with the marks of the ticked points; null where the shape has none.
    wxBitmap GetPicture() const;

private:
    std::vector<CString> depthTexts() const;
    void                 showDepths();
    void                 enableDepths();
    void                 drawPicture();
    bool                 alive() const { return !m_alive || m_alive(); }

    CPointPageState            m_state;
    std::function<void()>      m_changed;
    std::function<bool()>      m_alive;
    std::vector<wxCheckBox*>   m_ticks;
    std::vector<wxTextCtrl*>   m_depths;
    bool                       m_filling = false;
    int                        m_pictureId = -1;
    wxStaticBitmap*            m_picture = nullptr;
};
