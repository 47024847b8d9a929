#include "app/dlgmic.h"

#include "app/core/microstructuregraph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/labelmanager.h"
#include "graph2d/legend.h"
#include "graph2d/syscolor.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tablevariants.h"
#include "ui/text/numbertext.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
constexpr COLORREF     kHeld = RGB(225, 225, 225);
constexpr COLORREF     kHeader = RGB(240, 240, 240);
constexpr COLORREF     kWhite = RGB(255, 255, 255);
constexpr COLORREF     kHighlight = RGB(85, 174, 255);
constexpr unsigned     kCentred = DT_CENTER | DT_VCENTER;
constexpr std::uint32_t kInvalidNumber = 38132;

wxTextCtrl* addEdit(wxWindow* aParent, wxFlexGridSizer* aGrid, int aId, const char* aLabel, double aValue)
{
    aGrid->Add(new wxStaticText(aParent, wxID_ANY, wxString::FromUTF8(aLabel)), 0, wxALIGN_CENTER_VERTICAL);
    auto* edit = new wxTextCtrl(aParent, aId, ToWx(FormatNumberShort(aValue)), wxDefaultPosition, wxSize(90, -1));
    aGrid->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    return edit;
}

/// The number in an edit; nullopt after message 38132 with the edit focused.
std::optional<double> editNumber(wxTextCtrl& aEdit)
{
    if (std::optional<double> value = ParseUserNumber(FromWx(aEdit.GetValue())))
        return value;
    Prompts().Prompt(kInvalidNumber, PromptButtons::Ok, PromptIcon::Warning);
    aEdit.SetFocus();
    return std::nullopt;
}

void showNumber(wxTextCtrl* aEdit, double aValue)
{
    aEdit->ChangeValue(ToWx(FormatNumberShort(aValue)));
}
} // namespace

// --- both pages ----------------------------------------------------------------------------------

CSchedulePage::CSchedulePage(std::uint32_t aTemplateId, CMicrostructureSheet& aSheet, int aTableId,
                             RowCommands aCommands)
    : CTabPage(aTemplateId), m_sheet(aSheet), m_tableId(aTableId), m_commands(aCommands)
{
}

CZEBTableCtrl* CSchedulePage::makeTable()
{
    m_table = new CZEBTableCtrl(1, 1, 1, 1);
    m_table->Create(this, m_tableId, wxDefaultPosition, wxSize(760, 300), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_table->SetTableListener(this);
    m_table->EnableDragGridSize(false);
    m_table->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CSchedulePage::onLeftClick, this);
    return m_table;
}

void CSchedulePage::readTable()
{
    const int rows = static_cast<int>(m_grid.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < static_cast<int>(m_grid[static_cast<std::size_t>(r)].size()); ++c)
            if (look(r, c) != ECellLook::Held)
                m_grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = m_table->GetCellDouble(r + 1, c + 1);
}

void CSchedulePage::showGrid()
{
    const std::vector<CString> header = headers();
    const int                  columns = static_cast<int>(header.size());
    const int                  rows = static_cast<int>(m_grid.size());
    // Fresh cells: a cell that was held (text only) becomes a value cell again.
    m_table->SetRowCount(1);
    m_table->SetRowCount(1 + rows);
    m_table->SetColumnCount(1 + columns);
    m_table->SetFixedRowCount(1);
    m_table->SetFixedColumnCount(1);
    m_table->SetCellText(0, 0, CString(), kCentred);
    for (int c = 0; c < columns; ++c)
        m_table->SetCellText(0, c + 1, header[static_cast<std::size_t>(c)], kCentred);
    for (int r = 0; r < rows; ++r)
    {
        m_table->SetCellText(r + 1, 0, CString::FromUtf8(std::to_string(r + 1)), kCentred | DT_SINGLELINE);
        for (int c = 0; c < columns; ++c)
        {
            const ECellLook cellLook = look(r, c);
            if (cellLook == ECellLook::Held)
                m_table->SetCellText(r + 1, c + 1, CString(), kCentred | DT_SINGLELINE);
            else
            {
                const double value = c < static_cast<int>(m_grid[static_cast<std::size_t>(r)].size())
                                         ? m_grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]
                                         : 0.0;
                m_table->SetCellDouble(r + 1, c + 1, value);
                const SCellRange range = ScheduleCellRange(c + 1, rules().firstRange);
                m_table->SetCellRange(r + 1, c + 1, range.minimum, range.maximum);
            }
            m_table->SetCellEditable(r + 1, c + 1, cellLook == ECellLook::Editable);
        }
    }
    m_table->SetRowHeight(0, 50);
    m_table->SetColumnWidth(0, 25);
    // Never narrower than the header's longest line in the table's font.
    for (int c = 1; c <= columns; ++c)
        m_table->SetColumnWidth(c, std::max(c <= wideColumns() ? 111 : 80,
                                            static_cast<int>(m_table->GetCellTextExtent(0, c).cx) + 6));
    if (m_selected > rows)
        m_selected = -1;
    paintRows();
}

void CSchedulePage::paintRows()
{
    for (int c = 0; c < m_table->GetColumnCount(); ++c)
        m_table->SetItemBkColour(0, c, kHeader);
    for (int r = 1; r < m_table->GetRowCount(); ++r)
    {
        m_table->SetItemBkColour(r, 0, kHeader);
        // The highlight covers the row; the last row's held cells keep their grey.
        for (int c = 1; c < m_table->GetColumnCount(); ++c)
            m_table->SetItemBkColour(r, c, look(r - 1, c - 1) == ECellLook::Held ? kHeld
                                           : r == m_selected                   ? kHighlight
                                                                               : kWhite);
    }
    m_table->Redraw();
}

void CSchedulePage::SelectRow(int aTableRow)
{
    m_selected = aTableRow >= 1 && aTableRow <= static_cast<int>(m_grid.size()) ? aTableRow : -1;
    paintRows();
}

void CSchedulePage::onLeftClick(wxGridEvent& aEvent)
{
    SelectRow(aEvent.GetRow());
    aEvent.Skip();
}

std::vector<STableMenuItem> CSchedulePage::MenuItems(int aRow) const
{
    const bool room = static_cast<int>(m_grid.size()) < kMaxScheduleRows;
    const bool onRow = aRow >= 1 && aRow <= static_cast<int>(m_grid.size());
    const CString name = rowName();
    return {{m_commands[0], CString(L"Append a ") + name, room},
            {m_commands[1], CString(L"Insert a ") + name, room && onRow},
            {m_commands[2], CString(L"Delete the ") + name, onRow}};
}

bool CSchedulePage::RunRowCommand(int aCommand)
{
    readTable();
    const int row = m_selected - 1;
    bool      done = false;
    if (aCommand == m_commands[0])
        done = AppendGridRow(m_grid, rules());
    else if (aCommand == m_commands[1] && (done = InsertGridRow(m_grid, row, rules())))
        m_selected = row + 2;  // the row below the new one
    else if (aCommand == m_commands[2] && (done = DeleteGridRow(m_grid, row)))
        m_selected = row >= 1 ? row : -1;  // the row above
    if (!done)
        return false;
    showGrid();
    changed(-1, -1);
    return true;
}

bool CSchedulePage::OnTableEndEdit(int /*aTableId*/, int aRow, int aCol)
{
    readTable();
    changed(aRow, aCol);
    return true;
}

void CSchedulePage::OnTableContextMenu(int /*aTableId*/, const STableContext& aContext)
{
    readTable();
    const int clicked = aContext.valid ? aContext.row : -1;
    SelectRow(clicked);
    wxMenu menu;
    for (const STableMenuItem& item : MenuItems(clicked))
        menu.Append(item.id, ToWx(item.text))->Enable(item.enabled);
    const int command = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxPoint(aContext.point.x, aContext.point.y)));
    // The highlight goes when the menu closes; insert and delete select their neighbour row.
    if (command == wxID_NONE || !RunRowCommand(command) || command == m_commands[0])
        SelectRow(-1);
}

// --- deformation page ------------------------------------------------------------------------------

CPhys::CPhys(CMicrostructureSheet& aSheet) : CSchedulePage(32854, aSheet, kTable, {kAppend, kInsert, kDelete}) {}

void CPhys::BuildControls()
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(makeTable(), 1, wxEXPAND | wxALL, 6);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Last deformation"));
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 4));
    m_lastTemperature = addEdit(box->GetStaticBox(), grid, kLastTemperature,
                                "Temperature before the next deformation [°C]", m_sheet.lastTemperature);
    m_lastTime = addEdit(box->GetStaticBox(), grid, kLastTime, "Time till the next deformation [s]", m_sheet.lastTime);
    box->Add(grid, 0, wxALL, 4);
    all->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(all);
}

ECellLook CPhys::look(int aGridRow, int aGridColumn) const
{
    return DeformationCellLook(aGridRow, static_cast<int>(m_grid.size()), aGridColumn);
}

void CPhys::Fill()
{
    m_grid = GridOfDeformations(m_sheet.deformations);
    showNumber(m_lastTemperature, m_sheet.lastTemperature);
    showNumber(m_lastTime, m_sheet.lastTime);
    showGrid();
}

bool CPhys::TakeTypedFields()
{
    return editNumber(*m_lastTemperature) && editNumber(*m_lastTime);
}

bool CPhys::Store()
{
    readTable();
    const std::optional<double> temperature = editNumber(*m_lastTemperature);
    if (!temperature)
        return false;
    const std::optional<double> time = editNumber(*m_lastTime);
    if (!time)
        return false;
    m_sheet.lastTemperature = *temperature;
    m_sheet.lastTime = *time;
    m_sheet.deformations = DeformationsOfGrid(m_grid, *temperature, *time);
    return true;
}

// --- rolling page ----------------------------------------------------------------------------------

CRoll::CRoll(CMicrostructureSheet& aSheet) : CSchedulePage(32855, aSheet, kTable, {kAppend, kInsert, kDelete}) {}

void CRoll::BuildControls()
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_product = new wxChoice(this, kProduct);
    m_product->Append(wxS("Flat"));
    m_product->Append(wxS("Long"));
    m_mill = new wxChoice(this, kMill);
    m_mill->Append(wxS("Continuous"));
    m_mill->Append(wxS("Reversing - head"));
    m_mill->Append(wxS("Reversing - tail"));
    top->Add(new wxStaticText(this, wxID_ANY, wxS("Product")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(m_product, 0, wxRIGHT, 16);
    top->Add(new wxStaticText(this, wxID_ANY, wxS("Mill")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(m_mill, 0, wxRIGHT, 16);
    top->Add(new wxButton(this, kEntryStock, wxS("Entry stock…")), 0);

    auto* values = new wxFlexGridSizer(6, wxSize(8, 4));
    m_finalTemperature = addEdit(this, values, kFinalTemperature, "Final temperature [°C]", m_sheet.page.finalTemperature);
    m_distanceAfterLast =
        addEdit(this, values, kDistanceAfterLast, kDistanceAfterLastLabel, m_sheet.page.distanceAfterLast);
    m_lastStandSpeed =
        addEdit(this, values, kLastStandSpeed, kLastStandSpeedLabel, m_sheet.page.lastStandSpeed);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxALL, 6);
    all->Add(makeTable(), 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    all->Add(values, 0, wxALL, 6);
    SetSizer(all);

    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectionChanged(m_product->GetSelection(), m_sheet.block.mill); },
         kProduct);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectionChanged(m_sheet.block.product, m_mill->GetSelection()); },
         kMill);
    m_lastStandSpeed->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnLastStandSpeedChanged(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEntryStock(); }, kEntryStock);
}

std::vector<CString> CRoll::headers() const
{
    std::vector<CString> texts;
    for (const SRollingColumn& c : RollingColumns(m_sheet.block.product, m_sheet.block.mill))
        texts.push_back(c.header);
    return texts;
}

ECellLook CRoll::look(int aGridRow, int aGridColumn) const
{
    return RollingCellLook(RollingColumns(m_sheet.block.product, m_sheet.block.mill), m_sheet.block.mill, aGridRow,
                           static_cast<int>(m_grid.size()), aGridColumn);
}

SRowRules CRoll::rules() const
{
    return RollingRowRules(m_sheet.block.product, m_sheet.block.mill);
}

int CRoll::wideColumns() const
{
    return m_sheet.block.Current() == kContinuousFlat ? 0 : 3;
}

void CRoll::Fill()
{
    m_product->SetSelection(m_sheet.block.product);
    m_mill->SetSelection(m_sheet.block.mill);
    showNumber(m_finalTemperature, m_sheet.page.finalTemperature);
    showNumber(m_distanceAfterLast, m_sheet.page.distanceAfterLast);
    showNumber(m_lastStandSpeed, m_sheet.page.lastStandSpeed);
    m_grid = GridOfBlock(m_sheet.block);
    recompute({});
}

bool CRoll::readPageValues()
{
    const std::optional<double> final = editNumber(*m_finalTemperature);
    if (!final)
        return false;
    const std::optional<double> distance = editNumber(*m_distanceAfterLast);
    if (!distance)
        return false;
    const std::optional<double> speed = editNumber(*m_lastStandSpeed);
    if (!speed)
        return false;
    m_sheet.page = {*final, *distance, *speed};
    return true;
}

bool CRoll::TakeTypedFields()
{
    return editNumber(*m_finalTemperature) && editNumber(*m_distanceAfterLast) && editNumber(*m_lastStandSpeed);
}

bool CRoll::Store()
{
    readTable();
    if (!readPageValues())
        return false;
    ReadGridIntoBlock(m_grid, m_sheet.block, m_sheet.page);
    return true;
}

void CRoll::recompute(SEditedCell aEdited)
{
    ReadGridIntoBlock(m_grid, m_sheet.block, m_sheet.page);
    RecomputeSchedule(m_sheet.block, m_sheet.page, aEdited);
    m_grid = GridOfBlock(m_sheet.block);
    showGrid();
}

void CRoll::changed(int aRow, int aCol)
{
    SEditedCell edited;
    const auto  columns = RollingColumns(m_sheet.block.product, m_sheet.block.mill);
    if (aRow >= 1 && aCol >= 1 && aCol <= static_cast<int>(columns.size()))
        edited = {aRow - 1, columns[static_cast<std::size_t>(aCol - 1)].field};
    recompute(edited);
}

void CRoll::OnSelectionChanged(int aProduct, int aMill)
{
    if (aProduct < 0 || aMill < 0)
        return;
    readTable();
    ReadGridIntoBlock(m_grid, m_sheet.block, m_sheet.page);
    m_sheet.block.product = aProduct;
    m_sheet.block.mill = aMill;
    m_product->SetSelection(aProduct);
    m_mill->SetSelection(aMill);
    SelectRow(-1);
    m_grid = GridOfBlock(m_sheet.block);
    recompute({});
}

void CRoll::OnLastStandSpeedChanged()
{
    const std::optional<double> speed = ParseUserNumber(FromWx(m_lastStandSpeed->GetValue()));
    if (!speed)
        return;  // checked when the page is left
    readTable();
    m_sheet.page.lastStandSpeed = *speed;
    recompute({});
}

void CRoll::OnEntryStock()
{
    readTable();
    SRollingBlock& b = m_sheet.block;
    if (b.product == kFlat)
    {
        CFlatDlg dialog(this, b.entryThicknessFlat * 1000.0, b.entryWidthFlat * 1000.0, b.entryLengthFlat);
        if (dialog.ShowModal() != wxID_OK)
            return;
        b.entryThicknessFlat = dialog.Thickness() / 1000.0;
        b.entryWidthFlat = dialog.Width() / 1000.0;
        b.entryLengthFlat = dialog.Length();
    }
    else
    {
        CLongDlg dialog(this, b.entryAreaLong * 1e6, b.entryLengthLong);
        if (dialog.ShowModal() != wxID_OK)
            return;
        b.entryAreaLong = dialog.Area() * 1e-6;
        b.entryLengthLong = dialog.Length();
    }
    recompute({});
}

// --- sheet -----------------------------------------------------------------------------------------

CMic::CMic(wxWindow* aParent) : CTabSheet(aParent, wxS("Microstructure of deformed austenite"))
{
    m_phys = new CPhys(m_logic);
    AddPage(m_phys);
    m_phys->BuildControls();
    GetTabCtrl()->SetPageText(0, wxS("Deformation"));
    m_roll = new CRoll(m_logic);
    AddPage(m_roll);
    m_roll->BuildControls();
    GetTabCtrl()->SetPageText(1, wxS("Rolling"));
    SetCancelText(wxS("Cancel"));

    auto* austenite = new wxStaticBoxSizer(wxHORIZONTAL, this, wxS("Austenite"));
    wxWindow* box = austenite->GetStaticBox();
    auto*     start = new wxFlexGridSizer(2, wxSize(8, 4));
    m_edits[0] = addEdit(box, start, kStartTemperature, "Start temperature [°C]", m_logic.startTemperature);
    m_edits[1] = addEdit(box, start, kInitialGrainSize, "Initial grain size [µm]", m_logic.initialGrainSize);
    m_edits[2] = addEdit(box, start, kInitialResidualStrain, "Initial residual strain [-]", m_logic.initialResidualStrain);
    auto* result = new wxFlexGridSizer(2, wxSize(8, 4));
    m_edits[3] = addEdit(box, result, kResultGrainSize, "Resulting grain size [µm]", m_logic.resultGrainSize);
    m_edits[4] = addEdit(box, result, kResultResidualStrain, "Resulting residual strain [-]", m_logic.resultResidualStrain);
    // An edit of the sheet that holds no value: nothing reads it and its changes do nothing.
    result->AddSpacer(0);
    result->Add(new wxTextCtrl(box, kSpare, wxEmptyString, wxDefaultPosition, wxSize(90, -1)), 0,
                wxALIGN_CENTER_VERTICAL);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(box, kCalculate, wxS("Calculate")), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(box, kShowResults, wxS("Results…")), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(box, kTakeOver, wxS("Take over")), 0, wxEXPAND);
    austenite->Add(start, 0, wxALL, 6);
    austenite->Add(result, 0, wxALL, 6);
    austenite->AddStretchSpacer();
    austenite->Add(buttons, 0, wxALL, 6);
    GetSizer()->Insert(1, austenite, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Calculate(); }, kCalculate);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(1); }, kTakeOver);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowResults(); }, kShowResults);
    // OK calculates first; the sheet closes only on a valid result.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Accept(0); }, wxID_OK);
    SetMinSize(wxSize(900, 600));
    Fit();
    CentreOnParent();
}

bool CMic::TakeTypedFields()
{
    for (wxTextCtrl* edit : m_edits)
        if (!editNumber(*edit))
            return false;
    return true;
}

bool CMic::readEdits()
{
    std::array<double, 5> values{};
    for (std::size_t i = 0; i < m_edits.size(); ++i)
    {
        const std::optional<double> value = editNumber(*m_edits[i]);
        if (!value)
            return false;
        values[i] = *value;
    }
    m_logic.startTemperature = values[0];
    m_logic.initialGrainSize = values[1];
    m_logic.initialResidualStrain = values[2];
    m_logic.resultGrainSize = values[3];
    m_logic.resultResidualStrain = values[4];
    return true;
}

void CMic::writeEdits()
{
    const double values[5] = {m_logic.startTemperature, m_logic.initialGrainSize, m_logic.initialResidualStrain,
                              m_logic.resultGrainSize, m_logic.resultResidualStrain};
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        showNumber(m_edits[i], values[i]);
}

bool CMic::Calculate()
{
    auto* page = dynamic_cast<CSchedulePage*>(GetActivePage());
    if (!readEdits() || (page && !page->Store()))
        return false;
    const SPassRun run = m_logic.Calculate(GetActiveIndex());
    if (run.Failed())
    {
        Prompts().Prompt(run.messageId, PromptButtons::Ok, PromptIcon::Warning, run.messageArgs);
        return false;
    }
    writeEdits();
    return true;
}

void CMic::Accept(int aTakeOver)
{
    m_logic.takeOver = aTakeOver;
    if (!Calculate())
        return;
    CTabPage* active = GetActivePage();
    if (active && !active->MayLeave())
        return;
    EndModal(wxID_OK);
}

void CMic::ShowResults()
{
    if (!Calculate())
        return;
    CMicrostructureResultDlg dialog(this, m_logic.Results());
    dialog.ShowModal();
}

int CMic::ShowModal()
{
    m_phys->Fill();
    m_roll->Fill();
    writeEdits();
    ActivateStartPage();
    Calculate();
    return CTabSheet::ShowModal();
}

// --- entry stock -----------------------------------------------------------------------------------

CStockDlg::CStockDlg(wxWindow* aParent, const wxString& aTitle, std::vector<SField> aFields)
    : wxDialog(aParent, wxID_ANY, aTitle)
{
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    for (const SField& field : aFields)
    {
        m_edits.push_back(addEdit(this, grid, field.id, field.label, field.value));
        m_values.push_back(field.value);
    }
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(grid, 0, wxALL, 10);
    all->Add(CreateOkCancelButtons(this, wxS("Cancel")), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);
    CentreOnParent();
}

bool CStockDlg::TransferDataFromWindow()
{
    std::vector<double> values;
    for (wxTextCtrl* edit : m_edits)
    {
        const std::optional<double> value = editNumber(*edit);
        if (!value)
            return false;
        values.push_back(*value);
    }
    m_values = values;
    return true;
}

CFlatDlg::CFlatDlg(wxWindow* aParent, double aThicknessMm, double aWidthMm, double aLengthM)
    : CStockDlg(aParent, wxS("Flat entry stock"),
                {{kThickness, "Thickness [mm]", aThicknessMm}, {kWidth, "Width [mm]", aWidthMm},
                 {kLength, "Length [m]", aLengthM}})
{
}

CLongDlg::CLongDlg(wxWindow* aParent, double aAreaMm2, double aLengthM)
    : CStockDlg(aParent, wxS("Long entry stock"),
                {{kArea, "Cross-section area [mm²]", aAreaMm2}, {kLength, "Length [m]", aLengthM}})
{
}

// --- results ---------------------------------------------------------------------------------------

CMicrostructureResultDlg::CMicrostructureResultDlg(wxWindow* aParent, std::vector<SPassResult> aResults)
    : wxDialog(aParent, wxID_ANY, wxS("Microstructure per pass"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_results(std::move(aResults))
{
    C2DGraphWnd* window = m_link.Create(this, kGraph, wxSize(760, 480), m_set);
    auto*        all = new wxBoxSizer(wxVERTICAL);
    all->Add(window, 1, wxEXPAND);
    // With no cancel or OK button the toolkit would neither give Escape a meaning nor the user
    // a way out but the title bar: the close button is the dialog's escape.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(CreateTextButton(this, kClose, wxS("Close")));
    all->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);
    SetEscapeId(kClose);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndDialog(wxID_CANCEL); }, kClose);

    // The graph alone over the whole page, then its two axes and the legend in the top right
    // corner inside the axes.
    ShowGraphAlone(*window);
    CLabelManager* manager = window->GetManager();
    BuildMicrostructureGraph(m_set, m_results);
    auto* legend = new C2DLegend(manager, &m_set, nullptr);
    legend->SetBkColor(GetSysColor(COLOR_INFOBK));
    legend->SetBkMode(2);
    window->GetGraphLabel()->PlaceInCorner(*legend, EdgeTop, EdgeRight);
    manager->AddLabel(legend, true);
    window->GetGraphLabel()->OnInitialUpdate();
    window->Refresh();
    CentreOnParent();
}

CMicrostructureResultDlg::~CMicrostructureResultDlg()
{
    // The graph window dies with the dialog's window, after m_set: its labels leave it now.
    m_link.Release();
}
