// CDlgPlane: the extrusion panel of the "Rozšířený styl" page: a grid of the model's bodies
// with the depth each is extruded to, in millimetres.
#pragma once

#include "contour/plot/wx/embeddeddialog.h"

class CTableCtrlEx;

namespace ContourSpace
{

class CDlgPlane : public CEmbeddedDialog
{
public:
    static constexpr int kGridId = 10107;

    using CEmbeddedDialog::CEmbeddedDialog;

    /// Lays out and fills the grid; a sheet without 3D steps gets one 10 mm step per body.
    void          Load() override;
    /// Fills the grid again and enables or greys it.
    void          SetEnabled(bool aEnabled) override;
    /// Enabled: the extrusion steps take the grid's depths; disabled: the 3D steps are removed.
    std::uint32_t Apply() override;

    CTableCtrlEx* GetGrid() const { return m_grid; }

protected:
    void BuildControls() override;
    /// A depth still in the grid's editor is checked and taken; a refused one keeps the editor.
    bool TakePendingEntry() override;

private:
    void layoutGrid();
    void fillGrid();

    CTableCtrlEx* m_grid = nullptr;
    bool          m_enabled = false;
};

} // namespace ContourSpace
