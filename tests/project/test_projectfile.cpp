// The project file: the current layout item by item, hand-made files of the layouts 11, 21,
// 22 and 24, the header forms, the progress display, and damaged files, which always end in
// the damaged-file path with a consistent document.
#include "projectfixture.h"

#include "platform/prompt.h"

#include "platform/archive.h"
#include "project/document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
/// Reads an object array and checks that it holds aCount objects of class aClass.
void expectArray(CArchive& ar, const char* aItem, const char* aClass, std::uint32_t aCount)
{
    SCOPED_TRACE(aItem);
    const std::uint32_t count = ar.ReadCount(2);
    EXPECT_EQ(count, aCount);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<CObject> object = ar.ReadOwnedObject(CObject::GetThisClass());
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->GetRuntimeClass()->m_name, aClass);
    }
}

/// A project with something in every list: a curve, a regime, the default bodies, rolling
/// data and two 2D calculations.
void fill(CDurenoxDoc& aDoc)
{
    aDoc.CreateDefaultCurve();
    aDoc.CreateDefaultRegime();
    aDoc.CreateDefaultShapes();
    aDoc.microstructure.startTemperature = 1100.0;
    aDoc.microstructure.rolling.AddReversingLongTailPass(new CReversingLongPass);
    aDoc.thermoMechanicalConditions[2]->density.items.Add(
        std::make_unique<CThermoMechanicalPropertiesItem>(20.0, 7850.0));
    for (const wchar_t* name : {L"Tyč", L"Válec"})
    {
        auto project = std::make_unique<C2DFEMProject25>();
        project->name = name;
        project->shape.BuildDefault(kShapeCylinder, 1);
        for (int i = 0; i < 3; ++i)
        {
            auto node = std::make_unique<C2DNode23>();
            node->id = i;
            node->x = i;
            node->temperatures.Add(900.0 - i);
            node->times.Add(1.0);
            node->extraA.Add(0.0);
            node->extraB.Add(0.0);
            project->nodes.Add(std::move(node));
        }
        auto element = std::make_unique<C2DElement>();
        for (int number : {1, 2, 3})
            element->nodes.Add(number);
        project->elements.Add(std::move(element));
        auto step = std::make_unique<C2DTimeStep>();
        step->surfaceEdges.Add(std::make_unique<C2DEdge>());
        project->timeSteps.Add(std::move(step));
        project->nodeCount = 3;
        project->elementCount = 1;
        aDoc.projects.Add(std::move(project));
    }
    aDoc.config.currentBody = 1;
}
} // namespace

TEST(ProjectFile, NewProjectItemByItem)
{
    CDurenoxDoc doc;
    const Bytes bytes = SaveBytes(doc);

    CArchive     ar(static_cast<const std::vector<std::uint8_t>&>(bytes));
    std::int32_t version = 0;
    ar >> version;
    EXPECT_EQ(version, 24);
    expectArray(ar, "steels", "CChem25", 6);
    expectArray(ar, "computed metallurgical data", "CMetalurg", 6);
    expectArray(ar, "edited metallurgical data", "CMetalurg", 6);
    expectArray(ar, "corrections", "CCorrections", 6);
    expectArray(ar, "cooling curves", "CCoolingCurve25", 0);
    expectArray(ar, "tempering regimes", "CTemperingCurve20", 0);
    EXPECT_EQ(ar.ReadCount(4), 0u) << "variant flags";
    expectArray(ar, "symmetric shapes", "CShape3153", 0);
    expectArray(ar, "non-symmetric shapes", "CShape3153", 0);
    std::uint64_t at = ar.GetPosition();
    CConfig       config;
    config.Serialize(ar);
    EXPECT_EQ(ar.GetPosition() - at, 484u) << "configuration, written directly";
    EXPECT_EQ(config.currentSteel, 0);
    expectArray(ar, "tempering curves", "CTemperingCurves", 6);
    at = ar.GetPosition();
    CMicrostructure microstructure;
    microstructure.Serialize(ar);
    EXPECT_EQ(ar.GetPosition() - at, 40u + 16 + 2 + 8 + 64 + 6 * 2) << "rolling data, written directly";
    expectArray(ar, "property tables", "CThermoMechanicalConditions", 6);
    std::int32_t flag = 0, announced = -1;
    ar >> flag >> announced;
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(announced, 0);
    expectArray(ar, "2D calculations", "C2DFEMProject25", 0);
    EXPECT_TRUE(ar.AtEnd()) << ar.BytesLeft() << " bytes after the last item";
}

TEST(ProjectFile, SavedProjectLoadsBackEqual)
{
    for (bool filled : {false, true})
    {
        SCOPED_TRACE(filled ? "filled project" : "new project");
        CDurenoxDoc doc;
        if (filled)
            fill(doc);
        const Bytes bytes = SaveBytes(doc);

        CDurenoxDoc back;
        back.CreateDefaultCurve();  // replaced by what the file holds
        LoadBytes(back, bytes);
        EXPECT_FALSE(back.IsModified());
        EXPECT_EQ(SaveBytes(back), bytes);
        EXPECT_EQ(back.curves.GetSize(), doc.curves.GetSize());
        EXPECT_EQ(back.projects.GetSize(), doc.projects.GetSize());
        EXPECT_EQ(back.config.currentBody, doc.config.currentBody);
        EXPECT_EQ(back.microstructure.startTemperature, doc.microstructure.startTemperature);
        ExpectConsistentDocument(back);
    }
}

TEST(ProjectFile, HandMadeLayouts)
{
    struct Case
    {
        int  version;
        bool tag;
    };
    for (const Case c : {Case{11, true}, Case{21, false}, Case{22, true}, Case{24, false}})
    {
        SCOPED_TRACE("layout " + std::to_string(c.version));
        CScriptedPrompt prompt;
        CDurenoxDoc     doc;
        doc.SetPrompt(&prompt);
        LoadBytes(doc, ProjectFixture(c.version, c.tag));

        EXPECT_TRUE(prompt.ShownIds().empty());
        EXPECT_FALSE(doc.IsModified());
        ExpectConsistentDocument(doc);
        ASSERT_EQ(doc.steels.GetSize(), 2);
        EXPECT_EQ(doc.steels[1]->steelGroup, 31);
        EXPECT_EQ(doc.steels[1]->C, 0.6);
        // The file holds the computed records before the edited ones.
        EXPECT_EQ(doc.computedMetalurgs[0]->IsDiagramEdited(), 0);
        EXPECT_EQ(doc.editedMetalurgs[0]->IsDiagramEdited(), 1);
        EXPECT_EQ(doc.corrections[1]->hvBainite, 0.9);
        ASSERT_EQ(doc.curves.GetSize(), 1);
        EXPECT_EQ(doc.curves[0]->name, CString(L"Křivka"));
        EXPECT_EQ(doc.curves[0]->temperTemperature, 550.0);
        EXPECT_EQ(doc.config.hardnessScale, 2);
        EXPECT_EQ(doc.config.currentRegime, 0) << "an index past the empty regime list is brought back";
        EXPECT_EQ(doc.temperingCurves[1]->useEditedCurves, 1);

        EXPECT_EQ(doc.microstructure.startTemperature, c.version >= 22 ? 850.0 : 0.0);
        EXPECT_EQ(doc.microstructure.rolling.mill, c.version >= 22 ? 2 : 0);
        if (c.version == 24)
        {
            EXPECT_EQ(doc.thermoMechanicalConditions[1]->useEdited, 1);
            ASSERT_EQ(doc.thermoMechanicalConditions[1]->conductivity.items.GetSize(), 1);
            EXPECT_EQ(doc.thermoMechanicalConditions[1]->conductivity.items[0]->value, 41.0);
        }
        else
        {
            EXPECT_EQ(doc.thermoMechanicalConditions[1]->density.items.GetSize(), 0) << "made by the conversion";
        }

        ASSERT_EQ(doc.projects.GetSize(), 1);
        const C2DFEMProject25& record = *doc.projects[0];
        EXPECT_EQ(record.name, CString(L"Import"));
        EXPECT_EQ(record.GetSourceName(), CString(L"FLUX"));
        EXPECT_EQ(record.shape.type, kShapeNoBody);
        EXPECT_EQ(record.timeStamp, 1700000000);
        EXPECT_EQ(record.heatTreatedLength, c.version >= 14 ? 2.5 : 1.0);
        EXPECT_EQ(record.timeSteps.GetSize(), c.version >= 17 ? 1 : 0);
        ASSERT_EQ(record.nodes.GetSize(), 4);
        EXPECT_EQ(record.nodes[3]->quench.HV, 203.0);
        EXPECT_EQ(record.nodes[3]->temper.A5, 15.0);
        EXPECT_EQ(record.nodes[3]->shares.XM, 40.0);
        EXPECT_EQ(record.nodes[3]->extraB[1], 4.0);
        EXPECT_EQ(record.pointNodes[1], 3);
        EXPECT_EQ(record.cuts[0]->nodes[1], 2);
        EXPECT_EQ(record.monitoringPoints[0]->name, CString(L"P1"));
        EXPECT_EQ(record.FindElementAt(0.5, 0.5), 0);
        if (c.version >= 17)
        {
            EXPECT_EQ(record.timeSteps[0]->surfaceEdges[0]->heatFlow2, -0.5);
        }
    }
}

TEST(ProjectFile, HeaderForms)
{
    // The fixture's own first line, and the forms a tag may take.
    const Bytes body = [] {
        Bytes b = ProjectFixture(21, true);
        const std::size_t tag = std::string("Kalorix 3.3.0\r\n").size();
        return Bytes(b.begin() + static_cast<long>(tag), b.end());
    }();
    struct Case
    {
        const char* name;
        Bytes       head;
        bool        reads;
    };
    const Case cases[] = {
        {"CR LF", Bytes().raw({'K', 'a', 'l', 'o', 'r', 'i', 'x', ' ', '3', '.', '3', '.', '0', 0x0D, 0x0A}), true},
        {"LF only", Bytes().raw({'K', 'a', 'l', 'o', 'r', 'i', 'x', ' ', '3', '.', '3', '.', '0', 0x0A}), true},
        {"CR and any byte", Bytes().raw({'K', 'a', 'l', 'o', 'r', 'i', 'x', ' ', '3', '.', '3', '.', '0', 0x0D, 'x'}), true},
        {"trailing blank", Bytes().raw({'K', 'a', 'l', 'o', 'r', 'i', 'x', ' ', '3', '.', '3', '.', '0', ' ', 0x0D, 0x0A}),
         false},
        {"other case", Bytes().raw({'k', 'a', 'l', 'o', 'r', 'i', 'x', ' ', '3', '.', '3', '.', '0', 0x0D, 0x0A}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes file = c.head;
        file.append(body);
        CDurenoxDoc doc;
        if (c.reads)
        {
            LoadBytes(doc, file);
            EXPECT_FALSE(doc.IsModified());
            EXPECT_EQ(doc.curves[0]->name, CString(L"Křivka"));
        }
        else
        {
            // Not a tag: the bytes are tried as the oldest, untagged layout, which this body is not.
            try
            {
                LoadBytes(doc, file);
            }
            catch (const CArchiveException&)
            {
            }
            EXPECT_TRUE(doc.curves.IsEmpty() || doc.curves[0]->name != CString(L"Křivka"));
        }
    }

    // Binary headers: 11 to 24 are layouts; any other first int32 starts the oldest layout (which
    // begins with its selected steel), and the body then reads as oldest rows, not as layout 21.
    for (std::int32_t index : {-1, 25, 7})
    {
        CDurenoxDoc doc;
        try
        {
            LoadBytes(doc, Bytes().i32(index).append(body));
        }
        catch (const CArchiveException&)
        {
        }
        EXPECT_TRUE(doc.curves.IsEmpty() || doc.curves[0]->name != CString(L"Křivka")) << index;
    }
    CDurenoxDoc doc;
    EXPECT_THROW(LoadBytes(doc, Bytes().raw({0x18, 0x00})), CArchiveException);
}

TEST(ProjectFile, ProgressOfTheCalculations)
{
    CDurenoxDoc doc;
    fill(doc);
    RecordingProgress saving;
    doc.SetProgress(&saving);
    const Bytes bytes = SaveBytes(doc);
    EXPECT_EQ(saving.calls, (std::vector<std::string>{"start 2 Ukládání Projektu", "step", "step", "end"}));

    RecordingProgress loading;
    CScriptedPrompt   prompt;
    CDurenoxDoc       back;
    back.SetProgress(&loading);
    back.SetPrompt(&prompt);
    LoadBytes(back, bytes);
    EXPECT_EQ(loading.calls, (std::vector<std::string>{"start 2 Načítání Projektu", "step", "step", "end"}));

    // A file that breaks inside the calculations still ends the display.
    loading.calls.clear();
    LoadBytes(back, Bytes(bytes.begin(), bytes.end() - 10));
    ASSERT_FALSE(loading.calls.empty());
    EXPECT_EQ(loading.calls.back(), "end");
}

TEST(ProjectFile, DamagedFileKeepsWhatWasReadWhole)
{
    CDurenoxDoc doc;
    fill(doc);
    const Bytes bytes = SaveBytes(doc);

    // Cut inside the second 2D calculation: the first is kept, the second dropped.
    CDurenoxDoc back;
    ExpectLoadsAsDamaged(back, Bytes(bytes.begin(), bytes.end() - 20));
    ASSERT_EQ(back.projects.GetSize(), 1);
    EXPECT_EQ(back.projects[0]->name, CString(L"Tyč"));
    EXPECT_EQ(back.config.currentBody, 0) << "the index of the dropped calculation is brought back";
    EXPECT_EQ(back.curves.GetSize(), 1);
    ExpectConsistentDocument(back);
}

TEST(ProjectFile, PerSteelArraysOfDifferentLengthsAreDamage)
{
    // A complete file whose corrections lack one steel: reported, and the steel gets default
    // corrections.
    CDurenoxDoc doc;
    doc.corrections.RemoveAt(5);
    CArchive ar;
    doc.WriteProject(ar);
    Bytes bytes;
    static_cast<std::vector<std::uint8_t>&>(bytes) = ar.TakeBuffer();

    CDurenoxDoc back;
    ExpectLoadsAsDamaged(back, bytes);
    ExpectConsistentDocument(back);
    EXPECT_EQ(back.corrections[5]->enabled, 0);
    EXPECT_EQ(back.corrections[5]->hvBainite, 1.0);
}

TEST(ProjectFile, RollingChoiceOfNoScheduleIsDamageAndTheRestLoads)
{
    struct SCase
    {
        std::int32_t product, mill;
    } cases[] = {{2, 0}, {-1, 1}, {0, 3}, {1, -1}, {7, 9}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "product " << c.product << " mill " << c.mill);
        CDurenoxDoc doc;
        fill(doc);
        doc.microstructure.rolling.product = c.product;
        doc.microstructure.rolling.mill = c.mill;
        const Bytes bytes = SaveBytes(doc);

        CDurenoxDoc back;
        ExpectLoadsAsDamaged(back, bytes);
        EXPECT_EQ(back.microstructure.rolling.product, 0);
        EXPECT_EQ(back.microstructure.rolling.mill, 0);
        // What follows the rolling record in the file is all there.
        EXPECT_EQ(back.microstructure.rolling.GetReversingLongTailPassCount(), 1);
        EXPECT_EQ(back.thermoMechanicalConditions[2]->density.items.GetSize(),
                  doc.thermoMechanicalConditions[2]->density.items.GetSize());
        ASSERT_EQ(back.projects.GetSize(), 2);
        EXPECT_EQ(back.projects[1]->name, CString(L"Válec"));
        ExpectConsistentDocument(back);
    }
}

TEST(ProjectFile, CutAtEvery97thByteEndsInTheDamagedPath)
{
    CDurenoxDoc doc;
    fill(doc);
    const Bytes bytes = SaveBytes(doc);
    for (std::size_t n = 97; n < bytes.size(); n += 97)
    {
        SCOPED_TRACE("cut at " + std::to_string(n));
        CDurenoxDoc back;
        ExpectLoadsAsDamaged(back, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)));
        ExpectConsistentDocument(back);
    }
}

TEST(ProjectFile, FlippedBytesNeverCrash)
{
    CDurenoxDoc doc;
    fill(doc);
    const Bytes  bytes = SaveBytes(doc);
    std::mt19937 random(20240610);
    int          damaged = 0, refused = 0;
    for (int trial = 0; trial < 3000; ++trial)
    {
        Bytes      file = bytes;
        const int  flips = 1 + trial % 4;
        for (int i = 0; i < flips; ++i)
            file[random() % file.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        CScriptedPrompt prompt;
        CDurenoxDoc     back;
        back.SetPrompt(&prompt);
        try
        {
            LoadBytes(back, file);
        }
        catch (const CArchiveException&)
        {
            ++refused;  // the header no longer names a layout this program reads
            continue;
        }
        damaged += back.IsModified();
        ExpectConsistentDocument(back);
        if (::testing::Test::HasFailure())
            FAIL() << "trial " << trial;
    }
    EXPECT_GT(damaged, 100);
    RecordProperty("damaged", damaged);
    RecordProperty("refused", refused);
}
