// Dialog 108 "Úprava popouštěcích křivek": the tempering curves of the current steel bound to
// CTempCurveDlg, which decides everything. The steel page opens it with its button 1022.
#pragma once

#include "app/core/tempcurveedit.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

class C2DGraphWnd;
class CDurenoxDoc;
class CTemperingTableCtrlEx;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

/// Every action of the dialog (its check box, lists, radios and buttons, the table's keys and
/// row menu) passes its gate (CActionGate): the cell being typed and the time typed are taken
/// first, or refused with the text kept and the choice put back.
class CTempCurveDialog : public wxDialog, public CActionGate, public ITableListener
{
public:
    static constexpr int kInUse = 1195;
    static constexpr int kCurve = 1190;
    static constexpr int kTime = 1196;
    static constexpr int kScale = 1199;
    static constexpr int kTable = 1194;
    static constexpr int kFromTempering = 1205;
    static constexpr int kFromProject = 1206;
    static constexpr int kInsert = 1146;
    static constexpr int kGraph = 1192;

    /// The curves of aDoc's current steel (aDoc not owned; must outlive the dialog).
    CTempCurveDialog(wxWindow* aParent, CDurenoxDoc& aDoc);

    CTempCurveDlg&         Logic() { return m_logic; }
    CTemperingTableCtrlEx* Table() const { return m_table; }
    C2DGraphWnd*           GraphWindow() const { return m_graph; }

    /// The OK button's work: true when the curves were stored and the dialog ended.
    bool TryOk();

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) override;
    void OnTableMessage(int aTableId, int aMessage, int aTag) override;

protected:
    wxWindow& GateWindow() override { return *this; }
    /// The time typed, into the current curve: refused (3464) outside 0 to 1000 h.
    bool TakeTypedFields() override;
    /// The check box, the lists and the source radios as the curves hold them.
    void ShowStoredChoices() override;

private:
    void fillCurveTable();
    void showCurrentCurve();
    void enableCurveControls();
    void updateGraph(bool aKeepZoom = true);
    std::vector<SCurvePointText> tableTexts() const;
    /// The time edit's value after its check (the stored time while the field shows it);
    /// nullopt (message shown, the text kept) when it is refused.
    std::optional<double> readTime();
    void afterPointChange(int aFocusRow);

    CTempCurveDlg          m_logic;
    wxCheckBox*            m_inUse = nullptr;  ///< child windows, owned by the dialog
    wxChoice*              m_curve = nullptr;
    wxTextCtrl*            m_time = nullptr;
    wxChoice*              m_scale = nullptr;
    CTemperingTableCtrlEx* m_table = nullptr;
    wxRadioButton*         m_sources[2] = {};
    C2DGraphWnd*           m_graph = nullptr;
};
