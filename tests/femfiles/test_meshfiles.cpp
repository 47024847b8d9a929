// Node and element files: the byte layout checked by hand once, round trips, the long count
// form, and every kind of damaged file ending in a failed load instead of a crash; then the
// checks that a node file, an element file and edge conditions fit together.
#include "femfiles/meshfiles.h"
#include "femfiles/xml/edgeconditions.h"
#include "femtest.h"
#include "platform/exceptions.h"
#include "tests/support/lockcalls.h"
#include "tests/support/otherholder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace FileLib;

namespace
{
using Bytes = std::vector<std::uint8_t>;

void put(Bytes& b, const void* p, std::size_t n)
{
    const auto* c = static_cast<const std::uint8_t*>(p);
    b.insert(b.end(), c, c + n);
}
void u16(Bytes& b, std::uint16_t v) { put(b, &v, 2); }
void i32(Bytes& b, std::int32_t v) { put(b, &v, 4); }
void f64(Bytes& b, double v) { put(b, &v, 8); }
void newClass(Bytes& b, const char* aName)
{
    u16(b, 0xFFFF);
    u16(b, 1);
    u16(b, static_cast<std::uint16_t>(std::strlen(aName)));
    put(b, aName, std::strlen(aName));
}

/// A node file written by hand: bodies of the given node coordinates.
Bytes nodeFile(const std::vector<std::vector<std::pair<double, double>>>& aBodies)
{
    Bytes b;
    u16(b, static_cast<std::uint16_t>(aBodies.size()));
    bool first = true, firstNode = true;
    // Class indexes: CANOObject 1, then objects, CANONode at the index it first appears.
    std::uint16_t next = 1, bodyClass = 0, nodeClass = 0;
    for (const auto& body : aBodies)
    {
        if (first)
        {
            newClass(b, "CANOObject");
            bodyClass = next++;
            first = false;
        }
        else
            u16(b, 0x8000 | bodyClass);
        ++next;  // the body object
        u16(b, static_cast<std::uint16_t>(body.size()));
        for (auto [x, y] : body)
        {
            if (firstNode)
            {
                newClass(b, "CANONode");
                nodeClass = next++;
                firstNode = false;
            }
            else
                u16(b, 0x8000 | nodeClass);
            ++next;
            f64(b, x);
            f64(b, y);
            f64(b, 0.0);
        }
    }
    return b;
}

/// An element file of one body holding one element with the raw n, indexes and trailer.
Bytes elementFile(std::int32_t aN, const std::vector<std::uint32_t>& aNodes, std::int32_t aAttribute,
                  std::int32_t aReserved)
{
    Bytes b;
    u16(b, 1);
    newClass(b, "CJOIObject");
    u16(b, 1);
    newClass(b, "CJOIElement");
    i32(b, aN);
    for (std::uint32_t n : aNodes)
        i32(b, static_cast<std::int32_t>(n));
    i32(b, aAttribute);
    i32(b, aReserved);
    return b;
}

std::filesystem::path write(const femtest::ScratchDir& aDir, const std::string& aName, const Bytes& aBytes)
{
    return aDir.Write(aName, std::string(aBytes.begin(), aBytes.end()));
}

CJOIFile elementsOf(const std::vector<std::vector<std::uint32_t>>& aElements)
{
    auto body = std::make_unique<CJOIObject>();
    for (const auto& e : aElements)
        body->AddElement(std::make_unique<CJOIElement>(e, 1));
    CJOIFile file;
    file.AddBody(std::move(body));
    return file;
}
} // namespace

TEST(FemMeshFiles, NodeFileBytesAreTheArchiveLayout)
{
    femtest::ScratchDir dir;
    auto                body = std::make_unique<CANOObject>();
    body->AddNode(std::make_unique<CANONode>(0.5, -1.0, 7.0));
    body->AddNode(std::make_unique<CANONode>(2.0, 3.0));
    CANOFile file;
    file.AddBody(std::move(body));
    file.Save(dir / "a.ANO");

    // Count 1; class record "CANOObject" (index 1, body 2); count 2; class record "CANONode"
    // (index 3, node 4) and its doubles; class 3 again (node 5) and its doubles.
    Bytes expected = {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00};
    put(expected, "CANOObject", 10);
    expected.insert(expected.end(), {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00});
    put(expected, "CANONode", 8);
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0xBF, 0, 0, 0, 0, 0, 0, 0x1C, 0x40});
    expected.insert(expected.end(), {0x03, 0x80});
    f64(expected, 2.0);
    f64(expected, 3.0);
    f64(expected, 0.0);
    const std::string bytes = femtest::ReadText(dir / "a.ANO");
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(nodeFile({{{0.5, -1.0}, {2.0, 3.0}}}).size(), expected.size());

    CANOFile back;
    ASSERT_EQ(back.Load(dir / "a.ANO"), 1);
    ASSERT_EQ(back.GetBodyCount(), 1);
    ASSERT_EQ(back.GetBody(0).GetNodeCount(), 2);
    EXPECT_EQ(back.GetBody(0).GetNode(0).GetX(), 0.5);
    EXPECT_EQ(back.GetBody(0).GetNode(0).GetY(), -1.0);
    EXPECT_EQ(back.GetBody(0).GetNode(0).GetThird(), 7.0);
    EXPECT_EQ(back.GetBody(0).GetNode(1).GetY(), 3.0);
    EXPECT_THROW(back.GetBody(1), CInvalidArgException);
    EXPECT_THROW(back.GetBody(0).GetNode(2), CInvalidArgException);
}

TEST(FemMeshFiles, ElementFileRoundTripAndHandWrittenElements)
{
    femtest::ScratchDir dir;
    CJOIFile            file = elementsOf({{0, 1, 2, 3}, {3, 2, 4, 5, 6, 7}});
    file.Save(dir / "a.JOI");
    CJOIFile back;
    ASSERT_EQ(back.Load(dir / "a.JOI"), 1);
    ASSERT_EQ(back.GetBody(0).GetElementCount(), 2);
    const CJOIElement& e = back.GetBody(0).GetElement(1);
    EXPECT_EQ(e.GetNodeCount(), 6);
    EXPECT_EQ(e.GetNodeIndex(5), 7u);
    EXPECT_EQ(e.GetAttribute(), 1);
    EXPECT_THROW(e.GetNodeIndex(6), CInvalidArgException);

    // Hand-written: any reserved value is skipped; an element without nodes is read as one.
    struct Case
    {
        const char*                name;
        Bytes                      bytes;
        int                        nodes, attribute;
    };
    const Case cases[] = {
        {"reserved 12345", elementFile(3, {4, 5, 6}, 2, 12345), 3, 2},
        {"no nodes", elementFile(0, {}, 7, -1), 0, 7},
    };
    for (const Case& c : cases)
    {
        CJOIFile f;
        ASSERT_EQ(f.Load(write(dir, "h.JOI", c.bytes)), 1) << c.name;
        EXPECT_EQ(f.GetBody(0).GetElement(0).GetNodeCount(), c.nodes) << c.name;
        EXPECT_EQ(f.GetBody(0).GetElement(0).GetAttribute(), c.attribute) << c.name;
    }
}

TEST(FemMeshFiles, LongCountsUseTheLongForm)
{
    femtest::ScratchDir dir;
    auto                body = std::make_unique<CANOObject>();
    for (int i = 0; i < 70000; ++i)
        body->AddNode(std::make_unique<CANONode>(i, -i));
    CANOFile file;
    file.AddBody(std::move(body));
    file.Save(dir / "big.ANO");
    const std::string bytes = femtest::ReadText(dir / "big.ANO");
    // After the body record (2 + 6 + 10 bytes): 0xFFFF, then 70000 as a DWORD.
    EXPECT_EQ(Bytes(bytes.begin() + 18, bytes.begin() + 24), (Bytes{0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}));
    CANOFile back;
    ASSERT_EQ(back.Load(dir / "big.ANO"), 1);
    ASSERT_EQ(back.GetBody(0).GetNodeCount(), 70000);
    EXPECT_EQ(back.GetBody(0).GetNode(69999).GetY(), -69999.0);
}

TEST(FemMeshFiles, DamagedFilesFailTheLoad)
{
    femtest::ScratchDir dir;
    const Bytes         good = nodeFile({{{0, 0}, {1, 0}}, {{2, 2}}});
    Bytes               unknown = good;
    std::memcpy(unknown.data() + 26, "CANONodX", 8);  // the first node's class name
    Bytes elementInNodeFile = nodeFile({});
    elementInNodeFile[0] = 1;
    u16(elementInNodeFile, 0xFFFF);
    u16(elementInNodeFile, 1);
    u16(elementInNodeFile, 11);
    put(elementInNodeFile, "CJOIElement", 11);
    Bytes hugeCount = {0x01, 0x00};
    newClass(hugeCount, "CANOObject");
    hugeCount.insert(hugeCount.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});

    struct Case
    {
        const char* name;
        Bytes       bytes;
        int         bodiesKept;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"cut inside the first node", Bytes(good.begin(), good.begin() + 40), 0},
        {"cut inside the second body", Bytes(good.begin(), good.end() - 4), 1},
        {"unknown class", unknown, 0},
        {"element class in a node file", elementInNodeFile, 0},
        {"count beyond the file", hugeCount, 0},
        {"zero-length class name", Bytes{0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, 0},
    };
    for (const Case& c : cases)
    {
        CANOFile f;
        EXPECT_EQ(f.Load(write(dir, "bad.ANO", c.bytes)), 0) << c.name;
        EXPECT_EQ(f.GetBodyCount(), c.bodiesKept) << c.name;
    }
    CANOFile missing;
    EXPECT_EQ(missing.Load(dir / "none.ANO"), 0);

    Bytes noReserved = elementFile(3, {0, 1, 2}, 1, -1);
    noReserved.resize(noReserved.size() - 4);
    const std::pair<const char*, Bytes> elementCases[] = {
        {"negative node count", elementFile(-1, {}, 1, -1)},
        {"node count beyond the file", elementFile(0x7FFFFFFF, {1, 2}, 1, -1)},
        {"reserved int missing", noReserved},
    };
    for (const auto& [name, bytes] : elementCases)
    {
        CJOIFile f;
        EXPECT_EQ(f.Load(write(dir, "bad.JOI", bytes)), 0) << name;
    }

    // An empty body is a body.
    CANOFile empty;
    ASSERT_EQ(empty.Load(write(dir, "empty.ANO", nodeFile({{}, {{1, 1}}}))), 1);
    EXPECT_EQ(empty.GetBody(0).GetNodeCount(), 0);
    EXPECT_EQ(empty.GetBody(1).GetNodeCount(), 1);
}

TEST(FemMeshFiles, FileThatAWriterHoldsIsNotLoaded)
{
    femtest::ScratchDir         dir;
    const std::filesystem::path path = write(dir, "held.ANO", nodeFile({{{0, 0}, {1, 0}}}));
    // Another program writing it holds its exclusive lock: the load is refused.
    OtherHolder other(path, LOCK_EX);
    CANOFile held;
    EXPECT_EQ(held.Load(path), 0);
    EXPECT_EQ(held.GetBodyCount(), 0);
    // Another reader does not keep it out.
    other.Lock(LOCK_SH);
    CANOFile shared;
    EXPECT_EQ(shared.Load(path), 1);
}

TEST(FemMeshFiles, OnlyAWriterKeepsTheLoadOut)
{
    femtest::ScratchDir         dir;
    const std::filesystem::path path = write(dir, "net.ANO", nodeFile({{{0, 0}, {1, 0}}}));
    for (const int error : CFailingLocks::kErrors)
    {
        SCOPED_TRACE(std::strerror(error));
        CFailingLocks locks(error);
        CANOFile      file;
        EXPECT_EQ(file.Load(path), error == EWOULDBLOCK ? 0 : 1);
        EXPECT_EQ(file.GetBodyCount(), error == EWOULDBLOCK ? 0 : 1);
    }
}

TEST(FemMeshFiles, NodeAndElementFilesAreCheckedAgainstEachOther)
{
    CANOFile nodes;
    auto     body = std::make_unique<CANOObject>();
    for (int i = 0; i < 6; ++i)
        body->AddNode(std::make_unique<CANONode>(i, 0));
    nodes.AddBody(std::move(body));

    EXPECT_EQ(CheckMeshFiles(nodes, elementsOf({{0, 1, 2, 3}, {2, 3, 4, 5}})), "");
    EXPECT_NE(CheckMeshFiles(nodes, elementsOf({{0, 1, 2, 6}})), "");
    CJOIFile twoBodies = elementsOf({{0, 1, 2}});
    twoBodies.AddBody(std::make_unique<CJOIObject>());
    EXPECT_NE(CheckMeshFiles(nodes, twoBodies), "");
}

TEST(FemMeshFiles, EdgeConditionsAreCheckedAgainstTheElements)
{
    // Element 0 a 4-node quadrilateral (edges 0..3), element 1 a 6-node triangle (edges 0..2).
    const CJOIFile elements = elementsOf({{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}});
    struct Case
    {
        int  element, edge;
        bool fits;
    };
    const Case cases[] = {{0, 3, true}, {1, 2, true}, {1, 3, false}, {2, 0, false}, {-1, 0, false}, {0, -1, false}};
    for (const Case& c : cases)
    {
        CEdgeObjectConditions conditions;
        CEdgeCondition        condition;
        condition.m_elementIndex = c.element;
        condition.m_localEdgeIndex = c.edge;
        conditions.AddCondition(condition);
        EXPECT_EQ(CheckEdgeConditions(conditions, elements.GetBody(0)).empty(), c.fits)
            << "element " << c.element << ", edge " << c.edge;
    }
}
