/*
 * Ties the controls of the cooling page to m_logic and keeps the two in step. Input goes inward
 * through takeTyped and takeFields: the point page's depths first, then the initial temperature,
 * then the check boxes. Rebuild goes the other way, loading the fields and filling the controls,
 * both grids and a new point page. Grid callbacks first call stale(), because a new or opened
 * project can replace the bodies while the controls still show the former ones. Most of them then
 * hand the change to m_logic and pass the flags it returns to apply, which refreshes the page.
 */
#include "app/cooling/coolingcalcdlg.h"

#include "ui/commandids.h"
#include "app/steelpage.h"
#include "app/cooling/coolingcalcpage.h"
#include "app/cooling/dlgcoolingcondition.h"
#include "app/cooling/dlginittempdistribution.h"
#include "app/cooling/dlgtempcalcprogress.h"
#include "ui/draw/wxtext.h"
#include "platform/archive.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

// Menu ids are the command numbers folded below 0x8000; every command of the grid lies above it.
static_assert(kCmdMediumCopy >= 0x8000 && kCmdSequencePasteAll >= 0x8000);

namespace
{
constexpr std::uint32_t kCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr std::uint32_t kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

// Turns one cell of a sequence row into a grid item. The mask says which members of the item
// count, so each case adds the flag for what it fills. A check box adds none, since its tick lives
// in the cell object.
void SetCell(CTableCtrlEx& aGrid, int aRow, int aCol, const SSequenceCell& aCell)
{
    STableItem item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_STATE | TIF_BKCOLOUR | TIF_FGCOLOUR | TIF_FORMAT;
    item.bkColour = aCell.background;
    item.fgColour = aCell.foreground;
    item.format = aCol == 1 ? kLeft : kCentre;
    switch (aCell.kind)
    {
    case ESequenceCell::Value:
        item.mask |= TIF_VALUE;
        item.value = aCell.value;
        // The state is in the mask for every kind, so 0 also lifts a read-only mark left by an
        // earlier fill.
        item.state = 0;
        break;
    case ESequenceCell::CheckBox:
    {
        auto check = std::make_unique<CGridCheckCell>();
        check->m_checked = aCell.checked;
        // The cell object is exchanged before SetItem at the end, so that colours, format and
        // state land on the new cell and not on the one it replaces.
        aGrid.ReplaceCell(aRow, aCol, std::move(check));
        item.state = TIS_READONLY;
        break;
    }
    case ESequenceCell::Button:
    {
        auto button = std::make_unique<CGridButtonCell>();
        button->m_text = aCell.text;
        aGrid.ReplaceCell(aRow, aCol, std::move(button));
        item.mask |= TIF_TEXT;
        item.text = aCell.text;
        item.state = TIS_READONLY;
        break;
    }
    default:
        item.mask |= TIF_TEXT;
        item.text = aCell.text;
        item.state = TIS_READONLY;
        break;
    }
    aGrid.SetItem(&item);
}
} // namespace

// The controls stay null until Create has run; UpdatePage relies on this.
CCoolingCalcDlg::CCoolingCalcDlg(CDurenoxDoc& aDoc)
    : CTabPage(114, 3504), m_doc(aDoc), m_logic(aDoc, AppCoolingCopySlots())
{
}

// Builds the three columns, binds the events and shows the stored values. The base window has to
// exist first, as the controls become its children. The first filling runs none of the handlers
// bound here: ChangeValue, SetValue of a check box and SetSelection send no command events.
bool CCoolingCalcDlg::Create(wxWindow* aParent)
{
    if (!CTabPage::Create(aParent))
        return false;

    // Left column: the body, its dimensions and its initial temperature.
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_shapeCombo = new wxChoice(this, kShapeCombo);
    left->Add(m_shapeCombo, 0, wxEXPAND | wxBOTTOM, 6);
    m_shapePicture = new wxStaticBitmap(this, kPicture, wxNullBitmap, wxDefaultPosition, wxSize(200, 110));
    left->Add(m_shapePicture, 0, wxALIGN_CENTER | wxBOTTOM, 6);
    m_dimensions = new CTableCtrlEx(1, 2, 1, 0);
    m_dimensions->Create(this, kDimensionGrid, wxDefaultPosition, wxSize(240, 110), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_dimensions->SetTableListener(this);
    m_dimensions->EnableCellSelection(false);
    left->Add(m_dimensions, 0, wxEXPAND | wxBOTTOM, 8);
    auto* temperatureLine = new wxBoxSizer(wxHORIZONTAL);
    m_temperatureLabel = new wxStaticText(this, kTemperatureLabel, wxEmptyString);
    temperatureLine->Add(m_temperatureLabel, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_temperature = new wxTextCtrl(this, kInitialTemperature, wxEmptyString, wxDefaultPosition, wxSize(80, -1),
                                   wxTE_PROCESS_ENTER);
    temperatureLine->Add(m_temperature, 0);
    left->Add(temperatureLine, 0, wxEXPAND | wxBOTTOM, 6);
    m_nonSymmetric = new wxCheckBox(this, kNonSymmetric, wxS("nesymetrické ochlazování"));
    left->Add(m_nonSymmetric, 0, wxBOTTOM, 4);
    m_nonUniform = new wxCheckBox(this, kNonUniform, wxS("nerovnoměrná počáteční teplota"));
    left->Add(m_nonUniform, 0, wxBOTTOM, 4);
    m_temperatureDialog = new wxButton(this, kTemperatureDialog, wxS("Rozložení počáteční teploty"));
    left->Add(m_temperatureDialog, 0, wxEXPAND);

    // Middle: the monitoring points of the shape (its page comes with the point pages).
    auto* pointsBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Monitorovací body"));
    // The holder is a child of the static box, as wxWidgets wants for windows laid out by a
    // wxStaticBoxSizer. It stays for the life of the page, while Rebuild exchanges the point page
    // inside it.
    m_pointHolder = new wxPanel(pointsBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(370, 320));
    m_pointHolder->SetSizer(new wxBoxSizer(wxVERTICAL));
    pointsBox->Add(m_pointHolder, 1, wxEXPAND | wxALL, 4);

    // Right column: the sequences and the run.
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_sequences = new CTableHardCalc(0, 4, 0, 0);
    m_sequences->Create(this, kSequenceGrid, wxDefaultPosition, wxSize(420, 360), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_sequences->SetTableListener(this);
    m_sequences->EnableCellSelection(false);
    m_sequences->SetGridLineColour(wxColour(192, 192, 192));
    right->Add(m_sequences, 1, wxEXPAND | wxBOTTOM, 6);
    m_deleteCurves = new wxCheckBox(this, kDeleteCurves, wxS("vymazat existující ochlazovací křivky"));
    right->Add(m_deleteCurves, 0, wxBOTTOM, 4);
    m_automaticSteps = new wxCheckBox(this, kAutomaticSteps, wxS("automatické časové kroky"));
    right->Add(m_automaticSteps, 0, wxBOTTOM, 6);
    auto* run = new wxButton(this, kRun, wxS("   Výpočet ochlazovacích křivek   "));
    if (const wxBitmapBundle picture = PictureBundle("cooling-run-215"); picture.IsOk())
        run->SetBitmap(wxBitmapBundle(picture.GetBitmap(wxSize(24, 24))));
    right->Add(run, 0, wxEXPAND);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 0, wxEXPAND | wxALL, 8);
    all->Add(pointsBox, 0, wxEXPAND | wxTOP | wxBOTTOM, 8);
    all->Add(right, 1, wxEXPAND | wxALL, 8);
    SetSizer(all);

    // Each choice takes what was typed first; refused, the choice goes back.
    m_shapeCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& aEvent) {
        // The order matters: takeFields stores into the shape still selected, and only then does
        // SelectSlot move on. If a typed value is refused, SelectSlot is not called and the combo
        // returns to the old slot.
        if (!takeFields(true) || !m_logic.SelectSlot(aEvent.GetSelection()))
        {
            ShowStoredChoices();
            return;
        }
        // The closed blocks belonged to the former shape's sequences and mean nothing for the new
        // rows.
        m_blocks.Clear();
        Rebuild();
    });
    // Enter: save, load and show the page again.
    m_temperature->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        if (takeFields(true))
            Rebuild();
    });
    m_nonSymmetric->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // takeTyped and not takeFields: the latter would put the new tick into the fields and save
        // them before SwitchVariant has decided on it.
        if (!takeTyped(true) || !m_logic.SwitchVariant(m_nonSymmetric->GetValue()))
        {
            ShowStoredChoices();
            return;
        }
        Rebuild();
    });
    m_nonUniform->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The tick has to be stored first, because updateEnabling asks m_logic and not the box.
        if (takeFields(true))
            updateEnabling();
        else
            ShowStoredChoices();
    });
    m_automaticSteps->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (takeFields(true))
            fillSequences();
        else
            ShowStoredChoices();
    });
    m_deleteCurves->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        if (!takeFields(true))
            ShowStoredChoices();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCalcCoolingCurves(); }, kRun);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnInitTempDistribution(); }, kTemperatureDialog);
    // A side row's name and medium (a double click) press its "Upravit", with all it asks first.
    m_sequences->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& aEvent) {
        // Skip lets the grid handle the double click too. The work waits in CallAfter until that
        // is over, with the row copied, since the event no longer exists by then.
        aEvent.Skip();
        if ((aEvent.GetCol() == 1 || aEvent.GetCol() == 3) && m_logic.Locate(aEvent.GetRow()).side >= 0)
            CallAfter([this, row = aEvent.GetRow()] {
                if (MayAct())
                    OnTableButtonClick(kSequenceGrid, row, 2);
            });
    });
    for (wxWindow* grid : {static_cast<wxWindow*>(m_dimensions), static_cast<wxWindow*>(m_sequences)})
        grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
            // Without Skip the grid would miss its own size event and not lay itself out.
            aEvent.Skip();
            sizeColumns();
        });

    m_logic.Load();
    Rebuild();
    return true;
}

// Showing the page anew overwrites the controls with the stored values, so text that was typed but
// not taken is lost here.
bool CCoolingCalcDlg::OnActivatePage()
{
    Rebuild();
    return true;
}

// True once everything typed and ticked is stored. False when a typed value was refused, with the
// focus left in its field.
bool CCoolingCalcDlg::MayLeave()
{
    return takeFields(true);
}

bool CCoolingCalcDlg::UpdatePage()
{
    // A null combo means that Create has not run yet, and Rebuild would reach for controls that do
    // not exist.
    if (m_shapeCombo)
        Rebuild();
    return true;
}

void CCoolingCalcDlg::showFields()
{
    // While m_filling is set, OnTableEndEdit stores nothing, so a value the page writes itself is
    // not taken for input.
    m_filling = true;
    m_temperature->ChangeValue(ToWx(m_logic.Fields().initialTemperature));
    m_filling = false;
    showChecks();
}

void CCoolingCalcDlg::showChecks()
{
    const SCoolingPageFields& f = m_logic.Fields();
    m_nonSymmetric->SetValue(f.nonSymmetric);
    m_nonUniform->SetValue(f.nonUniform);
    m_deleteCurves->SetValue(f.deleteCurves);
    m_automaticSteps->SetValue(f.automaticSteps);
}

// Puts the choices back after a refusal. The temperature box is left out on purpose of the
// refusal: its text stays as typed, to be corrected.
void CCoolingCalcDlg::ShowStoredChoices()
{
    showChecks();
    if (m_logic.GetSlot() < static_cast<int>(m_shapeCombo->GetCount()))
        m_shapeCombo->SetSelection(m_logic.GetSlot());
    if (m_pointPage)
        m_pointPage->ShowTicks();
    // The check cells of the grid are choices as well; filling it again sets them from m_logic.
    fillSequences();
}

bool CCoolingCalcDlg::TakeTypedFields()
{
    return takeTyped(true);
}

// Stops at the first refusal, so a refused depth leaves the temperature untouched. The shape is
// checked before anything else, because the typed values belong to the body on display and must
// not end up in another one.
bool CCoolingCalcDlg::takeTyped(bool aValidate)
{
    // After a new or opened project the page shows the new body list before anything is taken.
    if (!m_logic.HoldsCurrentShape())
    {
        // The controls now hold the new body's stored values, so the caller can go on. What was
        // typed for the former body is dropped.
        Rebuild();
        return true;
    }
    // The point page first, as the page's own fields follow it.
    if (m_pointPage && !m_pointPage->Save(aValidate))
        return false;
    // The text goes into the fields as it stands; m_logic.Save judges it.
    m_logic.Fields().initialTemperature = FromWx(m_temperature->GetValue());
    if (m_logic.Save(aValidate))
        return true;
    if (aValidate)
    {
        m_temperature->SetFocus();
        m_temperature->SelectAll();
    }
    return false;
}

// Saves twice: takeTyped saves the text while the fields still hold the old ticks, and only then
// are the boxes read. So when the text is refused, the fields keep the former ticks, and
// ShowStoredChoices can go back to them.
bool CCoolingCalcDlg::takeFields(bool aValidate)
{
    if (!takeTyped(aValidate))
        return false;
    SCoolingPageFields& f = m_logic.Fields();
    f.nonSymmetric = m_nonSymmetric->GetValue();
    f.nonUniform = m_nonUniform->GetValue();
    f.deleteCurves = m_deleteCurves->GetValue();
    f.automaticSteps = m_automaticSteps->GetValue();
    return m_logic.Save(aValidate);
}

// Load comes first, as everything below reads from m_logic. Typed text is overwritten, so a caller
// that must keep it runs takeFields before.
void CCoolingCalcDlg::Rebuild()
{
    m_temperatureLabel->SetLabel(ToWx(CCoolingPage::InitialTemperatureLabel()));
    m_logic.Load();
    showFields();
    m_filling = true;
    m_shapeCombo->Clear();
    for (const CString& name : m_logic.GetSlotNames())
        m_shapeCombo->Append(ToWx(name));
    if (!m_shapeCombo->IsEmpty())
        m_shapeCombo->SetSelection(m_logic.GetSlot());
    m_filling = false;
    // The shape's picture beside its dimensions (none for profiles and rails).
    wxBitmap picture;
    // A negative dimensionPicture means no picture. A value of 3 looks for "cooling-shape-3".
    if (const CShape3153* shape = m_logic.GetShape(); shape && shape->dimensionPicture >= 0)
    {
        const std::string    name = "cooling-shape-" + std::to_string(shape->dimensionPicture);
        const wxBitmapBundle bundle = PictureBundle(name.c_str());
        if (bundle.IsOk())
            picture = wxBitmap(bundle.GetBitmap(wxSize(200, 110)).ConvertToImage());
    }
    // An invalid bitmap clears the former shape's picture, and the minimum size keeps its place in
    // the column.
    m_shapePicture->SetBitmap(picture);
    m_shapePicture->SetMinSize(wxSize(200, 110));
    fillDimensions();
    fillSequences();
    // Set before the point page is made below, so that the page starts with limits that fit this
    // shape.
    if (CShape3153* shape = m_logic.GetShape(); shape && shape->pointsData)
        shape->pointsData->SetDepthLimits(*shape);
    // The point page of the shape, made anew for every rebuild.
    if (m_pointPage)
    {
        // The pointer is cleared at once: a shape without a point page makes no new one below, and
        // the other methods take null to mean that there is none.
        m_pointPage->Destroy();
        m_pointPage = nullptr;
    }
    if (CShape3153* shape = m_logic.GetShape(); shape && FindPointPage(shape->type, shape->symmetric == 0))
    {
        // The first callback marks the project changed. The second tells the page whether the
        // document still holds its shape.
        m_pointPage = new CCoolingCalcPage(
            m_pointHolder, *shape, [this] { m_doc.SetModifiedFlag(true); },
            [this] { return m_logic.HoldsCurrentShape(); });
        m_pointHolder->GetSizer()->Add(m_pointPage, 1, wxEXPAND);
        // The holder keeps its size when its content changes, so no size event would lay out the
        // new page.
        m_pointHolder->Layout();
    }
    updateEnabling();
    Layout();
}

// Row 0 holds the headings, so rows[i] stands in grid row i + 1: three dimensions make four rows.
void CCoolingCalcDlg::fillDimensions()
{
    const std::vector<SDimensionRow> rows = m_logic.GetDimensionRows();
    m_dimensions->SetRowCount(static_cast<int>(rows.size()) + 1);
    m_dimensions->SetColumnCount(2);
    m_dimensions->SetFixedRowCount(1);
    m_dimensions->SetItemText(0, 0, CStringEx(3209));
    m_dimensions->SetItemText(0, 1, CStringEx(3210));
    sizeColumns();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int  row = static_cast<int>(i) + 1;
        STableItem name;
        name.row = row;
        name.col = 0;
        name.mask = TIF_TEXT | TIF_STATE | TIF_FORMAT;
        name.text = rows[i].name;
        name.state = TIS_READONLY;
        name.format = kLeft;
        m_dimensions->SetItem(&name);
        STableItem value;
        value.row = row;
        value.col = 1;
        value.mask = TIF_VALUE | TIF_FORMAT;
        // Each value carries its own minimum and maximum into its cell. The state is not in the
        // mask, unlike that of the read-only name beside it.
        value.value = STableCellValue::Real(rows[i].value, 8, true, rows[i].minimum, rows[i].maximum);
        value.format = kCentre;
        m_dimensions->SetItem(&value);
    }
    m_dimensions->Redraw();
}

// Fills the grid anew from m_logic, cells included, so no pointer to a cell may be kept across
// this call. The scroll position is saved before the rows are set and restored after the hiding,
// so that the grid does not jump.
void CCoolingCalcDlg::fillSequences()
{
    const std::vector<SSequenceRow> rows = m_logic.GetSequenceRows();
    m_sequences->SaveScrollPos();
    m_sequences->SetRowCount(static_cast<int>(rows.size()));
    m_sequences->SetColumnCount(4);
    m_sequences->SetFixedRowCount(0);
    sizeColumns();
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const int row = static_cast<int>(r);
        auto      tree = std::make_unique<CGridTreeCellBaseEx>();
        tree->m_level = rows[r].treeLevel;
        // In a sequence's block, rows 0 and 4 have rows below them and get a tree box. Rows 1, 2
        // and 3 hold the active tick, the duration and the steps, as the callbacks below read
        // them.
        tree->m_hasChildren = rows[r].place.rowInBlock == 0 || rows[r].place.rowInBlock == 4;
        tree->m_expanded = m_blocks.IsOpen(rows[r].place);
        tree->m_lineColour = kSequenceTreeLines;
        m_sequences->ReplaceCell(row, 0, std::move(tree));
        for (int col = 1; col < 4; ++col)
            SetCell(*m_sequences, row, col, rows[r].cells[static_cast<size_t>(col)]);
    }
    // Rows of closed blocks are hidden, not removed: the rows keep their numbers.
    const std::vector<bool> shown = m_blocks.ShownRows(rows);
    for (size_t r = 0; r < rows.size(); ++r)
    {
        // Showing is asked for as well as hiding, since a row hidden by an earlier fill may belong
        // to an open block now.
        if (shown[r])
            m_sequences->ShowRow(static_cast<int>(r));
        else
            m_sequences->HideRow(static_cast<int>(r));
    }
    m_sequences->RestoreScrollPos();
    m_sequences->Redraw();
}

void CCoolingCalcDlg::sizeColumns()
{
    // Dimensions 70 : 30, sequences 10 : 40 : 20 : 35 of the grids' widths.
    const int dimensions = std::max(100, m_dimensions->GetClientSize().GetWidth() - 2);
    m_dimensions->SetColumnWidth(0, dimensions * 7 / 10);
    m_dimensions->SetColumnWidth(1, dimensions - dimensions * 7 / 10);
    const int sequences = std::max(200, m_sequences->GetClientSize().GetWidth() - 2);
    const int parts[4] = {10, 40, 20, 35};
    // Multiplied before dividing, as 10 / 105 alone is 0 in integers. A client width of 422 gives
    // 420, so 40, 160, 80 and 140. Other widths can leave a few pixels free at the right.
    for (int col = 0; col < 4 && col < m_sequences->GetColumnCount(); ++col)
        m_sequences->SetColumnWidth(col, sequences * parts[col] / 105);
}

void CCoolingCalcDlg::updateEnabling()
{
    const SCoolingPageEnabling e = m_logic.GetEnabling(true);
    m_temperature->Enable(e.initialTemperature);
    m_temperatureLabel->Enable(e.initialTemperature);
    m_temperatureDialog->Enable(e.temperatureDialog);
    m_nonSymmetric->Enable(e.nonSymmetric);
}

// The flags can be combined, and the order counts: the refill brings in new rows and restores the
// old scroll position, so scrolling to the end has to follow it.
void CCoolingCalcDlg::apply(unsigned aResult)
{
    if (aResult & kCoolingRefill)
        fillSequences();
    if (aResult & kCoolingScrollEnd)
        m_sequences->ScrollToEnd();
    if (aResult & kCoolingEnabling)
        updateEnabling();
}

// Stores the page first, so that the check and the calculation work with what is on display. A
// failed check ends with its message, and the question, if there is one, goes on only with OK.
void CCoolingCalcDlg::OnCalcCoolingCurves()
{
    if (!takeFields(true))
        return;
    if (const SCoolingRunResult refused = m_logic.CheckRun(); refused.status == SCoolingRunResult::kFailed)
    {
        Prompts().Prompt(static_cast<std::uint32_t>(refused.messageId), PromptButtons::Ok, PromptIcon::Error,
                         CoolingRunMessageArgs(refused));
        return;
    }
    if (const std::optional<std::uint32_t> question = m_logic.GetRunQuestion())
        if (Prompts().Prompt(*question, PromptButtons::OkCancel, PromptIcon::Warning, {}, PromptAnswer::Cancel) !=
            PromptAnswer::Ok)
            return;
    // Without a settings hook the run starts with a default SCoolingCalcSettings. No calculation
    // object means no run.
    std::unique_ptr<CCoolingCalc> calc =
        m_logic.CreateCalculation(m_runSettings ? m_runSettings() : SCoolingCalcSettings{});
    if (!calc)
        return;
    // The calculation passes to the progress dialog's side; the page sees it again only as the
    // reference given to OnCalcFinished.
    RunCoolingCalculation(this, std::move(calc), [this](CCoolingCalc& aCalc) { OnCalcFinished(aCalc); });
}

void CCoolingCalcDlg::OnInitTempDistribution()
{
    // Typed values are stored before the copy is made. Otherwise the copy would carry the old ones
    // and write them back over the shape at OK.
    if (stale() || !takeFields(true))
        return;
    CShape3153* shape = m_logic.GetShape();
    if (!shape)
        return;
    CShape3153               copy(*shape);
    CDlgInitTempDistribution dialog(this, m_doc, copy, m_runSettings ? m_runSettings() : SCoolingCalcSettings{});
    // OK without an edit leaves the shape, and the project, as they were.
    if (EditChangedStored({shape}, [&] {
            if (dialog.ShowModal() != wxID_OK)
                return false;
            *shape = copy;
            return true;
        }))
        m_doc.SetModifiedFlag(true);
}

// On true a caller has to drop its event: the row and column it was given count in the grid as it
// was before the Rebuild.
bool CCoolingCalcDlg::stale()
{
    if (m_logic.HoldsCurrentShape())
        return false;
    // A new or opened project replaced the bodies this grid shows: show the new ones instead.
    Rebuild();
    return true;
}

// False also for a row without a condition and for a cancelled sheet. After a change the grid is
// filled again, because its side rows show the medium.
bool CCoolingCalcDlg::OpenCondition(int aRow)
{
    if (stale())
        return false;
    const std::optional<SConditionTarget> target = m_logic.GetConditionTarget(aRow);
    if (!target || !m_logic.GetShape())
        return false;
    const SCoolingCalcSettings settings = m_runSettings ? m_runSettings() : SCoolingCalcSettings{};
    CDlgCoolingCondition sheet(this, ToWx(target->title), *m_logic.GetShape(), target->side, target->sequence,
                               settings.databaseFolder);
    // OK with nothing changed leaves the project as it was: no save question for it.
    if (sheet.ShowModal() != wxID_OK || !sheet.Changed())
        return false;
    m_doc.SetModifiedFlag(true);
    fillSequences();
    return true;
}

// The order is needed: m_beforeStore lets go of windows showing the old results before
// StoreResults replaces them, and m_afterRun finds the new ones in place.
void CCoolingCalcDlg::OnCalcFinished(CCoolingCalc& aCalc)
{
    if (m_beforeStore)
        m_beforeStore();
    aCalc.StoreResults(m_doc);
    // Without validation, so that no message comes up while the progress dialog is open.
    takeFields(false);
    if (m_afterRun)
        m_afterRun();
    m_doc.SetModifiedFlag(true);
}

// Returns true on every path: the entry is not turned down here, m_logic decides what to store.
bool CCoolingCalcDlg::OnTableEndEdit(int aTableId, int aRow, int aCol)
{
    if (stale() || m_filling)
        return true;
    if (aTableId == kDimensionGrid)
    {
        // The whole value column is handed over, not just the edited cell, and the refill shows
        // the values as m_logic gives them back.
        m_logic.StoreDimensions(m_dimensions->GetColumnReals(1, 1));
        fillDimensions();
        return true;
    }
    if (aTableId != kSequenceGrid || aCol != 2)
        return true;
    const SSequencePlace place = m_logic.Locate(aRow);
    STableItem           item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_VALUE;
    m_sequences->GetItem(&item);
    unsigned result = kCoolingNothing;
    // The duration is read as a real number and the steps as an integer. Other rows leave the
    // result at kCoolingNothing.
    if (place.rowInBlock == 2)
        result = m_logic.SetSequenceDuration(place.sequence, item.value.realValue);
    else if (place.rowInBlock == 3)
        result = m_logic.SetSequenceSteps(place.sequence, item.value.intValue);
    apply(result);
    return true;
}

void CCoolingCalcDlg::OnTableNotify(int aTableId, int aCode, int aRow, int aCol)
{
    if (stale())
        return;
    if (aTableId != kSequenceGrid || aCode != TN_RIGHT_CLICK)
        return;
    // Rebuilt for the clicked row; no menu on the tree column and on button cells.
    while (m_sequenceMenu.GetMenuItemCount() > 0)
        m_sequenceMenu.Destroy(m_sequenceMenu.FindItemByPosition(0));
    const SSequencePlace place = m_logic.Locate(aRow);
    const bool           button = place.rowInBlock == 1 && aCol == 2;
    if (aCol <= 0 || button || place.sequence < 0)
    {
        // Takes away the menu that an earlier right click may have set.
        m_sequences->SetPopupMenu(nullptr);
        return;
    }
    for (const SMenuEntry& entry : m_logic.OpenMenu(aRow))
    {
        if (entry.command == 0)
            m_sequenceMenu.AppendSeparator();
        else
            m_sequenceMenu.Append(CommandId(entry.command), ToWx(CStringEx(entry.textId)))->Enable(entry.enabled);
    }
    m_sequences->SetPopupMenu(&m_sequenceMenu);
    fillSequences();
}

void CCoolingCalcDlg::OnTableCommand(int aTableId, int aCommandId, int aRow, int /*aCol*/)
{
    if (stale())
        return;
    if (aTableId != kSequenceGrid)
        return;
    const unsigned result = m_logic.ExecuteCommand(CommandOfHighId(aCommandId), aRow);
    // The refill replaces the grid's cells, so it waits until the grid has finished with this
    // event. The result is copied into the call.
    CallAfter([this, result] { apply(result); });
}

// Serves three kinds of cell: the tree box in column 0, the button of a side row and the active
// tick in column 2. The double click bound in Create comes here too, as a click on column 2.
void CCoolingCalcDlg::OnTableButtonClick(int aTableId, int aRow, int aCol)
{
    if (stale())
        return;
    if (aTableId != kSequenceGrid)
        return;
    const SSequencePlace place = m_logic.Locate(aRow);
    if (aCol == 0)
    {
        // A tree box: its block opens or closes.
        if (m_blocks.Toggle(place))
            fillSequences();
        return;
    }
    if (aCol == 2 && place.side >= 0)
    {
        OpenCondition(aRow);
        return;
    }
    if (aCol != 2 || place.rowInBlock != 1)
        return;
    // The tick is read from the cell object; a cell of another kind counts as not ticked.
    const auto* check = dynamic_cast<const CGridCheckCell*>(m_sequences->GetCell(aRow, aCol));
    const unsigned result = m_logic.SetSequenceActive(place.sequence, check && check->m_checked);
    // Delayed because fillSequences would replace the very cell whose click is being handled.
    CallAfter([this, result] { apply(result); });
}
