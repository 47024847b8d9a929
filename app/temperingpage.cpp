#include "app/temperingpage.h"

#include "ui/commandids.h"

#include "app/core/appsettings.h"
#include "app/core/pagegraph.h"
#include "app/curvecolumn.h"
#include "app/dlgeditdbcurve.h"
#include "ui/draw/wxtext.h"
#include "graph2d/graphlabel.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <cfloat>

// Menu ids are the command numbers folded below 0x8000; every command of the page lies above it.
static_assert(kCmdRegimePointAdd >= 0x8000 && kCmdRegimeDown >= 0x8000);

namespace
{
constexpr COLORREF kGreyText = RGB(128, 128, 128);
} // namespace

CTemperAnnealPage::CTemperAnnealPage(CDurenoxDoc& aDoc, CCurveDatabaseList<CTemperingCurve20>& aDatabase,
                                 std::filesystem::path aDatabaseFolder)
    : CTabPage(115, 3194),
      m_doc(aDoc),
      m_logic(aDoc, aDatabase),
      m_database(m_logic, std::move(aDatabaseFolder),
                 {kDatabaseCombo, kDatabaseNote, kInsertToDatabase, kAddFromDatabase, kDeleteFromDatabase,
                  kRenameDatabaseEntry},
                 {wxS("Databáze teplotních režimů "), wxS("<< Přidat režim z DB"), wxS("Zrušit režim z DB"),
                  wxS("Přejmenovat režim z DB")},
                 [this](int aIndex) {
                     CDlgEditDBTemperingCurve dialog(this, m_logic, aIndex);
                     return dialog.ShowModal() == wxID_OK;
                 },
                 [this] { Refill(); })
{
}

// The database box lets go of the program's database; its changes stay with the program.
CTemperAnnealPage::~CTemperAnnealPage() = default;

bool CTemperAnnealPage::Create(wxWindow* aParent)
{
    if (!CTabPage::Create(aParent))
        return false;

    // Left column: the regime list and the active regime.
    const SCurveColumn left = CreateCurveColumn(this, this,
                                                {wxS("Seznam teplotních režimů "), kRegimeTable,
                                                 wxS("Aktivní teplotní režim "), kNote, kPointTable, kInsertToDatabase,
                                                 wxS("Vložit režim do DB >>")});
    m_regimes = left.list;
    m_note = left.note;
    m_points = left.points;

    // Right column: the graph, under it the database.
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_graph = new C2DGraphWnd(this, kGraph, wxDefaultPosition, wxSize(560, 360));
    right->Add(m_graph, 1, wxEXPAND | wxBOTTOM, 6);
    right->Add(m_database.Create(this, CCurveDatabasePanel::EButtons::Beside), 0, wxEXPAND);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left.sizer, 0, wxEXPAND | wxALL, 8);
    all->Add(right, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizer(all);

    // Menus of the two tables: the regime menu with every item, the point menu enabled per row.
    AppendMenuCommands(m_regimeMenu, {{kCmdRegimeAdd, 3205},
                                      {kCmdRegimeInsert, 3206},
                                      {kCmdRegimeDelete, 3207},
                                      {kCmdRegimeCopy, 3208},
                                      {kCmdRegimePaste, 3037},
                                      {kCmdRegimeUp, 3235},
                                      {kCmdRegimeDown, 3236}});
    m_regimes->SetPopupMenu(&m_regimeMenu);
    AppendMenuCommands(m_pointMenu, {{kCmdRegimePointAdd, 3229},
                                     {kCmdRegimePointInsert, 3230},
                                     {kCmdRegimePointDelete, 3231},
                                     {kCmdRegimePointDeleteInactive, 3232},
                                     {kCmdRegimePointSwitch, 3226},
                                     {kCmdRegimePointSwitchDown, 3222}});
    m_points->SetPopupMenu(&m_pointMenu);

    // Controls.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling)
            m_logic.SetActiveNote(FromWx(m_note->GetValue()));
    }, kNote);

    // The graph's fonts, then the data.
    if (C2DGraphSet* set = m_graph->GetGraphSet())
        PreparePageGraph(*set);
    m_database.Open();
    m_logic.SetupRegimeTable();
    fillRegimeTable(m_doc.config.currentRegime);
    showActiveRegime();
    UpdateGraph(false);
    return true;
}

void CTemperAnnealPage::Refill()
{
    const int active = m_logic.GetActiveIndex();
    m_logic.SetupRegimeTable();
    fillRegimeTable(active);
    showActiveRegime();
    UpdateGraph(true);
}

void CTemperAnnealPage::fillRegimeTable(int aIndex)
{
    const int active = m_logic.FillRegimeTable(aIndex);
    const int count = m_logic.GetRegimeCount();
    m_filling = true;
    m_regimes->SetRowCount(count + 1);
    m_regimes->SetColumnCount(2);
    m_regimes->SetFixedRowCount(1);
    m_regimes->SetItemText(0, 1, CStringEx(3240));
    m_regimes->SetColumnWidth(0, 24);
    m_regimes->SetColumnWidth(1, std::max(60, m_regimes->GetClientSize().GetWidth() - 26));
    for (int i = 0; i < count; ++i)
    {
        auto radio = std::make_unique<CGridRadioCell>();
        radio->m_checked = i == active;
        m_regimes->ReplaceCell(i + 1, 0, std::move(radio));
        m_regimes->SetItemState(i + 1, 0, TIS_READONLY);
        STableItem item;
        item.row = i + 1;
        item.col = 1;
        item.mask = TIF_VALUE | TIF_TEXT | TIF_FORMAT;
        item.value = STableCellValue::Text(20);
        item.text = m_doc.regimes[i]->name;
        item.format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        m_regimes->SetItem(&item);
    }
    if (active >= 0)
        m_regimes->MakeCellVisible(active + 1, 1);
    m_regimes->Redraw();
    m_filling = false;
}

void CTemperAnnealPage::showActiveRegime()
{
    m_filling = true;
    const CTemperingCurve20* r = m_logic.GetActiveRegime();
    m_note->ChangeValue(r ? ToWx(r->note) : wxString());
    m_note->Enable(r != nullptr);
    m_filling = false;
    fillPointTable(0);
}

void CTemperAnnealPage::fillPointTable(int aFocusPoint)
{
    const std::vector<SRegimePointRow> rows = m_logic.FillPointTable();
    m_points->SetHeaderAndRows({CStringEx(3454), FormatPromptText(3455, {GetTemperatureUnitLabel()})},
                               static_cast<int>(rows.size()), 35);
    const int width = m_points->GetClientSize().GetWidth();
    m_points->SetColumnWidth(0, std::max(60, width * 5 / 10));
    m_points->SetColumnWidth(1, std::max(60, width - width * 5 / 10 - 2));
    for (int j = 0; j < static_cast<int>(rows.size()); ++j)
    {
        const SRegimePointRow& row = rows[static_cast<std::size_t>(j)];
        for (int col = 0; col < 2; ++col)
        {
            STableItem item;
            item.row = j + 1;
            item.col = col;
            item.mask = TIF_VALUE | TIF_FORMAT | TIF_FGCOLOUR;
            item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            item.fgColour = row.active ? CLR_DEFAULT : kGreyText;
            item.value = col == 0 ? STableCellValue::Real(row.minutes, 8, true, 0.0, DBL_MAX)
                                  : STableCellValue::Real(row.temperature, 8, true, row.lowTemperature,
                                                          row.highTemperature);
            m_points->SetItem(&item);
        }
        if (row.timeReadOnly)
            m_points->SetItemState(j + 1, 0, TIS_READONLY);
    }
    const int focus = aFocusPoint + 1;
    if (focus < m_points->GetRowCount())
    {
        m_points->SetFocusCell(focus, 0);
        m_points->MakeCellVisible(focus, 0);
    }
    m_points->Redraw();
}

void CTemperAnnealPage::UpdateGraph(bool aKeepZoom)
{
    // The window keeps the page as last drawn: the labels that show the graph draw it again.
    if (C2DGraphSet* set = m_graph->GetGraphSet())
    {
        m_logic.UpdateGraph(*set, aKeepZoom);
        AnnounceGraphRebuilt(*set);
    }
}

ICurveDatabase& CTemperAnnealPage::Database()
{
    return m_logic.Database();
}

bool CTemperAnnealPage::OnActivatePage()
{
    // Another page or an import may have changed the regimes.
    m_logic.SetupRegimeTable();
    fillRegimeTable(m_doc.config.currentRegime);
    showActiveRegime();
    UpdateGraph(true);
    return true;
}

bool CTemperAnnealPage::OnTableEndEdit(int aTableId, int, int)
{
    if (aTableId == kRegimeTable)
    {
        std::vector<CString> names;
        for (int i = 0; i < m_logic.GetRegimeCount(); ++i)
            names.push_back(m_regimes->GetItemText(i + 1, 1));
        m_logic.ReadRegimeNames(names);
        UpdateGraph(true);
        return true;
    }
    std::vector<SRegimePointText> rows;
    for (int r = 1; r < m_points->GetRowCount(); ++r)
        rows.push_back({m_points->GetItemEntryText(r, 0), m_points->GetItemEntryText(r, 1)});
    const SCellRef focus = m_points->GetFocusCell();
    const bool taken = m_logic.ReadPointTable(rows);
    fillPointTable(std::max(0, focus.row - 1));
    UpdateGraph(true);
    return taken;
}

void CTemperAnnealPage::OnTableNotify(int aTableId, int aCode, int aRow, int)
{
    if (aCode != TN_RIGHT_CLICK || aTableId != kPointTable)
        return;
    EnableMenuCommands(m_pointMenu,
                       [this, aRow](int aCommand) { return m_logic.IsPointCommandEnabled(aCommand, aRow); });
}

void CTemperAnnealPage::OnTableCommand(int aTableId, int aMenuId, int aRow, int)
{
    const int command = CommandOfHighId(aMenuId);
    if (aTableId == kPointTable)
    {
        const int focus = m_logic.ExecutePointCommand(command, aRow);
        if (focus < 0)
            return;
        fillPointTable(focus);
        UpdateGraph(true);
        return;
    }
    if (m_logic.ExecuteRegimeCommand(command, aRow))
        Refill();
}

void CTemperAnnealPage::ShowStoredChoices()
{
    ShowListRadio(*m_regimes, m_logic.GetRegimeCount(), m_logic.GetActiveIndex());
    m_database.ShowChosenEntry();
}

void CTemperAnnealPage::OnTableButtonClick(int aTableId, int aRow, int)
{
    if (aTableId != kRegimeTable)
        return;
    m_logic.SelectRegimeByRadio(aRow);
    // A click never leaves no regime checked: the radios show the active one again.
    Refill();
}
