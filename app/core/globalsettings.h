// The global settings without windows: what the two pages of the settings sheet check when the
// user leaves them and what they write, and the command around the sheet, which puts the
// settings back when the sheet is cancelled.
#pragma once

#include "app/core/appsettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

// --- environment page: folders, units, default hardness -----------------------------------------

/// What the environment page edits.
struct SEnvironmentSettings
{
    CString      workspace;            ///< workspace folder text, as shown
    CString      reports;              ///< reports folder text, as shown
    std::int32_t temperatureUnit = 0;  ///< 0 °C, 1 °F
    std::int32_t stressUnit = 0;       ///< 0 MPa, 1 kpsi
    std::int32_t hardnessScale = 0;    ///< 0 HV, 1 HB, 2 HRC, 3 HSH
};

/// The page's fields from the settings.
SEnvironmentSettings EnvironmentSettingsOf(const CAppSettings& aSettings);
/// The text of a folder the user picked: its path followed by "/" (the root stays "/").
CString FolderTextOfPicked(const std::filesystem::path& aFolder);
/// Where the workspace keeps the data files: the workspace with a trailing "/", then "Database/".
CString WorkspaceDataFolder(const CString& aWorkspace);

/// Leaving the environment page (a switch to the other page, or OK on it). Both folders must be
/// given (else message 3682) and the workspace's data folder must hold the data files (else
/// message 3657); then the folders, units and hardness scale go into aSettings, which are saved
/// to aStore (when given; the projects and databases folders follow the workspace; a store that
/// cannot take them is told, SaveSettings, and they hold in the running program). False keeps
/// the user on the page and changes nothing.
bool EnvironmentPageMayLeave(const SEnvironmentSettings& aPage, CAppSettings& aSettings, ISettingsStore* aStore);

// --- computing page: the model parameters ---------------------------------------------------------

/// What the computing page edits.
struct SComputingSettings
{
    double kryomathK = 0.0;
    double kryomathMinus = 0.0;
    double kryomathWeight = 0.0;
    double kryomathLimit = 0.0;
    double timeStepRatio = 0.0;
    double tempDifferenceC = 0.0;
};

SComputingSettings ComputingSettingsOf(const CAppSettings& aSettings);
/// The message of the first value that breaks its rule (3700, 3701, 3702, 3703, 3714, 3715, in
/// that order); 0 when all keep them.
std::uint32_t ComputingSettingsFault(const SComputingSettings& aPage);
/// Leaving the computing page: a value that breaks its rule shows its message and keeps the user
/// there; otherwise the six values go into aSettings (in memory; exit or the environment page
/// saves them).
bool ComputingPageMayLeave(const SComputingSettings& aPage, CAppSettings& aSettings);

/// A parameter as an edit shows it: up to 15 significant digits with the user's separator.
CString FormatSettingNumber(double aValue);
/// A parameter read back from its edit: aShownValue while the text is still aShownText (no
/// rounding through the text), else the number typed; nullopt when the text is no number.
std::optional<double> ReadSettingNumber(const CString& aText, const CString& aShownText, double aShownValue);

// --- the command ----------------------------------------------------------------------------------

/// What the global-settings command needs of the windows. Empty functions do nothing (an empty
/// showSheet counts as Cancel).
struct SGlobalSettingsHooks
{
    /// Runs the settings sheet on the live settings; true when it closed with OK.
    std::function<bool()> showSheet;
    /// After OK: the cooling-curve and tempering-regime databases are saved and read again from
    /// the databases folder, and the pages' database combos refilled.
    std::function<void()> reloadDatabases;
    /// After OK: every page of every project window shows the stored values in the units of
    /// now, reading none of its fields.
    std::function<void()> refreshShownPage;
};

/// The global-settings command on the live settings aLive: keeps a copy, runs the sheet; Cancel
/// puts every setting back (what a page already saved to the store stays there until the next
/// save), OK reloads the databases and refreshes the shown page. True after OK.
bool RunGlobalSettingsCommand(CAppSettings& aLive, const SGlobalSettingsHooks& aHooks);
