// The global settings sheet "Globální nastavení": the environment page (workspace and reports
// folders, display units, default hardness scale) and the computing page (the model's
// parameters). What the pages check and write is decided in app/core/globalsettings.h.
#pragma once

#include "ui/commandids.h"
#include "app/core/globalsettings.h"
#include "app/tabpage.h"

#include <array>

class wxChoice;
class wxTextCtrl;

/// Page "Nastavení prostředí". Leaving it with valid folders writes the settings and saves
/// them at once.
class CDlgGlobalSettings : public CTabPage
{
public:
    static constexpr int kWorkspace = 1210;       ///< read-only edit "Pracovní adresář"
    static constexpr int kReports = 1209;         ///< read-only edit "Technické zprávy"
    static constexpr int kPickWorkspace = 1211;   ///< button "..."
    static constexpr int kPickReports = 1208;     ///< button "..."
    static constexpr int kTemperature = 1207;     ///< combo "Teplota"
    static constexpr int kStress = 1036;          ///< combo "Napětí"
    static constexpr int kHardness = 1212;        ///< combo "Výchozí tvrdost"

    CDlgGlobalSettings();

    /// Builds the controls; once the page's window exists.
    void CreateControls();
    void SetWorkspacePath(const CString& aPath) { m_fields.workspace = aPath; }
    void SetReportsPath(const CString& aPath) { m_fields.reports = aPath; }
    /// The settings the page writes and the store it saves them to (both not owned; the
    /// store may be null: then nothing is saved).
    void SetTarget(CAppSettings* aSettings, ISettingsStore* aStore);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    bool MayLeave() override;

    /// Folder texts, units and scale as the page holds them; the caller sets them before the
    /// sheet is shown.
    SEnvironmentSettings m_fields;

private:
    void pickFolder(bool aWorkspace);

    CAppSettings*   m_settings = nullptr;  ///< Not owned
    ISettingsStore* m_store = nullptr;     ///< Not owned; may be null
    wxTextCtrl*     m_workspaceEdit = nullptr;
    wxTextCtrl*     m_reportsEdit = nullptr;
    wxChoice*       m_temperatureCombo = nullptr;
    wxChoice*       m_stressCombo = nullptr;
    wxChoice*       m_hardnessCombo = nullptr;
};

/// Page "Řídicí parametry": the steel-group identification's parameters (shown, not
/// editable) and the time-stepping expectations of the temperature solver. Leaving it writes
/// the six values into the settings in memory.
class CDlgComputingSettingsPage : public CTabPage
{
public:
    /// The edits in the page's order: K, minus, weight, limit, time-step ratio, temperature
    /// difference.
    static constexpr std::array<int, 6> kEdits = {1411, 1413, 1414, CommandId(32896), 1416, 1415};

    CDlgComputingSettingsPage();

    void CreateControls();
    /// The settings shown and changed (not owned); the values are taken when first shown.
    void SetSettings(CAppSettings* aSettings) { m_settings = aSettings; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    bool MayLeave() override;

    SComputingSettings m_values;

private:
    std::array<double*, 6> fields();

    CAppSettings*              m_settings = nullptr;  ///< Not owned
    bool                       m_loaded = false;      ///< m_values taken from m_settings
    std::array<wxTextCtrl*, 6> m_edits{};
    std::array<CString, 6>     m_shown;               ///< the texts the edits were given
};

/// The sheet: environment page first, then the computing page; OK and Cancel.
class CDlgGlobalSettingsSheet : public CTabSheet
{
public:
    explicit CDlgGlobalSettingsSheet(wxWindow* aParent);

    CDlgGlobalSettings&        EnvironmentPage() { return *m_environment; }
    CDlgComputingSettingsPage& ComputingPage() { return *m_computing; }

    /// Both pages show their values first.
    int  ShowModal() override;
    bool Show(bool aShow = true) override;

private:
    CDlgGlobalSettings*        m_environment;  ///< window owned by the tab control
    CDlgComputingSettingsPage* m_computing;    ///< window owned by the tab control
};
