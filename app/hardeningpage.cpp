#include "app/hardeningpage.h"

#include "ui/commandids.h"

#include "app/core/appsettings.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "app/curvecolumn.h"
#include "app/dlgeditdbcurve.h"
#include "ui/draw/wxtext.h"
#include "graph2d/graphlabel.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/graphexporter.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cfloat>
#include <system_error>

// Menu ids are the command numbers folded below 0x8000; every command of the page lies above it.
static_assert(kCmdPointAdd >= 0x8000 && kCmdTemperingPasteDown >= 0x8000);

namespace
{
constexpr COLORREF kGreyText = RGB(128, 128, 128);

std::optional<double> numberOf(const wxTextCtrl* aEdit)
{
    return ParseUserNumber(FromWx(aEdit->GetValue()));
}
} // namespace

CHardeningDlg::CHardeningDlg(CDurenoxDoc& aDoc, CCurveDatabaseList<CCoolingCurve25>& aDatabase,
                                 std::filesystem::path aDatabaseFolder)
    : CTabPage(129, 3196),
      m_doc(aDoc),
      m_logic(aDoc, aDatabase),
      m_database(m_logic, std::move(aDatabaseFolder),
                 {kDatabaseCombo, kDatabaseDescription, kInsertToDatabase, kAddFromDatabase, kDeleteFromDatabase,
                  kRenameDatabaseEntry},
                 {wxS("Databáze ochlazovacích křivek "), wxS("<< Přidat křivku z DB"), wxS("Zrušit křivku z DB"),
                  wxS("Přejmenovat křivku z DB")},
                 [this](int aIndex) {
                     CDlgEditDBCoolingCurve dialog(this, m_logic, aIndex);
                     return dialog.ShowModal() == wxID_OK;
                 },
                 [this] { refreshAll(); })
{
}

// The database box lets go of the program's database; its changes stay with the program.
CHardeningDlg::~CHardeningDlg() = default;

bool CHardeningDlg::Create(wxWindow* aParent)
{
    if (!CTabPage::Create(aParent))
        return false;

    // Left column: the curve list and the active curve.
    const SCurveColumn left = CreateCurveColumn(
        this, this,
        {wxS("Seznam ochlazovacích křivek "), kCurveList, wxS("Aktivní ochlazovací křivka "), kDescription,
         kPointsTable, kInsertToDatabase, wxS("Vložit křivku do DB >>")});
    m_curveList = left.list;
    m_description = left.note;
    m_points = left.points;

    // Right column: the graph, the database and the tempering.
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_graph = new C2DGraphWnd(this, kGraph, wxDefaultPosition, wxSize(560, 360));
    right->Add(m_graph, 1, wxEXPAND | wxBOTTOM, 6);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(m_database.Create(this, CCurveDatabasePanel::EButtons::Below), 1, wxEXPAND | wxRIGHT, 6);

    auto*     temperBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Popouštění po kalení"));
    wxWindow* tb = temperBox->GetStaticBox();
    m_modes[0] = new wxRadioButton(tb, kModeNone, wxS("bez popouštění"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_modes[1] = new wxRadioButton(tb, kModeMinutes, wxS("popouštění"));
    m_modes[2] = new wxRadioButton(tb, kModeRegime, wxS("popouštění ze seznamu předepsaných režimů"));
    temperBox->Add(m_modes[0], 0, wxALL, 2);
    auto* minutesLine = new wxBoxSizer(wxHORIZONTAL);
    minutesLine->Add(m_modes[1], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_minutes = new wxTextCtrl(tb, kMinutes, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    minutesLine->Add(m_minutes, 0, wxRIGHT, 4);
    minutesLine->Add(new wxStaticText(tb, 1197, wxS("minut na teplotě")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_temperature = new wxTextCtrl(tb, kTemperature, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    minutesLine->Add(m_temperature, 0, wxRIGHT, 4);
    m_unitLabel = new wxStaticText(tb, 1198, ToWx(GetTemperatureUnitLabel()));
    minutesLine->Add(m_unitLabel, 0, wxALIGN_CENTER_VERTICAL);
    temperBox->Add(minutesLine, 0, wxALL, 2);
    temperBox->Add(m_modes[2], 0, wxALL, 2);
    m_regimes = new wxChoice(tb, kRegimeCombo);
    temperBox->Add(m_regimes, 0, wxEXPAND | wxALL, 2);
    bottom->Add(temperBox, 1, wxEXPAND);
    right->Add(bottom, 0, wxEXPAND);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left.sizer, 0, wxEXPAND | wxALL, 8);
    all->Add(right, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizer(all);

    // Menus of the two tables.
    AppendMenuCommands(m_curveMenu, {{kCmdCurveAdd, 3201},
                                     {kCmdCurveInsert, 3202},
                                     {kCmdCurveDelete, 3204},
                                     {kCmdCurveCopy, 3233},
                                     {kCmdCurvePaste, 3574},
                                     {kCmdCurveUp, 3234},
                                     {kCmdCurveDown, 3035}});
    m_curveMenu.AppendSeparator();
    AppendMenuCommands(m_curveMenu,
                       {{kCmdTemperingCopy, 3575}, {kCmdTemperingPaste, 3576}, {kCmdTemperingPasteDown, 3659}});
    m_curveMenu.AppendSeparator();
    AppendMenuCommands(m_curveMenu, {{kCmdCurveImport, 3203}});
    m_curveList->SetPopupMenu(&m_curveMenu);
    AppendMenuCommands(m_pointMenu, {{kCmdPointAdd, 3448},
                                     {kCmdPointInsert, 3449},
                                     {kCmdPointDelete, 3450},
                                     {kCmdPointDeleteDisabled, 3451},
                                     {kCmdPointSwitch, 3452},
                                     {kCmdPointSwitchDown, 3453}});
    m_points->SetPopupMenu(&m_pointMenu);

    // Controls.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_filling)
            return;
        if (CCoolingCurve25* c = m_logic.GetActiveCurve())
        {
            c->note = FromWx(m_description->GetValue());
            m_doc.SetModifiedFlag();
        }
    }, kDescription);
    // A choice takes what was typed first, as a command does, and marks the project changed
    // where it changes the curve (the page's logic).
    for (int id : {kModeNone, kModeMinutes, kModeRegime})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { takeChoice(); }, id);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { takeChoice(); }, kRegimeCombo);

    // The graph's fonts, then the data.
    if (C2DGraphSet* set = m_graph->GetGraphSet())
        PreparePageGraph(*set);
    m_database.Open();
    FillCurveList(m_doc.config.currentCoolingCurve);
    UpdateGraph(false);
    return true;
}

void CHardeningDlg::refreshAll()
{
    FillCurveList(m_logic.GetActiveIndex());
    UpdateGraph(true);
}

void CHardeningDlg::FillCurveList(int aIndex)
{
    const int checked = m_logic.FillCurveList(aIndex);
    const int count = m_logic.GetCurveCount();
    m_filling = true;
    m_curveList->SetRowCount(count + 1);
    m_curveList->SetColumnCount(2);
    m_curveList->SetFixedRowCount(1);
    m_curveList->SetItemText(0, 1, CStringEx(3198));
    m_curveList->SetColumnWidth(0, 24);
    m_curveList->SetColumnWidth(1, std::max(60, m_curveList->GetClientSize().GetWidth() - 26));
    for (int i = 0; i < count; ++i)
    {
        auto radio = std::make_unique<CGridRadioCell>();
        radio->m_checked = i + 1 == checked;
        m_curveList->ReplaceCell(i + 1, 0, std::move(radio));
        STableItem item;
        item.row = i + 1;
        item.col = 1;
        item.mask = TIF_VALUE | TIF_TEXT | TIF_FORMAT;
        item.value = STableCellValue::Text(30);
        item.text = m_doc.curves[i]->name;
        item.format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        m_curveList->SetItem(&item);
    }
    m_curveList->Redraw();
    fillPoints();
    showTempering();
    m_filling = false;
}

void CHardeningDlg::fillPoints()
{
    const CCoolingCurve25*       c = m_logic.GetActiveCurve();
    const std::vector<SPointRow> rows = m_logic.GetPointRows();
    m_points->SetHeaderAndRows({CStringEx(3199), FormatPromptText(3200, {GetTemperatureUnitLabel()})},
                               static_cast<int>(rows.size()), 35);
    const int width = m_points->GetClientSize().GetWidth();
    m_points->SetColumnWidth(0, std::max(60, width * 4 / 10));
    m_points->SetColumnWidth(1, std::max(60, width - width * 4 / 10 - 2));
    for (int i = 0; c && i < static_cast<int>(rows.size()); ++i)
    {
        const bool enabled = c->pointFlags[i] != 0;
        const double values[2] = {c->times[i], ConvertTemperature(c->temperatures[i], true)};
        for (int col = 0; col < 2; ++col)
        {
            STableItem item;
            item.row = i + 1;
            item.col = col;
            item.mask = TIF_VALUE | TIF_FORMAT | TIF_FGCOLOUR;
            item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            item.fgColour = enabled ? CLR_DEFAULT : kGreyText;
            item.value = col == 0 ? STableCellValue::Real(values[0], 5, true, 0.0, DBL_MAX)
                                  : STableCellValue::Real(values[1], 5, true, ConvertTemperature(-200.0, true),
                                                          ConvertTemperature(1600.0, true));
            m_points->SetItem(&item);
        }
    }
    if (c && !rows.empty())
        m_points->SetItemState(1, 0, TIS_READONLY);
    m_points->Redraw();
}

void CHardeningDlg::showTempering()
{
    m_filling = true;
    const CCoolingCurve25*    c = m_logic.GetActiveCurve();
    const SHardeningTempering f = m_logic.ShowTempering();
    m_description->ChangeValue(c ? ToWx(c->note) : wxString());
    m_description->Enable(c != nullptr);
    m_regimes->Clear();
    for (const auto& r : m_doc.regimes)
        m_regimes->Append(ToWx(r->name));
    m_regimes->SetSelection(f.regimeIndex);
    for (int m = 0; m < 3; ++m)
    {
        m_modes[m]->Enable(c != nullptr && (m < 2 || !m_doc.regimes.IsEmpty()));
        m_modes[m]->SetValue(f.mode == m);
    }
    m_minutes->ChangeValue(ToWx(FormatNumberShort(f.minutes)));
    m_temperature->ChangeValue(ToWx(FormatNumberShort(f.temperature)));
    m_unitLabel->SetLabel(ToWx(GetTemperatureUnitLabel()));
    enableTempering(f.mode);
    m_filling = false;
}

void CHardeningDlg::enableTempering(int aMode)
{
    const bool any = m_logic.GetActiveCurve() != nullptr;
    m_minutes->Enable(any && aMode == 1);
    m_temperature->Enable(any && aMode == 1);
    m_regimes->Enable(any && aMode == 2);
}

void CHardeningDlg::takeChoice()
{
    if (m_logic.TakeTempering(readTempering()))
        showTempering();
    else
        ShowStoredChoices();
}

bool CHardeningDlg::TakeTypedFields()
{
    return m_database.TakeTypedName() && m_logic.StoreTemperingTime(readTempering());
}

void CHardeningDlg::ShowStoredChoices()
{
    // The typed text stays to be mended.
    m_filling = true;
    const SHardeningTempering stored = m_logic.LoadTempering();
    for (int m = 0; m < 3; ++m)
        m_modes[m]->SetValue(stored.mode == m);
    m_regimes->SetSelection(stored.regimeIndex);
    enableTempering(stored.mode);
    ShowListRadio(*m_curveList, m_logic.GetCurveCount(), m_logic.GetActiveIndex());
    m_database.ShowChosenEntry();
    m_filling = false;
}

SHardeningTempering CHardeningDlg::readTempering() const
{
    SHardeningTempering f = m_logic.LoadTempering();
    for (int m = 0; m < 3; ++m)
        if (m_modes[m]->GetValue())
            f.mode = m;
    f.regimeIndex = m_regimes->GetSelection();
    f.minutes = numberOf(m_minutes).value_or(-1.0);
    f.temperature = numberOf(m_temperature).value_or(-DBL_MAX);
    return f;
}

void CHardeningDlg::UpdateGraph(bool aKeepZoom)
{
    // The window keeps the page as last drawn: the labels that show the graph draw it again.
    if (C2DGraphSet* set = m_graph->GetGraphSet())
    {
        m_logic.UpdateGraph(*set, aKeepZoom);
        AnnounceGraphRebuilt(*set);
    }
}

bool CHardeningDlg::ExportGraphImage(const std::filesystem::path& aPath, int aCurve)
{
    m_logic.SetGraphOverride(aCurve == -1 ? m_logic.GetActiveIndex() : aCurve);
    UpdateGraph(true);
    const wxSize size = m_graph->GetClientSize();
    const bool   ok = ExportReportGraph(aPath, m_graph->GetManager(), size.GetWidth(), size.GetHeight());
    if (!ok)
        Prompts().Prompt(40147, PromptButtons::Ok, PromptIcon::Error);
    m_logic.SetGraphOverride(std::nullopt);
    UpdateGraph(true);
    return ok;
}

ICurveDatabase& CHardeningDlg::Database()
{
    return m_logic.Database();
}

bool CHardeningDlg::OnActivatePage()
{
    refreshAll();
    return true;
}

bool CHardeningDlg::MayLeave()
{
    if (!m_logic.TakeTempering(readTempering()))
        return false;
    refreshAll();
    return true;
}

void CHardeningDlg::ShowStoredValues()
{
    // Another unit: the graph's ranges start anew.
    FillCurveList(m_logic.GetActiveIndex());
    UpdateGraph(false);
}

bool CHardeningDlg::UpdatePage()
{
    if (!m_logic.StoreTemperingTime(readTempering()))
        return false;
    refreshAll();
    return true;
}

bool CHardeningDlg::OnTableEndEdit(int aTableId, int, int)
{
    if (aTableId == kCurveList)
    {
        std::vector<CString> names;
        for (int i = 0; i < m_logic.GetCurveCount(); ++i)
            names.push_back(m_curveList->GetItemText(i + 1, 1));
        m_logic.ReadCurveNames(names);
        UpdateGraph(true);
        return true;
    }
    std::vector<SPointRow> rows;
    for (int r = 1; r < m_points->GetRowCount(); ++r)
        rows.push_back({m_points->GetItemEntryText(r, 0), m_points->GetItemEntryText(r, 1)});
    const bool taken = m_logic.ReadPointsTable(rows);
    fillPoints();
    UpdateGraph(true);
    return taken;
}

void CHardeningDlg::OnTableNotify(int aTableId, int aCode, int aRow, int)
{
    if (aCode != TN_RIGHT_CLICK || aTableId != kPointsTable)
        return;
    EnableMenuCommands(m_pointMenu,
                       [this, aRow](int aCommand) { return m_logic.IsPointCommandEnabled(aCommand, aRow); });
}

void CHardeningDlg::OnTableCommand(int aTableId, int aMenuId, int aRow, int)
{
    const int aCommandId = CommandOfHighId(aMenuId);
    if (aTableId == kPointsTable)
    {
        const int focus = m_logic.ExecutePointCommand(aCommandId, aRow);
        if (focus < 0)
            return;
        fillPoints();
        if (focus < m_points->GetRowCount())
            m_points->SetFocusCell(focus, 0);
        UpdateGraph(true);
        return;
    }
    if (aCommandId == kCmdCurveImport)
    {
        SFileRequest request;
        request.fileName = CString(L"*.txt");
        request.filters = {{CString(L"Text file (*.txt)"), CString(L"*.txt")},
                           {CString(L"Excel file (*.xls)"), CString(L"*.xls")}};
        const std::optional<std::filesystem::path> path = PickFileFor(FileDialogKind::Imports, request);
        if (path && m_logic.ImportCurves(*path))
            refreshAll();
        return;
    }
    if (m_logic.ExecuteCurveCommand(aCommandId, aRow))
        refreshAll();
}

void CHardeningDlg::OnTableButtonClick(int aTableId, int aRow, int)
{
    if (aTableId != kCurveList)
        return;
    if (m_logic.ClickCurveRadio(aRow, readTempering()))
        refreshAll();
    else
        ShowStoredChoices();
}
