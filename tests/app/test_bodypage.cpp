// The heat-treated body page's decisions without windows: texts, preview model, list commands
// and the tempering fields, on bodies built in memory.
#include "app/core/bodypage.h"
#include "app/core/coolingpage.h"
#include "app/core/coolingpoints.h"
#include "app/core/hardeningpage.h"

#include "inputtestsupport.h"

#include "contour/model/mesh.h"
#include "project/fem2d/femproject.h"
#include "thermal/cooling/pointfields.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

namespace
{
/// A body of the own calculation: a 40 × 20 mm bar of two elements over six nodes whose
/// histories hold aTimes (temperatures falling from 850 °C).
std::unique_ptr<C2DFEMProject25> MakeBar(const std::vector<double>& aTimes, const CString& aName = L"tyč")
{
    // The current body and its fields are left at their constructed defaults where nothing is set
    // here, so a test that relies on a tempering or a length must set it, or expect the default of
    // 1.0 h and 500 °C.
    auto body = std::make_unique<C2DFEMProject25>();
    body->name = aName;
    body->source = C2DFEMProject25::kOwnCalculation;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function must hand back the body.
    EXPECT_TRUE(body->shape.BuildDefault(kShapeBar, 1));
    body->shape.GetSide(0)->value = 40.0;
    body->shape.GetSide(1)->value = 20.0;
    body->shapeType = kShapeBar;
    body->maxTemperature = 850.0;
    body->minTemperature = 20.0;
    // Two rows of three nodes: index i sits in column i % 3 and row i / 3, so index 4 lies at x =
    // 0.01, y = 0.01. Six nodes are what the two elements below need.
    for (int i = 0; i < 6; ++i)
    {
        auto node = std::make_unique<C2DNode23>();
        node->x = 0.01 * (i % 3);
        node->y = 0.01 * (i / 3);
        CArray<double> temperatures, times;
        for (std::size_t k = 0; k < aTimes.size(); ++k)
        {
            // Each step is 10 °C colder and each node 1 °C colder than the one before, so a value
            // tells which node and step it came from: index 1 at step 3 holds 850 - 30 - 1 = 819
            // °C.
            temperatures.Add(850.0 - 10.0 * static_cast<double>(k) - i);
            times.Add(aTimes[k]);
        }
        node->SetHistory(temperatures, times);
        body->nodes.Add(std::move(node));
    }
    // Elements name their nodes by numbers from 1, not by index: {1, 2, 5, 4} is the left cell
    // with indices 0, 1, 4, 3. Number 3 (index 2) belongs to the second element alone, which the
    // test of excluded elements relies on.
    for (const std::vector<int>& numbers : {std::vector<int>{1, 2, 5, 4}, std::vector<int>{2, 3, 6, 5}})
    {
        auto element = std::make_unique<C2DElement>();
        for (int n : numbers)
            element->nodes.Add(n);
        body->elements.Add(std::move(element));
    }
    return body;
}

// Fixture over the document of InputPageTest. It empties the bodies and regimes first, so the body
// added first has index 0 and list row 1.
class BodyPageTest : public InputPageTest
{
protected:
    BodyPageTest()
    {
        m_doc.projects.RemoveAll();
        m_doc.regimes.RemoveAll();
    }
    void addBodies(std::initializer_list<const wchar_t*> aNames)
    {
        // Two times give every body two steps in its node histories, but its list of time steps
        // stays empty; the balance button depends on that list.
        for (const wchar_t* name : aNames)
            m_doc.projects.Add(MakeBar({0.0, 1.0}, name));
    }
    // The names in list order, by which the tests see which body was moved, deleted or renamed.
    std::vector<CString> names() const
    {
        std::vector<CString> all;
        for (int i = 0; i < m_doc.projects.GetSize(); ++i)
            all.push_back(m_doc.projects[i]->name);
        return all;
    }
};
} // namespace

// --- texts ----------------------------------------------------------------------------------------

TEST(BodyPageTexts, TimeStepsShowSevenDigits)
{
    // The decimals shrink as the whole part grows, keeping seven digits: 120 has three before the
    // point and four after. From 1234567 on no decimals are left, and a longer whole part is shown
    // in full, not cut.
    const std::pair<double, const wchar_t*> cases[] = {
        {0.0, L"0.000000 sec"},     {0.5, L"0.500000 sec"},   {1.5, L"1.500000 sec"},
        {120.0, L"120.0000 sec"},   {3600.0, L"3600.000 sec"}, {1234567.0, L"1234567 sec"},
        {12345678.0, L"12345678 sec"},
    };
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(FormatTimeStep(time), CString(expected)) << time;
}

TEST(BodyPageTexts, PreviewDecimalsFollowTheSmallestPositiveStep)
{
    // The decimals reach the first nonzero digit of the smallest step: 10 needs none, 0.25 one and
    // 0.05 two. A single time or equal times have no positive step and get none, and a step of
    // 1e-12 stops at six.
    const std::pair<std::vector<double>, const wchar_t*> cases[] = {
        {{0.0, 0.5, 1.0, 1.5}, L"%.1lf"},
        {{0.0, 10.0, 20.0}, L"%.0lf"},
        {{0.0, 0.25, 1.0}, L"%.1lf"},
        {{0.0, 0.05, 1.0}, L"%.2lf"},
        {{7.0}, L"%.0lf"},
        // Repeated and unordered times used to make the search run for ever.
        {{5.0, 5.0, 5.0}, L"%.0lf"},
        {{0.0, 0.5, 0.5, 1.0}, L"%.1lf"},
        {{3.0, 2.0, 1.0}, L"%.0lf"},
        {{0.0, 1e-12}, L"%.6lf"},
    };
    for (const auto& [times, expected] : cases)
        EXPECT_EQ(FormatPreviewTime(*MakeBar(times)), CString(expected)) << times.size() << " times";
}

TEST_F(BodyPageTest, DescriptionOfABarOfTheOwnCalculation)
{
    // The description prints its time stamp in local time, so the zone is fixed to make the
    // expected hour hold on any machine; tzset makes the C library read the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    auto body = MakeBar({0.0, 1.0});
    body->timeStamp = 1700000000;  // 14.11.2023 22:13 UTC
    // Steel type 17 gives the group line of the text. The contents come out in the text's own
    // order, not in that of these assignments: Ni + Cu stands before Mo.
    SMetContext& steel = *body->metalurg.GetContext();
    steel.MetalurgType = 17;
    steel.C = 0.42;
    steel.Mn = 0.75;
    steel.Cr = 1.05;
    steel.Mo = 0.2;
    steel.Ni = 0.25;  // the model's nickel: 0.10 and the copper's 0.15
    // The grain size keeps its line even at zero, as 0.00.
    steel.Grain = 0.0;
    body->shape.name = L"tyč obdélníková";
    body->resultsValid = 1;
    // The tempering sentence is built from the result fields, those of the finished run: 1.5 h is
    // told as 90 minutes.
    body->resultTemperMode = C2DFEMProject25::kSimpleTempering;
    body->resultTemperTime = 1.5;
    body->resultTemperTemperature = 550.0;
    // Names that the default shape brings with it are read back from the body, so the expected
    // text does not depend on how they are worded.
    const CString medium = body->shape.GetSide(0)->GetSectionAt(0)->medium.name;
    const CString side0 = body->shape.GetSide(0)->name, side1 = body->shape.GetSide(1)->name;

    const CString expected = CString(L"14.11.2023 22:13\r\n"
                                     L"Vlastnosti oceli:\r\n"
                                     L"uhlíkové a legované oceli\r\n"
                                     L"C = 0.42\r\nMn = 0.75\r\nCr = 1.05\r\nNi + Cu = 0.25\r\nMo = 0.20\r\n"
                                     L"Velikost zrna = 0.00\r\n"
                                     L"Tepelně zpracovávané těleso:\r\n"
                                     L"tyč obdélníková, 850.0 °C\r\n"
                                     L"A = 40.0 mm, B = 20.0 mm\r\n"
                                     L"Podmínky ochlazování:\r\n"
                                     L"Ochlazovací sekvence 1: 100.0 s\r\n") +
                             side0 + L": " + medium + L"\r\n" + side1 + L": " + medium + L"\r\n" +
                             L"Popouštění 90 minut na teplotě 550 °C!\r\n";
    // A mismatch here does not end the test, so the time zone is still cleared below for the tests
    // that follow.
    EXPECT_EQ(BuildBodyDescription(*body), expected);
    unsetenv("TZ");
    tzset();
}

TEST_F(BodyPageTest, DescriptionNamesTheRegimeTheResultsWereTemperedWith)
{
    auto body = MakeBar({0.0, 1.0});
    body->resultsValid = 1;
    // The mode of the results selects the regime line, and its name comes from the regime kept in
    // the body, not from the name chosen for the next run.
    body->resultTemperMode = C2DFEMProject25::kRegimeTempering;
    body->temperRegime.name = L"šachtová pec 600";
    // Another regime chosen (or pasted) for the next run since.
    body->regimeName = L"komorová pec 550";
    const CString description = BuildBodyDescription(*body);
    EXPECT_NE(description.Find(L"Teplotní režim popouštění : šachtová pec 600\r\n"), -1) << description.str();
    EXPECT_EQ(description.Find(L"komorová pec 550"), -1);
}

TEST_F(BodyPageTest, DescriptionOfAnImportNamesNoBody)
{
    auto body = MakeBar({0.0});
    body->source = C2DFEMProject25::kFormingImport;
    body->metalurg.GetContext()->MetalurgType = 99;  // no group line
    const CString text = BuildBodyDescription(*body);
    EXPECT_EQ(text.Find(L"Tepelně zpracovávané"), -1);
    // This looks for nickel on a line of its own; a joint line "Ni + Cu =" would not match the
    // searched text.
    EXPECT_EQ(text.Find(L"Ni ="), -1);
    EXPECT_NE(text.Find(L"Velikost zrna = 0.00\r\n"), -1);
}

// --- preview --------------------------------------------------------------------------------------

TEST_F(BodyPageTest, PreviewOfTheLastStepWithItsTimeAndFahrenheitValues)
{
    useFahrenheit();
    auto               body = MakeBar({0.0, 0.5, 1.0, 1.5});
    // Step 3 is the last of the four times. The smallest step of 0.5 s gives the time text one
    // decimal, hence 1.5 sec.
    const SBodyPreview preview = BuildPreviewModel(*body, 3, true, true);
    ASSERT_TRUE(preview.model);
    EXPECT_EQ(preview.timeText, L"Teploty v čase: 1.5 sec");
    const ContourSpace::CFEMModel& model = *preview.model;
    EXPECT_EQ(model.valueRangeGiven, 1);
    EXPECT_EQ(model.showAll, 1);
    EXPECT_EQ(model.modelKind, 1);
    // The range comes from the body's own limits, converted as the values are: 20 °C becomes 68 °F
    // and 850 °C becomes 1562 °F.
    EXPECT_DOUBLE_EQ(model.minimum, 68.0);
    EXPECT_DOUBLE_EQ(model.maximum, 1562.0);
    ASSERT_EQ(model.GetBodyCount(), 1);
    const ContourSpace::CFEMBody& scalar = *model.GetBody(0);
    EXPECT_EQ(scalar.type, ContourSpace::CFEMBody::Scalar);
    ASSERT_EQ(scalar.nodes->GetCount(), 6);
    EXPECT_EQ(scalar.elements->GetCount(), 2);
    // Index 1 at step 3 holds 819 °C, that is 1506.2 °F, so both the choice of the step and the
    // conversion are checked.
    EXPECT_DOUBLE_EQ(scalar.values[1], CelsiusToFahrenheit(850.0 - 30.0 - 1.0));

    // A step beyond a node's history takes the lowest temperature.
    const SBodyPreview beyond = BuildPreviewModel(*body, 9, false, false);
    // The histories have four values, so step 9 falls back to the body's minimum of 20 °C, shown
    // as 68 °F.
    EXPECT_DOUBLE_EQ(beyond.model->GetBody(0)->values[0], 68.0);
    EXPECT_TRUE(beyond.timeText.IsEmpty());
}

TEST_F(BodyPageTest, PreviewFlagsElementsOfNodesWithoutValueAndRefusesADamagedMesh)
{
    auto body = MakeBar({0.0, 1.0});
    // Node 3 (only in the second element) lost its last value.
    CArray<double> one;
    // One array serves as temperatures and as times, since only its length of one matters: step 1
    // is then missing for this node alone.
    one.Add(850.0);
    body->nodes[2]->SetHistory(one, one);
    const SBodyPreview preview = BuildPreviewModel(*body, 1, false, false);
    ASSERT_TRUE(preview.model);
    const ContourSpace::CMeshElements& elements = *preview.model->GetBody(0)->elements;
    EXPECT_EQ(elements.GetAt(0)->IsExcluded(), 0);
    EXPECT_EQ(elements.GetAt(1)->IsExcluded(), 1);
    // The node still gets a number, the body's minimum, so the values stay in line with the nodes;
    // excluding its element is what marks the gap.
    EXPECT_DOUBLE_EQ(preview.model->GetBody(0)->values[2], 20.0);

    // This replaces number 6 in a mesh of six nodes. A missing value costs one element, but a node
    // number out of range refuses the whole model, even at step 0 where every node has a value.
    body->elements[1]->nodes[2] = 99;  // no such node
    EXPECT_FALSE(BuildPreviewModel(*body, 0, false, false).model);
}

TEST_F(BodyPageTest, PreviewKindByShapeAndSource)
{
    struct Case
    {
        int source, shape, bodyKind, kind;
    };
    // For source 2 the shape decides and for source 4 the body kind does: -2 gives 0 and -1 gives
    // 1. Shape 12 of source 2 and source 7 have no kind and give -1.
    const Case cases[] = {{2, kShapeBar, 0, 1},       {2, kShapeCylinder, 0, 0}, {2, kShapeRing, 0, 0},
                          {2, kShapeRail136RE, 0, 1}, {2, 12, 0, -1},           {3, -1, 0, 1},
                          {4, -1, -2, 0},             {4, -1, -1, 1},           {7, kShapeBar, 0, -1}};
    for (const Case& c : cases)
    {
        C2DFEMProject25 body;
        body.source = c.source;
        body.shape.type = c.shape;
        body.bodyKind = c.bodyKind;
        EXPECT_EQ(PreviewModelKind(body), c.kind) << c.source << "/" << c.shape;
    }
}

TEST_F(BodyPageTest, PageWithoutBodiesHasNoPreviewNorButtons)
{
    CBodyPage page(m_doc);
    // The stored index points past the empty list, so the page has to answer -1 instead of passing
    // it on to code that would read body 0.
    m_doc.config.currentBody = 0;
    EXPECT_EQ(page.GetCurrentIndex(), -1);
    EXPECT_FALSE(page.BuildPreview(0, false).model);
    EXPECT_TRUE(page.GetTimeSteps().empty());
    EXPECT_FALSE(page.IsBalanceEnabled());
    EXPECT_FALSE(page.IsProfileButtonEnabled());
    // Without a body the fields still get values to show, the same 60 minutes and 500 °C that a
    // new body has.
    const STemperingFields fields = page.LoadTemperingTime();
    EXPECT_EQ(fields.minutes, 60.0);
    EXPECT_EQ(fields.temperature, 500.0);
}

// --- list commands --------------------------------------------------------------------------------

TEST_F(BodyPageTest, MenuEnablingByRow)
{
    addBodies({L"a", L"b", L"c"});
    CBodyPage page(m_doc);
    // Rows 0 (header) to 3 of three bodies: delete, insert, up, down, copy, paste, paste down.
    const std::vector<std::vector<bool>> withoutCopy = {
        {false, true, false, false, true, false, false},
        {true, true, false, true, true, false, false},
        {true, true, true, true, true, false, false},
        {true, true, true, false, true, false, false},
    };
    for (int row = 0; row < 4; ++row)
    {
        const std::vector<SBodyMenuItem> menu = page.GetMenu(row);
        ASSERT_EQ(menu.size(), 7u);
        for (std::size_t i = 0; i < menu.size(); ++i)
            EXPECT_EQ(menu[i].enabled, withoutCopy[static_cast<std::size_t>(row)][i]) << "row " << row << " item " << i;
    }
    EXPECT_EQ(page.GetMenu(1)[0].textId, 3439u);
    EXPECT_EQ(page.GetMenu(1)[6].command, kCmdBodyTemperingPasteDown);

    // A copy made on one row serves the others. Pasting down covers the chosen row and those below
    // it, so it is disabled on the last row, where plain paste does the same.
    page.ExecuteCommand(kCmdBodyTemperingCopy, 2);
    EXPECT_TRUE(page.HasTemperingCopy());
    EXPECT_TRUE(page.IsCommandEnabled(kCmdBodyTemperingPaste, 3));
    EXPECT_FALSE(page.IsCommandEnabled(kCmdBodyTemperingPasteDown, 3));
    EXPECT_TRUE(page.IsCommandEnabled(kCmdBodyTemperingPasteDown, 2));
}

TEST_F(BodyPageTest, DeletingBodies)
{
    addBodies({L"a", L"b", L"c"});
    CBodyPage page(m_doc);
    page.SetCurrent(0);

    // The scripted prompt needs its answer queued before the command that asks. Cancel must leave
    // the list and the modified flag alone and make the command return false.
    m_prompt.m_answers.push_back(PromptAnswer::Cancel);
    EXPECT_FALSE(page.ExecuteCommand(kCmdBodyDelete, 1));
    EXPECT_EQ(m_doc.projects.GetSize(), 3);
    EXPECT_FALSE(m_doc.IsModified());

    // The current first body goes: the new first body is current.
    m_prompt.m_answers.push_back(PromptAnswer::Ok);
    EXPECT_TRUE(page.ExecuteCommand(kCmdBodyDelete, 1));
    EXPECT_EQ(names(), (std::vector<CString>{L"b", L"c"}));
    EXPECT_EQ(page.GetCurrentIndex(), 0);
    EXPECT_TRUE(m_doc.IsModified());
    // Taking the last entry of an empty list is undefined, so the test stops here if no question
    // was asked.
    ASSERT_FALSE(m_prompt.m_shown.empty());
    EXPECT_EQ(m_prompt.m_shown.back().id, 3303u);
    // The default answer is Cancel, so confirming the question without a choice deletes nothing;
    // its argument names the body, here the deleted "a".
    EXPECT_EQ(DefaultAnswer(m_prompt.m_shown.back()), PromptAnswer::Cancel);
    EXPECT_EQ(m_prompt.m_shown.back().args, std::vector<CString>{L"a"});

    // The last row takes the row before it.
    m_prompt.m_answers.push_back(PromptAnswer::Ok);
    EXPECT_TRUE(page.ExecuteCommand(kCmdBodyDelete, 2));
    EXPECT_EQ(page.GetCurrentIndex(), 0);

    m_prompt.m_answers.push_back(PromptAnswer::Ok);
    EXPECT_TRUE(page.ExecuteCommand(kCmdBodyDelete, 1));
    EXPECT_EQ(page.GetBodyCount(), 0);
    // With the last body gone the document's own index must be -1, not a leftover 0, because other
    // code reads it directly.
    EXPECT_EQ(m_doc.config.currentBody, -1);
}

TEST_F(BodyPageTest, RenamingMarksTheDocumentOnlyWhenANameChanged)
{
    addBodies({L"a", L"b"});
    CBodyPage page(m_doc);
    // Names are taken by position, and equal ones count as no change, so handing back the shown
    // names does not mark the project.
    page.SetNames({L"a", L"b"});
    EXPECT_FALSE(m_doc.IsModified());
    page.SetNames({L"a", L"kalená"});
    EXPECT_EQ(names(), (std::vector<CString>{L"a", L"kalená"}));
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(BodyPageTest, MovingAndPastingTempering)
{
    addBodies({L"a", L"b", L"c"});
    CBodyPage page(m_doc);
    // Commands take rows, the current body is an index: moving row 1 down puts "a" at index 1 and
    // makes it current. The move up from row 3 likewise leaves the moved "c" current at index 1.
    EXPECT_TRUE(page.ExecuteCommand(kCmdBodyDown, 1));
    EXPECT_EQ(names(), (std::vector<CString>{L"b", L"a", L"c"}));
    EXPECT_EQ(page.GetCurrentIndex(), 1);
    EXPECT_TRUE(page.ExecuteCommand(kCmdBodyUp, 3));
    EXPECT_EQ(names(), (std::vector<CString>{L"b", L"c", L"a"}));
    EXPECT_EQ(page.GetCurrentIndex(), 1);
    EXPECT_FALSE(page.ExecuteCommand(kCmdBodyDown, 3));

    m_doc.projects[0]->temperMode = C2DFEMProject25::kSimpleTempering;
    m_doc.projects[0]->temperTime = 2.0;
    m_doc.projects[0]->temperTemperature = 600.0;
    // The moves above changed the document too, so the flag is cleared to let the last check speak
    // for the paste alone.
    m_doc.SetModifiedFlag(false);
    EXPECT_FALSE(page.ExecuteCommand(kCmdBodyTemperingPaste, 2));  // nothing kept yet
    page.ExecuteCommand(kCmdBodyTemperingCopy, 1);
    // Started on row 2, the paste fills indices 1 and 2 from the copy of row 1; mode, time and
    // temperature go together.
    EXPECT_TRUE(page.ExecuteCommand(kCmdBodyTemperingPasteDown, 2));
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_EQ(m_doc.projects[i]->temperMode, C2DFEMProject25::kSimpleTempering);
        EXPECT_EQ(m_doc.projects[i]->temperTime, 2.0);
        EXPECT_EQ(m_doc.projects[i]->temperTemperature, 600.0);
    }
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(BodyPageTest, RowsAndButtonsByKind)
{
    addBodies({L"own"});
    auto imported = MakeBar({0.0, 1.0}, L"import");
    imported->source = C2DFEMProject25::kFormingImport;
    imported->resultsValid = 1;
    imported->hasMartensite = 1;
    imported->cuts.Add(std::make_unique<C2DCut>());
    // The list takes ownership here and leaves the local pointer empty, so later changes go
    // through m_doc.projects[1].
    m_doc.projects.Add(std::move(imported));
    CBodyPage page(m_doc);

    const std::vector<SBodyRow> rows = page.GetRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].type, L"Kalorix");
    EXPECT_EQ(rows[0].status, L"TEPLOTY");
    EXPECT_EQ(rows[1].type, L"Plastrom");
    EXPECT_EQ(rows[1].status, L"STR&MECH");
    // A run whose curves all stayed above Ac1/Ac3 leaves valid results without any phase.
    m_doc.projects[1]->hasMartensite = 0;
    // Valid results with quench data but no phase still show as temperatures only; the status
    // follows the phases present, not the valid flag alone.
    m_doc.projects[1]->hasQuenchResults = 1;
    EXPECT_EQ(page.GetRows()[1].status, L"TEPLOTY");

    page.SetCurrent(0);
    EXPECT_EQ(page.ProfileButtonTextId(), 3042u);
    EXPECT_FALSE(page.IsProfileButtonEnabled());  // no cut
    EXPECT_FALSE(page.IsBalanceEnabled());        // no time step
    EXPECT_TRUE(page.IsLengthEnabled());
    // The node histories already hold two times, yet the balance was disabled: it needs an entry
    // in the body's list of time steps.
    m_doc.projects[0]->timeSteps.Add(std::make_unique<C2DTimeStep>());
    EXPECT_TRUE(page.IsBalanceEnabled());

    EXPECT_TRUE(page.SelectRow(2));
    // The return value tells whether the current body changed, so choosing the same row again
    // gives false.
    EXPECT_FALSE(page.SelectRow(2));
    EXPECT_EQ(page.ProfileButtonTextId(), 3050u);
    EXPECT_TRUE(page.IsProfileButtonEnabled());
    EXPECT_FALSE(page.IsLengthEnabled());
    // This body has no entries in its list of time steps, so the texts come from the times in its
    // node histories.
    EXPECT_EQ(page.GetTimeSteps(), (std::vector<CString>{L"0.000000 sec", L"1.000000 sec"}));
}

// --- tempering ------------------------------------------------------------------------------------

TEST_F(BodyPageTest, TemperingFieldsInFahrenheitAreStoredOnce)
{
    useFahrenheit();
    addBodies({L"a"});
    CBodyPage page(m_doc);
    page.SetCurrent(0);
    // This is shown as 999.2 °F, and converting that text back gives 537.3333333333 °C, not the
    // stored number. Storing it blindly would change the value and mark the project although
    // nobody typed.
    m_doc.projects[0]->temperTemperature = 537.33333333;
    m_doc.SetModifiedFlag(false);

    // Leaving the fields as shown changes nothing: the field reads back the text it showed.
    STemperingFields fields = page.LoadTemperingTime();
    fields.temperature = *ParseUserNumber(FormatNumberShort(fields.temperature));
    ASSERT_TRUE(page.StoreTemperingTime(fields));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.projects[0]->temperTemperature, 537.33333333);

    fields.temperature = 1112.0;  // 600 °C
    fields.minutes = 90.0;
    ASSERT_TRUE(page.StoreTemperingTime(fields));
    // The way through Fahrenheit may leave a rounding error, hence the tolerance; 90 / 60 is exact
    // and is compared as such.
    EXPECT_NEAR(m_doc.projects[0]->temperTemperature, 600.0, 1e-9);
    EXPECT_EQ(m_doc.projects[0]->temperTime, 1.5);
    EXPECT_TRUE(m_doc.IsModified());

    // Taken once: the fields, not shown anew, show the body's values (an action of the page
    // takes them before its handler fills them again).
    m_doc.SetModifiedFlag(false);
    ASSERT_TRUE(page.StoreTemperingTime(fields));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(BodyPageTest, TemperingFieldsGoOnlyIntoTheBodyTheyShow)
{
    addBodies({L"a"});
    CBodyPage page(m_doc);
    page.SetCurrent(0);
    // A pointer, not an index: inserting a body shifts this one to index 1 and removing that body
    // brings it back to 0, while the pointer keeps naming the same body.
    C2DFEMProject25* a = m_doc.projects[0];
    a->temperTime = 2.0;
    a->temperTemperature = 600.0;
    STemperingFields shown = page.LoadTemperingTime();

    // A cooling run puts its new body first and makes it current before the page refreshes:
    // the fields still showing body a neither go into the new body nor change a.
    m_doc.projects.InsertAt(0, MakeBar({0.0, 1.0}, L"nové"));
    m_doc.config.currentBody = 0;
    m_doc.SetModifiedFlag(false);
    ASSERT_TRUE(page.StoreTemperingTime(shown));
    EXPECT_EQ(m_doc.projects[0]->temperTime, 1.0);
    EXPECT_EQ(m_doc.projects[0]->temperTemperature, 500.0);
    EXPECT_FALSE(m_doc.IsModified());

    // What the user typed before the refresh goes into the body it was typed for.
    shown.minutes = 150.0;
    // The current body is the new one, but 150 minutes go into the body the fields were loaded
    // from, as 2.5 h.
    ASSERT_TRUE(page.StoreTemperingTime(shown));
    EXPECT_EQ(a->temperTime, 2.5);
    EXPECT_EQ(m_doc.projects[0]->temperTime, 1.0);

    // Loaded again, the fields are the new body's; a body deleted since takes nothing.
    shown = page.LoadTemperingTime();
    EXPECT_EQ(shown.minutes, 60.0);
    m_doc.projects.RemoveAt(0);
    m_doc.config.currentBody = 0;
    shown.minutes = 30.0;
    // The fields were loaded from the removed body, and index 0 now names body a. The store still
    // succeeds and drops the 30 minutes; going by the index would have given body a 0.5 h.
    ASSERT_TRUE(page.StoreTemperingTime(shown));
    EXPECT_EQ(a->temperTime, 2.5);
}

TEST_F(BodyPageTest, TemperingFieldsOutOfRangeAreRefused)
{
    addBodies({L"a"});
    CBodyPage page(m_doc);
    page.SetCurrent(0);
    EXPECT_EQ(page.TemperatureBounds().second, INT_MAX);  // no Ac1 yet: no cap
    // The cap comes from the computed data of the current steel and is cut to whole degrees: 723.8
    // gives 723, so a typed temperature cannot round up past Ac1.
    m_doc.computedMetalurgs[m_doc.config.currentSteel]->GetContext()->Ac1 = 723.8;
    const auto [low, high] = page.TemperatureBounds();
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 723);

    struct Case
    {
        double        minutes, temperature, length;
        std::uint32_t message;
    };
    // Each row breaks one limit and leaves the other two fields valid, so exactly one message is
    // expected: 3529 for minutes, 3530 for temperature and 3464 for length.
    const Case cases[] = {{2.0, 500.0, 1.0, 3529},  {7201.0, 500.0, 1.0, 3529}, {60.0, 99.0, 1.0, 3530},
                          {60.0, high + 1.0, 1.0, 3530}, {60.0, 500.0, 0.0, 3464}, {60.0, 500.0, 1000.5, 3464}};
    for (const Case& c : cases)
    {
        // Shown messages pile up in the prompt, and the comparison below is with the whole list.
        m_prompt.m_shown.clear();
        EXPECT_FALSE(page.StoreTemperingTime({c.minutes, c.temperature, c.length}));
        ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{c.message}) << c.minutes << " " << c.temperature;
    }
    // A refused store must leave the body as it was, including the fields that were valid.
    EXPECT_EQ(m_doc.projects[0]->temperTime, 1.0);
    EXPECT_EQ(m_doc.projects[0]->temperTemperature, 500.0);
    // The bounds themselves are accepted: 100 °C is the lowest temperature, and a length of 1000
    // passes where 1000.5 was refused.
    EXPECT_TRUE(page.StoreTemperingTime({3.0, 100.0, 1000.0}));
}

// A stored tempering out of range (an older file, Ac1 fallen with the steel) that nobody typed
// keeps nobody on the page; only a typed field is checked.
TEST_F(BodyPageTest, OnlyTypedTemperingIsChecked)
{
    addBodies({L"a"});
    CBodyPage page(m_doc);
    page.SetCurrent(0);
    m_doc.computedMetalurgs[m_doc.config.currentSteel]->GetContext()->Ac1 = 739.1;
    C2DFEMProject25& a = *m_doc.projects[0];
    a.temperTime = 2.0 / 60.0;  // 2 min
    a.temperTemperature = 900.0;
    STemperingFields f = page.LoadTemperingTime();
    EXPECT_TRUE(page.StoreTemperingTime(f));
    // A new length is stored although the untouched 2 minutes and 900 °C beside it are out of
    // range, and these stay as they are.
    f.length = 2.0;
    EXPECT_TRUE(page.StoreTemperingTime(f));
    EXPECT_EQ(a.heatTreatedLength, 2.0);
    EXPECT_EQ(a.temperTemperature, 900.0);
    EXPECT_TRUE(m_prompt.m_shown.empty());

    f = page.LoadTemperingTime();
    // One degree over the cap of 739. The message is for the temperature alone, because the 2
    // minutes, also out of range, were not typed.
    f.temperature = 740.0;
    EXPECT_FALSE(page.StoreTemperingTime(f));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3530});
    EXPECT_EQ(a.temperTemperature, 900.0);
}

// --- what the pages only show ------------------------------------------------------------------

namespace
{
/// Every page that takes its number fields back when it is left or refreshed, on one project:
/// the cooling page's initial temperature and monitoring depths, the body page's tempering and
/// heat-treated length, the hardening page's tempering.
class ShownFields : public BodyPageTest
{
protected:
    ShownFields()
    {
        m_doc.projects.Add(MakeBar({0.0, 1.0}));
        m_doc.config.currentBody = 0;
        m_doc.curves.RemoveAll();
        m_doc.CreateDefaultCurve();
        m_doc.config.currentCoolingCurve = 0;
        // Leaves room for the 650.1234567 and 700 °C used below; with a lower Ac1 the typed
        // temperature could be refused as too high.
        m_doc.metalurg.GetContext()->Ac1 = 730.0;
        // The pages were built as members before this body ran, so they are filled here, once the
        // document has its body and curve.
        EXPECT_TRUE(m_cooling.Load());
        m_hardening.FillCurveList(0);
    }
    C2DFEMProject25& body() { return *m_doc.projects[0]; }
    CCoolingCurve25& curve() { return *m_doc.curves[0]; }
    /// The first monitoring depth of the cooling page's shape; none when it has no depth row.
    double* firstDepth(const CPointPageState& aState)
    {
        // Depth numbers count from 1, so depth 1 is element 0. Numbers below 1 or beyond the
        // stored depths have to be ruled out before the subtraction, or the index would run
        // outside the array.
        const SPointPageLayout* layout = aState.GetLayout();
        const SPointFieldsView  view = PointFields(m_cooling.GetShape()->pointsData.get());
        if (!layout || layout->depths.empty() || layout->depths[0].depth < 1 ||
            layout->depths[0].depth > static_cast<int>(view.depths.size()))
            return nullptr;
        return &view.depths[static_cast<std::size_t>(layout->depths[0].depth - 1)];
    }

    // Members are initialised in the order of declaration, so the slots have to stand before the
    // cooling page that is built with them.
    SCoolingCopySlots m_slots;
    CCoolingPage      m_cooling{m_doc, m_slots};
    CBodyPage         m_bodies{m_doc};
    CHardeningPage    m_hardening{m_doc, m_databases.coolingCurves};
};
} // namespace

// A value with more decimals than its field shows stays as stored when the page takes its
// fields back without the user typing into them (leaving the page, a refresh on opening the
// project), and the project is not marked changed; what the user types is stored and marks it.
TEST_F(ShownFields, AreNeverRewrittenFromTheirText)
{
    struct Field
    {
        const char*                         what;
        // A function, not a kept reference, so the value is looked up afresh after the page has
        // loaded or stored.
        std::function<double&()>            stored;
        std::function<bool(const CString*)> leave;  // the page's store step, aTyped in a field
        // Also tells the kinds apart: 2.0 marks the small values, 700.0 the temperatures and the
        // length. Together with words in the name it selects the test values and units in the
        // loop, so a renamed or added field has to fit those checks.
        double                              typed;  // what aTyped means in the stored unit
    };
    // Stands for one field on the page: a given text is parsed as typed input, a null leaves the
    // number that was loaded. The parse result is used unchecked, so the text must be a valid
    // number.
    const auto typedOr = [](const CString* aTyped, double aShown) {
        return aTyped ? *ParseUserNumber(*aTyped) : aShown;
    };
    const Field fields[] = {
        {"initial temperature", [this]() -> double& { return m_cooling.GetShape()->initialTemperature; },
         [this](const CString* aTyped) {
             EXPECT_TRUE(m_cooling.Load());
             if (aTyped)
                 m_cooling.Fields().initialTemperature = *aTyped;
             return m_cooling.Save(true);
         },
         700.0},
        {"monitoring depth",
         [this]() -> double& {
             // The function returns a reference and needs something to refer to when there is no
             // depth; a static object outlives the call.
             static double none = 0.0;
             CPointPageState state(*m_cooling.GetShape());
             double*         depth = firstDepth(state);
             EXPECT_NE(depth, nullptr);
             return depth ? *depth : none;
         },
         [this](const CString* aTyped) {
             CPointPageState      state(*m_cooling.GetShape());
             std::vector<CString> texts;
             // All rows are handed back, the untouched ones with their shown text, since the store
             // step takes the depths as a whole.
             for (std::size_t r = 0; state.GetLayout() && r < state.GetLayout()->depths.size(); ++r)
                 texts.push_back(state.GetDepthText(r));
             if (aTyped && !texts.empty())
                 texts[0] = *aTyped;
             bool changed = false;
             // The answer is turned round because here true stands for a refusal, while the other
             // store steps return true when the fields were taken.
             const bool taken = !state.SaveDepths(texts, true, &changed);
             if (changed)
                 m_doc.SetModifiedFlag(true);  // as the page's window does
             return taken;
         },
         2.0},
        {"body's tempering minutes", [this]() -> double& { return body().temperTime; },
         [this, typedOr](const CString* aTyped) {
             STemperingFields f = m_bodies.LoadTemperingTime();
             f.minutes = typedOr(aTyped, f.minutes);
             return m_bodies.StoreTemperingTime(f);
         },
         2.0},
        {"body's tempering temperature", [this]() -> double& { return body().temperTemperature; },
         [this, typedOr](const CString* aTyped) {
             STemperingFields f = m_bodies.LoadTemperingTime();
             f.temperature = typedOr(aTyped, f.temperature);
             return m_bodies.StoreTemperingTime(f);
         },
         700.0},
        {"body's heat-treated length", [this]() -> double& { return body().heatTreatedLength; },
         [this, typedOr](const CString* aTyped) {
             STemperingFields f = m_bodies.LoadTemperingTime();
             f.length = typedOr(aTyped, f.length);
             return m_bodies.StoreTemperingTime(f);
         },
         700.0},
        {"curve's tempering minutes", [this]() -> double& { return curve().temperTime; },
         [this, typedOr](const CString* aTyped) {
             SHardeningTempering f = m_hardening.LoadTempering();
             f.minutes = typedOr(aTyped, f.minutes);
             return m_hardening.TakeTempering(f);
         },
         2.0},
        {"curve's tempering temperature", [this]() -> double& { return curve().temperTemperature; },
         [this, typedOr](const CString* aTyped) {
             SHardeningTempering f = m_hardening.LoadTempering();
             f.temperature = typedOr(aTyped, f.temperature);
             return m_hardening.TakeTempering(f);
         },
         700.0},
    };
    // Every field runs in both units, as the way back from Fahrenheit is where an untouched
    // temperature would most easily lose digits.
    for (const bool fahrenheit : {false, true})
        for (const Field& field : fields)
        {
            SCOPED_TRACE(std::string(field.what) + (fahrenheit ? " in °F" : " in °C"));
            m_settings.m_temperatureUnit = fahrenheit ? 1 : 0;
            // Seven decimals behind the shown five; the minutes and hours as their fields show them.
            const double value = field.typed == 2.0 ? 1.23456789 : 650.1234567;
            field.stored() = value;
            m_doc.SetModifiedFlag(false);
            ASSERT_TRUE(field.leave(nullptr));
            // Compared exactly on purpose: 650.1234567 read back from its shorter text would
            // differ in the last digits, which a tolerance could hide.
            EXPECT_EQ(field.stored(), value);
            EXPECT_FALSE(m_doc.IsModified());

            // Typed: in the unit the field shows.
            const bool    temperature = field.typed == 700.0 && std::string(field.what).find("length") == std::string::npos;
            const bool    minutes = std::string(field.what).find("minutes") != std::string::npos;
            // The text has to be in the field's own unit: 700 °C is typed as 1292 in Fahrenheit
            // and 2 h as 120 minutes, while a length and a depth are typed as stored.
            const double  shown = temperature && fahrenheit ? 700.0 * 9.0 / 5.0 + 32.0 : minutes ? 120.0 : field.typed;
            const CString text = FormatNumberShort(shown);
            ASSERT_TRUE(field.leave(&text));
            EXPECT_NEAR(field.stored(), field.typed, 1e-9);
            EXPECT_TRUE(m_doc.IsModified());
        }
    // The prompt gathers messages over all passes, so this shows that no value, untouched or
    // typed, was refused with a message.
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}
