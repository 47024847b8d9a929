// The shell without windows: settings, numbers as the user writes them, files, prompts,
// the single-instance lock, shell rules and the project document behind the shell's seam.
#include "app/core/appsettings.h"
#include "app/core/filedialogfolders.h"
#include "app/core/filehelpers.h"
#include "platform/file.h"
#include "app/core/instance.h"
#include "ui/text/numbertext.h"
#include "platform/prompt.h"
#include "app/core/shellrules.h"
#include "app/durenoxproject.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "tests/app/apptestsupport.h"
#include "tests/support/lockcalls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
/// Sets the user's decimal separator for one test.
class SeparatorScope
{
public:
    explicit SeparatorScope(wchar_t aSeparator) : m_previous(UserDecimalSeparator()) { SetUserDecimalSeparator(aSeparator); }
    ~SeparatorScope() { SetUserDecimalSeparator(m_previous); }

private:
    wchar_t m_previous;
};
} // namespace

// --- settings ----------------------------------------------------------------------------

TEST(AppSettings, FreshUserGetsEveryValueCreatedAndLoadRefuses)
{
    CMemoryStore store;
    CAppSettings settings;
    EXPECT_FALSE(settings.Load(store));  // no workspace yet

    const CString key = GetRegistryPathKey();
    EXPECT_EQ(store.m_numbers.at((key + L"/FirstRun").str()), 1u);
    EXPECT_FALSE(settings.m_firstRun);
    for (const wchar_t* name : {L"Temperature", L"Stress", L"DefaultHardness"})
        EXPECT_EQ(store.m_numbers.at((key + L"/" + name).str()), 0u) << CString(name);
    for (const wchar_t* name : {L"Workspace", L"Projects", L"Databases", L"Imports", L"Reports", L"KryomathKParam",
                                L"KryomathMinusParam", L"KryomathLimitParam", L"KryomathWeightParam",
                                L"TempDifference", L"TimeStep"})
        EXPECT_EQ(store.m_texts.at((key + L"/" + name).str()), L"") << CString(name);
    // Refused: the empty texts were created, nothing else written.
    EXPECT_EQ(store.m_texts.size(), 11u);

    EXPECT_DOUBLE_EQ(settings.m_kryomathK, 0.1);
    EXPECT_DOUBLE_EQ(settings.m_kryomathMinus, -1.0);
    EXPECT_DOUBLE_EQ(settings.m_kryomathLimit, 0.2);
    EXPECT_DOUBLE_EQ(settings.m_kryomathWeight, 1.5);
    EXPECT_DOUBLE_EQ(settings.m_tempDifferenceC, 15.0);
    EXPECT_DOUBLE_EQ(settings.m_timeStepRatio, 2.0);
    EXPECT_EQ(settings.m_temperatureUnit, 0);
    EXPECT_EQ(settings.m_stressUnit, 0);
    EXPECT_EQ(settings.m_defaultHardness, 0);
}

TEST(AppSettings, LoadCompletesFoldersAndWritesThemBack)
{
    CMemoryStore store;
    const CString key = GetRegistryPathKey();
    store.WriteText(key, L"Workspace", L"/home/u/ws");
    store.WriteText(key, L"Reports", L"/home/u/reports");
    store.WriteText(key, L"Projects", L"/elsewhere/projects/");
    store.WriteText(key, L"KryomathKParam", L"0.250000");
    store.WriteText(key, L"TimeStep", L"not a number");
    store.WriteNumber(key, L"FirstRun", 0);
    store.WriteNumber(key, L"Temperature", 1);

    CAppSettings settings;
    ASSERT_TRUE(settings.Load(store));
    EXPECT_EQ(settings.m_workspace, L"/home/u/ws/");
    EXPECT_EQ(settings.m_projectsFolder, L"/home/u/ws/Projects/");
    EXPECT_EQ(settings.m_databasesFolder, L"/home/u/ws/Database/");
    EXPECT_EQ(settings.m_reportsFolder, L"/home/u/reports/");
    EXPECT_EQ(settings.GetCalcFolder(), L"/home/u/ws/DXCalc/");
    EXPECT_TRUE(settings.m_firstRun);
    EXPECT_EQ(settings.m_temperatureUnit, 1);
    EXPECT_DOUBLE_EQ(settings.m_kryomathK, 0.25);
    EXPECT_DOUBLE_EQ(settings.m_timeStepRatio, 2.0);  // unreadable text keeps the default
    // The save at the end of Load wrote the derived folders over what was stored.
    EXPECT_EQ(store.text(L"Projects"), L"/home/u/ws/Projects/");
    EXPECT_EQ(store.text(L"Databases"), L"/home/u/ws/Database/");
    EXPECT_EQ(store.text(L"KryomathKParam"), L"0.25");
    EXPECT_EQ(store.text(L"TimeStep"), L"2");
}

TEST(AppSettings, NumbersInTheStoreIgnoreTheUserSeparator)
{
    SeparatorScope comma(L',');
    CMemoryStore   store;
    RegSetDouble(store, L"KryomathKParam", L"k", 0.25);
    EXPECT_EQ(*store.ReadText(L"k", L"KryomathKParam"), L"0.25");
    EXPECT_DOUBLE_EQ(RegGetDouble(store, L"KryomathKParam", L"k", 0.1), 0.25);
}

TEST(AppSettings, NumbersReadBackExactly)
{
    // Six fixed decimals cut 1e300 to the 63 characters of the buffer (read back as 1e62) and
    // made small values 0.000000.
    CMemoryStore store;
    const struct
    {
        double      value;
        const char* text;
    } cases[] = {{1e300, "1e+300"}, {1e-300, "1e-300"}, {0.1, "0.1"}, {-1.0, "-1"},
                 {0.1 + 0.2, "0.30000000000000004"}, {4.9406564584124654e-324, "5e-324"}};
    for (const auto& c : cases)
    {
        RegSetDouble(store, L"TimeStep", L"k", c.value);
        EXPECT_EQ(store.ReadText(L"k", L"TimeStep")->ToUtf8(), c.text);
        EXPECT_EQ(RegGetDouble(store, L"TimeStep", L"k", 2.0), c.value) << c.text;
    }
    // Texts of other writers in exponent form read back too.
    const struct
    {
        const wchar_t* text;
        double         value;
    } read[] = {{L"1E300", 1e300}, {L"1.0e-300", 1e-300}, {L" 1e+300 ", 1e300}, {L"0.100000", 0.1}};
    for (const auto& r : read)
    {
        store.WriteText(L"k", L"TimeStep", r.text);
        EXPECT_EQ(RegGetDouble(store, L"TimeStep", L"k", 2.0), r.value) << CString(r.text).ToUtf8();
    }
}

TEST(AppSettings, CopyLeavesTheHelpPathBehind)
{
    CAppSettings a;
    a.m_workspace = L"/w/";
    a.m_helpFilePath = L"/help";
    a.m_kryomathWeight = 3.0;
    const CAppSettings copy(a);
    EXPECT_EQ(copy.m_workspace, L"/w/");
    EXPECT_DOUBLE_EQ(copy.m_kryomathWeight, 3.0);
    EXPECT_TRUE(copy.m_helpFilePath.IsEmpty());
    CAppSettings assigned;
    assigned = a;
    EXPECT_EQ(assigned.m_helpFilePath, L"/help");
}

TEST(DisplayUnits, ConversionsAndLabels)
{
    EXPECT_DOUBLE_EQ(ConvertTemperature(100.0, true, 1), 212.0);
    EXPECT_DOUBLE_EQ(ConvertTemperature(212.0, false, 1), 100.0);
    for (int unit : {0, 2})
    {
        EXPECT_DOUBLE_EQ(ConvertTemperature(100.0, true, unit), 100.0);
        EXPECT_DOUBLE_EQ(ConvertTemperature(212.0, false, unit), 212.0);
    }
    EXPECT_NEAR(ConvertStressToDisplay(1000.0, 1), 145.037, 1e-9);
    EXPECT_DOUBLE_EQ(ConvertStressToDisplay(1000.0, 0), 1000.0);
    EXPECT_EQ(GetTemperatureUnitLabel(0), L"°C");
    EXPECT_EQ(GetTemperatureUnitLabel(1), L"°F");
    EXPECT_EQ(GetTemperatureUnitLabel(2), L"");
    EXPECT_EQ(GetStressUnitLabel(0), L"MPa");
    EXPECT_EQ(GetStressUnitLabel(1), L"kpsi");
    EXPECT_EQ(GetStressUnitLabel(-1), L"");

    CAppSettings settings;
    settings.m_temperatureUnit = 1;
    SetCurrentSettings(&settings);
    EXPECT_DOUBLE_EQ(ConvertTemperature(0.0, true), 32.0);
    SetCurrentSettings(nullptr);
}

// --- numbers as the user writes them ---------------------------------------------------

TEST(UserNumbers, ValidNumberTextInBothNotations)
{
    struct Case
    {
        wchar_t        sep;
        const wchar_t* text;
        bool           valid;
    };
    const Case cases[] = {
        {L',', L"", true},        {L',', L"  1,5", true},   {L',', L"1e3", true},    {L',', L"-2,5E-1", true},
        {L',', L",5", true},      {L',', L"7,", true},      {L',', L"1,5 ", false},  {L',', L"abc", false},
        {L',', L"1.5", false},    {L',', L"1,2,3", false},  {L',', L"nan", false},   {L',', L"inf", false},
        {L',', L"0x10", false},   {L',', L"1e", false},     {L',', L",", false},     {L',', L" ", false},
        {L'.', L"1.5", true},     {L'.', L"1,5", false},    {L'.', L"+3", true},
    };
    for (const Case& c : cases)
    {
        SeparatorScope scope(c.sep);
        EXPECT_EQ(IsValidNumberText(c.text), c.valid) << CString(c.text) << " with " << CString(c.sep);
    }
    SeparatorScope comma(L',');
    EXPECT_DOUBLE_EQ(*ParseUserNumber(L" -2,5E-1"), -0.25);
    // Only the first 31 characters count, as in the edit fields.
    EXPECT_TRUE(IsValidNumberText(CString(L'1', 31) + L"x"));
}

TEST(UserNumbers, FormattingAndRounding)
{
    {
        SeparatorScope point(L'.');
        const std::pair<double, const wchar_t*> shortCases[] = {
            {2.5, L"2.5"}, {3.0, L"3"}, {0.123456, L"0.12346"}, {1.05, L"1.05"}, {-2.5, L"-2.5"}, {1234.0, L"1234"},
            // stored a hair below their decimal
            {2.4, L"2.4"}, {2.3, L"2.3"}, {0.1 + 0.2, L"0.3"}, {-0.000001, L"0"}};
        for (const auto& [value, text] : shortCases)
            EXPECT_EQ(FormatNumberShort(value), text) << value;
    }
    SeparatorScope comma(L',');
    EXPECT_EQ(FormatNumberShort(2.5), L"2,5");
    EXPECT_EQ(FormatUserNumber(3.14159, 2), L"3,14");
    EXPECT_EQ(OutOfRangeMessage(3.14159), L"Hodnota 3,14 je mimo rozsah!");

    EXPECT_DOUBLE_EQ(RoundToDecimals(2.346, 2), 2.35);
    EXPECT_DOUBLE_EQ(RoundToDecimals(1234.0, -2), 1200.0);
    EXPECT_DOUBLE_EQ(RoundToDecimals(-1.26, 1), -1.2);
    EXPECT_DOUBLE_EQ(RoundHalfUp(-2.5, 0), -2.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(RoundHalfUp(1250.0, -2), 1300.0);
}

// A field counts as typed over when it holds another number than the page wrote into it: a
// digit past the fifth decimal too, but never the rounded text left as it was.
TEST(UserNumbers, TypedOverTheShownText)
{
    SeparatorScope point(L'.');
    struct Case
    {
        const wchar_t* field;
        double         shown;
        bool           typed;
    };
    const Case cases[] = {
        {L"61.987651", 61.98765, true},    {L"61.98765", 61.98765, false},   {L"61.98765", 61.987651234, false},
        {L"61.987652", 61.987651234, true}, {L"720", 500.0, true},           {L"500", 500.0, false},
        {L"932.22222", 932.2222222, false}, {L"932.22", 932.2222222, true}, {L"abc", 500.0, true},
        {L"", 500.0, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsTypedOverShown(CString(c.field), c.shown), c.typed) << CString(c.field) << " over " << c.shown;
        if (const std::optional<double> number = ParseUserNumber(c.field))
        {
            EXPECT_EQ(IsTypedOverShown(*number, c.shown), c.typed) << CString(c.field) << " over " << c.shown;
        }
    }
    // The stored value itself, handed over without its text, is no typing either.
    EXPECT_FALSE(IsTypedOverShown(61.987651234, 61.987651234));
}

TEST(UserNumbers, BoundsChecks)
{
    EXPECT_FALSE(CheckDoubleAboveMin(0.0, 0.0, 100.0));
    EXPECT_TRUE(CheckDoubleAboveMin(100.0, 0.0, 100.0));
    EXPECT_TRUE(CheckDoubleInRange(0.0, 0.0, 100.0));
    EXPECT_TRUE(CheckDoubleInRange(100.0, 0.0, 100.0));
    EXPECT_FALSE(CheckDoubleInRange(100.5, 0.0, 100.0));
    EXPECT_FALSE(CheckDoubleBounds(100.0, 0.0, true, 100.0, false));
    EXPECT_TRUE(CheckDoubleBounds(0.0, 0.0, true, 100.0, false));
}

// --- text and files ------------------------------------------------------------------

TEST(TextHelpers, SplitKeepsEmptyPieces)
{
    using Pieces = std::vector<CString>;
    EXPECT_EQ(SplitText(L"a;b", L";"), (Pieces{L"a", L"b"}));
    EXPECT_EQ(SplitText(L"a;", L";"), (Pieces{L"a", L""}));
    EXPECT_EQ(SplitText(L"", L";"), (Pieces{L""}));
    EXPECT_EQ(SplitText(L"abc", L";"), (Pieces{L"abc"}));
    EXPECT_EQ(SplitText(L"x<>y<><>z", L"<>"), (Pieces{L"x", L"y", L"", L"z"}));
}

TEST_F(TempFolder, DirectoryTreeCopyAndSplit)
{
    const CString deep = at("a/b/c");
    ASSERT_TRUE(CreateDirectoryTree(deep));
    EXPECT_TRUE(PathExists(deep));
    EXPECT_TRUE(EnsureDirectoryExists(deep));
    EXPECT_FALSE(CreateSingleDirectory(deep));  // exists already

    touch("source.txt", "new");
    touch("target.txt", "old");
    EXPECT_FALSE(CopyFileNoOverwrite(at("target.txt"), at("source.txt")));
    std::string kept;
    std::ifstream(m_root / "target.txt") >> kept;
    EXPECT_EQ(kept, "old");
    EXPECT_TRUE(CopyFileNoOverwrite(at("copy.txt"), at("source.txt")));

    EXPECT_TRUE(FileExists(at("*.txt")));
    EXPECT_FALSE(FileExists(at("*.dxs")));
    const std::vector<CString> listed = ListFiles(at("*.txt"));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], at("copy.txt"));

    CString folder, name, extension;
    SplitPathParts(L"/data/projects/Hřídel.v2.DXS", folder, name, extension);
    EXPECT_EQ(folder, L"/data/projects/");
    EXPECT_EQ(name, L"Hřídel.v2");
    EXPECT_EQ(extension, L".DXS");
    SplitPathToFolderAndName(L"plain", folder, name);
    EXPECT_EQ(folder, L"");
    EXPECT_EQ(name, L"plain");
}

TEST_F(TempFolder, TwoNamesOfOneFileAreKnownAsOne)
{
    fs::create_directories(m_root / "jinde");
    touch("X1.DXS");
    touch("jinde/X1.DXS");
    fs::create_symlink(m_root / "X1.DXS", m_root / "odkaz.DXS");
    fs::create_hard_link(m_root / "X1.DXS", m_root / "druhé jméno.DXS");
    const struct
    {
        const char* first;
        const char* second;
        bool        one;
    } cases[] = {
        {"X1.DXS", "X1.DXS", true},
        {"X1.DXS", "jinde/../X1.DXS", true},
        {"X1.DXS", "odkaz.DXS", true},          // a link to it
        {"X1.DXS", "druhé jméno.DXS", true},    // a second name of the same file
        {"X1.DXS", "jinde/X1.DXS", false},      // one name, another folder
        {"nový.DXS", "jinde/../nový.DXS", true},  // not there yet
        {"nový.DXS", "X1.DXS", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        EXPECT_EQ(NameOneFile(m_root / c.first, m_root / c.second), c.one);
    }
    EXPECT_FALSE(NameOneFile(fs::path(), fs::path()));
}

TEST_F(TempFolder, DirectoryTreeStopsAtALevelThatCannotBeMade)
{
    touch("file");
    EXPECT_FALSE(CreateDirectoryTree(at("file/sub/deeper")));
    EXPECT_FALSE(PathExists(at("file/sub")));
}

TEST_F(TempFolder, CalcFolderCleanup)
{
    fs::create_directories(m_root / "DXCalc" / "sub");
    touch("DXCalc/a.tmp");
    touch("DXCalc/b.dat");
    CleanCalcFolder(at("DXCalc/"));
    // Files go; a folder inside keeps itself and so the calculation folder.
    EXPECT_FALSE(fs::exists(m_root / "DXCalc" / "a.tmp"));
    EXPECT_FALSE(fs::exists(m_root / "DXCalc" / "b.dat"));
    EXPECT_TRUE(fs::is_directory(m_root / "DXCalc" / "sub"));

    fs::remove(m_root / "DXCalc" / "sub");
    touch("DXCalc/c.tmp");
    CleanCalcFolder(at("DXCalc/"));
    EXPECT_FALSE(fs::exists(m_root / "DXCalc"));
    CleanCalcFolder(at("DXCalc/"));  // missing: nothing happens
    CleanCalcFolder(L"");
}

TEST_F(TempFolder, DataFilesAcceptTheOlderAlternatives)
{
    const CString db = at("");
    EXPECT_FALSE(CheckDataFiles(db));
    for (const char* name : {"CrStainless.MPR", "CrTool.MPR", "media.med", "RegimeCurves_cz.xdxc"})
        touch(name);
    EXPECT_FALSE(CheckDataFiles(db));  // no cooling-curve database
    touch("CoolingCurves.dxc");
    EXPECT_TRUE(CheckDataFiles(db));
    fs::remove(m_root / "CrTool.MPR");
    EXPECT_FALSE(CheckDataFiles(db));
}

TEST_F(TempFolder, FirstStartWorkspaceKeepsFilesAlreadyThere)
{
    fs::create_directories(m_root / "shipped" / "schemas");
    touch("shipped/media_cz.xmed", "shipped");
    touch("shipped/curve.xsd", "shipped");
    fs::create_directories(m_root / "ws" / "Database");
    touch("ws/Database/media_cz.xmed", "user's");

    ASSERT_TRUE(PrepareWorkspace(at("ws"), at("shipped")));
    for (const char* sub : {"Projects", "Database", "Reports", "Imports"})
        EXPECT_TRUE(fs::is_directory(m_root / "ws" / sub)) << sub;
    std::string text;
    std::ifstream(m_root / "ws/Database/media_cz.xmed") >> text;
    EXPECT_EQ(text, "user's");
    EXPECT_TRUE(fs::exists(m_root / "ws/Database/curve.xsd"));
    EXPECT_FALSE(fs::exists(m_root / "ws/Database/schemas"));
    // No shipped folder: the workspace is made all the same.
    EXPECT_TRUE(PrepareWorkspace(at("ws2/"), at("missing")));
}

// --- prompts -------------------------------------------------------------------------------

TEST_F(TempFolder, FileDialogsStartInTheSettingsFolderOfTheirKindElseTheLastOneUsed)
{
    for (const char* folder : {"Projects", "Reports", "Imports", "elsewhere"})
        std::filesystem::create_directories(m_root / folder);
    CAppSettings settings;
    settings.m_projectsFolder = at("Projects/");
    settings.m_reportsFolder = at("Reports/");
    settings.m_importsFolder = at("Imports/");
    CFileDialogFolders folders(settings);
    CScriptedPrompt    script;
    CPromptScope       scope(script);
    SetFileDialogFolders(&folders);

    const std::filesystem::path elsewhere = m_root / "elsewhere";
    const struct
    {
        FileDialogKind kind;
        CString*       named;
    } kinds[] = {{FileDialogKind::Projects, &settings.m_projectsFolder},
                 {FileDialogKind::Reports, &settings.m_reportsFolder},
                 {FileDialogKind::Imports, &settings.m_importsFolder}};
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(k.named->ToUtf8());
        const std::filesystem::path named(k.named->ToUtf8());
        script.m_fileRequests.clear();
        script.m_files = {elsewhere / "a.txt"};
        EXPECT_EQ(PickFileFor(k.kind, {}), elsewhere / "a.txt");
        // The settings' folder wins over the one last used; a folder the caller names wins over both.
        SFileRequest again;
        PickFileFor(k.kind, again);
        again.folder = m_root;
        PickFileFor(k.kind, again);
        // A folder the settings name that is gone, or none: the one last used of this kind.
        *k.named = at("gone/");
        PickFileFor(k.kind, {});
        k.named->Empty();
        PickFileFor(k.kind, {});
        ASSERT_EQ(script.m_fileRequests.size(), 5u);
        EXPECT_EQ(script.m_fileRequests[0].folder, named);
        EXPECT_EQ(script.m_fileRequests[1].folder, named);
        EXPECT_EQ(script.m_fileRequests[2].folder, m_root);
        EXPECT_EQ(script.m_fileRequests[3].folder, elsewhere);
        EXPECT_EQ(script.m_fileRequests[4].folder, elsewhere);
    }
    // Nothing named and nothing used yet: where the picker chooses.
    EXPECT_EQ(FileDialogStartFolder(CAppSettings(), FileDialogKind::Reports, {}), std::filesystem::path());
    SetFileDialogFolders(nullptr);
}

TEST(Prompts, CatalogueTextWithArgumentsAndScriptedAnswers)
{
    EXPECT_EQ(FormatPromptText(3464, {L"12,50"}), L"Hodnota 12,50 je mimo rozsah!");
    EXPECT_EQ(FormatPromptText(3464, {}), L"Hodnota  je mimo rozsah!");

    CScriptedPrompt script;
    CPromptScope    scope(script);
    script.m_answers = {PromptAnswer::No};
    EXPECT_EQ(Prompts().Prompt(61699, PromptButtons::YesNoCancel), PromptAnswer::No);
    EXPECT_EQ(Prompts().Prompt(38132), PromptAnswer::Ok);                          // script empty: default
    EXPECT_EQ(Prompts().Prompt(3402, PromptButtons::YesNo), PromptAnswer::Yes);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{61699, 38132, 3402}));
    EXPECT_FALSE(Prompts().PickFile({}).has_value());
}

// --- shell rules ----------------------------------------------------------------------

TEST(ShellRules, ToolbarCombosFollowThePage)
{
    using P = ProjectPage;
    EXPECT_TRUE(CoolingCurveComboEnabled(P::CoolingCurves, 0));
    EXPECT_FALSE(CoolingCurveComboEnabled(P::CoolingCurves, -1));
    EXPECT_FALSE(CoolingCurveComboEnabled(P::Steel, 0));
    EXPECT_TRUE(HardnessComboEnabled(P::CoolingCurves, 2, false));
    EXPECT_TRUE(HardnessComboEnabled(P::Bodies, -1, true));
    EXPECT_FALSE(HardnessComboEnabled(P::Bodies, 0, false));
    EXPECT_FALSE(HardnessComboEnabled(P::Tempering, 0, true));

    EXPECT_EQ(ComboSelection(5, 3), 0);  // out of range: the first entry
    EXPECT_EQ(ComboSelection(-1, 3), 0);
    EXPECT_EQ(ComboSelection(2, 3), 2);
    EXPECT_EQ(ComboSelection(0, 0), -1);

    EXPECT_EQ(CurveResultsToolTipId(P::CoolingCurves), 3349u);
    EXPECT_EQ(CurveResultsToolTipId(P::Bodies), 3350u);
    EXPECT_EQ(CurveResultsToolTipId(P::None), 3351u);
    EXPECT_EQ(CurveResultsStatusId(P::None), 3354u);
    EXPECT_EQ(CurveResultsStatusId(P::Steel), 3354u);
}

TEST(ShellRules, MechanicalPropertiesTextsChangeWithTheProjectShown)
{
    using P = ProjectPage;
    // The pages of the projects shown one after another; the last: no project window left.
    const struct
    {
        P             shown;
        bool          changes;
        std::uint32_t toolTip, status;
    } steps[] = {
        {P::Steel, true, 3351, 3354},          {P::Tempering, false, 3351, 3354},
        {P::CoolingCurves, true, 3349, 3352},  {P::CoolingCurves, false, 3349, 3352},
        {P::Bodies, true, 3350, 3353},         {P::CoolingCurves, true, 3349, 3352},
        {P::None, true, 3351, 3354},
    };
    CShownProjectTexts texts;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(static_cast<int>(step.shown));
        EXPECT_EQ(texts.Follow(step.shown), step.changes);
        EXPECT_EQ(texts.ToolTipId(), step.toolTip);
        EXPECT_EQ(texts.StatusId(), step.status);
    }
}

TEST(ShellRules, ThePagePaneHoldsTheLastHintWhileAProjectIsShownAndNothingWithout)
{
    using P = ProjectPage;
    // Hints written (null: none) and the page shown after each.
    const struct
    {
        const wchar_t* hint;
        P              shown;
        bool           changes;
        const wchar_t* pane;
    } steps[] = {
        {L"ocel", P::Steel, true, L"ocel"},
        {L"popouštění", P::Tempering, false, L"popouštění"},
        // The last window closes on a page whose 32823 texts are those of no project.
        {nullptr, P::None, true, L""},
        // A new window writes its hint before the toolkit names it the shown one.
        {L"křivky", P::None, false, L""},
        {nullptr, P::CoolingCurves, true, L"křivky"},
    };
    CShownProjectTexts texts;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(static_cast<int>(step.shown));
        if (step.hint)
            texts.SetPageHint(step.hint);
        EXPECT_EQ(texts.Follow(step.shown), step.changes);
        EXPECT_EQ(texts.PagePaneText(), CString(step.pane));
    }
}

TEST(ShellRules, CtrlTabWrapsRound)
{
    struct Case
    {
        TabKey key;
        bool   shift;
        int    active;
        int    target;
    };
    const Case cases[] = {
        {TabKey::Tab, false, 2, 0},      {TabKey::Tab, true, 0, 2},      {TabKey::PageDown, false, 0, 1},
        {TabKey::PageUp, false, 0, 2},   {TabKey::PageDown, true, 2, 0}, {TabKey::Other, false, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabNavigationTarget(c.key, c.shift, c.active, 3), c.target) << c.active;
    EXPECT_EQ(TabNavigationTarget(TabKey::Tab, false, 0, 0), -1);
}

TEST(ShellRules, CommandsThatReadWriteOrCloseTheProjectTakeWhatWasTypedFirst)
{
    for (int command : {57603, 57604, 32817, 32819, 32820, 32823, 32824, 32825, 32826, 32827, 32828, 32829, 32841, 32844,
                        32850, 32851})
        EXPECT_EQ(TypedInputScopeOf(command), TypedInputScope::ActiveProject) << command;
    for (int command : {57600, 57601, 32839})
        EXPECT_EQ(TypedInputScopeOf(command), TypedInputScope::EveryProject) << command;
    // Help, windows, the converter, the media database; the closes take it in the close.
    for (int command : {32818, 57664, 57669, 57670, 57650, 57651, 32816, 32838, 32845, 32847, 57602, 57665})
        EXPECT_EQ(TypedInputScopeOf(command), TypedInputScope::None) << command;
}

TEST(ShellRules, InputPagesInTabOrder)
{
    const auto pages = InputPages();
    ASSERT_EQ(pages.size(), 5u);
    const std::uint32_t captions[] = {3044, 3196, 3504, 3292, 3194};
    for (size_t i = 0; i < pages.size(); ++i)
    {
        EXPECT_EQ(static_cast<size_t>(pages[i].page), i);
        EXPECT_EQ(pages[i].captionId, captions[i]);
        EXPECT_FALSE(CStringEx(pages[i].statusId).IsEmpty());
    }
    EXPECT_STREQ(HelpPageForContext(0x10000 + 131), "bodies.html");
    EXPECT_STREQ(HelpPageForContext(0x10000 + 128), "cctedit.html");
    EXPECT_STREQ(HelpPageForContext(0x10000 + 57600), "new.html");  // a menu command
    EXPECT_EQ(HelpPageForContext(0x10000 + 32820), nullptr);        // a toolbar button only
    EXPECT_EQ(HelpPageForContext(129), nullptr);                     // a number, no context
}

// --- single instance ---------------------------------------------------------------------

namespace
{
/// A user id that no account of the test machine has.
constexpr uid_t kOtherUser = 12345;

/// Gives aPath to kOtherUser; false where this process may not (it is not root).
bool giveToOtherUser(const fs::path& aPath)
{
    return ::lchown(aPath.c_str(), kOtherUser, kOtherUser) == 0;
}

/// The names in the abstract socket namespace that contain aText, as /proc/net/unix lists them
/// (with '@' for the leading '\0').
std::vector<std::string> abstractNamesWith(const std::string& aText)
{
    std::vector<std::string> names;
    std::ifstream            table("/proc/net/unix");
    for (std::string line; std::getline(table, line);)
        if (const auto at = line.find(" @"); at != std::string::npos && line.find(aText, at) != std::string::npos)
            names.push_back(line.substr(at + 1));
    return names;
}

/// A process of kOtherUser that binds the abstract name aName (listening or not) and holds it
/// until the object ends.
class COtherUsersName
{
public:
    COtherUsersName(const std::string& aName, bool aListen)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_hold) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0)
        {
            ::close(ready[0]);
            ::close(m_hold[1]);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, aName.data() + 1, aName.size() - 1);
            const int  fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bound =
                ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0 &&
                ::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                       static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + aName.size())) == 0 &&
                (!aListen || ::listen(fd, 4) == 0);
            const char answer = bound ? '1' : '0';
            (void)!::write(ready[1], &answer, 1);
            char end;
            (void)!::read(m_hold[0], &end, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_hold[0]);
        char answer = '0';
        m_bound = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~COtherUsersName()
    {
        ::close(m_hold[1]);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    COtherUsersName(const COtherUsersName&) = delete;
    COtherUsersName& operator=(const COtherUsersName&) = delete;

    bool IsBound() const { return m_bound; }

private:
    pid_t m_child = -1;
    int   m_hold[2] = {-1, -1};
    bool  m_bound = false;
};
} // namespace

TEST_F(TempFolder, OneLockHolderAndItsChannel)
{
    CInstanceLock first(m_root);
    CInstanceLock second(m_root);
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());  // the next start becomes the running instance

    const fs::path socket = m_root / "kalorix.sock";
    touch("kalorix.sock");  // left by a crashed instance
    CInstanceChannel channel;
    ASSERT_TRUE(channel.Listen(socket));
    EXPECT_EQ(channel.Poll(), 0);
    EXPECT_TRUE(AskRunningInstanceToRaise(socket));
    EXPECT_TRUE(AskRunningInstanceToRaise(socket));
    EXPECT_EQ(channel.Poll(), 2);
    channel.Close();
    EXPECT_FALSE(fs::exists(socket));
    EXPECT_FALSE(AskRunningInstanceToRaise(socket));
}

TEST_F(TempFolder, TheRunningInstanceKeepsItsLockAndSocketWhenItsFilesAreDeleted)
{
    // Age cleaning of the temporary folder deletes the old files in the instance folder while the
    // program runs; a later start must still find the lock taken and leave the socket alone.
    CInstanceLock first(m_root);
    ASSERT_TRUE(first.TryAcquire());
    const fs::path   socket = m_root / "kalorix.sock";
    CInstanceChannel channel;
    ASSERT_TRUE(channel.Listen(socket));
    touch("PlastromFileManager");
    for (const auto& entry : fs::directory_iterator(m_root))
        if (!entry.is_socket())
            fs::remove(entry.path());

    CInstanceLock second(m_root);
    EXPECT_FALSE(second.TryAcquire());
    CInstanceChannel another;
    EXPECT_FALSE(another.Listen(socket));  // even a lock holder does not take a live socket
    EXPECT_TRUE(AskRunningInstanceToRaise(socket));
    EXPECT_EQ(channel.Poll(), 1);
}

TEST_F(TempFolder, OneLockHolderWhereTheFileSystemGivesNoLock)
{
    // Another holder's lock refuses; any other failure of the lock call leaves a lock that rests
    // on no file system, which still admits one holder at a time.
    for (const int error : CFailingLocks::kErrors)
    {
        SCOPED_TRACE(std::strerror(error));
        CFailingLocks locks(error);
        CInstanceLock first(m_root);
        CInstanceLock second(m_root);
        if (error == EWOULDBLOCK)
        {
            EXPECT_FALSE(first.TryAcquire());
            continue;
        }
        ASSERT_TRUE(first.TryAcquire());
        EXPECT_FALSE(second.TryAcquire());
        first.Release();
        EXPECT_TRUE(second.TryAcquire());
    }
    // A folder missing, under a path too long for a socket's name as it is.
    const fs::path missing = m_root / std::string(120, 'x');
    CInstanceLock  first(missing);
    CInstanceLock  second(missing);
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_TRUE(CInstanceLock(m_root / std::string(120, 'y')).TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

TEST_F(TempFolder, ANameThatAnotherUserHoldsDoesNotRefuseTheStart)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "playing another user's process needs root";
    // Where no file lock is to be had, the lock is a name that any local user may bind first.
    CFailingLocks  locks(ENOLCK);
    const fs::path folder = m_root / "kalorix";
    std::string    name;
    {
        CInstanceLock probe(folder);
        ASSERT_TRUE(probe.TryAcquire());
        const auto names = abstractNamesWith(folder.string());
        ASSERT_EQ(names.size(), 1u);
        name = names.front();
    }
    for (const bool listening : {true, false})
    {
        SCOPED_TRACE(listening ? "a listening socket" : "a socket that does not listen");
        COtherUsersName other(name, listening);
        ASSERT_TRUE(other.IsBound());
        CInstanceLock first(folder);
        CInstanceLock second(folder);
        EXPECT_TRUE(first.TryAcquire());
        EXPECT_FALSE(second.TryAcquire());  // this user's instance still refuses
        first.Release();
        EXPECT_TRUE(second.TryAcquire());
    }
}

namespace
{
/// The address of a name as abstractNamesWith gives it; its length.
socklen_t abstractAddress(const std::string& aName, sockaddr_un& aAddress)
{
    aAddress = sockaddr_un{};
    aAddress.sun_family = AF_UNIX;
    std::memcpy(aAddress.sun_path + 1, aName.data() + 1, aName.size() - 1);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + aName.size());
}

/// The abstract name of the lock on aFolder where no file lock is to be had.
std::string lockNameOf(const fs::path& aFolder)
{
    CInstanceLock probe(aFolder);
    EXPECT_TRUE(probe.TryAcquire());
    const auto names = abstractNamesWith(aFolder.string());
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::string() : names.front();
}
} // namespace

TEST_F(TempFolder, AStartFindsTheNameHeldWhateverTheQueueOfItsHolder)
{
    CFailingLocks  locks(ENOLCK);
    const fs::path folder = m_root / "kalorix";
    sockaddr_un    address;
    const socklen_t length = abstractAddress(lockNameOf(folder), address);
    CInstanceLock   first(folder);
    ASSERT_TRUE(first.TryAcquire());

    // Starts that are refused, or anyone, connect and go: while the holder takes none, its
    // queue fills up, and a full queue still says that the name is held.
    std::vector<int> waiting;
    for (int n = 0; n < 70000; ++n)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        {
            EXPECT_EQ(errno, EAGAIN);
            ::close(fd);
            break;
        }
        waiting.push_back(fd);
    }
    ASSERT_GT(waiting.size(), 1u);
    CInstanceLock second(folder);
    EXPECT_FALSE(second.TryAcquire());

    // The holder takes and closes every waiting connection: each ends, and the queue is free.
    EXPECT_GE(first.AcceptWaiting(), static_cast<int>(waiting.size()));
    char byte;
    EXPECT_EQ(::recv(waiting.front(), &byte, 1, MSG_DONTWAIT), 0);
    EXPECT_EQ(::recv(waiting.back(), &byte, 1, MSG_DONTWAIT), 0);
    for (const int fd : waiting)
        ::close(fd);
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_EQ(first.AcceptWaiting(), 1);  // the refused start's own question
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

TEST_F(TempFolder, ANameBoundButNotYetListeningIsWaitedForNotSkipped)
{
    CFailingLocks  locks(ENOLCK);
    const fs::path folder = m_root / "kalorix";
    sockaddr_un    address;
    const socklen_t length = abstractAddress(lockNameOf(folder), address);

    // Another start of this user's between its bind and its listen.
    const int starting = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::bind(starting, reinterpret_cast<const sockaddr*>(&address), length), 0) << std::strerror(errno);
    std::thread listens([starting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ::listen(starting, 4);
    });
    CInstanceLock second(folder);
    EXPECT_FALSE(second.TryAcquire());
    listens.join();
    EXPECT_TRUE(abstractNamesWith(folder.string() + "-1").empty());  // no second name taken
    ::close(starting);
    EXPECT_TRUE(second.TryAcquire());
}

namespace
{
/// Sets (or with nullopt removes) environment variables for one test and restores them.
class EnvScope
{
public:
    EnvScope(std::initializer_list<std::pair<const char*, std::optional<std::string>>> aValues)
    {
        for (const auto& [name, value] : aValues)
        {
            const char* before = std::getenv(name);
            m_before.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            set(name, value);
        }
    }
    ~EnvScope()
    {
        for (const auto& [name, value] : m_before)
            set(name.c_str(), value);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    static void set(const char* aName, const std::optional<std::string>& aValue)
    {
        if (aValue)
            ::setenv(aName, aValue->c_str(), 1);
        else
            ::unsetenv(aName);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_before;
};
} // namespace

TEST_F(TempFolder, InstanceFolderWithoutARuntimeFolderIsPrivateAndLocal)
{
    const fs::path home = m_root / "home";
    const fs::path temp = m_root / "tmp";
    fs::create_directories(temp);
    EnvScope env{{"XDG_RUNTIME_DIR", std::nullopt},
                 {"KALORIX_TMPDIR", temp.string()},
                 {"HOME", home.string()},
                 {"XDG_CONFIG_HOME", (home / ".config").string()}};
    const std::string base = "kalorix-" + std::to_string(::getuid());
    const fs::path    local = temp / base;
    const fs::path    next = temp / (base + "-1");
    const auto        privateFolder = [](const fs::path& aFolder) {
        return fs::create_directory(aFolder) && ::chmod(aFolder.c_str(), 0700) == 0;
    };

    // What stands at the local folder's places before the start, and the folder taken: a place
    // that is not the user's own private folder only moves it on to the next name.
    const fs::path elsewhere = m_root / "elsewhere";
    const struct
    {
        const char*           what;
        std::function<bool()> prepare;  ///< false: cannot be played here
        fs::path              expected;
    } cases[] = {
        {"nothing", [] { return true; }, local},
        {"our private folder", [&] { return privateFolder(local); }, local},
        {"a folder others may enter", [&] { return fs::create_directory(local) && ::chmod(local.c_str(), 0755) == 0; },
         next},
        {"a file", [&] { return std::ofstream(local).good(); }, next},
        {"a link to a private folder",
         [&] { return privateFolder(elsewhere) && (fs::create_directory_symlink(elsewhere, local), true); }, next},
        {"another user's folder", [&] { return privateFolder(local) && giveToOtherUser(local); }, next},
        {"another user's folders under two names",
         [&] { return privateFolder(local) && giveToOtherUser(local) && privateFolder(next) && giveToOtherUser(next); },
         temp / (base + "-2")},
    };
    std::string skipped;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(temp))
            fs::remove_all(entry.path());
        fs::remove_all(elsewhere);
        if (!c.prepare())
        {
            skipped += std::string(skipped.empty() ? "" : ", ") + c.what;
            continue;
        }
        const fs::path folder = InstanceFolder();
        EXPECT_EQ(folder, c.expected);
        EXPECT_EQ(InstanceFolder(), folder);  // the next start finds the same place
        EXPECT_FALSE(fs::exists(home));
        struct stat info;
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::getuid());
        EXPECT_EQ(info.st_mode & 07777, 0700u);
    }

    // Every name taken by others: a private folder of its own under the temporary folder, still
    // not the home, so that this start goes on.
    for (const auto& entry : fs::directory_iterator(temp))
        fs::remove_all(entry.path());
    for (int n = 0; n < 100; ++n)
        std::ofstream(temp / (n == 0 ? base : base + "-" + std::to_string(n)));
    const fs::path folder = InstanceFolder();
    EXPECT_EQ(folder.parent_path(), temp);
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(folder)));
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(home));

    if (!skipped.empty())
        GTEST_SKIP() << "cases that need root, not played: " << skipped;
}

// Sessions with a runtime folder or without, and with any temporary folder (TMPDIR), find the
// same instance folder: the user's.
TEST_F(TempFolder, InstanceFolderIsTheUsersWhateverTheSession)
{
    const fs::path shared = m_root / "shared";
    const fs::path runtime = m_root / "run";
    const fs::path temp = m_root / "tmp";
    const fs::path otherTemp = m_root / "tmp2";
    for (const fs::path& folder : {shared, runtime, temp, otherTemp})
    {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
    }
    EnvScope       common{{"KALORIX_TMPDIR", shared.string()}, {"TMPDIR", temp.string()}, {"XDG_RUNTIME_DIR", runtime.string()}};
    const fs::path withRuntime = InstanceFolder();
    EXPECT_EQ(withRuntime, shared / ("kalorix-" + std::to_string(::getuid())));
    {
        EnvScope without{{"XDG_RUNTIME_DIR", std::nullopt}};
        EXPECT_EQ(InstanceFolder(), withRuntime);
    }
    for (const std::optional<std::string>& tmpdir : {std::optional<std::string>(otherTemp.string()),
                                                     std::optional<std::string>(), std::optional<std::string>("/")})
    {
        EnvScope another{{"TMPDIR", tmpdir}};
        EXPECT_EQ(InstanceFolder(), withRuntime) << tmpdir.value_or("(no TMPDIR)");
    }
    for (const fs::path& unused : {runtime, temp, otherTemp})
        EXPECT_TRUE(fs::is_empty(unused)) << unused;
}

// The shared folder of the instance folders: KALORIX_TMPDIR where the program's socket fits in
// any folder made there, else /tmp, with the reason; never TMPDIR.
TEST(InstanceRoot, TakesTheSettingOnlyWhereTheSocketFits)
{
    EnvScope          temp{{"TMPDIR", "/var/tmp"}};
    const std::string fits(40, 'a');
    const struct
    {
        std::optional<std::string> setting;
        fs::path                   root;
        const char*                why;  ///< in the reason given; null: none
    } cases[] = {
        {std::nullopt, "/tmp", nullptr},
        {"", "/tmp", nullptr},
        {"/run/kx", "/run/kx", nullptr},
        {"/var/tmp/", "/var/tmp/", nullptr},
        {"/" + fits, "/" + fits, nullptr},
        {"relative/tmp", "/tmp", "not an absolute path"},
        {"/" + std::string(100, 'a'), "/tmp", "too long a path for the program's socket"},
        {"/" + std::string(80, 'a'), "/tmp", "too long a path for the program's socket"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setting.value_or("(unset)"));
        std::string why = "left over";
        const fs::path root = InstanceRoot(c.setting ? c.setting->c_str() : nullptr, &why);
        EXPECT_EQ(root, c.root);
        if (c.why)
        {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_NE(why.find(*c.setting), std::string::npos) << why;
        }
        else
            EXPECT_EQ(why, "");
        // The last folder that InstanceFolder may make there still has room for the socket.
        const std::string last = "kalorix-" + std::to_string(::getuid()) + "-16-XXXXXX";
        EXPECT_TRUE(FitsSocketAddress(InstanceSocket(root / last))) << root;
    }
    EXPECT_TRUE(FitsSocketAddress("/" + std::string(106, 'a')));
    EXPECT_FALSE(FitsSocketAddress("/" + std::string(107, 'a')));
}

// --- project document behind the seam ---------------------------------------------------

namespace
{
void addCurve(CDurenoxDoc& aDoc, const wchar_t* aName)
{
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = aName;
    for (auto [time, temperature] : {std::pair{0.0, 850.0}, std::pair{600.0, 20.0}})
    {
        curve->times.Add(time);
        curve->temperatures.Add(temperature);
        curve->pointFlags.Add(1);
    }
    aDoc.curves.Add(std::move(curve));
}

/// Makes aSettings the program's settings for one test.
class SettingsScope
{
public:
    explicit SettingsScope(CAppSettings& aSettings) { SetCurrentSettings(&aSettings); }
    ~SettingsScope() { SetCurrentSettings(nullptr); }
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;
};

std::string fileText(const fs::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

TEST_F(TempFolder, DurenoxProjectRoundTripThroughTheProjectFile)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxProject project;
    project.NewProject();
    EXPECT_TRUE(project.CoolingCurveNames().empty());
    EXPECT_EQ(project.CurrentCoolingCurve(), -1);
    addCurve(project.Document(), L"voda 20 °C");
    addCurve(project.Document(), L"olej");
    project.SetCurrentCoolingCurve(1);
    project.SetHardnessScale(2);
    project.SetModified(true);
    const fs::path file = m_root / "Hřídel.DXS";
    ASSERT_TRUE(project.Save(file).ok);
    EXPECT_FALSE(project.IsModified());

    CDurenoxProject loaded;
    const SDocumentResult read = loaded.Load(file);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.messageId, 0u);
    EXPECT_EQ(loaded.CoolingCurveNames(), (std::vector<CString>{L"voda 20 °C", L"olej"}));
    EXPECT_EQ(loaded.CurrentCoolingCurve(), 1);
    EXPECT_EQ(loaded.HardnessScale(), 2);
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_TRUE(script.m_shown.empty());

    // Values the document's lists cannot hold are not taken.
    for (int index : {-2, 2})
        loaded.SetCurrentCoolingCurve(index);
    EXPECT_EQ(loaded.CurrentCoolingCurve(), 1);
    loaded.SetCurrentCoolingCurve(-1);
    EXPECT_EQ(loaded.CurrentCoolingCurve(), -1);
    for (int scale : {-1, 4})
        loaded.SetHardnessScale(scale);
    EXPECT_EQ(loaded.HardnessScale(), 2);
}

TEST_F(TempFolder, DurenoxProjectFilesThatFail)
{
    CScriptedPrompt script;
    CPromptScope    scope(script);
    CDurenoxProject project;
    addCurve(project.Document(), L"voda");
    const fs::path file = m_root / "p.DXS";
    ASSERT_TRUE(project.Save(file).ok);

    // Unreadable files change nothing and leave their message to the shell.
    touch("bad.DXS", "not a project");
    for (const fs::path& bad : {m_root / "bad.DXS", m_root / "missing.DXS"})
    {
        SCOPED_TRACE(bad.filename().string());
        const SDocumentResult result = project.Load(bad);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messageId, 3394u);
        EXPECT_EQ(project.CoolingCurveNames().size(), 1u);
        EXPECT_FALSE(project.IsModified());
    }
    EXPECT_TRUE(script.m_shown.empty());

    // A file damaged after its header opens with what was read; the document has told the user.
    const std::string whole = fileText(file);
    touch("cut.DXS", whole.substr(0, whole.size() / 2));
    CDurenoxProject damaged;
    const SDocumentResult partial = damaged.Load(m_root / "cut.DXS");
    EXPECT_TRUE(partial.ok);
    EXPECT_EQ(partial.messageId, 0u);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3418}));
    EXPECT_TRUE(damaged.IsModified());

    const fs::path        nowhere = m_root / "no" / "such" / "folder.DXS";
    const SDocumentResult failed = project.Save(nowhere);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messageId, 61698u);
    EXPECT_EQ(failed.messageArgs, (std::vector<CString>{CString::FromUtf8(nowhere.string())}));
    EXPECT_EQ(fileText(file), whole);
}

TEST_F(TempFolder, DurenoxProjectPagesBodyAndBusy)
{
    // The document numbers its pages in an order of its own.
    const std::pair<ProjectPage, size_t> pages[] = {{ProjectPage::Bodies, 1},    {ProjectPage::CoolingCurves, 2},
                                                    {ProjectPage::Tempering, 3}, {ProjectPage::Steel, 4},
                                                    {ProjectPage::CoolingCalc, 5}};
    CDurenoxProject project;
    EXPECT_EQ(project.ActivePage(), ProjectPage::None);
    for (auto [page, flag] : pages)
    {
        SCOPED_TRACE(flag);
        project.SetActivePage(page);
        EXPECT_EQ(project.ActivePage(), page);
        for (size_t i = 0; i < project.Document().pageFlags.size(); ++i)
            EXPECT_EQ(project.Document().pageFlags[i], i == flag ? 1 : 0);
    }
    project.SetActivePage(ProjectPage::None);
    EXPECT_EQ(project.ActivePage(), ProjectPage::None);

    // The page belongs to the window: a new or opened project keeps it.
    project.SetActivePage(ProjectPage::Tempering);
    project.NewProject();
    EXPECT_EQ(project.ActivePage(), ProjectPage::Tempering);
    ASSERT_TRUE(project.Save(m_root / "p.DXS").ok);
    CDurenoxProject other;
    other.SetActivePage(ProjectPage::Bodies);
    ASSERT_TRUE(other.Load(m_root / "p.DXS").ok);
    EXPECT_EQ(other.ActivePage(), ProjectPage::Bodies);

    // Structure computed: the current 2D calculation's results are valid.
    CDurenoxDoc& doc = project.Document();
    EXPECT_FALSE(project.CurrentBodyStructureComputed());
    for (int valid : {0, 1})
    {
        doc.projects.Add(std::make_unique<C2DFEMProject25>());
        doc.projects[valid]->resultsValid = valid;
    }
    for (int body : {-1, 0, 1, 2})
    {
        doc.config.currentBody = body;
        EXPECT_EQ(project.CurrentBodyStructureComputed(), body == 1) << body;
    }

    EXPECT_FALSE(project.IsBusy());
    doc.busy = 1;
    EXPECT_TRUE(project.IsBusy());
}

TEST_F(TempFolder, DurenoxProjectFindsItsReportInTheSettingsFolder)
{
    CAppSettings settings;
    settings.m_reportsFolder = CString::FromUtf8((m_root / "Reports").string() + "/");
    const SettingsScope scope(settings);
    {
        CDurenoxProject project;
        EXPECT_EQ(project.Document().GetReportsFolder(), m_root / "Reports" / "");
        ASSERT_TRUE(project.Save(m_root / "Hřídel.DXS").ok);
        // The project's report, made once it has its name.
        fs::create_directories(m_root / "Reports" / "Hřídel");
        touch("Reports/Hřídel/Hřídel.html", "<html/>");
        CDurenoxProject loaded;
        ASSERT_TRUE(loaded.Load(m_root / "Hřídel.DXS").ok);
        EXPECT_TRUE(loaded.Document().reportExists);

        // A folder changed in the settings holds from the next file operation on.
        settings.m_reportsFolder = CString::FromUtf8((m_root / "Other").string() + "/");
        loaded.NewProject();
        EXPECT_EQ(loaded.Document().GetReportsFolder(), m_root / "Other" / "");
        ASSERT_TRUE(loaded.Load(m_root / "Hřídel.DXS").ok);
        EXPECT_FALSE(loaded.Document().reportExists);
    }
}
