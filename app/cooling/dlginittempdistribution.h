// Dialog 326 "Rozložení počáteční teploty": the non-uniform initial temperature of a shape,
// either as isotherms below the surface or as the final node temperatures of a body of another
// project, with a contour preview over the shape's template. CInitTempDistribution
// (app/core/inittempdistribution.h) decides; the dialog shows and forwards.
#pragma once

#include "app/core/inittempdistribution.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>
#include <wx/menu.h>

class CTableEx;
class wxButton;
class wxRadioButton;
class wxStaticText;

namespace ContourSpace
{
class CContourWnd;
}

/// Every action of the dialog (its radios and buttons, the table's menu) passes its gate
/// (CActionGate): the cell being typed is taken first, or refused with the mode kept.
class CDlgInitTempDistribution : public wxDialog, public CActionGate, public ITableListener
{
public:
    static constexpr int kUserIsotherms = 1364;
    static constexpr int kImportedTemperatures = 1365;
    static constexpr int kIsothermTable = 1395;
    static constexpr int kPreview = 1396;
    static constexpr int kRedraw = 1397;
    static constexpr int kProjectLabel = 1403;
    static constexpr int kBodyLabel = 1405;
    static constexpr int kImport = 1406;

    /// Edits aShape's non-uniform initial temperature in place (the caller's copy; not owned);
    /// aDoc must outlive the dialog. aSettings name the data folder of the templates.
    CDlgInitTempDistribution(wxWindow* aParent, CDurenoxDoc& aDoc, CShape3153& aShape, SCoolingCalcSettings aSettings);
    ~CDlgInitTempDistribution() override;

    // What the user does, also for tests that drive the dialog.
    void ChooseMode(int aMode);
    void Redraw();
    void Import();
    void Confirm();

    CInitTempDistribution&     Logic() { return m_logic; }
    CTableEx*                  Table() const { return m_table; }
    ContourSpace::CContourWnd* PreviewWindow() const { return m_preview; }
    wxButton*                  OkButton() const { return m_ok; }
    wxButton*                  RedrawButton() const { return m_redraw; }

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) override;
    void OnTableCommand(int aTableId, int aCommandId, int aRow, int aCol) override;

protected:
    wxWindow& GateWindow() override { return *this; }
    /// The mode radios as the record holds it.
    void ShowStoredChoices() override;

private:
    void fillTable();
    /// The table into the record; false when a depth was refused (the table shows the record again).
    bool readTable();
    void drawPreview();
    void showSource();
    void updateEnabling();
    void runCommand(int aCommand, int aRow);

    CInitTempDistribution      m_logic;
    CTableEx*                  m_table = nullptr;  ///< child windows, owned by the dialog
    ContourSpace::CContourWnd* m_preview = nullptr;
    wxRadioButton*             m_modes[2] = {};
    wxButton*                  m_redraw = nullptr;
    wxButton*                  m_import = nullptr;
    wxStaticText*              m_projectLabel = nullptr;
    wxStaticText*              m_bodyLabel = nullptr;
    wxButton*                  m_ok = nullptr;
    wxMenu                     m_menu;
};
