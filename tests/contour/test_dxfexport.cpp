// The DXF writer and the outline drawing of a plot: the writer's refusals and number format,
// the drawing of a square with a hole beside a hidden body byte for byte and as another
// program (Debian's python3 with ezdxf) reads it, and the message of a failed export.
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/dxfexport.h"
#include "contour/plot/dxfwriter.h"
#include "contour/plot/useroptions.h"
#include "platform/prompt.h"
#include "tests/contour/fakeplothost.h"
#include "tests/contour/gridmodel.h"
#include "tests/support/pythonfacts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace ContourSpace;
namespace fs = std::filesystem;

namespace
{
std::string ReadBytes(const fs::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Counts and coordinates of a DXF file as ezdxf reads it, one "key=value" a line.
const char* kReader = R"PY(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
print('ltypes=' + '|'.join(sorted(lt.dxf.name for lt in doc.linetypes)))
print('layers=' + '|'.join(sorted(l.dxf.name for l in doc.layers)))
print('styles=' + '|'.join(sorted(s.dxf.name for s in doc.styles)))
lines = [e for e in doc.modelspace() if e.dxftype() == 'LINE']
print('entities=' + str(len(doc.modelspace())))
print('lines=' + str(len(lines)))
print('lineLayers=' + '|'.join(sorted(set(e.dxf.layer for e in lines))))
xs = [p.x for e in lines for p in (e.dxf.start, e.dxf.end)]
ys = [p.y for e in lines for p in (e.dxf.start, e.dxf.end)]
if lines:
    print('maxX=%.4f' % max(xs))
    print('maxY=%.4f' % max(ys))
    print('minX=%.4f' % min(xs))
)PY";

/// A file name of the running test's own, so that tests run side by side do not meet.
fs::path TestFile(const std::string& aSuffix)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return fs::path(::testing::TempDir()) / ("kalorix-" + std::string(test->name()) + aSuffix);
}

PythonFacts ReadWithEzdxf(const fs::path& aFile)
{
    return ReadPythonFacts(kReader, TestFile("-read.py"), aFile);
}

CWin PlotWin()
{
    CWin win;
    win.SetRect(0, 0, 800, 600);
    win.SetAspect(4.0 / 3.0);
    return win;
}

/// A plot of a square of 3 x 3 cells of 12.5 mm with the middle cell left out, and beside it
/// a hidden square of one cell.
class DxfPlot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_squareModel = GridModel(3, 3, {4}, 0.0125);
        m_hiddenModel = GridModel(1, 1, {}, 0.0125);
        LoadPrepared(m_square, m_host, *m_squareModel, PlotWin());
        LoadPrepared(m_hidden, m_host, *m_hiddenModel, PlotWin());
        m_hidden.SetVisible(false);
        m_host.bodies = {&m_square, &m_hidden};
        m_options.SetLengthUnit(0);  // millimetres: model metres times 1000
        m_path = TestFile(".dxf");
        fs::remove(m_path);
        SetPrompts(&m_prompt);
    }
    void TearDown() override { SetPrompts(nullptr); }

    std::unique_ptr<CFEMModel> m_squareModel, m_hiddenModel;
    CBodyMesh                  m_square, m_hidden;
    FakePlotHost               m_host;
    CUserOptions               m_options;
    CScriptedPrompt            m_prompt;
    fs::path                   m_path;
};
} // namespace

// --- the writer ------------------------------------------------------------------------------

TEST(DxfWriter, RefusesWhatIsOutOfPlaceAndWritesNothingForIt)
{
    CDxfWriter writer;
    EXPECT_FALSE(writer.DxfBeginSection(CDxfWriter::kSectionHeader));  // not open
    ASSERT_TRUE(writer.DxfOpen(TestFile(".dxf")));
    EXPECT_FALSE(writer.DxfLine(0, 0, 1, 1));  // outside ENTITIES
    EXPECT_FALSE(writer.DxfBeginTable(CDxfWriter::kTableLayer));  // outside TABLES
    EXPECT_FALSE(writer.DxfBeginSection(3));  // no such section
    ASSERT_TRUE(writer.DxfBeginSection(CDxfWriter::kSectionHeader));
    EXPECT_FALSE(writer.DxfBeginSection(CDxfWriter::kSectionTables));  // one open already
    ASSERT_TRUE(writer.DxfEndSection());
    const std::string before = writer.GetText();

    EXPECT_FALSE(writer.DxfBeginSection(CDxfWriter::kSectionHeader));  // a second HEADER
    EXPECT_EQ(writer.GetText(), before);

    ASSERT_TRUE(writer.DxfBeginSection(CDxfWriter::kSectionTables));
    ASSERT_TRUE(writer.DxfBeginTable(CDxfWriter::kTableLayer));
    EXPECT_FALSE(writer.DxfLineType({}));  // the LTYPE table is not the open one
    EXPECT_FALSE(writer.DxfEndSection());   // a table is open
    ASSERT_TRUE(writer.DxfEndTable());
    EXPECT_FALSE(writer.DxfBeginTable(CDxfWriter::kTableLayer));  // written before
    EXPECT_FALSE(writer.DxfClose());  // TABLES is open: nothing written, still open
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_FALSE(fs::exists(TestFile(".dxf")));
}

TEST(DxfWriter, WritesGroupsOnCrLfLinesWithSixDecimals)
{
    CDxfWriter writer;
    ASSERT_TRUE(writer.DxfOpen("unused.dxf"));
    ASSERT_TRUE(writer.DxfBeginSection(CDxfWriter::kSectionEntities));
    ASSERT_TRUE(writer.DxfSetLayer(L"Layer2", L"DASHDOT2"));
    ASSERT_TRUE(writer.DxfLine(0.0125 * 1000.0, -2.0, 1e6 / 3.0, -0.0000004));
    EXPECT_EQ(writer.GetText(), "0\r\nSECTION\r\n2\r\nENTITIES\r\n"
                                "0\r\nLINE\r\n8\r\nLayer2\r\n6\r\nDASHDOT2\r\n"
                                "10\r\n12.500000\r\n20\r\n-2.000000\r\n"
                                "11\r\n333333.333333\r\n21\r\n-0.000000\r\n");
}

// --- the outline drawing ---------------------------------------------------------------------

TEST_F(DxfPlot, TheSquareWithAHoleMatchesItsGoldenFile)
{
    ASSERT_TRUE(ExportBodyOutlinesDxf(m_host, m_options, m_path));
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    const std::string golden = ReadBytes(fs::path(KALORIX_TEST_DATA) / "contour" / "outline.dxf");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadBytes(m_path), golden);
}

TEST_F(DxfPlot, EzdxfFindsTheTablesAndOneLineMorePerLoopThanEdges)
{
    ASSERT_TRUE(ExportBodyOutlinesDxf(m_host, m_options, m_path));
    ASSERT_EQ(m_square.GetOutlineCount(), 2);  // the boundary and the hole
    int edges = 0;
    for (const tag_EDGES& loop : m_square.GetOutline())
        edges += static_cast<int>(loop.edges.size());

    auto facts = ReadWithEzdxf(m_path);
    EXPECT_NE(facts["ltypes"].find("Continuous"), std::string::npos);
    EXPECT_NE(facts["ltypes"].find("DASHDOT2"), std::string::npos);
    EXPECT_NE(facts["layers"].find("Layer1|Layer2|Layer3|Layer4"), std::string::npos);
    EXPECT_NE(facts["styles"].find("Style1"), std::string::npos);
    EXPECT_EQ(facts["lines"], std::to_string(edges + 2));
    EXPECT_EQ(facts["entities"], facts["lines"]);
    EXPECT_EQ(facts["lineLayers"], "Layer2");
    // 37.5 mm: three cells of 0.0125 m; the hidden body adds nothing.
    EXPECT_EQ(facts["maxX"], "37.5000");
    EXPECT_EQ(facts["maxY"], "37.5000");
    EXPECT_EQ(facts["minX"], "0.0000");

    m_options.SetLengthUnit(1);  // metres: the model's own numbers
    ASSERT_TRUE(ExportBodyOutlinesDxf(m_host, m_options, m_path));
    EXPECT_EQ(ReadWithEzdxf(m_path)["maxX"], "0.0375");
}

TEST_F(DxfPlot, AllBodiesHiddenGiveAnEmptyEntitiesSection)
{
    m_square.SetVisible(false);
    ASSERT_TRUE(ExportBodyOutlinesDxf(m_host, m_options, m_path));
    const std::string text = ReadBytes(m_path);
    EXPECT_NE(text.find("0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"), std::string::npos);
    EXPECT_EQ(text.find("LINE"), std::string::npos);
    EXPECT_NE(text.find("2\r\nLAYER\r\n"), std::string::npos);
    EXPECT_EQ(ReadWithEzdxf(m_path)["entities"], "0");
}

TEST_F(DxfPlot, AFileThatCannotBeWrittenIsReported)
{
    const fs::path missing = TestFile("-no-such-folder") / "outline.dxf";
    EXPECT_FALSE(ExportBodyOutlinesDxf(m_host, m_options, missing));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{10460});
    ASSERT_EQ(m_prompt.m_shown.size(), 1u);
    EXPECT_FALSE(m_prompt.m_shown[0].reason.IsEmpty());
    EXPECT_FALSE(fs::exists(missing));
}
