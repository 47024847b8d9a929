// The microstructure sheet "Microstructure of deformed austenite" (CMic) with its deformation
// page (CPhys) and rolling page (CRoll), the entry-stock dialogs (CFlatDlg, CLongDlg) and the
// result dialog (CMicrostructureResultDlg). The windows show and edit a CMicrostructureSheet
// (rolling/microsheet.h), which holds the values and calculates; the table rules, the rolling
// page's recomputation and the conversions live in rolling/schedulegrid.h.
#pragma once

#include "app/graphhost.h"
#include "app/tabpage.h"
#include "graph2d/graphset.h"
#include "rolling/microsheet.h"
#include "rolling/schedulegrid.h"
#include "ui/commandids.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

#include <array>
#include <vector>

class C2DGraphWnd;
class CZEBTableCtrl;
class wxChoice;
class wxGridEvent;
class wxTextCtrl;

/// What both schedule pages share: the table of up to 100 rows with its fixed header row and
/// numbered first column, the grey cells of the last row, the row highlight and the context
/// menu of append, insert and delete. The page keeps its grid (display units) and shows it.
class CSchedulePage : public CTabPage, public ITableListener
{
public:
    /// Row commands, in the order append, insert, delete.
    using RowCommands = std::array<int, 3>;

    CSchedulePage(std::uint32_t aTemplateId, CMicrostructureSheet& aSheet, int aTableId, RowCommands aCommands);

    CZEBTableCtrl*       Table() const { return m_table; }
    const SScheduleGrid& Grid() const { return m_grid; }
    /// The selected table row (1 …), -1 for none.
    int                  SelectedRow() const { return m_selected; }
    void                 SelectRow(int aTableRow);
    /// The context menu for a click on table row aRow (0 the header, -1 below the rows).
    std::vector<STableMenuItem> MenuItems(int aRow) const;
    /// Carries out a row command of the context menu on the selected row; false when refused.
    bool RunRowCommand(int aCommand);
    /// Writes the page's values into the sheet's copy; false (message shown) when an edit
    /// does not hold a number.
    virtual bool Store() = 0;
    /// Shows the sheet's copy.
    virtual void Fill() = 0;

    bool MayLeave() override { return Store(); }
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableContextMenu(int aTableId, const STableContext& aContext) override;

protected:
    /// Makes the table on the page.
    CZEBTableCtrl*               makeTable();
    /// Takes the table's editable cells into the grid.
    void                         readTable();
    /// Shows the grid: layout, values, ranges, looks.
    void                         showGrid();

    virtual std::vector<CString> headers() const = 0;
    virtual ECellLook            look(int aGridRow, int aGridColumn) const = 0;
    virtual SRowRules            rules() const = 0;
    /// How many of the columns 1 … are 111 pixels wide.
    virtual int                  wideColumns() const = 0;
    virtual CString              rowName() const = 0;
    /// After the user changed the table: an edited cell (table row and column), or a row
    /// change (-1, -1).
    virtual void                 changed(int aRow, int aCol) {}

    CMicrostructureSheet& m_sheet;  ///< Not owned; the sheet's
    SScheduleGrid         m_grid;

private:
    void paintRows();
    void onLeftClick(wxGridEvent& aEvent);

    int            m_tableId;
    RowCommands    m_commands;
    CZEBTableCtrl* m_table = nullptr;  ///< child window, owned by the page
    int            m_selected = -1;
};

/// Page 0: the deformation schedule (template 32854).
class CPhys : public CSchedulePage
{
public:
    static constexpr int kTable = CommandId(32860);
    static constexpr int kLastTime = CommandId(32900);
    static constexpr int kLastTemperature = CommandId(32901);
    static constexpr int kInsert = CommandId(32909);
    static constexpr int kDelete = CommandId(32910);
    static constexpr int kAppend = CommandId(32911);

    explicit CPhys(CMicrostructureSheet& aSheet);
    /// Makes the page's controls once the sheet has created its window.
    void BuildControls();

    bool Store() override;
    void Fill() override;
    /// The last temperature and time typed, each a number (else its message); stored when the
    /// page is.
    bool TakeTypedFields() override;

protected:
    std::vector<CString> headers() const override { return DeformationHeaders(); }
    ECellLook            look(int aGridRow, int aGridColumn) const override;
    SRowRules            rules() const override { return DeformationRowRules(); }
    int                  wideColumns() const override { return 3; }
    CString              rowName() const override { return CString(L"deformation"); }

private:
    wxTextCtrl* m_lastTemperature = nullptr;  ///< child windows, owned by the page
    wxTextCtrl* m_lastTime = nullptr;
};

/// Page 1: the rolling schedules (template 32855).
class CRoll : public CSchedulePage
{
public:
    static constexpr int kProduct = CommandId(32887);
    static constexpr int kMill = CommandId(32888);
    static constexpr int kEntryStock = CommandId(32889);
    static constexpr int kTable = CommandId(32891);
    static constexpr int kDistanceAfterLast = CommandId(32892);
    static constexpr int kFinalTemperature = CommandId(32893);
    static constexpr int kLastStandSpeed = CommandId(32897);
    static constexpr int kAppend = CommandId(32912);
    static constexpr int kInsert = CommandId(32913);
    static constexpr int kDelete = CommandId(32914);

    explicit CRoll(CMicrostructureSheet& aSheet);
    void BuildControls();

    bool Store() override;
    void Fill() override;
    /// The final temperature, the distance after the last stand and its speed typed, each a
    /// number (else its message); stored when the page is.
    bool TakeTypedFields() override;

    /// The user chose a product (0 flat, 1 long) or a mill (0 continuous, 1 head, 2 tail).
    void OnSelectionChanged(int aProduct, int aMill);
    /// The exit speed of the last stand was edited.
    void OnLastStandSpeedChanged();
    /// Button 32889: the entry-stock dialog of the product.
    void OnEntryStock();

protected:
    std::vector<CString> headers() const override;
    ECellLook            look(int aGridRow, int aGridColumn) const override;
    SRowRules            rules() const override;
    int                  wideColumns() const override;
    CString              rowName() const override { return CString(L"pass"); }
    void                 changed(int aRow, int aCol) override;

private:
    /// Table into the block, the recomputation, and the block shown again.
    void recompute(SEditedCell aEdited);
    bool readPageValues();

    wxChoice*   m_product = nullptr;  ///< child windows, owned by the page
    wxChoice*   m_mill = nullptr;
    wxTextCtrl* m_finalTemperature = nullptr;
    wxTextCtrl* m_distanceAfterLast = nullptr;
    wxTextCtrl* m_lastStandSpeed = nullptr;
};

/// The modal sheet (template 32853). Fill its logic, then ShowModal: the pages show the logic,
/// and the sheet calculates once before it appears. OK and "take over" calculate and close
/// with OK only when the calculation succeeds; the logic then holds what the record gets.
class CMic : public CTabSheet
{
public:
    static constexpr int kStartTemperature = CommandId(32862);
    static constexpr int kInitialGrainSize = CommandId(32863);
    static constexpr int kInitialResidualStrain = CommandId(32880);
    static constexpr int kResultGrainSize = CommandId(32869);
    static constexpr int kResultResidualStrain = CommandId(32882);
    static constexpr int kSpare = CommandId(32878);  ///< an edit without a value
    static constexpr int kCalculate = CommandId(32868);
    static constexpr int kTakeOver = 1400;
    static constexpr int kShowResults = 1402;

    explicit CMic(wxWindow* aParent);

    CMicrostructureSheet& Logic() { return m_logic; }
    CPhys*                Phys() const { return m_phys; }
    CRoll*                Roll() const { return m_roll; }

    /// Button 32868: the edits into the sheet values, the active page's schedule calculated,
    /// the values back into the edits; false (message shown, results kept) on failure.
    bool Calculate();
    /// OK (aTakeOver 0) and button 1400 (1): calculates and closes with OK on success.
    void Accept(int aTakeOver);
    /// Button 1402: calculates, then the result dialog.
    void ShowResults();

    int ShowModal() override;
    /// The sheet's own edits typed, each a number (else its message); stored when the sheet
    /// calculates.
    bool TakeTypedFields() override;

private:
    bool readEdits();
    void writeEdits();

    CMicrostructureSheet               m_logic;
    CPhys*                             m_phys = nullptr;  ///< pages, owned by the tab control
    CRoll*                             m_roll = nullptr;
    std::array<wxTextCtrl*, 5>         m_edits{};         ///< child windows, owned by the sheet
};

/// An entry-stock dialog: its edits with the values they hold; OK only with numbers in all.
class CStockDlg : public wxDialog
{
public:
    bool TransferDataFromWindow() override;
    double Value(int aIndex) const { return m_values.at(static_cast<std::size_t>(aIndex)); }

protected:
    struct SField
    {
        int         id;
        const char* label;
        double      value;
    };
    CStockDlg(wxWindow* aParent, const wxString& aTitle, std::vector<SField> aFields);

private:
    std::vector<wxTextCtrl*> m_edits;   ///< child windows, owned by the dialog
    std::vector<double>      m_values;
};

/// Flat stock (template 32858): thickness and width in mm, length in m.
class CFlatDlg : public CStockDlg
{
public:
    static constexpr int kThickness = CommandId(32904);
    static constexpr int kWidth = CommandId(32906);
    static constexpr int kLength = CommandId(32898);

    CFlatDlg(wxWindow* aParent, double aThicknessMm = 250.0, double aWidthMm = 600.0, double aLengthM = 5.0);
    double Thickness() const { return Value(0); }
    double Width() const { return Value(1); }
    double Length() const { return Value(2); }
};

/// Long stock (template 32859): cross-section in mm², length in m.
class CLongDlg : public CStockDlg
{
public:
    static constexpr int kArea = CommandId(32905);
    static constexpr int kLength = CommandId(32908);

    CLongDlg(wxWindow* aParent, double aAreaMm2 = 250.0, double aLengthM = 5.0);
    double Area() const { return Value(0); }
    double Length() const { return Value(1); }
};

/// The result dialog (template 333): grain size and residual strain per pass in graph window
/// 1030, from its own copy of the results, above a close button; Escape closes it too.
class CMicrostructureResultDlg : public wxDialog
{
public:
    static constexpr int kGraph = 1030;
    static constexpr int kClose = wxID_CLOSE;

    CMicrostructureResultDlg(wxWindow* aParent, std::vector<SPassResult> aResults);
    ~CMicrostructureResultDlg() override;

    C2DGraphSet& Graph() { return m_set; }
    C2DGraphWnd* GraphWindow() const { return m_link.Window(); }

private:
    std::vector<SPassResult> m_results;
    C2DGraphSet              m_set;
    CGraphSetLink            m_link;  ///< window 1030 on m_set; after m_set
};
