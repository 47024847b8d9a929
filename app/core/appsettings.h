// The program's settings record: folders, display units, default hardness scale, first-run
// state and the numeric model parameters, stored through a key-value store (wxFileConfig in
// the program, a map in tests).
#pragma once

#include "platform/cstr.h"

#include <cstdint>
#include <optional>

/// A settings file that could not be written: which, and why.
struct SSettingsFailure
{
    CString file;
    CString why;
};

/// Where settings live. A value that is missing, or that cannot be read as the asked type,
/// reads as std::nullopt. Implementations never show anything to the user.
class ISettingsStore
{
public:
    virtual ~ISettingsStore() = default;

    virtual std::optional<CString>       ReadText(const CString& aKey, const CString& aName) = 0;
    virtual std::optional<std::uint32_t> ReadNumber(const CString& aKey, const CString& aName) = 0;
    virtual void WriteText(const CString& aKey, const CString& aName, const CString& aText) = 0;
    virtual void WriteNumber(const CString& aKey, const CString& aName, std::uint32_t aValue) = 0;
    /// Makes the written values durable: the file takes them only where its new text reads
    /// back as holding them. Nothing when it did, else which file and why; the file then stays
    /// as it was, and the values are still to be written.
    virtual std::optional<SSettingsFailure> Flush() { return std::nullopt; }
};

// Accessors with the semantics the settings rely on: a missing value is created with its
// neutral value, so that the store always shows every name a user can edit.

/// The text; a missing value is created empty and the empty text returned.
CString RegGetString(ISettingsStore& aStore, const CString& aName, const CString& aKey);
/// The number; a missing value is created with 0 and 0 returned.
std::uint32_t RegGetDword(ISettingsStore& aStore, const CString& aName, const CString& aKey);
/// A double stored as "C" text; aDefault for an empty text or one that is not a number.
double RegGetDouble(ISettingsStore& aStore, const CString& aName, const CString& aKey, double aDefault);
/// True exactly when the stored number is 0; a missing value is created with 1.
bool RegGetDwordIsZero(ISettingsStore& aStore, const CString& aName, const CString& aKey);
void RegSetDwordOne(ISettingsStore& aStore, const CString& aName, const CString& aKey);
void RegSetString(ISettingsStore& aStore, const CString& aName, const CString& aKey, const CString& aText);
void RegSetDword(ISettingsStore& aStore, const CString& aName, const CString& aKey, std::uint32_t aValue);
/// Writes the value as the shortest "C" text that reads back exactly ("0.1", "1e+300").
void RegSetDouble(ISettingsStore& aStore, const CString& aName, const CString& aKey, double aValue);

/// The group that holds the settings: company, program and version, then "Path".
CString GetRegistryPathKey();
/// File name of the help book, relative to the data folder.
CString GetHelpFileName();
/// Appends "/" to a non-empty folder text that does not end with one.
void EnsureTrailingSlash(CString& aPath);

// The rules the model parameters keep. The settings page refuses other values; reading the
// settings puts the default in place of a stored value that breaks its rule.
inline bool IsValidKryomathK(double aValue) { return aValue > 0.0; }
inline bool IsValidKryomathMinus(double aValue) { return aValue < 0.0; }
inline bool IsValidKryomathWeight(double aValue) { return aValue >= 1.0; }
inline bool IsValidKryomathLimit(double aValue) { return aValue >= 0.0 && aValue <= 1.0; }
inline bool IsValidTimeStepRatio(double aValue) { return aValue >= 1.0; }
inline bool IsValidTempDifference(double aValue) { return aValue >= 1.0; }

/// Settings of one run of the program. Folders end with "/" once loaded.
class CAppSettings
{
public:
    CAppSettings() = default;
    /// Copies everything but the help file path and the C-locale state.
    CAppSettings(const CAppSettings& aOther);
    CAppSettings& operator=(const CAppSettings& aOther) = default;

    /// Reads every value (creating the missing ones). A unit or hardness scale outside its list
    /// reads as the first entry, a model parameter that breaks its rule as its default. False
    /// when the workspace or the reports folder is empty afterwards; then nothing is written
    /// back. On success the derived folders are completed and the record is saved; aNotWritten
    /// (may be null) then says which file the store could not write, and why.
    bool Load(ISettingsStore& aStore, std::optional<SSettingsFailure>* aNotWritten = nullptr);
    /// Writes every value; the projects and databases folders are derived from the workspace.
    /// Nothing when the store took them, else which file and why (they are then only in this
    /// record, until a save succeeds): callers tell it (SaveSettings).
    [[nodiscard]] std::optional<SSettingsFailure> Save(ISettingsStore& aStore);

    /// Records whether number texts are meant to use the "C" rules and returns the previous
    /// state. The process keeps the "C" locale all the time (threads run meanwhile), so this
    /// switches nothing: numbers shown to the user go through numbertext.h instead.
    bool SetCLocale(bool aUseC);

    void    SetProgramFolder(const CString& aFolder) { m_programFolder = aFolder; }
    /// The folder of the installed data (help book, shipped databases), ending with "/".
    void    SetDataFolder(const CString& aFolder) { m_dataFolder = aFolder; }
    CString GetDataFolder() const { return m_dataFolder; }
    CString GetHelpFilePath() const { return m_helpFilePath; }
    CString GetReportsPath() const { return m_reportsFolder; }
    CString GetLocaleName() const { return m_localeName; }
    /// The temporary calculation folder: workspace + "DXCalc/".
    CString GetCalcFolder() const;

    CString m_workspace;         ///< workspace folder
    CString m_projectsFolder;    ///< always workspace + "Projects/" once saved
    CString m_reportsFolder;
    CString m_databasesFolder;   ///< always workspace + "Database/" once saved
    CString m_importsFolder;
    CString m_programFolder;     ///< folder of the program file; not stored
    CString m_dataFolder;        ///< installed data; not stored
    CString m_helpFilePath;      ///< set by Load; not stored
    CString m_localeName;        ///< "Czech_" + the user's country; not stored
    std::int32_t m_temperatureUnit = 0;  ///< 0 °C, 1 °F
    std::int32_t m_stressUnit = 0;       ///< 0 MPa, 1 kpsi
    std::int32_t m_defaultHardness = 0;  ///< 0 HV, 1 HB, 2 HRC, 3 HSH
    bool   m_firstRun = true;            ///< true exactly when the stored "FirstRun" is 0
    bool   m_cLocale = false;            ///< see SetCLocale; not stored
    double m_kryomathK = 0.1;            ///< widening of the element intervals of the group search
    double m_kryomathMinus = -1.0;       ///< search criterion outside the widened interval
    double m_kryomathLimit = 0.2;        ///< limits the number of groups found, 0 to 1
    double m_kryomathWeight = 1.5;       ///< multiplier of the maximum search criterion
    double m_tempDifferenceC = 15.0;     ///< expected temperature change of adjacent time steps, °C
    double m_timeStepRatio = 2.0;        ///< expected maximum ratio of adjacent time steps
};

/// "Soubor %s nemohl být vytvořen." under the caption "Nalezena chyba v nastavení programu!",
/// with why: settings that the store could not write.
inline constexpr std::uint32_t kSettingsNotWritten = 40141;
inline constexpr std::uint32_t kSettingsErrorCaption = 3654;
/// aSettings.Save to aStore; where the store could not take them, the user is told which file
/// and why (kSettingsNotWritten): the settings then hold only in the running program, and go
/// with the next save that succeeds. False then.
bool SaveSettings(CAppSettings& aSettings, ISettingsStore& aStore);
/// Tells the user of settings not written (kSettingsNotWritten).
void TellSettingsNotWritten(const SSettingsFailure& aFailure);

/// The settings of the running program; set by the application at start-up (not owned).
/// Null before; the unit services then use the internal units.
void          SetCurrentSettings(CAppSettings* aSettings);
CAppSettings* CurrentSettings();

// Display units. Internal units are °C and MPa.
double  CelsiusToFahrenheit(double aCelsius);
double  FahrenheitToCelsius(double aFahrenheit);
double  MPaToKpsi(double aMPa);
/// The settings' temperature unit (0 °C, 1 °F); °C while there are no settings.
int     CurrentTemperatureUnit();
/// °C to the display unit (aToDisplay) or back; unit 1 is °F, anything else leaves the value.
double  ConvertTemperature(double aValue, bool aToDisplay, int aUnit);
double  ConvertTemperature(double aValue, bool aToDisplay);
/// What a temperature stored as aStoredC becomes when the cell or field that showed it in the
/// display unit reads back aEntered (in that unit): aStoredC itself unless the user typed over
/// it (IsTypedOverShown), since the conversion there and back need not give it again to the
/// last digit; else aEntered in °C.
double  TypedTemperature(double aEntered, double aStoredC, int aUnit);
double  TypedTemperature(double aEntered, double aStoredC);
/// MPa to the display unit (unit 1 kpsi). Stresses are only shown, never entered, in it.
double  ConvertStressToDisplay(double aMPa, int aUnit);
double  ConvertStressToDisplay(double aMPa);
/// "°C" / "°F", empty for an unknown unit.
CString GetTemperatureUnitLabel(int aUnit);
CString GetTemperatureUnitLabel();
/// "MPa" / "kpsi", empty for an unknown unit.
CString GetStressUnitLabel(int aUnit);
CString GetStressUnitLabel();
