// The tagged layouts of the versions 0 to 10: hand-made files are read and converted into the
// current records, saved in the current layout and read back equal; damaged files open with
// what was read before the damage, reported once.
#include "legacyfixture.h"

#include "platform/prompt.h"
#include "project/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace
{
/// The document is consistent and no older array is left after the conversion.
void expectConsistent(const CDurenoxDoc& aDoc)
{
    ExpectConsistentDocument(aDoc);
    EXPECT_TRUE(aDoc.oldCurves20.IsEmpty());
    EXPECT_TRUE(aDoc.oldShapes22.IsEmpty());
    EXPECT_TRUE(aDoc.oldShapes.IsEmpty());
    EXPECT_TRUE(aDoc.oldProjects20.IsEmpty());
    EXPECT_TRUE(aDoc.oldProjects22.IsEmpty());
    EXPECT_TRUE(aDoc.oldProjects23.IsEmpty());
}

std::size_t tagBytes(int aVersion)
{
    return CString(kFileVersionTags[static_cast<std::size_t>(aVersion)]).ToUtf8().size() + 2;
}

/// Saves aDoc, reads the bytes into a new document and expects it to write the same bytes.
void expectSavedProjectReadsBackEqual(CDurenoxDoc& aDoc)
{
    const Bytes     saved = SaveBytes(aDoc);
    CScriptedPrompt prompt;
    CDurenoxDoc     back;
    back.SetPrompt(&prompt);
    LoadBytes(back, saved);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_FALSE(back.IsModified());
    const Bytes again = SaveBytes(back);
    const auto  differ = std::mismatch(again.begin(), again.end(), saved.begin(), saved.end());
    EXPECT_TRUE(differ.first == again.end() && differ.second == saved.end())
        << "written again, the bytes differ from offset " << (differ.first - again.begin());
}
} // namespace

TEST(OlderLayouts, EveryTaggedLayoutLoadsConvertsAndSavesBack)
{
    for (int v = kDurenox_2_0; v <= kKalorix_3_1_5_2; ++v)
    {
        SCOPED_TRACE("layout " + std::to_string(v));
        CScriptedPrompt   prompt;
        RecordingProgress progress;
        CDurenoxDoc       doc;
        doc.SetPrompt(&prompt);
        doc.SetProgress(&progress);
        LoadBytes(doc, OlderProjectFixture(v));
        EXPECT_TRUE(prompt.ShownIds().empty());
        EXPECT_FALSE(doc.IsModified());
        expectConsistent(doc);
        EXPECT_EQ(progress.calls, (std::vector<std::string>{"start 1 Načítání Projektu", "step", "end"}));

        // Steels: the 2.x records converted; a group-17 steel without austenitizing data gets
        // 180 min, and in 2.0 files 1000 °C too; another group keeps its zeros.
        ASSERT_EQ(doc.steels.GetSize(), 2);
        EXPECT_EQ(doc.steels[0]->steelGroup, 21);
        EXPECT_EQ(doc.steels[0]->C, 0.21);
        EXPECT_EQ(doc.steels[0]->austenitizingTime, 0.0);
        EXPECT_EQ(doc.steels[0]->austenitizingTemperature, 0.0);
        EXPECT_EQ(doc.steels[1]->steelGroup, 17);
        EXPECT_EQ(doc.steels[1]->austenitizingTime, v <= kDurenox_2_5_1 ? 180.0 : 0.0);
        EXPECT_EQ(doc.steels[1]->austenitizingTemperature, v == kDurenox_2_0 ? 1000.0 : 0.0);
        EXPECT_EQ(doc.steels[1]->Cu, v >= kDurenox_2_4 ? 0.1 : 0.0);
        EXPECT_EQ(doc.steels[1]->residualStrain, -1.0);

        EXPECT_EQ(doc.computedMetalurgs[1]->GetContext()->MetalurgType, 17);
        EXPECT_EQ(doc.computedMetalurgs[1]->IsDiagramEdited(), 0);
        EXPECT_EQ(doc.editedMetalurgs[1]->IsDiagramEdited(), 1);
        // 2.0 files carry no corrections: one default per steel.
        EXPECT_EQ(doc.corrections[1]->enabled, v == kDurenox_2_0 ? 0 : 1);
        EXPECT_EQ(doc.corrections[1]->hvBainite, v == kDurenox_2_0 ? 1.0 : 0.9);

        ASSERT_EQ(doc.curves.GetSize(), 1);
        EXPECT_EQ(doc.curves[0]->name, CString(L"Křivka"));
        EXPECT_EQ(doc.curves[0]->temperMode, 1);
        EXPECT_EQ(doc.curves[0]->temperTime, v >= kDurenox_2_5 ? 2.0 : 1.0);
        EXPECT_EQ(doc.curves[0]->temperTemperature, v >= kDurenox_2_5 ? 550.0 : 500.0);
        EXPECT_EQ(doc.curves[0]->GetActivePointCount(), 2);
        ASSERT_EQ(doc.regimes.GetSize(), 1);
        EXPECT_EQ(doc.regimes[0]->name, CString(L"Režim"));

        // The body list: the defaults, with the old bar over the bar and the old
        // non-symmetric bar over the non-symmetric bar; the TH34 has no default body.
        ASSERT_EQ(doc.shapes.GetCount(), 5);
        const CShape3153& bar = *doc.shapes.symmetricShapes[0];
        EXPECT_EQ(bar.type, kShapeBar);
        EXPECT_EQ(bar.GetSideValue(0), 30.0);
        EXPECT_EQ(bar.GetSideValue(1), 40.0);
        const CShape3153& nbar = *doc.shapes.nonSymmetricShapes[0];
        EXPECT_EQ(nbar.type, kShapeBar);
        EXPECT_EQ(nbar.symmetric, 0);
        ASSERT_EQ(nbar.GetSideCount(), 3);
        EXPECT_EQ(nbar.GetSideValue(2), 33.0);
        for (const auto* list : {&doc.shapes.symmetricShapes, &doc.shapes.nonSymmetricShapes})
            for (const auto& shape : *list)
                EXPECT_TRUE(!shape || shape->type != kShapeTH34);
        // The bar's point selection comes from the configuration's bar block.
        const auto* barPoints = dynamic_cast<const CShapePointsBarData*>(bar.pointsData.get());
        ASSERT_TRUE(barPoints);
        EXPECT_EQ(barPoints->flags[0], 1);
        EXPECT_EQ(barPoints->depths[0], 0.3);

        EXPECT_EQ(doc.config.hardnessScale, 2);
        EXPECT_EQ(doc.config.currentSteel, 1);
        EXPECT_EQ(doc.temperingCurves[0]->useEditedCurves, v >= kDurenox_2_5_1 ? 1 : 0);
        EXPECT_EQ(doc.projectFlag, v >= kDurenox_2_5_3 ? 5 : 1);

        // The 2D calculation.
        ASSERT_EQ(doc.projects.GetSize(), 1);
        const C2DFEMProject25& record = *doc.projects[0];
        EXPECT_EQ(record.name, CString(L"Těleso"));
        EXPECT_EQ(record.notice, CString(L"pozn."));
        EXPECT_EQ(record.regimeName, CString(L"Režim"));
        EXPECT_EQ(record.GetSourceName(), CString(L"Kalorix"));
        EXPECT_EQ(record.maxTemperature, 900.0);
        EXPECT_EQ(record.timeStamp, 1100000000);
        // 2.3 and 2.4 stored the regime tempering of the results as 1.
        EXPECT_EQ(record.resultTemperMode, v == kDurenox_2_3 || v == kDurenox_2_4 ? 2 : 1);
        EXPECT_EQ(record.temperTime, v >= kDurenox_2_5 ? 1.5 : 1.0);
        EXPECT_EQ(record.temperTemperature, v >= kDurenox_2_5 ? 520.0 : 500.0);
        EXPECT_EQ(record.heatTreatedLength, 1.0);
        EXPECT_EQ(record.corrections.enabled, v == kDurenox_2_0 ? 0 : 1);
        EXPECT_EQ(record.corrections.hvFerrite, v == kDurenox_2_0 ? 1.0 : 0.8);
        EXPECT_EQ(record.monitoringPoints.GetSize(), v >= kDurenox_2_3 ? 1 : 0);
        EXPECT_EQ(record.metalurg.GetContext()->MetalurgType, 17);
        EXPECT_TRUE(record.timeSteps.IsEmpty());

        ASSERT_EQ(record.nodes.GetSize(), 4);
        const C2DNode23& node = *record.nodes[3];
        EXPECT_EQ(node.quench.HV, 203.0);
        EXPECT_EQ(node.temper.A5, 15.0);
        EXPECT_EQ(node.quench.HSH, v >= kKalorix_3_1_5 ? 33.0 : v >= kDurenox_2_3 ? -1.0 : 0.0);
        EXPECT_EQ(node.shares.XM, 40.0);
        ASSERT_TRUE(node.HasExtras());
        EXPECT_EQ(node.extraA[1], v >= kDurenox_2_3 ? 2.0 : 0.0);
        EXPECT_EQ(node.extraB[1], v >= kKalorix_3_1_5_1 ? 4.0 : v >= kDurenox_2_3 ? 2.0 : 0.0);
        EXPECT_EQ(record.pointNodes[1], 3);
        EXPECT_EQ(record.cuts[0]->nodes[1], 2);
        EXPECT_EQ(record.FindElementAt(0.5, 0.5), 0);

        // The shape of the record in the current numbering: a 2.0 cylinder, a 2.2
        // non-symmetric bar (older type 5), a bar after.
        const CShape3153& shape = record.shape;
        if (v == kDurenox_2_0)
        {
            EXPECT_EQ(shape.type, kShapeCylinder);
            EXPECT_EQ(shape.symmetric, 1);
            EXPECT_EQ(shape.GetSideValue(1), 80.0);
        }
        else if (v == kDurenox_2_2)
        {
            EXPECT_EQ(shape.type, kShapeBar);
            EXPECT_EQ(shape.symmetric, 0);
            ASSERT_EQ(shape.GetSideCount(), 3);
            EXPECT_EQ(shape.GetSideValue(2), 33.0);
        }
        else
        {
            EXPECT_EQ(shape.type, kShapeBar);
            EXPECT_EQ(shape.symmetric, 1);
            EXPECT_EQ(shape.GetSideValue(1), 40.0);
        }

        expectSavedProjectReadsBackEqual(doc);
    }
}

TEST(OlderLayouts, DamagedFilesOpenWithWhatWasRead)
{
    for (int v : {kDurenox_2_0, kDurenox_2_2, kDurenox_2_4, kDurenox_2_5_1, kDurenox_2_5_2, kDurenox_2_5_3,
                  kKalorix_3_1_5_2})
    {
        const Bytes whole = OlderProjectFixture(v);
        for (std::size_t n = tagBytes(v); n < whole.size(); n += 61)
        {
            SCOPED_TRACE("layout " + std::to_string(v) + " cut at " + std::to_string(n));
            CDurenoxDoc doc;
            ExpectLoadsAsDamaged(doc, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
            expectConsistent(doc);
            if (::testing::Test::HasFailure())
                return;
        }

        // Cut inside the 2D calculation: everything before it was read and is converted.
        SCOPED_TRACE("layout " + std::to_string(v) + " cut in the 2D calculation");
        CScriptedPrompt prompt;
        CDurenoxDoc     doc;
        doc.SetPrompt(&prompt);
        LoadBytes(doc, Bytes(whole.begin(), whole.end() - 10));
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3418});
        EXPECT_TRUE(doc.projects.IsEmpty());
        ASSERT_EQ(doc.steels.GetSize(), 2);
        EXPECT_EQ(doc.steels[1]->C, 0.17);
        ASSERT_EQ(doc.curves.GetSize(), 1);
        EXPECT_EQ(doc.curves[0]->name, CString(L"Křivka"));
        EXPECT_EQ(doc.shapes.symmetricShapes[0]->GetSideValue(0), 30.0);
    }
}

TEST(OlderLayouts, Version0ReplacesAGroupItCannotRead)
{
    // The class name of the cooling curve made unknown: the curves, and every group after
    // them, which now starts in the wrong place, get the defaults; the steels and the
    // metallurgical data before them are kept.
    Bytes             file = OlderProjectFixture(kDurenox_2_0);
    const std::string name = "CCoolingCurve20";
    const auto        at = std::search(file.begin(), file.end(), name.begin(), name.end());
    ASSERT_NE(at, file.end());
    *(at + 1) = 'X';

    CDurenoxDoc doc;
    ExpectLoadsAsDamaged(doc, file);
    expectConsistent(doc);
    ASSERT_EQ(doc.steels.GetSize(), 2);
    EXPECT_EQ(doc.steels[0]->C, 0.21);
    EXPECT_EQ(doc.steels[1]->austenitizingTemperature, 1000.0);
    EXPECT_EQ(doc.editedMetalurgs[1]->IsDiagramEdited(), 1);
    ASSERT_EQ(doc.curves.GetSize(), 1);
    EXPECT_EQ(doc.curves[0]->name, CString(L"nová křivka"));
    EXPECT_EQ(doc.curves[0]->temperatures[1], 20.0);
    ASSERT_EQ(doc.regimes.GetSize(), 1);
    EXPECT_EQ(doc.regimes[0]->name, CString(L"nový režim"));
    EXPECT_EQ(doc.shapes.symmetricShapes[0]->GetSideValue(0), 50.0);
    EXPECT_EQ(doc.config.hardnessScale, 0);
    EXPECT_TRUE(doc.projects.IsEmpty());
    expectSavedProjectReadsBackEqual(doc);
}

TEST(OlderLayouts, FlippedBytesNeverCrash)
{
    std::mt19937 random(20240611);
    for (int v : {kDurenox_2_0, kDurenox_2_3, kDurenox_2_5_3})
    {
        const Bytes whole = OlderProjectFixture(v);
        for (int trial = 0; trial < 600; ++trial)
        {
            Bytes file = whole;
            for (int i = 0; i < 1 + trial % 3; ++i)
                file[random() % file.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
            CScriptedPrompt prompt;
            CDurenoxDoc     doc;
            doc.SetPrompt(&prompt);
            try
            {
                LoadBytes(doc, file);
            }
            catch (const CArchiveException&)
            {
                continue;  // the tag was hit: no project of any layout
            }
            expectConsistent(doc);
            if (::testing::Test::HasFailure())
                FAIL() << "layout " << v << " trial " << trial;
        }
    }
}
