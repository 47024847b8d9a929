// Record files of forming runs and the records they hold: counts and indexes against the
// file, the exclusive lock, the file-manager mutex file, every record class stored and read
// back, and one record spelled out byte by byte.
#include "femtest.h"

#include "femfiles/femwriters.h"
#include "femfiles/formingrecords.h"
#include "femfiles/recordfile.h"
#include "platform/archive.h"
#include "platform/prompt.h"
#include "tests/support/lockcalls.h"
#include "tests/support/otherholder.h"


#include <cstring>

using namespace FileLib;

namespace
{
std::vector<std::uint8_t> bytesOf(const CObject& aObject)
{
    CArchive ar;
    const_cast<CObject&>(aObject).Serialize(ar);
    return ar.Buffer();
}

template <class T> std::unique_ptr<T> loaded(const std::vector<std::uint8_t>& aBytes)
{
    auto     object = std::make_unique<T>();
    CArchive ar(aBytes);
    object->Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    return object;
}

void writeTemperatureRecords(const std::filesystem::path& aPath, int aCount)
{
    std::vector<std::unique_ptr<CTemperature>> records;
    std::vector<const CObject*>                objects;
    for (int i = 0; i < aCount; ++i)
    {
        records.push_back(MakeStepRecord<CTemperature>(i, 1.5 * i, {}));
        records.back()->m_bodies.Add(MakeBodyTemperature({100.0 + i, 200.0 + i}));
        objects.push_back(records.back().get());
    }
    WriteRecordFile(aPath, objects, 0x12345);
}
} // namespace

TEST(RecordFile, CountsAndIndexesAgainstTheFile)
{
    femtest::ScratchDir dir;
    CScriptedPrompt     prompt;
    CPromptScope        scope(prompt);

    struct Case
    {
        const char*               name;
        std::vector<std::uint8_t> bytes;
        int                       count;
    };
    const std::vector<Case> cases = {
        {"empty.RAN", {}, 0},
        {"zero.RAN", {0, 0, 0, 0}, 0},
        {"negative.RAN", {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"claims-many.RAN", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 0, 0, 0, 0}, 1},  // one empty record is there
        {"short-body.RAN", {1, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 1, 2}, 0},
    };
    for (const Case& c : cases)
    {
        const std::filesystem::path path = dir / c.name;
        WriteFileReplacing(path, c.bytes);
        CFileManager manager;
        manager.SetFile(path, false);
        EXPECT_EQ(manager.GetRecordCount(), c.count) << c.name;
        CTemperature record;
        EXPECT_EQ(manager.ReadRecord(record, c.count), 0) << c.name;
        EXPECT_EQ(manager.ReadRecord(record, -1), 0) << c.name;
    }

    const std::filesystem::path three = dir / "three.RTE";
    writeTemperatureRecords(three, 3);
    CFileManager manager;
    manager.SetFile(three, false);
    ASSERT_EQ(manager.GetRecordCount(), 3);
    CTemperature last;
    ASSERT_EQ(manager.ReadRecord(last, 2), 1);  // skips records 0 and 1 by their lengths
    EXPECT_EQ(last.GetStep(), 2);
    EXPECT_DOUBLE_EQ(last.GetTime(), 3.0);
    EXPECT_EQ(manager.ReadRecord(last, 3), 0);
    EXPECT_TRUE(prompt.ShownIds().empty());
}

TEST(RecordFile, LockedOrMissingFile)
{
    femtest::ScratchDir         dir;
    CScriptedPrompt             prompt;
    CPromptScope                scope(prompt);
    const std::filesystem::path path = dir / "run.RTE";
    writeTemperatureRecords(path, 2);

    OtherHolder other(path, LOCK_EX);
    CFileManager manager(path, false);
    EXPECT_EQ(manager.GetRecordCount(), 0);
    CTemperature record;
    EXPECT_EQ(manager.ReadRecord(record, 0), 0);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3016});
    // Asked to create it meanwhile, the held file is not emptied.
    CFileManager again(path, true);
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3016, 3016}));
    other.Release();
    EXPECT_EQ(manager.GetRecordCount(), 2);

    // A missing file is created empty when asked, and not otherwise.
    CFileManager absent(dir / "absent.RAN", false);
    EXPECT_FALSE(std::filesystem::exists(dir / "absent.RAN"));
    CFileManager created(dir / "new.RAN", true);
    EXPECT_EQ(ReadFileBytes(dir / "new.RAN"), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(created.GetRecordCount(), 0);
}

TEST(RecordFile, OnlyAnotherHolderKeepsARecordFileOut)
{
    femtest::ScratchDir         dir;
    CScriptedPrompt             prompt;
    CPromptScope                scope(prompt);
    const std::filesystem::path path = dir / "run.RTE";
    writeTemperatureRecords(path, 2);
    for (const int error : CFailingLocks::kErrors)
    {
        SCOPED_TRACE(std::strerror(error));
        prompt.m_shown.clear();
        CFailingLocks locks(error);
        CFileManager  manager(path, false);
        CTemperature  record;
        const bool    held = error == EWOULDBLOCK;
        EXPECT_EQ(manager.GetRecordCount(), held ? 0 : 2);
        EXPECT_EQ(manager.ReadRecord(record, 1), held ? 0 : 1);
        EXPECT_EQ(prompt.ShownIds(), held ? std::vector<std::uint32_t>{3016} : std::vector<std::uint32_t>{});
        // A missing file is made and its empty count written, also where no lock is to be had.
        // One that another took hold of as it was made is left to that holder, unwritten, and
        // stays (deleting it would lose what the holder writes); the user is told.
        const auto created = dir / ("new" + std::to_string(error) + ".RAN");
        CFileManager(created, true);
        EXPECT_TRUE(std::filesystem::exists(created));
        const std::vector<std::uint8_t> empty{}, zeroCount{0, 0, 0, 0};
        EXPECT_EQ(ReadFileBytes(created), held ? empty : zeroCount);
        EXPECT_EQ(prompt.ShownIds(), (held ? std::vector<std::uint32_t>{3016, 3016} : std::vector<std::uint32_t>{}));
    }

    // A run on a network home: read under the exclusive lock, which another reader keeps out.
    CNetworkLocks network;
    CFileManager  manager(path, false);
    EXPECT_EQ(manager.GetRecordCount(), 2);
    OtherHolder reader(path, LOCK_SH);
    EXPECT_EQ(manager.GetRecordCount(), 0);
}

TEST(RecordFile, MutexFileOpenedOrCreatedAndClosed)
{
    femtest::ScratchDir dir;
    const auto          folder = dir / "run";
    EXPECT_EQ(OpenFileManagerMutex(folder), 1);
    EXPECT_TRUE(std::filesystem::exists(folder / "PlastromFileManager"));
    EXPECT_TRUE(IsFileManagerMutexOpen());
    EXPECT_EQ(CloseFileManagerMutex(), 1);
    EXPECT_FALSE(IsFileManagerMutexOpen());
    // Another instance finds the file and opens it; it is never locked.
    EXPECT_EQ(OpenFileManagerMutex(folder), 1);
    OtherHolder(folder / "PlastromFileManager", LOCK_EX);
    CloseFileManagerMutex();
    EXPECT_EQ(OpenFileManagerMutex(dir / "file-not-folder" / "x"), 1);  // the folder is made
    CloseFileManagerMutex();
}

TEST(FormingRecords, TemperatureRecordByteByByte)
{
    // CTemperature of step 4 at 2.5 s holding one CBodyTemperature of three nodes, as the
    // record body stands in the file (checked by hand against the layout).
    const std::vector<std::uint8_t> expected = {
        0x04, 0x00, 0x00, 0x00,                          // step number
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40,  // time 2.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // second value 1.0
        0x01, 0x00,                                      // one body
        0xFF, 0xFF, 0x01, 0x00, 0x10, 0x00,              // new class, schema 1, 16 characters
        'C', 'B', 'o', 'd', 'y', 'T', 'e', 'm', 'p', 'e', 'r', 'a', 't', 'u', 'r', 'e',
        0x03, 0x00, 0x00, 0x00,                          // N
        0x00, 0x00, 0x00, 0x00,                          // second int
        0xFF, 0xFF, 0xFF, 0xFF,                          // third int -1: no column offered
        0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0x40,  // largest 1000
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40,  // smallest 100
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40,  // 100
        0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x72, 0x40,  // 300
        0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x8F, 0x40,  // 1000
    };
    CTemperature record;
    record.m_step = 4;
    record.m_time = 2.5;
    record.m_second = 1.0;
    auto body = MakeBodyTemperature({100.0, 300.0, 1000.0});
    body->m_third = -1;
    record.m_bodies.Add(std::move(body));
    EXPECT_EQ(bytesOf(record), expected);

    // In a record file: N, the writer's tag and the body's length in front.
    femtest::ScratchDir         dir;
    const std::filesystem::path path = dir / "one.RTE";
    WriteRecordFile(path, {&record}, 0x01020304);
    std::vector<std::uint8_t> file = {0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01,
                                      static_cast<std::uint8_t>(expected.size()), 0x00, 0x00, 0x00};
    file.insert(file.end(), expected.begin(), expected.end());
    EXPECT_EQ(ReadFileBytes(path), file);
    CTemperature fromFile;
    ASSERT_EQ(CFileManager(path, false).ReadRecord(fromFile, 0), 1);
    EXPECT_EQ(bytesOf(fromFile), expected);

    auto back = loaded<CTemperature>(expected);
    ASSERT_EQ(back->GetBodyCount(), 1);
    const auto& temperature = dynamic_cast<const CBodyTemperature&>(back->GetBody(0));
    EXPECT_EQ(temperature.m_values, (std::vector<double>{100.0, 300.0, 1000.0}));
    EXPECT_EQ(temperature.GetValues(), nullptr);
    EXPECT_DOUBLE_EQ(temperature.m_largest, 1000.0);
}

TEST(FormingRecords, EdgeCasesOfLoading)
{
    // A step record without bodies; a temperature body with N = 0.
    CTemperature empty;
    EXPECT_EQ(loaded<CTemperature>(bytesOf(empty))->GetBodyCount(), 0);
    CBodyTemperature none;
    none.m_count = 0;
    EXPECT_TRUE(loaded<CBodyTemperature>(bytesOf(none))->m_values.empty());

    // Reading into the same object twice replaces the first arrays.
    CBodyTemperature body;
    {
        CArchive ar(bytesOf(*MakeBodyTemperature({1, 2, 3, 4})));
        body.Serialize(ar);
    }
    {
        CArchive ar(bytesOf(*MakeBodyTemperature({7})));
        body.Serialize(ar);
    }
    EXPECT_EQ(body.m_values, std::vector<double>{7});

    // The point's value is the ninth double of the file, not the last.
    CValuePoint point;
    point.m_index = 3;
    point.m_value = 812.5;
    point.m_after[18] = -5.0;
    const std::vector<std::uint8_t> bytes = bytesOf(point);
    double ninth = 0.0;
    std::memcpy(&ninth, bytes.data() + 4 + 8 * 8, sizeof ninth);
    EXPECT_DOUBLE_EQ(ninth, 812.5);
    EXPECT_DOUBLE_EQ(loaded<CValuePoint>(bytes)->GetValue(), 812.5);

    // A step record's bodies are per-body objects only.
    CArchive wrong;
    wrong << std::int32_t{0} << 0.0 << 0.0;
    wrong.WriteCount(1);
    wrong.WriteObject(&point);
    CArchive in(wrong.Buffer());
    CTemperature record;
    EXPECT_THROW(record.Serialize(in), CArchiveException);

    // A stored component count other than the class's own is refused.
    CBodyNodes nodes;
    nodes.m_count = 1;
    nodes.m_columns = {{1.0}, {2.0}, {3.0}};
    nodes.m_block.assign(6, 0.0);
    std::vector<std::uint8_t> stored = bytesOf(nodes);
    EXPECT_NO_THROW(loaded<CBodyNodes>(stored));
    stored[8] = 4;
    CArchive four(stored);
    CBodyNodes refused;
    EXPECT_THROW(refused.Serialize(four), CArchiveException);

    // A count far beyond the bytes allocates nothing and fails.
    std::vector<std::uint8_t> huge = bytesOf(*MakeBodyTemperature({1.0}));
    huge[3] = 0x7F;
    CArchive         hugeIn(huge);
    CBodyTemperature hugeBody;
    EXPECT_THROW(hugeBody.Serialize(hugeIn), CArchiveException);
}

TEST(FormingRecords, EveryClassStoresWhatItLoads)
{
    std::vector<std::unique_ptr<CObject>> objects;
    {
        auto o = std::make_unique<CBodyVelocity>();
        o->m_count = 2;
        o->m_columns = {{1, 2}, {3, 4}, {5, 6}};
        o->m_block.assign(6, 0.5);
        objects.push_back(std::move(o));
        auto m = std::make_unique<CBodyMove>();
        m->m_count = 1;
        m->m_columns = {{1}, {2}};
        m->m_block.assign(4, 0.25);
        objects.push_back(std::move(m));
    }
    {
        auto e = std::make_unique<CBodyElements>();
        e->m_count = 2;
        e->m_nodesPerElement = 3;
        e->m_nodes = {{0, 1}, {1, 2}, {2, 3}};
        e->m_extra = {{1, 1}, {0, 0}};
        objects.push_back(std::move(e));
        auto o = std::make_unique<CBodyOutline>();
        o->m_count = 1;
        o->m_columnCount = 2;
        o->m_columns = {{4}, {5}};
        o->m_extra = {{1}, {2}, {3}, {4}};
        objects.push_back(std::move(o));
    }
    {
        auto s = std::make_unique<CBodyStress>();
        s->m_count = 1;
        s->m_columns.assign(8, {2.0});
        s->m_block.assign(16, 1.0);
        objects.push_back(std::move(s));
        auto st = std::make_unique<CBodyStrains>();
        st->m_block.assign(14, 3.0);
        objects.push_back(std::move(st));
        auto ms = std::make_unique<CBodyMainStress>();
        ms->m_count = 1;
        ms->m_columns.assign(12, {4.0});
        ms->m_block.assign(6, 1.0);
        objects.push_back(std::move(ms));
    }
    {
        auto p = std::make_unique<CBodyPower>();
        p->m_count = 1;
        p->m_columns = {{1.0}, {2.0}};
        p->m_edges = {{1, 2, 3, 4, 5.0, 6.0}};
        p->m_macroEdges = {{7, 0, 8.0}, {9, 0, 10.0}};
        objects.push_back(std::move(p));
        auto g = std::make_unique<CBodyGrid>();
        g->m_count = 1;
        g->m_columns = {{1.0}, {2.0}};
        g->m_flags = {3};
        g->m_listsA = {{1, 2}, {}};
        g->m_listsB = {{5}};
        objects.push_back(std::move(g));
        auto ss = std::make_unique<CBodySurfaceStress>();
        ss->m_count = 1;
        ss->m_columns.assign(4, {1.0});
        ss->m_flags = {2};
        ss->m_block.assign(8, 0.0);
        objects.push_back(std::move(ss));
    }
    {
        auto e = std::make_unique<CBodyEnergy>();
        e->m_title = L"Energie";
        objects.push_back(std::move(e));
        auto f = std::make_unique<CBodyForce>();
        f->m_entries.push_back({L"Fx", {1.0, 2.0}, {3.0, 4.0}});
        objects.push_back(std::move(f));
        objects.push_back(std::make_unique<CBodyArc>());
        auto v = std::make_unique<CBodyVelocityStrain>();
        v->m_count = 1;
        v->m_values = {0.5};
        objects.push_back(std::move(v));
    }
    {
        auto lap = std::make_unique<CLap>();
        lap->m_points.Add(std::make_unique<CLapPoint>());
        lap->m_value = 3;
        auto edges = std::make_unique<CObjectOutsideEdges>();
        edges->m_laps.Add(std::move(lap));
        edges->m_list = {1, 2, 3};
        objects.push_back(std::move(edges));
        auto conditions = std::make_unique<CObjectStartNodeConditions>();
        conditions->m_conditions.Add(std::make_unique<CStartNodeCondition>());
        objects.push_back(std::move(conditions));
    }
    for (const auto& object : objects)
    {
        // Each as the body of a step record, through the class registry.
        CStress record;
        CArchive out;
        out << std::int32_t{1} << 2.0 << 3.0;
        out.WriteCount(1);
        out.WriteObject(object.get());
        const std::vector<std::uint8_t> bytes = out.Buffer();
        const char*                     name = object->GetRuntimeClass()->m_name;
        CArchive                        in(bytes);
        std::unique_ptr<CObject>        back;
        if (object->IsKindOf(CBodyRecord::GetThisClass()))
        {
            ASSERT_NO_THROW(record.Serialize(in)) << name;
            EXPECT_EQ(bytesOf(record.GetBody(0)), bytesOf(*object)) << name;
        }
        else
        {
            in.Skip(4 + 16 + 2);
            back = in.ReadOwned<CObject>();
            ASSERT_TRUE(back) << name;
            EXPECT_EQ(bytesOf(*back), bytesOf(*object)) << name;
        }
        EXPECT_TRUE(in.AtEnd()) << name;
    }
}
