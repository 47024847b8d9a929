// The three chart style panels of the curve page: line curves (connection and point marks),
// filled curves (outline colour and fill brush) and function curves (x range). The curve page
// creates them once as children, stacks them in one place, gives each the subset of the
// working set it edits, and shows, hides and refreshes them by the kind of the selected curves.
// Each acts at once on every selected curve of its subset.
//
// Telling the page: SetChangedCallback. The panel calls it after every change that reached the
// curves (the page marks itself modified); it is not called by RefreshControls.
//
// The decisions are the wx-free logic of graph2d/chartstyle.h; the panels only show its state
// and hand it the user's actions.
#pragma once

#include "graph2d/chartstyle.h"
#include "ui/action/actiongate.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <functional>

class C2DGraphSubSet;
class CColorComboBox;
class CMarkTypeComboBox;
class CMarkSizeComboBox;
class CBrushTypeComboBox;
class wxCheckBox;
class wxStaticBox;
class wxTextCtrl;

/// Dialog 1655: group "Spojení bodů" with "Spojit body" (1752), group "Značky" with "Barva:"
/// (1753), "Typ:" (1754) and "Velikost:" (1755).
class C2DLineChartDlg : public wxPanel
{
public:
    explicit C2DLineChartDlg(wxWindow* aParent);

    /// The subset (not owned; may be null) whose selected curves the panel edits.
    void SetSubSet(C2DGraphSubSet* aSubSet) { m_logic.SetSubSet(aSubSet); }
    void SetChangedCallback(std::function<void()> aCallback) { m_logic.SetChangedCallback(std::move(aCallback)); }
    /// Fills the controls from the selected curves.
    void RefreshControls();

    CLineChartStyleLogic& GetLogic() { return m_logic; }
    wxCheckBox*           GetConnectCheck() const { return m_connect; }
    CColorComboBox*       GetColourCombo() const { return m_colour; }
    CMarkTypeComboBox*    GetTypeCombo() const { return m_type; }
    CMarkSizeComboBox*    GetSizeCombo() const { return m_size; }

private:
    void showState();

    CLineChartStyleLogic m_logic;
    wxCheckBox*          m_connect = nullptr;
    CColorComboBox*      m_colour = nullptr;
    CMarkTypeComboBox*   m_type = nullptr;
    CMarkSizeComboBox*   m_size = nullptr;
};

/// Dialog 1656: group 1760 ("Polygon", "Sloupec" once refreshed) with "Barva obrysu:" (1756)
/// and "Typ štětce:" (1757).
class C2DPolygonChartDlg : public wxPanel
{
public:
    explicit C2DPolygonChartDlg(wxWindow* aParent);

    void SetSubSet(C2DGraphSubSet* aSubSet) { m_logic.SetSubSet(aSubSet); }
    void SetChangedCallback(std::function<void()> aCallback) { m_logic.SetChangedCallback(std::move(aCallback)); }
    void RefreshControls();

    CPolygonChartStyleLogic& GetLogic() { return m_logic; }
    wxStaticBox*             GetGroup() const { return m_group; }
    CColorComboBox*          GetOutlineCombo() const { return m_outline; }
    CBrushTypeComboBox*      GetBrushCombo() const { return m_brush; }

private:
    void showState();

    CPolygonChartStyleLogic m_logic;
    wxStaticBox*            m_group = nullptr;
    CColorComboBox*         m_outline = nullptr;
    CBrushTypeComboBox*     m_brush = nullptr;
};

/// Dialog 1657: group "Rozsah x-ové osy" with "Minimum:" (1758) and "Maximum:" (1759). A typed
/// value is taken when the field loses the focus, and before anything of its window acts (the
/// panel is their gate, CActionGate); a refused one keeps the focus in its field.
class C2DFunctionDlg : public wxPanel, public CActionGate
{
public:
    explicit C2DFunctionDlg(wxWindow* aParent);

    void SetSubSet(C2DGraphSubSet* aSubSet) { m_logic.SetSubSet(aSubSet); }
    void SetChangedCallback(std::function<void()> aCallback) { m_logic.SetChangedCallback(std::move(aCallback)); }
    void RefreshControls();

    CFunctionStyleLogic& GetLogic() { return m_logic; }
    wxTextCtrl*          GetMinEdit() const { return m_min; }
    wxTextCtrl*          GetMaxEdit() const { return m_max; }
    /// What leaving a field does (also called by tests): false when the value was refused.
    bool                 CommitMinText();
    bool                 CommitMaxText();

    wxWindow& GateWindow() override { return *this; }
    /// Both values typed; a refused one keeps the focus in its field.
    bool      TakeTypedFields() override;

private:
    void showState();

    CFunctionStyleLogic m_logic;
    wxTextCtrl*         m_min = nullptr;
    wxTextCtrl*         m_max = nullptr;
    wxString            m_shownMin;          ///< the texts last shown: leaving them unchanged changes nothing
    wxString            m_shownMax;
    bool                m_checking = false;  ///< a message is up: focus changes meanwhile take nothing
};
