// Damaged and randomly mutated graph files and text files: every read ends in
// CArchiveException or in curves that can be taken over and drawn, quickly and without
// crash or leak (the sanitizer build runs this suite). KALORIX_FUZZ_MUTATIONS sets the
// number of random mutations per reader (20,000 by default).
#include "graphfixture.h"

#include "graph2d/graphfile.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Reader = void (*)(std::span<const std::uint8_t>, const std::string&, std::vector<SImportedAxis>&);

int MutationCount()
{
    const char* text = std::getenv("KALORIX_FUZZ_MUTATIONS");
    return text ? std::max(0, std::atoi(text)) : 20000;
}

Bytes GoldenCurves()
{
    std::ifstream in(std::string(GRAPH2D_TEST_DATA) + "/curves.gph", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes TextFile()
{
    const std::string text = "\xC8" "as\tTeplota\r\n0\t850\r\n10.5\t600\r\n60\t1.2e2\r\n\r\n"
                             "t Tvrdost\r\n-1\t2\r\n3\t4\r\n\r\n";
    return Bytes(text.begin(), text.end());
}

/// Reads the bytes; what was read is taken over into a set, its curves drawn and hit-tested,
/// and with aWholeGraph the whole graph laid out and drawn. False when the read ended in
/// CArchiveException; any other exception fails the test.
bool ReadAndUse(Reader aReader, const Bytes& aBytes, bool aWholeGraph)
{
    std::vector<SImportedAxis> axes;
    bool                       ok = true;
    try
    {
        aReader(aBytes, "damaged", axes);
    }
    catch (const CArchiveException&)
    {
        ok = false;
    }
    // What was read before an error stays and must be usable too.
    C2DGraphSet                            set;
    std::vector<std::unique_ptr<C2DGraph>> pool;
    std::vector<SImportTarget>             targets;
    for (SImportedAxis& axis : axes)
    {
        SImportTarget target{nullptr, axis.title, {}};
        for (auto& curve : axis.curves)
        {
            target.curves.push_back(curve.get());
            pool.push_back(std::move(curve));
        }
        targets.push_back(std::move(target));
    }
    TakeOverImport(set, targets, pool);
    if (set.GetSubSetCount() == 0)
        return ok;
    CRecordingDevice device;
    device.m_keep = false;
    CDC dc(device);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(400, 300);
    if (aWholeGraph)
    {
        set.Draw(&dc, CRect(0, 0, 2000, -2000));
        CPoint   point;
        C2DPoint value;
        CString  text;
        set.GetGraphToolTip(&dc, 1000, -1000, &point, &value, text);
        return ok;
    }
    set.SetXRange(-100, 100);
    for (int s = 0; s < set.GetSubSetCount(); ++s)
    {
        C2DGraphSubSet* subset = set.GetSubSet(s);
        subset->SetYRange(-1000, 1000);
        for (const auto& graph : subset->GetGraphs())
        {
            graph->Draw(&dc, 200, -200, 1800, -1800);
            CPoint   point;
            double   distance = 0;
            C2DPoint value;
            int      index = 0;
            graph->HitTest(&dc, 200, -200, 1800, -1800, 1000, -1000, &point, &distance, &value, &index);
        }
    }
    return ok;
}

/// Runs one case within a time bound.
bool RunCase(Reader aReader, const Bytes& aBytes, bool aWholeGraph = true)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = ReadAndUse(aReader, aBytes, aWholeGraph);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0) << "a damaged input of " << aBytes.size() << " bytes took " << seconds << " s";
    return ok;
}

Bytes Mutate(const Bytes& aSource, std::mt19937& aRandom)
{
    Bytes out = aSource;
    static const std::uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, '\n', '\t', ' ', '.', ',', 'e', '-'};
    const int changes = 1 + static_cast<int>(aRandom() % 4);
    for (int c = 0; c < changes; ++c)
    {
        const std::size_t at = out.empty() ? 0 : aRandom() % out.size();
        switch (aRandom() % 6)
        {
        case 0:
            if (!out.empty())
                out[at] ^= static_cast<std::uint8_t>(1u << (aRandom() % 8));
            break;
        case 1:
            if (!out.empty())
                out[at] = kInteresting[aRandom() % std::size(kInteresting)];
            break;
        case 2:
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(aRandom()));
            break;
        case 3:
            if (!out.empty())
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
            break;
        case 4:
            if (!out.empty())
            {
                // A chunk repeated: counts and records that appear twice.
                const std::size_t length = std::min<std::size_t>(1 + aRandom() % 32, out.size() - at);
                Bytes chunk(out.begin() + static_cast<std::ptrdiff_t>(at),
                            out.begin() + static_cast<std::ptrdiff_t>(at + length));
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
            }
            break;
        default:
            out.resize(at);
            break;
        }
    }
    return out;
}

struct Subject
{
    const char* name;
    Reader      reader;
    Bytes       bytes;
};

std::vector<Subject> Subjects()
{
    return {{"graph file", &ReadGraphArchive, GoldenCurves()}, {"text file", &ReadGraphText, TextFile()}};
}
} // namespace

TEST(GraphFileFuzz, OriginalsRead)
{
    for (const Subject& s : Subjects())
    {
        ASSERT_FALSE(s.bytes.empty()) << s.name;
        EXPECT_TRUE(RunCase(s.reader, s.bytes)) << s.name;
    }
}

TEST(GraphFileFuzz, TruncatedAndOverwrittenCopies)
{
    for (const Subject& s : Subjects())
    {
        SCOPED_TRACE(s.name);
        int failed = 0;
        for (std::size_t length = 0; length < s.bytes.size(); ++length)
            failed += !RunCase(s.reader, Bytes(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::size_t at = 0; at < s.bytes.size(); ++at)
            for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(0x7F)})
            {
                Bytes copy = s.bytes;
                copy[at] = value;
                failed += !RunCase(s.reader, copy);
            }
        EXPECT_GT(failed, 0);  // the damage was seen
    }
}

TEST(GraphFileFuzz, SeededRandomMutations)
{
    const int count = MutationCount();
    for (const Subject& s : Subjects())
    {
        SCOPED_TRACE(s.name);
        std::mt19937 random(20240607);
        int          failed = 0;
        for (int i = 0; i < count; ++i)
            failed += !RunCase(s.reader, Mutate(s.bytes, random), i % 16 == 0);  // whole graphs now and then
        if (count > 100)
        {
            EXPECT_GT(failed, 0);
        }
    }
}
