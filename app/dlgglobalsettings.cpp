#include "app/dlgglobalsettings.h"

#include "app/core/shellrules.h"
#include "app/guihelpers.h"
#include "ui/draw/wxtext.h"
#include "platform/prompt.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr std::uint32_t kEnvironmentTemplate = 110;  // "Nastavení prostředí"
constexpr std::uint32_t kComputingTemplate = 337;    // "Řídicí parametry"
constexpr std::uint32_t kCaption = 3699;             // "Globální nastavení"
constexpr std::uint32_t kNotANumber = 61713;         // "Zadejte prosím číslo."

constexpr std::uint32_t kTemperatureUnits[] = {3547, 3548};      // Celsius, Fahrenheit
constexpr std::uint32_t kStressUnits[] = {3549, 3550};           // MPa, kpsi
constexpr std::uint32_t kHardnessScales[] = {3460, 3461, 3462, 3500};  // HV HB HRC HSH

wxChoice* makeChoice(wxWindow* aParent, int aId, std::initializer_list<std::uint32_t> aTexts)
{
    auto* choice = new wxChoice(aParent, aId);
    for (std::uint32_t id : aTexts)
        choice->Append(CatalogueText(id));
    return choice;
}

void selectEntry(wxChoice* aChoice, int aIndex)
{
    aChoice->SetSelection(ComboSelection(aIndex, static_cast<int>(aChoice->GetCount())));
}

int selectionOf(const wxChoice* aChoice)
{
    return std::max(aChoice->GetSelection(), 0);
}
} // namespace

// --- environment page ----------------------------------------------------------------------------

CDlgGlobalSettings::CDlgGlobalSettings() : CTabPage(kEnvironmentTemplate) {}

void CDlgGlobalSettings::SetTarget(CAppSettings* aSettings, ISettingsStore* aStore)
{
    m_settings = aSettings;
    m_store = aStore;
}

void CDlgGlobalSettings::CreateControls()
{
    auto* paths = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Cesty"));
    wxWindow* box = paths->GetStaticBox();
    auto* pathGrid = new wxFlexGridSizer(3, 6, 6);
    pathGrid->AddGrowableCol(1);
    m_workspaceEdit = new wxTextCtrl(box, kWorkspace, wxEmptyString, wxDefaultPosition, wxSize(340, -1), wxTE_READONLY);
    m_reportsEdit = new wxTextCtrl(box, kReports, wxEmptyString, wxDefaultPosition, wxSize(340, -1), wxTE_READONLY);
    const std::tuple<const wchar_t*, wxTextCtrl*, int> rows[] = {
        {L"Pracovní adresář", m_workspaceEdit, kPickWorkspace}, {L"Technické zprávy", m_reportsEdit, kPickReports}};
    for (const auto& [label, edit, button] : rows)
    {
        pathGrid->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        pathGrid->Add(edit, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        pathGrid->Add(new wxButton(box, button, wxS("..."), wxDefaultPosition, wxSize(40, -1)), 0,
                      wxALIGN_CENTER_VERTICAL);
    }
    paths->Add(pathGrid, 1, wxEXPAND | wxALL, 6);

    auto* units = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Jednotky"));
    box = units->GetStaticBox();
    auto* unitGrid = new wxFlexGridSizer(2, 6, 12);
    m_temperatureCombo = makeChoice(box, kTemperature, {kTemperatureUnits[0], kTemperatureUnits[1]});
    m_stressCombo = makeChoice(box, kStress, {kStressUnits[0], kStressUnits[1]});
    m_hardnessCombo = makeChoice(box, kHardness, {kHardnessScales[0], kHardnessScales[1], kHardnessScales[2],
                                                  kHardnessScales[3]});
    const std::pair<const wchar_t*, wxChoice*> combos[] = {
        {L"Teplota", m_temperatureCombo}, {L"Napětí", m_stressCombo}, {L"Výchozí tvrdost", m_hardnessCombo}};
    for (const auto& [label, combo] : combos)
    {
        unitGrid->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        combo->SetMinSize(wxSize(140, -1));
        unitGrid->Add(combo, 0);
    }
    units->Add(unitGrid, 0, wxALL, 6);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(paths, 0, wxEXPAND | wxALL, 8);
    all->Add(units, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(all);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { pickFolder(true); }, kPickWorkspace);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { pickFolder(false); }, kPickReports);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_fields.temperatureUnit = selectionOf(m_temperatureCombo); },
         kTemperature);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_fields.stressUnit = selectionOf(m_stressCombo); }, kStress);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_fields.hardnessScale = selectionOf(m_hardnessCombo); }, kHardness);
}

bool CDlgGlobalSettings::TransferDataToWindow()
{
    m_workspaceEdit->ChangeValue(ToWx(m_fields.workspace));
    m_reportsEdit->ChangeValue(ToWx(m_fields.reports));
    // A stored index outside a list selects its first entry.
    selectEntry(m_temperatureCombo, m_fields.temperatureUnit);
    selectEntry(m_stressCombo, m_fields.stressUnit);
    selectEntry(m_hardnessCombo, m_fields.hardnessScale);
    m_fields.temperatureUnit = selectionOf(m_temperatureCombo);
    m_fields.stressUnit = selectionOf(m_stressCombo);
    m_fields.hardnessScale = selectionOf(m_hardnessCombo);
    return true;
}

bool CDlgGlobalSettings::TransferDataFromWindow()
{
    m_fields.workspace = FromWx(m_workspaceEdit->GetValue());
    m_fields.reports = FromWx(m_reportsEdit->GetValue());
    m_fields.temperatureUnit = selectionOf(m_temperatureCombo);
    m_fields.stressUnit = selectionOf(m_stressCombo);
    m_fields.hardnessScale = selectionOf(m_hardnessCombo);
    return true;
}

bool CDlgGlobalSettings::MayLeave()
{
    if (!TransferDataFromWindow())
        return false;
    CAppSettings* settings = m_settings ? m_settings : CurrentSettings();
    if (!settings)
        return true;
    return EnvironmentPageMayLeave(m_fields, *settings, m_store);
}

void CDlgGlobalSettings::pickFolder(bool aWorkspace)
{
    TransferDataFromWindow();
    CString&      text = aWorkspace ? m_fields.workspace : m_fields.reports;
    CFolderDialog dialog(text, aWorkspace ? L"Workspace Path" : L"Reports Path");
    if (dialog.DoModal() == wxID_OK)
        text = FolderTextOfPicked(std::filesystem::path(dialog.GetFolderPath().ToUtf8()));
    TransferDataToWindow();
}

// --- computing page ------------------------------------------------------------------------------

CDlgComputingSettingsPage::CDlgComputingSettingsPage() : CTabPage(kComputingTemplate) {}

std::array<double*, 6> CDlgComputingSettingsPage::fields()
{
    return {&m_values.kryomathK,     &m_values.kryomathMinus, &m_values.kryomathWeight,
            &m_values.kryomathLimit, &m_values.timeStepRatio, &m_values.tempDifferenceC};
}

void CDlgComputingSettingsPage::CreateControls()
{
    const wchar_t* const labels[] = {
        L"Relativní rozšíření intervalů legujících prvků (x > 0)",
        L"Hodnota vyhledavacího kritéria vně rozšířeného intervalu (x < 0)",
        L"Násobitel maximální hodnoty vyhledávacího kritéria (x >= 1)",
        L"Parametr omezující počet nalezených skupin ocelí (0 <= x <= 1)",
        L"Očekávaný maximální poměr délek sousedních časových kroků",
        L"Očekávaný teplotní rozdíl sousedních časových kroků [°C]",
    };
    auto* all = new wxBoxSizer(wxVERTICAL);
    const std::pair<const wchar_t*, std::pair<size_t, size_t>> groups[] = {
        {L"Identifikace skupiny oceli", {0, 4}}, {L"Teplotní výpočet", {4, 6}}};
    for (const auto& [title, range] : groups)
    {
        auto*     group = new wxStaticBoxSizer(wxVERTICAL, this, title);
        wxWindow* box = group->GetStaticBox();
        auto*     grid = new wxFlexGridSizer(2, 6, 12);
        grid->AddGrowableCol(0);
        for (size_t i = range.first; i < range.second; ++i)
        {
            // The identification's parameters are shown but not changed here.
            const long style = i < 4 ? wxTE_READONLY | wxTE_RIGHT : wxTE_RIGHT;
            m_edits[i] = new wxTextCtrl(box, kEdits[i], wxEmptyString, wxDefaultPosition, wxSize(100, -1), style);
            m_edits[i]->Enable(i >= 4);
            grid->Add(new wxStaticText(box, wxID_ANY, labels[i]), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(m_edits[i], 0, wxALIGN_CENTER_VERTICAL);
        }
        group->Add(grid, 1, wxEXPAND | wxALL, 6);
        all->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    }
    all->AddSpacer(8);
    SetSizerAndFit(all);
}

bool CDlgComputingSettingsPage::TransferDataToWindow()
{
    if (!m_loaded && m_settings)
    {
        m_values = ComputingSettingsOf(*m_settings);
        m_loaded = true;
    }
    const std::array<double*, 6> values = fields();
    for (size_t i = 0; i < values.size(); ++i)
    {
        m_shown[i] = FormatSettingNumber(*values[i]);
        m_edits[i]->ChangeValue(ToWx(m_shown[i]));
    }
    return true;
}

bool CDlgComputingSettingsPage::TransferDataFromWindow()
{
    const std::array<double*, 6> values = fields();
    for (size_t i = 0; i < values.size(); ++i)
    {
        const std::optional<double> value = ReadSettingNumber(FromWx(m_edits[i]->GetValue()), m_shown[i], *values[i]);
        if (!value)
        {
            Prompts().Prompt(kNotANumber, PromptButtons::Ok, PromptIcon::Warning);
            m_edits[i]->SetFocus();
            return false;
        }
        *values[i] = *value;
    }
    return true;
}

bool CDlgComputingSettingsPage::MayLeave()
{
    if (!TransferDataFromWindow())
        return false;
    CAppSettings* settings = m_settings ? m_settings : CurrentSettings();
    if (settings && !ComputingPageMayLeave(m_values, *settings))
        return false;
    return TransferDataFromWindow();
}

// --- sheet -----------------------------------------------------------------------------------------

CDlgGlobalSettingsSheet::CDlgGlobalSettingsSheet(wxWindow* aParent)
    : CTabSheet(aParent, kCaption, 0), m_environment(new CDlgGlobalSettings), m_computing(new CDlgComputingSettingsPage)
{
    AddPage(m_environment);
    m_environment->CreateControls();
    AddPage(m_computing);
    m_computing->CreateControls();
}

int CDlgGlobalSettingsSheet::ShowModal()
{
    m_environment->TransferDataToWindow();
    m_computing->TransferDataToWindow();
    return CTabSheet::ShowModal();
}

bool CDlgGlobalSettingsSheet::Show(bool aShow)
{
    if (aShow)
    {
        m_environment->TransferDataToWindow();
        m_computing->TransferDataToWindow();
    }
    return CTabSheet::Show(aShow);
}
