#include "app/dlghardconvert.h"

#include "app/core/hardconvert.h"
#include "app/durenoxapp.h"
#include "ui/draw/wxtext.h"
#include "platform/prompt.h"
#include "ui/table/tablevariants.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int           kRows = static_cast<int>(kHardnessScaleNameIds.size()) - 1;
} // namespace

CDlgHardConvert::CDlgHardConvert(wxWindow* aParent) : wxDialog(aParent, wxID_ANY, wxS("Konvertor tvrdostí"))
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(this, wxID_ANY, wxS("Původní tvrdost")), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* source = new wxBoxSizer(wxHORIZONTAL);
    m_valueEdit = new wxTextCtrl(this, kValue, wxEmptyString, wxDefaultPosition, wxSize(110, -1),
                                 wxTE_PROCESS_ENTER | wxTE_RIGHT);
    m_scaleCombo = new wxChoice(this, kScale, wxDefaultPosition, wxSize(110, -1));
    for (std::uint32_t id : kHardnessScaleNameIds)
        m_scaleCombo->Append(CatalogueText(id));
    source->Add(m_valueEdit, 1, wxRIGHT, 8);
    source->Add(m_scaleCombo, 1);
    all->Add(source, 0, wxEXPAND | wxALL, 10);

    all->Add(new wxStaticText(this, wxID_ANY, wxS("Konvertovaná tvrdost")), 0, wxLEFT | wxRIGHT, 10);
    createTable();
    all->Add(m_table, 0, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, kClose, wxS("Zavřít")));
    all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(all);
    SetEscapeId(kClose);
    CentreOnParent();

    m_scaleCombo->SetSelection(m_scale);
    FillTable();
    ShowData();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, kClose);
    // The value typed was taken before (TakeTypedFields): the table shows it in the new scale.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_scale = std::max(m_scaleCombo->GetSelection(), 0);
        FillTable();
        ShowData();
    }, kScale);
    m_valueEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { onValueEntered(); });
    m_valueEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& aEvent) {
        aEvent.Skip();
        // After the focus has settled: the message box of a refused value takes it again.
        CallAfter([this] {
            if (IsShown() && !m_checking)
                TakeLeftFields();
        });
    });
    Bind(wxEVT_HELP, [](wxHelpEvent&) { OpenHelpContext(kHelpContext); });
}

void CDlgHardConvert::createTable()
{
    m_table = new CHardnessTable(kRows, 2, 0, 0);
    m_table->Create(this, kTable, wxDefaultPosition, wxSize(240, -1), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_table->SetTableListener(this);
    m_table->EnableDragGridSize(false);
    m_table->DisableDragColSize();
    m_table->SetDefaultRowSize(m_table->GetCharHeight() + 10, true);
    m_table->SetMinSize(wxSize(240, kRows * m_table->GetDefaultRowSize() + 4));
    m_table->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    m_table->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        aEvent.Skip();
        layoutColumns();
    });
}

void CDlgHardConvert::layoutColumns()
{
    const std::array<int, 2> widths = HardnessConverterColumnWidths(m_table->GetClientSize().GetWidth());
    m_table->SetColumnWidth(0, widths[0]);
    m_table->SetColumnWidth(1, widths[1]);
    m_table->Redraw();
}

void CDlgHardConvert::FillTable()
{
    showRows(HardnessConverterRows(m_scale, m_value));
}

void CDlgHardConvert::showRows(const std::vector<SHardnessRow>& aRows)
{
    m_table->SetRowCount(static_cast<int>(aRows.size()));
    m_table->SetColumnCount(2);
    STableItem item;
    item.state = TIS_READONLY;
    item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    item.font = LogFontFromFont(GetFont());
    for (size_t i = 0; i < aRows.size(); ++i)
    {
        item.row = static_cast<int>(i);
        item.col = 0;
        item.mask = TIF_TEXT | TIF_STATE | TIF_FORMAT | TIF_FONT;
        item.text = aRows[i].name;
        m_table->SetItem(&item);

        // A converted value is an integer cell; "not defined" and the empty cell a plain text.
        item.col = 1;
        item.mask = TIF_VALUE | TIF_STATE | TIF_FORMAT | TIF_FONT;
        item.value = aRows[i].defined ? STableCellValue::Int(aRows[i].value) : STableCellValue();
        if (!aRows[i].defined)
        {
            item.mask |= TIF_TEXT;
            item.text = aRows[i].text;
        }
        m_table->SetItem(&item);
    }
    layoutColumns();
}

bool CDlgHardConvert::ReadData()
{
    m_scale = std::max(m_scaleCombo->GetSelection(), 0);
    return takeValue();
}

bool CDlgHardConvert::takeValue()
{
    const SHardnessConversion conversion = ConvertHardnessField(m_scale, FromWx(m_valueEdit->GetValue()));
    if (!conversion.value)
    {
        // The results of the value before go before the message is shown.
        showRows(conversion.rows);
        m_checking = true;
        Prompts().Prompt(conversion.message, PromptButtons::Ok, PromptIcon::Warning);
        m_checking = false;
        m_valueEdit->SetFocus();
        return false;
    }
    m_value = *conversion.value;
    return true;
}

void CDlgHardConvert::ShowData()
{
    m_valueEdit->ChangeValue(wxString::Format(wxS("%d"), m_value));
    m_scaleCombo->SetSelection(m_scale);
}

void CDlgHardConvert::onValueEntered()
{
    if (!takeValue())
        return;  // the text stays for correcting, without results
    FillTable();
    ShowData();
}

void CDlgHardConvert::ShowStoredChoices()
{
    m_scaleCombo->SetSelection(m_scale);
}

bool CDlgHardConvert::TakeTypedFields()
{
    if (!takeValue())
        return false;
    // The scale may be the action's own choice: only the value is shown again.
    FillTable();
    m_valueEdit->ChangeValue(wxString::Format(wxS("%d"), m_value));
    return true;
}

bool CDlgHardConvert::CopyFocusCell()
{
    const SCellRef focus = m_table->GetFocusCell();
    const std::optional<CString> copied =
        HardnessCopyText(focus.row, focus.col, m_table->GetRowCount(), m_table->GetItemText(focus.row, focus.col));
    if (!copied || !wxTheClipboard->Open())
        return false;
    wxTheClipboard->SetData(new wxTextDataObject(ToWx(*copied)));
    wxTheClipboard->Close();
    return true;
}

void CDlgHardConvert::OnTableNotify(int /*aTableId*/, int aCode, int /*aRow*/, int /*aCol*/)
{
    if (aCode == TN_HARDNESS_COPY)
        CopyFocusCell();
}

void CDlgHardConvert::OnTableMessage(int /*aTableId*/, int aMessage, int /*aTag*/)
{
    if (aMessage == TM_COPY)
        CopyFocusCell();
}

int CDlgHardConvert::GetRowCount() const
{
    return m_table->GetRowCount();
}

CString CDlgHardConvert::GetCellText(int aRow, int aColumn) const
{
    return m_table->GetItemText(aRow, aColumn);
}

void CDlgHardConvert::SetFocusCell(int aRow, int aColumn)
{
    m_table->SetFocusCell(aRow, aColumn);
}
