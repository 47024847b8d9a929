/*
 * Loads and saves the program's settings through an ISettingsStore and converts temperatures and
 * stresses between stored and displayed units. Load reads the values under one key, replaces
 * unusable ones by defaults, completes the folders and writes the result back through Save. The
 * conversions and unit labels come in pairs: one takes the unit as an argument, the other reads it
 * from the settings registered by SetCurrentSettings. Until settings are registered, that unit is
 * 0, which leaves values unconverted.
 */
#include "app/core/appsettings.h"

#include "ui/text/numbertext.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <charconv>
#include <cmath>

namespace
{
// Catalogue numbers of the value names.
constexpr std::uint32_t kWorkspace = 3653, kProjects = 3566, kReports = 3565, kDatabases = 3564,
                        kImports = 3573, kTemperature = 3567, kStress = 3568, kDefaultHardness = 3569,
                        kFirstRun = 3570, kKryomathK = 3693, kKryomathMinus = 3694, kKryomathLimit = 3695,
                        kKryomathWeight = 3696, kTempDifference = 3697, kTimeStep = 3698, kCzech = 3157;

// The value names in the store are catalogue texts, so a changed text makes Load look for a
// different value and treat the old one as missing.
CString name(std::uint32_t aId)
{
    return CStringEx(aId);
}

// Not owned: only the pointer is kept, so the settings must outlive their use here or be replaced
// by null.
CAppSettings* g_current = nullptr;

/// A stored index outside 0..aCount-1 reads as 0.
std::int32_t indexInList(std::uint32_t aStored, std::uint32_t aCount)
{
    // With a count of 2, a stored 1 stays 1 and 7 becomes 0. A -1 that Save cast to unsigned comes
    // back as 4294967295 and also becomes 0.
    return aStored < aCount ? static_cast<std::int32_t>(aStored) : 0;
}

/// A stored parameter that breaks its rule reads as the default, so that the settings page,
/// which shows some parameters read-only yet checks them, never holds the user.
double validOrDefault(double aStored, bool (*aRule)(double), double aDefault)
{
    return aRule(aStored) ? aStored : aDefault;
}
} // namespace

// A missing value is created as empty text, so callers cannot tell missing from empty.
CString RegGetString(ISettingsStore& aStore, const CString& aName, const CString& aKey)
{
    if (auto text = aStore.ReadText(aKey, aName))
        return *text;
    aStore.WriteText(aKey, aName, CString());
    return CString();
}

std::uint32_t RegGetDword(ISettingsStore& aStore, const CString& aName, const CString& aKey)
{
    if (auto value = aStore.ReadNumber(aKey, aName))
        return *value;
    aStore.WriteNumber(aKey, aName, 0);
    return 0;
}

// Built on RegGetString, so a missing number is created as empty text and gives aDefault.
double RegGetDouble(ISettingsStore& aStore, const CString& aName, const CString& aKey, double aDefault)
{
    const std::string text = RegGetString(aStore, aName, aKey).Trim().ToUtf8();
    if (text.empty())
        return aDefault;
    double value = 0.0;
    // The whole text must be a number with a decimal point: for "0,5" the parse stops at the
    // comma, end is not the end of the text, and the default is returned. "inf" does parse, hence
    // the separate test for a finite value.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A hand-edited value that is not a number keeps the default rather than becoming 0.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return aDefault;
    return value;
}

// Unlike RegGetDword, a missing value is created as 1, so the answer is true only for a stored 0.
// That 0 is not changed here.
bool RegGetDwordIsZero(ISettingsStore& aStore, const CString& aName, const CString& aKey)
{
    if (auto value = aStore.ReadNumber(aKey, aName))
        return *value == 0;
    aStore.WriteNumber(aKey, aName, 1);
    return false;
}

void RegSetDwordOne(ISettingsStore& aStore, const CString& aName, const CString& aKey)
{
    aStore.WriteNumber(aKey, aName, 1);
}

void RegSetString(ISettingsStore& aStore, const CString& aName, const CString& aKey, const CString& aText)
{
    aStore.WriteText(aKey, aName, aText);
}

void RegSetDword(ISettingsStore& aStore, const CString& aName, const CString& aKey, std::uint32_t aValue)
{
    aStore.WriteNumber(aKey, aName, aValue);
}

void RegSetDouble(ISettingsStore& aStore, const CString& aName, const CString& aKey, double aValue)
{
    // The shortest text that reads back as exactly this value, whatever the locale.
    char       buffer[64];
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer suffices and the error code needs no test.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue);
    aStore.WriteText(aKey, aName, CString::FromUtf8(std::string(buffer, result.ptr)));
}

// Load and Save both use this key; changing it leaves the values stored so far unread.
CString GetRegistryPathKey()
{
    return L"ZEB Ltd./Kalorix/3.4/Path";
}

CString GetHelpFileName()
{
    return L"help/kalorix.hhp";
}

// An empty path stays empty, since a lone slash would mean the root folder.
void EnsureTrailingSlash(CString& aPath)
{
    if (!aPath.IsEmpty() && aPath[aPath.GetLength() - 1] != L'/')
        aPath += L'/';
}

// Members are listed by hand, so a new setting must be added here too, or a copy starts with its
// default.
CAppSettings::CAppSettings(const CAppSettings& aOther)
    : m_workspace(aOther.m_workspace), m_projectsFolder(aOther.m_projectsFolder),
      m_reportsFolder(aOther.m_reportsFolder), m_databasesFolder(aOther.m_databasesFolder),
      m_importsFolder(aOther.m_importsFolder), m_programFolder(aOther.m_programFolder),
      m_dataFolder(aOther.m_dataFolder), m_localeName(aOther.m_localeName),
      m_temperatureUnit(aOther.m_temperatureUnit), m_stressUnit(aOther.m_stressUnit),
      m_defaultHardness(aOther.m_defaultHardness), m_firstRun(aOther.m_firstRun),
      m_kryomathK(aOther.m_kryomathK), m_kryomathMinus(aOther.m_kryomathMinus),
      m_kryomathLimit(aOther.m_kryomathLimit), m_kryomathWeight(aOther.m_kryomathWeight),
      m_tempDifferenceC(aOther.m_tempDifferenceC), m_timeStepRatio(aOther.m_timeStepRatio)
{
}

// Returns false when the workspace or the reports folder is empty; Save is then skipped and
// aNotWritten left untouched. A failed write still returns true and is reported only through
// aNotWritten, which may be null.
bool CAppSettings::Load(ISettingsStore& aStore, std::optional<SSettingsFailure>* aNotWritten)
{
    const CString key = GetRegistryPathKey();
    // m_dataFolder is joined as it stands, so it must be set before Load and end with a slash.
    m_helpFilePath = m_dataFolder + GetHelpFileName();
    m_localeName = name(kCzech) + L"_" + UserCountryCode();

    SetCLocale(true);
    m_firstRun = RegGetDwordIsZero(aStore, name(kFirstRun), key);
    m_workspace = RegGetString(aStore, name(kWorkspace), key);
    m_projectsFolder = RegGetString(aStore, name(kProjects), key);
    m_databasesFolder = RegGetString(aStore, name(kDatabases), key);
    m_importsFolder = RegGetString(aStore, name(kImports), key);
    m_reportsFolder = RegGetString(aStore, name(kReports), key);
    m_temperatureUnit = indexInList(RegGetDword(aStore, name(kTemperature), key), 2);
    m_stressUnit = indexInList(RegGetDword(aStore, name(kStress), key), 2);
    m_defaultHardness = indexInList(RegGetDword(aStore, name(kDefaultHardness), key), 4);
    // Two fallbacks apply below: missing or unreadable text keeps the member's present value, and
    // a value that breaks its rule takes the one from this fresh object. They can differ when Load
    // runs again on changed settings.
    const CAppSettings defaults;
    m_kryomathK = validOrDefault(RegGetDouble(aStore, name(kKryomathK), key, m_kryomathK),
                                 IsValidKryomathK, defaults.m_kryomathK);
    m_kryomathMinus = validOrDefault(RegGetDouble(aStore, name(kKryomathMinus), key, m_kryomathMinus),
                                     IsValidKryomathMinus, defaults.m_kryomathMinus);
    m_kryomathLimit = validOrDefault(RegGetDouble(aStore, name(kKryomathLimit), key, m_kryomathLimit),
                                     IsValidKryomathLimit, defaults.m_kryomathLimit);
    m_kryomathWeight = validOrDefault(RegGetDouble(aStore, name(kKryomathWeight), key, m_kryomathWeight),
                                      IsValidKryomathWeight, defaults.m_kryomathWeight);
    m_tempDifferenceC = validOrDefault(RegGetDouble(aStore, name(kTempDifference), key, m_tempDifferenceC),
                                       IsValidTempDifference, defaults.m_tempDifferenceC);
    m_timeStepRatio = validOrDefault(RegGetDouble(aStore, name(kTimeStep), key, m_timeStepRatio),
                                     IsValidTimeStepRatio, defaults.m_timeStepRatio);
    SetCLocale(false);

    // Projects and databases can be derived from the workspace, but the reports folder has no such
    // fallback.
    if (m_workspace.IsEmpty() || m_reportsFolder.IsEmpty())
        return false;

    EnsureTrailingSlash(m_workspace);
    if (m_projectsFolder.IsEmpty())
        m_projectsFolder = m_workspace + L"Projects/";
    if (m_databasesFolder.IsEmpty())
        m_databasesFolder = m_workspace + L"Database/";
    EnsureTrailingSlash(m_projectsFolder);
    EnsureTrailingSlash(m_databasesFolder);
    EnsureTrailingSlash(m_reportsFolder);
    EnsureTrailingSlash(m_importsFolder);
    // Writing back also repairs the store: a temperature unit stored as 7 was read as 0 and is now
    // stored as 0.
    std::optional<SSettingsFailure> failure = Save(aStore);
    if (aNotWritten)
        *aNotWritten = std::move(failure);
    return true;
}

// Returns nullopt when the store was written, otherwise the failure. m_firstRun is not among the
// values written.
std::optional<SSettingsFailure> CAppSettings::Save(ISettingsStore& aStore)
{
    const CString key = GetRegistryPathKey();
    // A workspace "C:/W" becomes "C:/W/" and gives "C:/W/Projects/". An empty one is skipped, as
    // it would yield the relative path "Projects/".
    if (!m_workspace.IsEmpty())
    {
        EnsureTrailingSlash(m_workspace);
        m_projectsFolder = m_workspace + L"Projects/";
        m_databasesFolder = m_workspace + L"Database/";
    }
    RegSetString(aStore, name(kWorkspace), key, m_workspace);
    RegSetString(aStore, name(kDatabases), key, m_databasesFolder);
    RegSetString(aStore, name(kImports), key, m_importsFolder);
    RegSetString(aStore, name(kReports), key, m_reportsFolder);
    RegSetString(aStore, name(kProjects), key, m_projectsFolder);
    RegSetDword(aStore, name(kTemperature), key, static_cast<std::uint32_t>(m_temperatureUnit));
    RegSetDword(aStore, name(kStress), key, static_cast<std::uint32_t>(m_stressUnit));
    RegSetDword(aStore, name(kDefaultHardness), key, static_cast<std::uint32_t>(m_defaultHardness));
    SetCLocale(true);
    RegSetDouble(aStore, name(kKryomathK), key, m_kryomathK);
    RegSetDouble(aStore, name(kKryomathMinus), key, m_kryomathMinus);
    RegSetDouble(aStore, name(kKryomathLimit), key, m_kryomathLimit);
    RegSetDouble(aStore, name(kKryomathWeight), key, m_kryomathWeight);
    RegSetDouble(aStore, name(kTempDifference), key, m_tempDifferenceC);
    RegSetDouble(aStore, name(kTimeStep), key, m_timeStepRatio);
    SetCLocale(false);
    // The writes above report nothing here; a failure shows up only in the result of Flush.
    return aStore.Flush();
}

bool SaveSettings(CAppSettings& aSettings, ISettingsStore& aStore)
{
    const std::optional<SSettingsFailure> failure = aSettings.Save(aStore);
    if (failure)
        TellSettingsNotWritten(*failure);
    return !failure;
}

void TellSettingsNotWritten(const SSettingsFailure& aFailure)
{
    SPromptRequest request;
    request.id = kSettingsNotWritten;
    request.captionId = kSettingsErrorCaption;
    request.icon = PromptIcon::Error;
    request.args = {aFailure.file};
    request.reason = aFailure.why;
    Prompts().Prompt(request);
}

// Changes only the flag and returns its previous state. The number conversions above do not depend
// on it.
bool CAppSettings::SetCLocale(bool aUseC)
{
    const bool previous = m_cLocale;
    m_cLocale = aUseC;
    return previous;
}

CString CAppSettings::GetCalcFolder() const
{
    // Works on a copy because EnsureTrailingSlash changes its argument and this method is const.
    CString folder = m_workspace;
    EnsureTrailingSlash(folder);
    return folder + L"DXCalc/";
}

void SetCurrentSettings(CAppSettings* aSettings)
{
    g_current = aSettings;
}

CAppSettings* CurrentSettings()
{
    return g_current;
}

int CurrentTemperatureUnit()
{
    return g_current ? g_current->m_temperatureUnit : 0;
}

double CelsiusToFahrenheit(double aCelsius)
{
    return aCelsius * 9.0 / 5.0 + 32.0;
}

double FahrenheitToCelsius(double aFahrenheit)
{
    return (aFahrenheit - 32.0) * 5.0 / 9.0;
}

double MPaToKpsi(double aMPa)
{
    return aMPa * 0.145037;
}

// Only unit 1 converts: 100 to display gives 212, and 212 back gives 100. Pass temperatures, not
// differences: the offset of 32 would turn a difference of 10 into 50 instead of 18.
double ConvertTemperature(double aValue, bool aToDisplay, int aUnit)
{
    if (aUnit != 1)
        return aValue;
    return aToDisplay ? CelsiusToFahrenheit(aValue) : FahrenheitToCelsius(aValue);
}

double ConvertTemperature(double aValue, bool aToDisplay)
{
    return ConvertTemperature(aValue, aToDisplay, CurrentTemperatureUnit());
}

// If IsTypedOverShown sees no change, the stored Celsius value is returned itself, so rounding on
// the way to Fahrenheit and back cannot shift it. With 100 stored and unit 1, typing 50 over the
// shown 212 gives 10.
double TypedTemperature(double aEntered, double aStoredC, int aUnit)
{
    return IsTypedOverShown(aEntered, ConvertTemperature(aStoredC, true, aUnit)) ? ConvertTemperature(aEntered, false, aUnit)
                                                                                : aStoredC;
}

double TypedTemperature(double aEntered, double aStoredC)
{
    return TypedTemperature(aEntered, aStoredC, CurrentTemperatureUnit());
}

// Works one way only, for display: in unit 1, 1000 MPa becomes 145.037, and other units leave the
// value in MPa.
double ConvertStressToDisplay(double aMPa, int aUnit)
{
    return aUnit == 1 ? MPaToKpsi(aMPa) : aMPa;
}

double ConvertStressToDisplay(double aMPa)
{
    return ConvertStressToDisplay(aMPa, g_current ? g_current->m_stressUnit : 0);
}

// An unknown unit gets an empty label, although ConvertTemperature passes its values through like
// unit 0.
CString GetTemperatureUnitLabel(int aUnit)
{
    switch (aUnit)
    {
    case 0: return CStringEx(3553);
    case 1: return CStringEx(3554);
    default: return CString();
    }
}

CString GetTemperatureUnitLabel()
{
    return GetTemperatureUnitLabel(CurrentTemperatureUnit());
}

CString GetStressUnitLabel(int aUnit)
{
    switch (aUnit)
    {
    case 0: return CStringEx(3551);
    case 1: return CStringEx(3552);
    default: return CString();
    }
}

// Falls back to unit 0 exactly as ConvertStressToDisplay does, so the label matches the displayed
// value.
CString GetStressUnitLabel()
{
    return GetStressUnitLabel(g_current ? g_current->m_stressUnit : 0);
}
