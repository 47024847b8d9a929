// Project files written out by hand for the document tests: a writer that numbers classes and
// objects as the object archive does, hand-made project files of the layouts 11, 21, 22 and 24,
// and a progress display that records what it was asked.
#pragma once

#include "platform/archive.h"
#include "platform/prompt.h"
#include "platform/progress.h"
#include "project/document.h"
#include "recordbytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// Bytes of an archive built by hand: class records and back-references numbered as the
/// archive numbers them (classes and new objects share one count from 1), and texts in the
/// encoding of the file (UTF-16, or code-page bytes after a text tag).
struct FixtureWriter
{
    Bytes                                b;
    bool                                 text8 = false;
    std::map<std::string, std::uint32_t> classes;
    std::uint32_t                        next = 1;

    /// The reference of a new object of class aName; its data follows.
    FixtureWriter& object(const std::string& aName, std::uint16_t aSchema)
    {
        if (auto it = classes.find(aName); it != classes.end())
            b.u16(static_cast<std::uint16_t>(0x8000 | it->second));
        else
        {
            b.newClass(aSchema, aName);
            classes[aName] = next++;
        }
        ++next;
        return *this;
    }
    FixtureWriter& count(std::uint16_t aCount)
    {
        b.u16(aCount);
        return *this;
    }
    /// A text line: aWide as UTF-16, or aBytes and CR LF in a text-tagged file.
    FixtureWriter& line(const wchar_t* aWide, const std::string& aBytes)
    {
        if (text8)
            b.line8(aBytes);
        else
            b.line(aWide);
        return *this;
    }
    FixtureWriter& counted(const wchar_t* aWide, const std::string& aBytes)
    {
        if (text8)
            b.counted8(aBytes);
        else
            b.counted(aWide);
        return *this;
    }
    FixtureWriter& zeros(std::size_t aCount)
    {
        b.insert(b.end(), aCount, 0);
        return *this;
    }
};

/// One 2D calculation "Import" of layout aVersion as an object of an array: four nodes, one
/// quadrilateral, one cut, one monitoring point, (from 17 on) one time step. From layout 11 on
/// its shape is a body-less CShape3153; before, a CShape22 of type aOldShapeType at 850 °C.
void WriteRecordFixture(FixtureWriter& w, int aVersion, std::int32_t aSource, std::int32_t aOldShapeType);

/// A hand-made project file of layout aVersion (11 to 24), beginning with the version tag
/// (8-bit texts) or with the int32 index (UTF-16 texts). It holds two steels (groups 21 and 31)
/// with their records, one cooling curve "Křivka", no regime, an empty body list, a
/// configuration whose regime index points past the (empty) regime list, the rolling data
/// (from 22 on), property tables with one row each (24), and one imported 2D calculation
/// "Import" with four nodes, one quadrilateral, one cut, one monitoring point and (from 17 on)
/// one time step.
Bytes ProjectFixture(int aVersion, bool aTagHeader);

/// Records the progress calls as "start N text", "step", "end".
class RecordingProgress : public IProgress
{
public:
    void Start(int aUpper, const CString& aText) override
    {
        calls.push_back("start " + std::to_string(aUpper) + " " + aText.ToUtf8());
    }
    void SetPosition(int aPosition) override { calls.push_back("position " + std::to_string(aPosition)); }
    void Step() override { calls.push_back("step"); }
    void End() override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

/// The bytes a document writes.
inline Bytes SaveBytes(CDurenoxDoc& aDoc)
{
    CArchive ar;
    aDoc.Serialize(ar);
    Bytes bytes;
    static_cast<std::vector<std::uint8_t>&>(bytes) = ar.TakeBuffer();
    return bytes;
}

/// Empties aDoc and reads aData into it as a project file.
inline void LoadBytes(CDurenoxDoc& aDoc, const Bytes& aData)
{
    CArchive ar(static_cast<const std::vector<std::uint8_t>&>(aData), "fixture.DXS");
    aDoc.DeleteContents();
    aDoc.Serialize(ar);
}

/// Reads aData into aDoc as a damaged project must read: message 3418 once, and the document
/// marked changed, so that Save asks for a name.
inline void ExpectLoadsAsDamaged(CDurenoxDoc& aDoc, const Bytes& aData)
{
    CScriptedPrompt prompt;
    aDoc.SetPrompt(&prompt);
    LoadBytes(aDoc, aData);
    aDoc.SetPrompt(nullptr);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3418});
    EXPECT_TRUE(aDoc.IsModified());
}

/// A loaded document is consistent: every per-steel array has one record per steel, the body
/// lists agree, every configuration index lies in its list, and no 2D record counts more nodes
/// or elements than it holds.
inline void ExpectConsistentDocument(const CDurenoxDoc& aDoc)
{
    const int n = aDoc.steels.GetSize();
    EXPECT_GT(n, 0);
    EXPECT_EQ(aDoc.computedMetalurgs.GetSize(), n);
    EXPECT_EQ(aDoc.editedMetalurgs.GetSize(), n);
    EXPECT_EQ(aDoc.corrections.GetSize(), n);
    EXPECT_EQ(aDoc.temperingCurves.GetSize(), n);
    EXPECT_EQ(aDoc.thermoMechanicalConditions.GetSize(), n);
    EXPECT_EQ(aDoc.shapes.symmetricShapes.GetSize(), aDoc.shapes.GetCount());
    EXPECT_EQ(aDoc.shapes.nonSymmetricShapes.GetSize(), aDoc.shapes.GetCount());
    EXPECT_GE(aDoc.config.currentSteel, 0);
    EXPECT_LT(aDoc.config.currentSteel, n);
    EXPECT_LT(aDoc.config.currentCoolingCurve, std::max(aDoc.curves.GetSize(), 1));
    EXPECT_LT(aDoc.config.currentBody, std::max(aDoc.projects.GetSize(), 1));
    EXPECT_LT(aDoc.config.currentShape, std::max(aDoc.shapes.GetCount(), 1));
    for (const auto& project : aDoc.projects)
    {
        EXPECT_LE(project->nodeCount, project->nodes.GetSize());
        EXPECT_LE(project->elementCount, project->elements.GetSize());
    }
}
