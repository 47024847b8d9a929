#include "app/bodypage.h"

#include "app/core/appsettings.h"
#include "app/core/dlgimport.h"
#include "app/curvecolumn.h"
#include "app/dlgimportwnd.h"
#include "app/guihelpers.h"
#include "app/durenoxapp.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/wx/contourwnd.h"
#include "contour/plot/wx/plotpictureoutput.h"
#include "platform/gditypes.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "ui/commandids.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxtext.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablevariants.h"
#include "ui/text/numbertext.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>

static_assert(kCmdBodyDelete >= 0x8000 && kCmdBodyTemperingPasteDown >= 0x8000);

namespace
{
constexpr std::uint32_t kPictureFailed = 3999;  // "%s  %d": the path and the system's error number

wxString numberText(double aValue)
{
    return ToWx(FormatNumberShort(aValue));
}

/// The number in a field; nullopt when the text is none.
std::optional<double> fieldNumber(const wxTextCtrl* aField)
{
    return ParseUserNumber(FromWx(aField->GetValue()));
}
} // namespace

CImportDlg::CImportDlg(CDurenoxDoc& aDoc) : CTabPage(131, 3292), m_doc(aDoc), m_logic(aDoc) {}

CImportDlg::~CImportDlg() = default;

bool CImportDlg::Create(wxWindow* aParent)
{
    if (!CTabPage::Create(aParent))
        return false;
    build();
    m_preview->InitManager();
    m_logic.RequestFitView();
    refreshAll();
    return true;
}

void CImportDlg::build()
{
    // Left column: the bodies, the note and description, the tempering after quenching.
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* bodyBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Tepelně zpracováváné těleso "));
    wxWindow* bodies = bodyBox->GetStaticBox();
    m_list = new CTableEx(1, 4, 1, 0);
    m_list->Create(bodies, kBodyList, wxDefaultPosition, wxSize(380, 130), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_list->SetTableListener(this);
    m_list->EnableCellSelection(false);
    m_list->EnableDragGridSize(false);
    m_list->SetGridLineColour(wxColour(128, 128, 128));
    // A page filled before it is shown has no width yet: the columns follow the list's.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        aEvent.Skip();
        layoutColumns();
    });
    bodyBox->Add(m_list, 0, wxEXPAND | wxALL, 4);
    m_note = new wxTextCtrl(bodies, kNote, wxEmptyString, wxDefaultPosition, wxSize(-1, 44), wxTE_MULTILINE);
    bodyBox->Add(m_note, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    m_description = new wxTextCtrl(bodies, kDescription, wxEmptyString, wxDefaultPosition, wxSize(-1, 190),
                                   wxTE_MULTILINE | wxTE_READONLY);
    bodyBox->Add(m_description, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    left->Add(bodyBox, 1, wxEXPAND | wxBOTTOM, 6);

    auto* temperBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Popouštění po kalení "));
    wxWindow* temper = temperBox->GetStaticBox();
    m_modes[0] = new wxRadioButton(temper, kNoTempering, wxS("bez popouštění"), wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    m_modes[1] = new wxRadioButton(temper, kTempering, wxS("popouštění"));
    m_modes[2] = new wxRadioButton(temper, kRegimeTempering, wxS("popouštění ze seznamu předepsaných režimů"));
    for (wxRadioButton* mode : m_modes)
        temperBox->Add(mode, 0, wxALL, 2);
    m_regimes = new wxChoice(temper, kRegime);
    temperBox->Add(m_regimes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    auto* time = new wxBoxSizer(wxHORIZONTAL);
    m_minutes = new wxTextCtrl(temper, kMinutes, wxEmptyString, wxDefaultPosition, wxSize(70, -1),
                               wxTE_PROCESS_ENTER);
    m_minutesLabel = new wxStaticText(temper, kMinutesLabel, wxS("minut na teplotě"));
    m_temperature = new wxTextCtrl(temper, kTemperature, wxEmptyString, wxDefaultPosition, wxSize(70, -1),
                                   wxTE_PROCESS_ENTER);
    m_unitLabel = new wxStaticText(temper, kUnitLabel, wxEmptyString);
    time->Add(m_minutes, 0, wxRIGHT, 4);
    time->Add(m_minutesLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    time->Add(m_temperature, 0, wxRIGHT, 4);
    time->Add(m_unitLabel, 0, wxALIGN_CENTER_VERTICAL);
    temperBox->Add(time, 0, wxALL, 4);
    // The length of the heat-treated region stays hidden, as its label.
    auto* lengthLabel = new wxStaticText(temper, wxID_ANY, wxS("Délka tepelně zpracovávané oblasti [m]"));
    m_length = new wxTextCtrl(temper, kLength, wxEmptyString);
    lengthLabel->Hide();
    lengthLabel->Disable();
    m_length->Hide();
    m_length->Disable();
    left->Add(temperBox, 0, wxEXPAND);

    // Right column: the preview and its time step, the balance and profile buttons.
    auto* right = new wxBoxSizer(wxVERTICAL);
    m_preview = new ContourSpace::CContourWnd(this, kPreview, wxDefaultPosition, wxSize(520, 420));
    right->Add(m_preview, 1, wxEXPAND | wxBOTTOM, 6);
    auto* stepBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxS("Teploty tělesa v daném čase a tepelná bilance"));
    wxWindow* steps = stepBox->GetStaticBox();
    stepBox->Add(new wxStaticText(steps, wxID_ANY, wxS("Časový krok")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_steps = new wxChoice(steps, kTimeStep, wxDefaultPosition, wxSize(130, -1));
    stepBox->Add(m_steps, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_globalScale = new wxCheckBox(steps, kGlobalScale, wxS("globální škála"));
    stepBox->Add(m_globalScale, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    stepBox->AddStretchSpacer();
    m_balance = new wxButton(steps, kBalance, wxS("Tepelná bilance"));
    m_profile = new wxButton(steps, kProfile, ToWx(CStringEx(3042)));
    stepBox->Add(m_balance, 0, wxALL, 4);
    stepBox->Add(m_profile, 0, wxALL, 4);
    right->Add(stepBox, 0, wxEXPAND);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 0, wxEXPAND | wxALL, 8);
    all->Add(right, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizer(all);
    Layout();

    AppendMenuCommands(m_menu, {{kCmdBodyDelete, 3439},
                                {kCmdBodyInsert, 3440},
                                {kCmdBodyUp, 3441},
                                {kCmdBodyDown, 3442},
                                {kCmdBodyTemperingCopy, 3443},
                                {kCmdBodyTemperingPaste, 3444},
                                {kCmdBodyTemperingPasteDown, 3445}});
    m_list->SetPopupMenu(&m_menu);

    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling)
            m_logic.SetNote(FromWx(m_note->GetValue()));
    }, kNote);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectTimeStep(m_steps->GetSelection()); }, kTimeStep);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        BuildPreview(selectedStep());
        m_steps->SetFocus();
    }, kGlobalScale);
    // A choice takes what was typed first, as a command does; refused, the choice goes back
    // and the typed text stays to be mended.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { takeChoice(m_logic.GetTemperingMode()); }, kRegime);
    for (int i = 0; i < 3; ++i)
        m_modes[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { takeChoice(i); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClickBalance(); }, kBalance);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ClickProfile(); }, kProfile);
    // Enter stores the tempering fields, as leaving the page does.
    for (wxTextCtrl* field : {m_minutes, m_temperature})
        field->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { storeTemperingTime(); });
}

// --- refreshing ---------------------------------------------------------------------------------

void CImportDlg::refreshAll()
{
    fillBodyList();
    showBodyTexts();
    fillTimeSteps();
    loadTempering();
    updateTemperingControls();
    BuildPreview(selectedStep());
    updateButtons();
}

void CImportDlg::fillBodyList()
{
    const std::vector<SBodyRow> rows = m_logic.GetRows();
    const int                   current = m_logic.SetCurrent(m_logic.GetCurrentIndex());
    m_filling = true;
    m_list->SetRowCount(static_cast<int>(rows.size()) + 1);
    m_list->SetColumnCount(4);
    m_list->SetFixedRowCount(1);
    layoutColumns();
    m_list->SetItemText(0, 1, CStringEx(3294));
    m_list->SetItemText(0, 2, CStringEx(3295));
    m_list->SetItemText(0, 3, CStringEx(3296));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        const int row = i + 1;
        auto      radio = std::make_unique<CGridRadioCell>();
        radio->m_checked = i == current;
        m_list->ReplaceCell(row, 0, std::move(radio));
        STableItem item;
        item.row = row;
        item.col = 1;
        item.mask = TIF_VALUE | TIF_TEXT | TIF_FORMAT;
        item.value = STableCellValue::Text(20);
        item.text = rows[static_cast<std::size_t>(i)].name;
        item.format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        m_list->SetItem(&item);
        m_list->SetItemText(row, 2, rows[static_cast<std::size_t>(i)].type);
        m_list->SetItemText(row, 3, rows[static_cast<std::size_t>(i)].status);
        for (int col : {0, 2, 3})
            m_list->SetItemState(row, col, TIS_READONLY);
    }
    if (current >= 0)
    {
        m_list->SetFocusCell(current + 1, 1);
        m_list->MakeCellVisible(current + 1, 1);
    }
    m_list->Redraw();
    const bool any = current >= 0;
    m_note->Enable(any);
    m_preview->Enable(any);
    m_filling = false;
}

void CImportDlg::layoutColumns()
{
    // From the client width: 24 for the radios, the rest 2 : 4/3 : the remainder.
    if (m_list->GetColumnCount() != 4)
        return;
    const int w = std::max(200, m_list->GetClientSize().GetWidth());
    const int a = (2 * w - 48) / 5, b = 2 * a / 3;
    m_list->SetColumnWidth(0, 24);
    m_list->SetColumnWidth(1, a);
    m_list->SetColumnWidth(2, b);
    m_list->SetColumnWidth(3, w - a - b - 24);
}

void CImportDlg::showBodyTexts()
{
    m_filling = true;
    const C2DFEMProject25* current = m_logic.GetCurrentBody();
    m_note->ChangeValue(current ? ToWx(current->notice) : wxString());
    m_description->ChangeValue(ToWx(BuildBodyDescription()));
    m_filling = false;
}

CString CImportDlg::BuildBodyDescription() const
{
    const C2DFEMProject25* current = m_logic.GetCurrentBody();
    return current ? ::BuildBodyDescription(*current) : CString();
}

void CImportDlg::fillTimeSteps()
{
    m_steps->Clear();
    const std::vector<CString> steps = m_logic.GetTimeSteps();
    for (const CString& step : steps)
        m_steps->Append(ToWx(step));
    if (!steps.empty())
        m_steps->SetSelection(static_cast<int>(steps.size()) - 1);
    m_steps->Enable(!steps.empty());
    m_globalScale->Enable(!steps.empty());
}

int CImportDlg::selectedStep() const
{
    return m_steps->GetSelection();
}

void CImportDlg::loadTempering()
{
    m_filling = true;
    const bool             any = m_logic.GetCurrentBody() != nullptr;
    const STemperingFields fields = m_logic.LoadTemperingTime();
    m_minutes->ChangeValue(numberText(fields.minutes));
    m_temperature->ChangeValue(numberText(fields.temperature));
    m_length->ChangeValue(numberText(fields.length));
    m_unitLabel->SetLabel(ToWx(GetTemperatureUnitLabel()));
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_modes[0], m_modes[1], m_modes[2], m_minutes,
                                                               m_temperature, m_minutesLabel, m_unitLabel})
        control->Enable(any);
    m_modes[2]->Enable(any && m_logic.HasRegimes());
    m_modes[std::clamp(m_logic.GetTemperingMode(), 0, 2)]->SetValue(true);
    m_filling = false;
}

void CImportDlg::updateTemperingControls()
{
    const bool any = m_logic.GetCurrentBody() != nullptr;
    const int  mode = m_logic.GetTemperingMode();
    m_regimes->Clear();
    for (const CString& name : m_logic.GetRegimeNames())
        m_regimes->Append(ToWx(name));
    if (!m_regimes->IsEmpty())
        m_regimes->SetSelection(m_logic.GetRegimeIndex());
    m_regimes->Enable(any && mode == C2DFEMProject25::kRegimeTempering);
    m_minutes->Enable(any && mode == C2DFEMProject25::kSimpleTempering);
    m_temperature->Enable(any && mode == C2DFEMProject25::kSimpleTempering);
    updateButtons();
}

void CImportDlg::updateButtons()
{
    if (const std::uint32_t caption = m_logic.ProfileButtonTextId())
        m_profile->SetLabel(ToWx(CStringEx(caption)));
    m_profile->Enable(m_logic.IsProfileButtonEnabled());
    m_balance->Enable(m_logic.IsBalanceEnabled());
    m_length->Enable(m_logic.IsLengthEnabled());
}

bool CImportDlg::BuildPreview(int aStep)
{
    m_previewStep = aStep;
    m_previewGlobalScale = m_globalScale->GetValue();
    ContourSpace::CContourManager* plot = m_preview->GetManager();
    SBodyPreview preview = m_logic.BuildPreview(aStep, m_globalScale->GetValue());
    if (!preview.model)
    {
        if (plot)
        {
            plot->SetTitleText(CString());
            plot->SetCommentText(CString());
        }
        m_preview->DeleteBodies();
        return false;
    }
    m_preview->SetModel(std::move(preview.model), nullptr, nullptr);
    if (!plot)
        return true;
    plot->UpdateScale();
    plot->SetTitleText(CString());
    plot->SetCommentText(preview.timeText);
    plot->SetScaleTitle(GetTemperatureUnitLabel());
    plot->SetTitleFont(PreviewFont(10, FW_BOLD));
    plot->SetCommentFont(PreviewFont(10, FW_BOLD));
    plot->SetScaleTitleFont(PreviewFont(10, FW_BOLD));
    plot->SetScaleLevelFont(PreviewFont(8, FW_NORMAL));
    plot->ShowTitle(true);
    return true;
}

bool CImportDlg::SavePreviewImage(const CString& aPath)
{
    ContourSpace::CContourManager* plot = m_preview->GetManager();
    const wxSize                   size = m_preview->GetClientSize();
    ContourSpace::CPlotPicture     picture;
    errno = 0;
    {
        wxLogNull quiet;  // the failure is told below, once
        // Written beside and put in place whole: a disk that fills up leaves the old picture.
        if (plot && plot->RenderToBitmap(size.GetWidth(), size.GetHeight(), picture) &&
            SavePicture(ContourSpace::PictureImage(picture), std::filesystem::path(aPath.ToUtf8()), EPictureType::Png))
            return true;
    }
    CString error;
    error.Format(L"%d", errno);
    Prompts().Prompt(kPictureFailed, PromptButtons::Ok, PromptIcon::Error, {aPath, error});
    return false;
}

void CImportDlg::ReleasePreview()
{
    if (m_preview)
        m_preview->ReleaseManager();
}

// --- the user's requests ------------------------------------------------------------------------

void CImportDlg::SelectBody(int aRow)
{
    if (m_logic.SelectRow(aRow))
        refreshAll();
    else
        fillBodyList();  // the current row's radio stays checked
}

void CImportDlg::RunCommand(int aCommand, int aRow)
{
    if (aCommand == kCmdBodyInsert)
    {
        insertBody();
        return;
    }
    if (!m_logic.ExecuteCommand(aCommand, aRow))
        return;
    if (aCommand == kCmdBodyDelete && m_closeResultFrames)
        m_closeResultFrames();
    refreshAll();
}

void CImportDlg::insertBody()
{
    CDurenoxApp*    app = App();
    CAppSettings*   settings = CurrentSettings();
    ISettingsStore* store = app ? app->SettingsStore() : nullptr;
    if (!settings || !store)
        return;
    const int added = RunImportCommand(m_doc, *settings, *store, m_importFileType, [this](CDlgImport& aDialog) {
        CDlgImportWnd window(this, aDialog);
        return window.ShowModal() == wxID_OK;
    });
    if (!added)
        return;
    m_logic.SetCurrent(m_logic.GetBodyCount() - 1);
    m_logic.RequestFitView();
    refreshAll();
}

void CImportDlg::SelectTimeStep(int aStep)
{
    if (aStep >= 0 && aStep < static_cast<int>(m_steps->GetCount()))
        m_steps->SetSelection(aStep);
    BuildPreview(aStep);
}

void CImportDlg::ClickBalance()
{
    if (!storeTemperingTime())
        return;
    m_doc.ShowCurrentBodyThermalBalance();
}

void CImportDlg::ClickProfile()
{
    if (m_logic.GetCurrentBody())
        m_doc.ShowCutTemperatures(selectedStep());
}

void CImportDlg::takeChoice(int aMode)
{
    const int regime = m_regimes->GetSelection();
    if (!storeTemperingTime())
    {
        ShowStoredChoices();
        return;
    }
    m_logic.SetTempering(aMode, regime);
    m_modes[std::clamp(m_logic.GetTemperingMode(), 0, 2)]->SetValue(true);
    updateTemperingControls();
}

STemperingFields CImportDlg::typedTempering() const
{
    STemperingFields fields;
    fields.minutes = fieldNumber(m_minutes).value_or(-1.0);
    fields.temperature = fieldNumber(m_temperature).value_or(-1e300);
    fields.length = fieldNumber(m_length).value_or(-1.0);
    return fields;
}

bool CImportDlg::storeTemperingTime()
{
    if (!m_logic.StoreTemperingTime(typedTempering()))
        return false;
    loadTempering();
    updateTemperingControls();
    return true;
}

bool CImportDlg::TakeTypedFields()
{
    // The fields are not shown anew: the choice the action made stays for its handler.
    return m_logic.StoreTemperingTime(typedTempering());
}

void CImportDlg::ShowStoredChoices()
{
    fillBodyList();
    m_modes[std::clamp(m_logic.GetTemperingMode(), 0, 2)]->SetValue(true);
    if (m_previewStep >= 0 && m_previewStep < static_cast<int>(m_steps->GetCount()))
        m_steps->SetSelection(m_previewStep);
    m_globalScale->SetValue(m_previewGlobalScale);
    updateTemperingControls();
}

// --- page switching ---------------------------------------------------------------------------------

bool CImportDlg::OnActivatePage()
{
    fillBodyList();
    showBodyTexts();
    loadTempering();
    updateTemperingControls();
    return true;
}

void CImportDlg::ShowStoredValues()
{
    refreshAll();
}

bool CImportDlg::MayLeave()
{
    return storeTemperingTime();
}

bool CImportDlg::UpdatePage()
{
    if (!storeTemperingTime())
        return false;
    refreshAll();
    return true;
}

// --- the body list --------------------------------------------------------------------------------

bool CImportDlg::OnTableEndEdit(int aTableId, int, int)
{
    if (aTableId != kBodyList)
        return true;
    std::vector<CString> names;
    for (int i = 0; i < m_logic.GetBodyCount(); ++i)
        names.push_back(m_list->GetItemText(i + 1, 1));
    m_logic.SetNames(names);
    m_list->Redraw();
    return true;
}

void CImportDlg::OnTableNotify(int aTableId, int aCode, int aRow, int)
{
    if (aTableId != kBodyList || aCode != TN_RIGHT_CLICK)
        return;
    EnableMenuCommands(m_menu, [this, aRow](int aCommand) { return m_logic.IsCommandEnabled(aCommand, aRow); });
}

void CImportDlg::OnTableCommand(int aTableId, int aMenuId, int aRow, int)
{
    if (aTableId != kBodyList)
        return;
    const int command = CommandOfHighId(aMenuId);
    // The menu closes before the command runs its dialogs.
    CallAfter([this, command, aRow] { RunCommand(command, aRow); });
}

void CImportDlg::OnTableButtonClick(int aTableId, int aRow, int aCol)
{
    if (aTableId == kBodyList && aCol == 0)
        SelectBody(aRow);
}
