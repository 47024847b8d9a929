/*
 * Lets the user edit a shape's initial temperature distribution, either as a table of isotherms or
 * as temperatures imported from a project. The rows, the mode and the source live in m_logic; the
 * table is only a view that fillTable writes and readTable reads back. Code that is about to
 * rewrite the table or act on its rows therefore calls readTable first, or typed values would be
 * lost. The contour preview is built separately from m_logic and follows a redraw, an import or a
 * change of mode, not each edited cell.
 */
#include "app/cooling/dlginittempdistribution.h"

#include "app/cooling/dlgmonitoringpoints.h"
#include "app/core/appsettings.h"
#include "app/core/steelproperties.h"
#include "app/curvecolumn.h"
#include "app/guihelpers.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/wx/contourwnd.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "ui/commandids.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tablevariants.h"
#include "ui/text/numbertext.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

// OnTableCommand sends each menu id through CommandOfHighId, so the build stops if one of these
// ids drops below 0x8000.
static_assert(kCmdIsothermAdd >= 0x8000 && kCmdIsothermDelete >= 0x8000);

namespace
{
constexpr COLORREF kGreyText = RGB(128, 128, 128);
constexpr int      kCellPrecision = 8;
} // namespace

CDlgInitTempDistribution::CDlgInitTempDistribution(wxWindow* aParent, CDurenoxDoc& aDoc, CShape3153& aShape,
                                                   SCoolingCalcSettings aSettings)
    : wxDialog(aParent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_logic(aDoc, aShape, std::move(aSettings))
{
    // The wxDialog base is constructed before m_logic, so the title cannot be passed to it and is
    // set here.
    SetTitle(ToWx(m_logic.GetTitle()));

    auto* left = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts the group and the next radio button created joins it, although the table
    // stands between the two in the layout.
    m_modes[0] = new wxRadioButton(this, kUserIsotherms, wxS("uživatelem předepsané izotermy"), wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
    m_modes[1] = new wxRadioButton(this, kImportedTemperatures, wxS("vložit z vybraného Kalorix projektu"));
    left->Add(m_modes[0], 0, wxBOTTOM, 4);
    m_table = new CTableEx(1, 2, 1, 0);
    m_table->Create(this, kIsothermTable, wxDefaultPosition, wxSize(260, 220), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_table->SetTableListener(this);
    m_table->EnableCellSelection(false);
    m_table->EnableDragGridSize(false);
    m_table->SetGridLineColour(wxColour(128, 128, 128));
    left->Add(m_table, 1, wxEXPAND | wxBOTTOM, 4);
    m_redraw = new wxButton(this, kRedraw, wxS("Překreslit rozložení teploty"));
    left->Add(m_redraw, 0, wxEXPAND | wxBOTTOM, 10);
    left->Add(m_modes[1], 0, wxBOTTOM, 4);
    m_projectLabel = new wxStaticText(this, kProjectLabel, wxS("Projekt:"));
    m_bodyLabel = new wxStaticText(this, kBodyLabel, wxS("2D-těleso:"));
    left->Add(m_projectLabel, 0, wxBOTTOM, 2);
    left->Add(m_bodyLabel, 0, wxBOTTOM, 4);
    m_import = new wxButton(this, kImport, wxS("Importovat teploty"));
    left->Add(m_import, 0, wxEXPAND);

    m_preview = new ContourSpace::CContourWnd(this, kPreview, wxDefaultPosition, wxSize(420, 360));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 0, wxEXPAND | wxALL, 8);
    top->Add(m_preview, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);

    wxStdDialogButtonSizer* buttons = CreateOkCancelButtons(this, wxS("Storno"));
    m_ok = buttons->GetAffirmativeButton();
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(all);

    AppendMenuCommands(m_menu, {{kCmdIsothermAdd, 3669}, {kCmdIsothermInsert, 3670}, {kCmdIsothermDelete, 3671}});
    // OnTableNotify updates the entries at every right click, so the menu has to live as long as
    // the dialog and cannot be a local.
    m_table->SetPopupMenu(&m_menu);

    m_modes[m_logic.GetMode() == CNonuniformInitTemp::kNodeTemperatures ? 1 : 0]->SetValue(true);
    // The button's index doubles as the mode number, so kNodeTemperatures has to be 1 and
    // kIsotherms 0 for a click to choose what its button says.
    for (int i = 0; i < 2; ++i)
        m_modes[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { ChooseMode(i); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Redraw(); }, kRedraw);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Import(); }, kImport);
    // The handler does not skip the event, so the standard OK handling of wxDialog does not run
    // and Confirm has to close the dialog itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Confirm(); }, wxID_OK);

    showSource();
    // Comes before drawPreview, which asks the preview for its manager; the destructor holds the
    // matching release.
    m_preview->InitManager();
    fillTable();
    updateEnabling();
    // OK waits for the first full enabling, which a click on either mode button brings.
    m_ok->Disable();
    drawPreview();
    CentreOnParent();
}

CDlgInitTempDistribution::~CDlgInitTempDistribution()
{
    // The child windows are destroyed by the base class after this body, so m_preview is still
    // valid here.
    m_preview->ReleaseManager();
}

// --- the table ------------------------------------------------------------------------------------

void CDlgInitTempDistribution::fillTable()
{
    // Rewrites the whole table from m_logic, so anything typed and not yet read back is replaced.
    const std::vector<SIsothermRow> rows = m_logic.GetRows();
    const auto [low, high] = m_logic.TemperatureBounds();
    const bool imported = m_logic.GetMode() == CNonuniformInitTemp::kNodeTemperatures;
    m_table->SetHeaderAndRows({CStringEx(3672), FormatPromptText(3673, {GetTemperatureUnitLabel()})},
                              static_cast<int>(rows.size()), 50);
    const int width = std::max(120, m_table->GetClientSize().GetWidth() - 2);
    m_table->SetColumnWidth(0, width / 2);
    // The second column takes the remainder, so no pixel is lost on an odd width: 257 gives 128
    // and 129.
    m_table->SetColumnWidth(1, width - width / 2);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    {
        const SIsothermRow& row = rows[static_cast<std::size_t>(r)];
        for (int col = 0; col < 2; ++col)
        {
            STableItem item;
            // Table row 0 is the header, so record row r stands in table row r + 1.
            item.row = r + 1;
            item.col = col;
            item.mask = TIF_VALUE | TIF_FORMAT | TIF_FGCOLOUR | TIF_STATE;
            item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            item.fgColour = imported ? kGreyText : CLR_DEFAULT;
            item.value = col == 0 ? STableCellValue::Real(row.depth, kCellPrecision, true, 0.0, 10000.0)
                                  : STableCellValue::Real(row.temperature, kCellPrecision, true, low, high);
            // Imported rows are read-only throughout. Among isotherms only the depth of the first
            // row is locked, because readTable takes just the temperature from that row.
            item.state = imported || (r == 0 && col == 0) ? TIS_READONLY : 0;
            m_table->SetItem(&item);
        }
    }
    m_table->Redraw();
}

// Passes the table to m_logic as a whole, not cell by cell. An empty or unreadable cell counts as
// 0.
bool CDlgInitTempDistribution::readTable()
{
    const auto number = [this](int aRow, int aCol) {
        return ParseUserNumber(m_table->GetItemEntryText(aRow, aCol)).value_or(0.0);
    };
    // With the header alone there is no first row to read, and the record stays as it is.
    if (m_table->GetRowCount() < 2)
        return true;
    std::vector<SIsothermRow> isotherms;
    // Row 1 goes to ReadTable as a single temperature, so the isotherms start at row 2: a table of
    // 4 rows gives two of them, from rows 2 and 3.
    for (int r = 2; r < m_table->GetRowCount(); ++r)
        isotherms.push_back({number(r, 0), number(r, 1)});
    if (m_logic.ReadTable(number(1, 1), isotherms))
        return true;
    fillTable();
    return false;
}

bool CDlgInitTempDistribution::OnTableEndEdit(int aTableId, int, int)
{
    return aTableId != kIsothermTable || readTable();
}

void CDlgInitTempDistribution::OnTableNotify(int aTableId, int aCode, int aRow, int aCol)
{
    if (aTableId != kIsothermTable)
        return;
    switch (aCode)
    {
    case TN_RIGHT_CLICK:
        // A negative row or column means the click hit no cell, and the focus then stays where it
        // was.
        if (aRow >= 0 && aCol >= 0)
            m_table->SetFocusCell(aRow, aCol);
        EnableMenuCommands(m_menu, [this, aRow, aCol](int aCommand) {
            return m_logic.IsCommandEnabled(aCommand, aRow, aCol);
        });
        break;
    case TN_INSERT: runCommand(kCmdIsothermInsert, aRow); break;
    case TN_DELETE: runCommand(kCmdIsothermDelete, aRow); break;
    default: break;
    }
}

void CDlgInitTempDistribution::OnTableCommand(int aTableId, int aCommandId, int aRow, int)
{
    if (aTableId == kIsothermTable)
        runCommand(CommandOfHighId(aCommandId), aRow);
}

void CDlgInitTempDistribution::runCommand(int aCommand, int aRow)
{
    if (m_logic.GetMode() != CNonuniformInitTemp::kIsotherms)
        return;
    // The result is not needed: after a refusal the table shows the record again, and the command
    // works on that record.
    readTable();
    if (m_logic.ExecuteCommand(aCommand, aRow))
        fillTable();
}

// --- buttons ------------------------------------------------------------------------------------------

void CDlgInitTempDistribution::Redraw()
{
    // As in runCommand, refused input falls back to the stored rows, and those are checked and
    // drawn.
    readTable();
    if (!m_logic.CheckDepths())
        return;
    m_logic.CheckDistinctDepths();  // told, the redraw goes on
    wxBusyCursor busy;
    drawPreview();
}

void CDlgInitTempDistribution::drawPreview()
{
    ContourSpace::CContourManager* plot = m_preview->GetManager();
    std::unique_ptr<ContourSpace::CFEMModel> model = m_logic.BuildPreview();
    if (!model)
    {
        // Without a model the old title and comment would remain over an empty plot, so they are
        // cleared along with the bodies.
        if (plot)
        {
            plot->SetTitleText(CString());
            plot->SetCommentText(CString());
        }
        m_preview->DeleteBodies();
        return;
    }
    // The preview takes over the model; the local pointer is empty afterwards.
    m_preview->SetModel(std::move(model), nullptr, nullptr);
    if (!plot)
        return;
    plot->SetScaleLevelFont(PreviewFont(8, FW_NORMAL));
    m_preview->Refresh();
}

void CDlgInitTempDistribution::showSource()
{
    m_projectLabel->SetLabel(ToWx(m_logic.GetProjectLabel()));
    m_projectLabel->SetToolTip(ToWx(m_logic.GetSourcePath()));
    m_bodyLabel->SetLabel(ToWx(m_logic.GetBodyLabel()));
}

void CDlgInitTempDistribution::Import()
{
    SFileRequest request;
    request.filters = ProjectFileFilters();
    const std::optional<std::filesystem::path> path = PickFileFor(FileDialogKind::Projects, request);
    if (!path)
        return;
    // m_logic calls this back with the body names to choose from, so the choice opens as a dialog
    // over this one while the import is running.
    const BodyChooser chooser = [this](const std::vector<CString>& aNames) {
        return CDlgBodyTemperaturesImport::Choose(this, aNames);
    };
    // A failed or abandoned import leaves the labels, preview and table untouched.
    if (!m_logic.Import(*path, chooser))
        return;
    showSource();
    drawPreview();
    fillTable();
}

void CDlgInitTempDistribution::ShowStoredChoices()
{
    // A click moves the radio button before the mode changes; this puts the buttons back when the
    // mode stayed as it was.
    m_modes[m_logic.GetMode() == CNonuniformInitTemp::kNodeTemperatures ? 1 : 0]->SetValue(true);
}

void CDlgInitTempDistribution::ChooseMode(int aMode)
{
    // Has to come before SetMode and fillTable: the cells still belong to the old mode and are
    // about to be overwritten.
    readTable();
    // Needed when the call does not come from a click; SetValue sends no event, so ChooseMode is
    // not entered again.
    m_modes[aMode == CNonuniformInitTemp::kNodeTemperatures ? 1 : 0]->SetValue(true);
    m_logic.SetMode(aMode);
    fillTable();
    drawPreview();
    updateEnabling();
    m_ok->Enable();
}

void CDlgInitTempDistribution::updateEnabling()
{
    // The table is not disabled for imported temperatures; fillTable locks its cells instead, so
    // it can still be scrolled and read.
    const bool imported = m_logic.GetMode() == CNonuniformInitTemp::kNodeTemperatures;
    m_redraw->Enable(!imported);
    m_import->Enable(imported);
    m_projectLabel->Enable(imported);
    m_bodyLabel->Enable(imported);
}

void CDlgInitTempDistribution::Confirm()
{
    // Reads no cell itself and relies on OnTableEndEdit having passed finished edits to m_logic.
    // If m_logic refuses, the dialog stays open.
    if (m_logic.Confirm())
        EndModal(wxID_OK);
}
