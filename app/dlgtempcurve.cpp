/*
 * Lays out the controls and moves data between them and m_logic, which holds the curves and the
 * current choice. An event goes to m_logic first; the view is then rebuilt from it, by
 * showCurrentCurve for the whole curve or by fillCurveTable and updateGraph for the points. Typed
 * text goes the other way: tableTexts collects the cells for m_logic, and readTime checks the time
 * before it is used. Controls must exist before the first showCurrentCurve, which writes to nearly
 * all of them.
 */
#include "app/dlgtempcurve.h"

#include "ui/text/numbertext.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "graph2d/graphlabel.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/stringtable.h"
#include "ui/table/tablevariants.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr COLORREF kGreyText = RGB(128, 128, 128);
// The labels have ids of their own because enableCurveControls finds them by id; no member points
// to them.
constexpr int      kTimeLabel = 1197;
constexpr int      kHoursLabel = 1198;
constexpr int      kHardnessLabel = 1200;
} // namespace

CTempCurveDialog::CTempCurveDialog(wxWindow* aParent, CDurenoxDoc& aDoc)
    : wxDialog(aParent, wxID_ANY, wxS("Úprava popouštěcích křivek"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_logic(aDoc)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_inUse = new wxCheckBox(this, kInUse, wxS("použít upravenou křivku pro"));
    top->Add(m_inUse, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_curve = new wxChoice(this, kCurve);
    // The order matters: the list index is the curve number given to m_logic, so 3534 names curve
    // 0 and 3532 curve 2.
    for (std::uint32_t id : {3534u, 3533u, 3532u})
        m_curve->Append(ToWx(CStringEx(id)));
    top->Add(m_curve, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    top->Add(new wxStaticText(this, kTimeLabel, wxS("Čas popouštění")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_time = new wxTextCtrl(this, kTime, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    top->Add(m_time, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    top->Add(new wxStaticText(this, kHoursLabel, wxS("hod")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    top->Add(new wxStaticText(this, kHardnessLabel, wxS("Tvrdost")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    m_scale = new wxChoice(this, kScale);
    // The list index is the hardnessScale stored in the curve, 0 to 3.
    for (int s = 0; s < 4; ++s)
        m_scale->Append(ToWx(HardnessScaleComboText(s)));
    top->Add(m_scale, 0, wxALIGN_CENTER_VERTICAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    m_table = new CTemperingTableCtrlEx();
    m_table->Create(this, kTable, wxDefaultPosition, wxSize(240, 280), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_table->SetTableListener(this);
    m_table->EnableCellSelection(false);
    m_table->EnableDragGridSize(false);
    m_table->SetGridLineColour(wxColour(128, 128, 128));
    left->Add(m_table, 1, wxEXPAND | wxBOTTOM, 6);
    auto*     insertBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Vložit popouštěcí křivky "));
    wxWindow* box = insertBox->GetStaticBox();
    // wxRB_GROUP starts the group and the next radio joins it, so one excludes the other. The
    // array index is the source number for SetSource.
    m_sources[0] = new wxRadioButton(box, kFromTempering, wxS("z aktivního popouštění"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    m_sources[1] = new wxRadioButton(box, kFromProject, wxS("z jiného Projektu"));
    insertBox->Add(m_sources[0], 0, wxALL, 2);
    insertBox->Add(m_sources[1], 0, wxALL, 2);
    insertBox->Add(new wxButton(box, kInsert, wxS("Vložit")), 0, wxALL, 2);
    left->Add(insertBox, 0, wxEXPAND);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(left, 0, wxEXPAND | wxRIGHT, 8);
    m_graph = new C2DGraphWnd(this, kGraph, wxDefaultPosition, wxSize(520, 380));
    middle->Add(m_graph, 1, wxEXPAND);

    wxStdDialogButtonSizer* buttons = CreateOkCancelButtons(this, wxS("Storno"));
    buttons->GetAffirmativeButton()->SetDefault();

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 0, wxEXPAND | wxALL, 8);
    all->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);

    // The graph's fonts as the other graphs of the input side have them.
    if (C2DGraphSet* set = m_graph->GetGraphSet())
        set->RemoveAllSubSets();

    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        // The logic takes the tick first, since enableCurveControls and fillCurveTable both ask it
        // whether the curve is in use.
        m_logic.SetCurveInUse(m_inUse->GetValue());
        enableCurveControls();
        fillCurveTable();
        updateGraph();
    }, kInUse);
    // The time is taken when its field is left, as before an action: a refusal that an action
    // told already is not told again.
    m_time->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& aEvent) {
        // The text control needs the focus event too, for its own caret and focus handling.
        aEvent.Skip();
        // Focus is also lost while the window is being hidden; the time is not checked then.
        if (!IsShown())
            return;
        // Put off until the focus change is over: a refused time calls SetFocus in readTime, which
        // must not happen inside a kill focus event.
        CallAfter([this] {
            if (TakeLeftFields())
                updateGraph();
        });
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // The list already shows the new choice, but m_logic still stands on the curve being left,
        // so the time and the table texts belong to that one. Going from curve 0 to 2 passes index
        // 2 together with the texts of curve 0.
        const std::optional<double> hours = readTime();
        if (!hours || !m_logic.OnCurveChanged(m_curve->GetSelection(), {m_inUse->GetValue(), *hours}, tableTexts()))
        {
            // Refused: the list goes back to the curve still current. SetSelection sends no event,
            // so this handler does not run again.
            m_curve->SetSelection(m_logic.GetCurrentCurve());
            return;
        }
        showCurrentCurve();
    }, kCurve);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (m_logic.OnScaleChanged(m_scale->GetSelection()))
        {
            fillCurveTable();
            updateGraph();
        }
        // Done after success and refusal alike, so a refused scale falls back to the stored one.
        m_scale->SetSelection(m_logic.Current().hardnessScale);
    }, kScale);
    for (int source : {0, 1})
        m_sources[source]->Bind(wxEVT_RADIOBUTTON, [this, source](wxCommandEvent&) { m_logic.SetSource(source); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnInsertCurves();
        showCurrentCurve();
    }, kInsert);
    // The event is not skipped, so the default OK handling of wxDialog does not run and a refusal
    // in TryOk keeps the window open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnCancel();
        EndModal(wxID_CANCEL);
    }, wxID_CANCEL);

    // The logic chooses its curve and source here; everything below reads them.
    m_logic.OnInitDialog();
    m_sources[0]->Enable(m_logic.HasTemperingTable());
    m_sources[m_logic.GetSource()]->SetValue(true);
    showCurrentCurve();
    // Drawn again without keeping the zoom: showCurrentCurve asks to keep it, but at opening the
    // user has not set one.
    updateGraph(false);
}

void CTempCurveDialog::showCurrentCurve()
{
    const STemperCurve& c = m_logic.Current();
    m_curve->SetSelection(m_logic.GetCurrentCurve());
    m_inUse->SetValue(c.defined != 0);
    // ChangeValue sends no text event. The field gets a rounded text, which readTime later tells
    // from a typed one.
    m_time->ChangeValue(ToWx(FormatNumberShort(c.temperTime)));
    // A stored scale outside 0 to 3 is shown as entry 0; for example -1 selects entry 0 while the
    // curve keeps -1.
    m_scale->SetSelection(c.hardnessScale >= 0 && c.hardnessScale < 4 ? c.hardnessScale : 0);
    enableCurveControls();
    fillCurveTable();
    updateGraph();
}

void CTempCurveDialog::enableCurveControls()
{
    // The check box and the curve list are left out, so an unused curve can still be switched on
    // or left for another.
    const bool on = m_logic.EnableCurveControls();
    for (int id : {kTimeLabel, kHoursLabel, kHardnessLabel, kTime, kScale})
        if (wxWindow* w = FindWindow(id))
            w->Enable(on);
}

// Rebuilds the table from m_logic. Cell text not yet read by ReadCurveTable is replaced, so
// callers hand it over first where it matters.
void CTempCurveDialog::fillCurveTable()
{
    const bool inUse = m_logic.EnableCurveControls();
    m_table->SetPoints(&m_logic);
    m_table->SetRowLimit(3);
    m_table->EnableRowMenu(inUse);
    const std::vector<SCurvePointRow> rows = m_logic.FillCurveTable();
    m_table->SetHeaderAndRows({m_logic.TemperatureHeader(), m_logic.HardnessHeader()},
                              static_cast<int>(rows.size()), 40);
    for (int j = 0; j < static_cast<int>(rows.size()); ++j)
    {
        const SCurvePointRow& row = rows[static_cast<std::size_t>(j)];
        for (int col = 0; col < 2; ++col)
        {
            STableItem item;
            // Row 0 is the header, so point 0 goes to row 1.
            item.row = j + 1;
            item.col = col;
            item.mask = TIF_VALUE | TIF_FORMAT | TIF_FGCOLOUR | TIF_STATE;
            item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            // An inactive point of a used curve is grey but can still be edited; only an unused
            // curve makes its cells read-only.
            item.fgColour = inUse && row.active ? CLR_DEFAULT : kGreyText;
            item.state = inUse ? 0 : TIS_READONLY;
            // The hardness is a number: its scale's range is checked when the curve is left.
            item.value = col == 0 ? STableCellValue::Real(row.temperature, 8, true, row.lowTemperature,
                                                          row.highTemperature)
                                  : STableCellValue::Real(row.hardness, 8);
            m_table->SetItem(&item);
        }
    }
    const int width = m_table->GetClientSize().GetWidth();
    // The temperature gets six tenths of the width and the hardness the rest less 2 pixels: 240
    // gives 144 and 94. The minimums win in a narrow table, where 80 gives 60 and 50.
    m_table->SetColumnWidth(0, std::max(60, width * 6 / 10));
    m_table->SetColumnWidth(1, std::max(50, width - width * 6 / 10 - 2));
    m_table->Redraw();
}

// The curves are put into the graph set first, because the label and the window are redrawn from
// it.
void CTempCurveDialog::updateGraph(bool aKeepZoom)
{
    if (C2DGraphSet* set = m_graph->GetGraphSet())
        m_logic.UpdateCurveGraph(*set, aKeepZoom);
    if (C2DLabel* label = m_graph->GetGraphLabel())
        label->Redraw(true);
    m_graph->Refresh();
}

std::vector<SCurvePointText> CTempCurveDialog::tableTexts() const
{
    std::vector<SCurvePointText> rows;
    // Starts below the header, so table row r becomes entry r - 1, the same order as
    // fillCurveTable wrote.
    for (int r = 1; r < m_table->GetRowCount(); ++r)
        rows.push_back({m_table->GetItemEntryText(r, 0), m_table->GetItemEntryText(r, 1)});
    return rows;
}

std::optional<double> CTempCurveDialog::readTime()
{
    // The field as it was filled gives back its rounded text, never to be stored.
    const CString text = FromWx(m_time->GetValue());
    if (!IsTypedOverShown(text, m_logic.Current().temperTime))
        return m_logic.Current().temperTime;
    const std::optional<double> hours = ParseUserNumber(text);
    if (!CTempCurveDlg::CheckTemperTime(hours.value_or(0.0)))
    {
        // The text stays to be mended, as in every field refused before an action.
        m_time->SetFocus();
        return std::nullopt;
    }
    return hours;
}

bool CTempCurveDialog::TakeTypedFields()
{
    const std::optional<double> hours = readTime();
    if (!hours)
        return false;
    // For an untouched field readTime returned the stored time itself, so this does not round it.
    m_logic.SetTemperTime(*hours);
    return true;
}

// Writes neither the time field nor the table, so a text that was refused stays there to be
// corrected.
void CTempCurveDialog::ShowStoredChoices()
{
    const STemperCurve& c = m_logic.Current();
    m_curve->SetSelection(m_logic.GetCurrentCurve());
    m_inUse->SetValue(c.defined != 0);
    m_scale->SetSelection(c.hardnessScale >= 0 && c.hardnessScale < 4 ? c.hardnessScale : 0);
    m_sources[m_logic.GetSource()]->SetValue(true);
}

// Shows a changed set of points. The table is refilled before ReadCurveTable, as the old cells
// would hand m_logic the rows from before the change. A row of 0 or less, or past the end, leaves
// the focus cell alone.
void CTempCurveDialog::afterPointChange(int aFocusRow)
{
    fillCurveTable();
    if (aFocusRow > 0 && aFocusRow < m_table->GetRowCount())
    {
        m_table->SetFocusCell(aFocusRow, 0);
        m_table->MakeCellVisible(aFocusRow, 0);
    }
    m_logic.ReadCurveTable(tableTexts());
    updateGraph();
}

bool CTempCurveDialog::TryOk()
{
    const std::optional<double> hours = readTime();
    if (!hours)
        return false;
    if (!m_logic.OnOK({m_inUse->GetValue(), *hours}, tableTexts()))
    {
        // Refused, or sorted after the question: the table shows the curve as it is now.
        fillCurveTable();
        updateGraph();
        return false;
    }
    // EndModal is valid only for a modal dialog; shown otherwise, the curves are stored and true
    // is returned with the window still open.
    if (IsModal())
        EndModal(wxID_OK);
    return true;
}

bool CTempCurveDialog::OnTableEndEdit(int aTableId, int, int)
{
    if (aTableId != kTable)
        return true;
    // The whole table is read, not just the edited cell, and the edit is accepted whatever the
    // value.
    m_logic.ReadCurveTable(tableTexts());
    updateGraph();
    return true;
}

void CTempCurveDialog::OnTableNotify(int aTableId, int aCode, int aRow, int)
{
    if (aTableId != kTable)
        return;
    // Taken before the switch, since refilling the table may move the focus cell.
    const int focus = m_table->GetFocusCell().row;
    switch (aCode)
    {
    case TN_INSERT:
        afterPointChange(m_logic.InsertPoint(focus));
        break;
    case TN_DELETE:
        // A negative row means nothing to show anew. Row 0 still refills the table, but
        // afterPointChange sets no focus on the header.
        if (const int row = m_logic.DeletePoint(focus); row >= 0)
            afterPointChange(row);
        break;
    case TN_CTRL_CLICK:
        // Acts on the clicked row, while the same switch from the row menu acts on the focused
        // one.
        if (m_logic.SwitchPoint(aRow))
        {
            fillCurveTable();
            updateGraph();
        }
        break;
    default:
        break;
    }
}

// The row menu's counterpart of OnTableNotify: the same logic calls and the same refresh, plus
// adding a point, which needs no focused row.
void CTempCurveDialog::OnTableMessage(int aTableId, int aMessage, int)
{
    if (aTableId != kTable)
        return;
    const int focus = m_table->GetFocusCell().row;
    switch (aMessage)
    {
    case TM_ADD_ROW:
        afterPointChange(m_logic.AddPoint());
        break;
    case TM_INSERT_ROW:
        afterPointChange(m_logic.InsertPoint(focus));
        break;
    case TM_DELETE_ROW:
        if (const int row = m_logic.DeletePoint(focus); row >= 0)
            afterPointChange(row);
        break;
    case TM_ACTIVATE_ROW:
        if (m_logic.SwitchPoint(focus))
        {
            fillCurveTable();
            updateGraph();
        }
        break;
    default:
        break;
    }
}
