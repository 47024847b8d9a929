// The graph property sheet and its pages: C2DPropertySheet with an Apply button, the preview
// page with a locked graph control, the axis page, the axes layout page, the grid page, the
// titles page and the curve page with the chart style panels, and the y-axis chooser. Every
// page shows the state of its wx-free logic (graph2d/propertypages.h) and hands it the user's
// actions; what a page changes goes into the sheet's working set at once. C2DSheetRunner is the
// window layer's I2DSheetRunner (graph2d/sheetcommands.h), installed by InitializeOle.
//
// Control ids are the numbers of the dialog templates (1707 the axis text, …), so that tests
// and the help find them.
#pragma once

#include "graph2d/propertypages.h"
#include "graph2d/sheetcommands.h"
#include "ui/action/actiongate.h"

#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/propdlg.h>

#include <functional>
#include <memory>

class C2DGraphWnd;
class C2DLineChartDlg;
class C2DPolygonChartDlg;
class C2DFunctionDlg;
class CColorComboBox;
class CLineThicknessComboBox;
class CLineStyleComboBox;
class C2DPropertySheet;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

/// A page of the sheet: a panel on the sheet's book that tells the sheet when it changed the
/// working set. It is the gate of its fields: what was typed is taken before any box, button
/// or command acts.
class C2DSheetPage : public wxPanel, public CActionGate
{
public:
    C2DSheetPage(C2DPropertySheet& aSheet, const wxString& aCaption);

    const wxString& GetCaption() const { return m_caption; }
    /// Takes a value typed into the focused field before the sheet closes or applies; false
    /// when it was refused (the field keeps the focus).
    virtual bool CommitPending() { return true; }

    wxWindow& GateWindow() override { return *this; }
    bool      TakeTypedFields() override { return CommitPending(); }
    /// The page became the visible one.
    virtual void OnPageShown() {}

protected:
    /// Enables Apply.
    void SetModified();

    C2DPropertySheet& m_sheet;

private:
    wxString m_caption;
};

/// The sheet: caption from the catalogue, no parent, OK, Cancel and Apply. Apply copies the
/// working set into the target, lets the target's curves go and repaints its page; it is
/// enabled while a page has changed something since the last Apply.
class C2DPropertySheet : public wxPropertySheetDialog
{
public:
    C2DPropertySheet(int aCaptionId, wxWindow* aParent = nullptr, int aFirstPage = 0);

    void SetGraphSet(C2DGraphSet* aSet) { m_request.target = aSet; }
    void SetWorkingSet(C2DGraphSet* aSet) { m_request.working = aSet; }
    /// The page that shows the target (not owned; may be null).
    void SetHostWnd(CLabelManager* aPage) { m_request.page = aPage; }
    C2DGraphSet* GetWorkingSet() const { return m_request.working; }

    /// Appends a page made on GetBookCtrl().
    void AddPage(C2DSheetPage* aPage);
    C2DSheetPage* GetPage(int aIndex) const;
    int           GetPageCount() const;
    /// Selects the first page and lays the sheet out; call before ShowModal.
    void          Prepare();

    /// A page changed the working set: Apply becomes available.
    void PageModified();
    bool IsApplyEnabled() const;
    /// Command 12321: Apply.
    void OnApplyNow();

    wxButton* GetApplyButton() const { return m_apply; }

private:
    void onOk(wxCommandEvent& aEvent);
    void onPageChanged();
    bool commitCurrent();

    S2DSheetRequest m_request;
    int             m_firstPage;
    wxButton*       m_apply = nullptr;
};

/// "Náhled": the working set in a locked graph control that shows but never changes it.
class C2DPreviewPropertyPage : public C2DSheetPage
{
public:
    C2DPreviewPropertyPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet);
    ~C2DPreviewPropertyPage() override;
    void         OnPageShown() override;
    C2DGraphWnd* GetGraphWnd() const { return m_graph; }

private:
    C2DGraphWnd* m_graph = nullptr;
};

/// The tick-mark preview of the axis page.
class C2DAxisStatic : public wxWindow
{
public:
    C2DAxisStatic(wxWindow* aParent, const CAxisPageLogic& aPage, const wxSize& aSize);

private:
    void onPaint(wxPaintEvent& aEvent);

    const CAxisPageLogic& m_page;
};

/// "Osa x" or "Osa y": one axis (dialog 1651).
class C2DAxisPropertyPage : public C2DSheetPage
{
public:
    C2DAxisPropertyPage(C2DPropertySheet& aSheet, int aCaptionId, SAxisBinding aBinding);

    bool            CommitPending() override;
    void            ShowStoredChoices() override { showState(); }
    CAxisPageLogic& GetLogic() { return m_logic; }

private:
    wxTextCtrl*    addEdit(wxWindow* aParent, int aId);
    void           showState();
    bool           leave(int aId);

    CAxisPageLogic m_logic;
    C2DAxisStatic* m_preview = nullptr;
    bool           m_showing = false;
    bool           m_refusing = false;  ///< a refusal message is up
    int            m_pending = 0;       ///< the field typed into and not yet taken, 0 for none
};

/// "Osy": the y axes on the four positions (dialog 1659).
class C2DAxesLayoutPage : public C2DSheetPage
{
public:
    C2DAxesLayoutPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet);
    CAxesLayoutLogic& GetLogic() { return m_logic; }

private:
    void showState();

    CAxesLayoutLogic m_logic;
    wxStaticText*    m_xText = nullptr;
    wxStaticText*    m_positions[4] = {};
    wxListBox*       m_upper = nullptr;
    wxListBox*       m_lower = nullptr;
};

/// "Mřížka": grids, grid colours and line styles (dialog 1652).
class C2DGridPropertyPage : public C2DSheetPage
{
public:
    C2DGridPropertyPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet);
    CGridPageLogic& GetLogic() { return m_logic; }

private:
    void showState();

    CGridPageLogic      m_logic;
    wxCheckBox*         m_checks[2][5] = {};
    CColorComboBox*     m_colours[3] = {};
    CLineStyleComboBox* m_styles[3] = {};
};

/// The titles preview: title and subtitle in their fonts, colours and alignments.
class C2DTitlesStatic : public wxWindow
{
public:
    C2DTitlesStatic(wxWindow* aParent, const CTitlesPageLogic& aPage, const wxSize& aSize);

private:
    void onPaint(wxPaintEvent& aEvent);

    const CTitlesPageLogic& m_page;
};

/// "Nadpisy": title and subtitle (dialog 1650).
class C2DTitlesPropertyPage : public C2DSheetPage
{
public:
    C2DTitlesPropertyPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet);
    CTitlesPageLogic& GetLogic() { return m_logic; }

private:
    CTitlesPageLogic m_logic;
    wxTextCtrl*      m_title = nullptr;
    wxTextCtrl*      m_subtitle = nullptr;
    C2DTitlesStatic* m_preview = nullptr;
};

/// "Grafy": the curves of one y axis (dialog 1654) with the chart style panels.
class C2DGraphsPropertyPage : public C2DSheetPage
{
public:
    C2DGraphsPropertyPage(C2DPropertySheet& aSheet, C2DGraphSubSet* aSubSet);
    CCurvePageLogic& GetLogic() { return m_logic; }

private:
    void showState();
    void onItemState(wxListEvent& aEvent, bool aSelected);

    CCurvePageLogic         m_logic;
    wxListCtrl*             m_list = nullptr;
    wxTextCtrl*             m_name = nullptr;
    CColorComboBox*         m_colour = nullptr;
    CLineThicknessComboBox* m_width = nullptr;
    CLineStyleComboBox*     m_style = nullptr;
    wxStaticBox*            m_lineGroup = nullptr;
    wxCheckBox*             m_legend = nullptr;
    C2DLineChartDlg*        m_linePanel = nullptr;
    C2DPolygonChartDlg*     m_polygonPanel = nullptr;
    C2DFunctionDlg*         m_functionPanel = nullptr;
    bool                    m_filling = false;  ///< the list is being filled: its events are ours
};

/// "Osa y": picks one y axis of a list (dialog 1658).
class C2DGraphSubSetDlg : public wxDialog
{
public:
    explicit C2DGraphSubSetDlg(wxWindow* aParent);

    std::vector<C2DGraphSubSet*> m_candidates;  ///< Not owned; filled before ShowModal
    C2DGraphSubSet*              m_chosen = nullptr;

    int        ShowModal() override;
    wxListBox* GetList() const { return m_list; }

private:
    wxListBox* m_list = nullptr;
};

/// Shows the sheets of the graph labels.
class C2DSheetRunner : public I2DSheetRunner
{
public:
    bool            RunSheet(const S2DSheetRequest& aRequest) override;
    C2DGraphSubSet* ChooseSubSet(const std::vector<C2DGraphSubSet*>& aCandidates) override;

    /// Called once a sheet or chooser is up, from its own event loop (tests drive it there).
    static void SetShownHook(std::function<void(wxDialog&)> aHook);
};
