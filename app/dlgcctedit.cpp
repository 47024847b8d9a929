#include "app/dlgcctedit.h"

#include "app/core/appsettings.h"
#include "app/durenoxapp.h"
#include "app/steelpage.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "graph2d/wx/labelwnd.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablectrlex.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/sizer.h>

namespace
{
constexpr COLORREF kBlockColours[kCctBlockCount] = {
    RGB(255, 215, 215), RGB(215, 255, 215), RGB(215, 255, 215), RGB(215, 215, 255), RGB(215, 215, 255), RGB(255, 215, 215),
};
constexpr std::uint32_t kBlockNames[kCctBlockCount - 1] = {3141, 3142, 3143, 3144, 3145};
constexpr COLORREF      kGrey = RGB(192, 192, 192);
constexpr unsigned      kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
/// Column widths in the proportions 13 : 13 : 32 : 25 : 30.
constexpr int kWeights[5] = {13, 13, 32, 25, 30};
/// The editor's help topic.
constexpr std::uint32_t kEditorHelp = 0x10000u + 128;
} // namespace

CCctEditorDialog::CCctEditorDialog(wxWindow* aParent, const SMetContext& aEdited, const SMetContext& aWorking,
                                   int aUseEdited, int aSteelGroup)
    : wxDialog(aParent, wxID_ANY, wxS("Úprava ARA diagramu"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_logic.SetContexts(aEdited, aWorking);
    m_logic.SetUseEditedDiagram(aUseEdited);
    m_logic.SetSteelGroup(aSteelGroup);

    m_table = new CTableCtrlEx(22, 5, 1, 0);
    m_table->Create(this, kTable, wxDefaultPosition, wxSize(420, 560), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_table->SetTableListener(this);
    m_table->EnableDragGridSize(false);
    m_table->EnableCellSelection(false);
    m_table->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        aEvent.Skip();
        const int width = m_table->GetClientSize().GetWidth();
        int       used = 0;
        for (int c = 0; c < 5; ++c)
        {
            const int w = c < 4 ? width * kWeights[c] / 113 : width - used;
            m_table->SetColumnWidth(c, w);
            used += w;
        }
    });
    m_preview.Create(this, kPreviewGraph, wxSize(520, 560), m_logic.Graph());

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kPreview, wxS("Náhled diagramu")), 0, wxRIGHT, 6);
    auto* undo = new wxBitmapButton(this, kUndo, PictureBundle("undo"));
    undo->SetToolTip(wxS("Zpět"));
    auto* redo = new wxBitmapButton(this, kRedo, PictureBundle("redo"));
    redo->SetToolTip(wxS("Znovu"));
    m_undo = undo;
    m_redo = redo;
    buttons->Add(undo, 0, wxRIGHT, 2);
    buttons->Add(redo, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kReset, wxS("Reset")));
    buttons->AddStretchSpacer();
    buttons->Add(CreateOkCancelButtons(this, wxS("Storno")));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_table, 0, wxEXPAND | wxRIGHT, 8);
    top->Add(m_preview.Window(), 1, wxEXPAND);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND | wxALL, 8);
    all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(all);
    SetDefaultItem(FindWindow(kPreview));

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnPreview();
        Refresh();
    }, kPreview);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnUndo();
        Refresh();
    }, kUndo);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnRedo();
        Refresh();
    }, kRedo);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnReset();
        Refresh();
    }, kReset);
    // The cell being typed is taken before this runs, a refused entry stopping OK (CGridCtrl).
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_logic.OnOK())
            EndModal(wxID_OK);
        else
            Refresh();
    }, wxID_OK);

    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpContext(kEditorHelp); });

    m_logic.OnInitDialog();
    buildTable();
    Refresh();
    CentreOnParent();
}

CCctEditorDialog::~CCctEditorDialog()
{
    // The preview window outlives the logic's diagram by a moment: its label leaves it now.
    m_preview.Release();
}

void CCctEditorDialog::buildTable()
{
    LOGFONT bold = m_table->GetTableFont();
    bold.lfWeight = FW_BOLD;
    m_table->SetRowHeight(0, 2 * m_table->GetCharHeight() + 10);
    m_table->SetItemText(0, 3, CStringEx(3147));
    CString temperature = CStringEx(3148);
    temperature.Replace(CString(L"%s"), GetTemperatureUnitLabel());
    m_table->SetItemText(0, 4, temperature);
    for (int c = 3; c < 5; ++c)
    {
        m_table->SetItemFormat(0, c, DT_CENTER | DT_VCENTER);
        m_table->SetItemFont(0, c, bold);
    }
    for (int row = 1; row < kCctRowCount; ++row)
    {
        const int  block = CctBlockOfRow(row);
        const bool head = row == CctHeadRow(block);
        if (head && m_logic.HasCheckBox(block))
            m_table->ReplaceCell(row, 0, std::make_unique<CGridCheckCell>());
        auto tree = std::make_unique<CGridTreeCellBaseEx>();
        tree->m_level = block == kCctMS ? 0 : head ? 1 : 2;
        tree->m_hasChildren = head && block != kCctMS;
        m_table->ReplaceCell(row, 1, std::move(tree));
        for (int col = 0; col < 5; ++col)
        {
            m_table->SetItemBkColour(row, col, kBlockColours[block]);
            m_table->SetItemState(row, col, TIS_READONLY);
        }
        CString label;
        if (block == kCctMS)
            label = CStringEx(3446) + CString(L" ") + CStringEx(3151);
        else if (head)
            label = CStringEx(kBlockNames[block]);
        else
            label = CStringEx((row - 1) % 4 == 1 ? 3149 : (row - 1) % 4 == 2 ? 3153 : 3152);
        m_table->SetItemText(row, 2, label);
        if (block == kCctF && m_logic.IsFerriteGrey())
            for (int col = 0; col < 5; ++col)
                m_table->SetItemFgColour(row, col, kGrey);
    }
}

void CCctEditorDialog::fillTable()
{
    for (int row = 1; row < kCctRowCount; ++row)
    {
        const int block = CctBlockOfRow(row);
        if (auto* check = dynamic_cast<CGridCheckCell*>(m_table->GetCell(row, 0)))
            check->m_checked = m_logic.IsChecked(block);
        if (auto* tree = dynamic_cast<CGridTreeCellBaseEx*>(m_table->GetCell(row, 1)))
            tree->m_expanded = m_logic.IsExpanded(block);
        for (int col = kCctColumnTime; col <= kCctColumnTemperature; ++col)
        {
            const SCctCell cell = m_logic.Cell(row, col);
            if (!cell.editable)
                continue;
            STableItem item;
            item.row = row;
            item.col = col;
            item.mask = TIF_VALUE | TIF_FORMAT | TIF_STATE;
            item.format = kCentred;
            item.state = 0;
            item.value = STableCellValue::Real(cell.value, cell.precision, true, cell.minimum, cell.maximum);
            m_table->SetItem(&item);
        }
    }
}

void CCctEditorDialog::Refresh()
{
    if (m_shownTable != m_logic.TableGeneration())
    {
        fillTable();
        m_shownTable = m_logic.TableGeneration();
    }
    // Closed blocks hide their detail rows.
    for (int row = 1; row < kCctRowCount; ++row)
    {
        const int block = CctBlockOfRow(row);
        if (auto* tree = dynamic_cast<CGridTreeCellBaseEx*>(m_table->GetCell(row, 1)))
            tree->m_expanded = m_logic.IsExpanded(block);
        if (row == CctHeadRow(block))
            continue;
        if (m_logic.IsExpanded(block))
            m_table->ShowRow(row);
        else
            m_table->HideRow(row);
    }
    m_undo->Enable(m_logic.CanUndo());
    m_redo->Enable(m_logic.CanRedo());
    m_table->Redraw();
}

bool CCctEditorDialog::OnTableEndEdit(int /*aTableId*/, int aRow, int aCol)
{
    STableItem item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_VALUE;
    if (!m_table->GetItem(&item))
        return true;
    m_logic.OnEndEdit(aRow, aCol, item.value.realValue);
    Refresh();
    return true;
}

void CCctEditorDialog::OnTableButtonClick(int /*aTableId*/, int aRow, int aCol)
{
    if (aCol == kCctColumnCheck)
    {
        if (auto* check = dynamic_cast<CGridCheckCell*>(m_table->GetCell(aRow, aCol)))
            m_logic.OnCheckClicked(aRow, check->m_checked);
    }
    else if (aCol == kCctColumnTree)
        m_logic.OnTreeClicked(aRow);
    Refresh();
}
