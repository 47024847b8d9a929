// Importing cooling curves from the user's text files and workbooks. The .xls fixtures were
// written by tests/data/hardening/mkxls.js (SheetJS, BIFF8); damaged.xls is the first 3000 bytes
// of five_columns.xls.
#include "app/core/curveimport.h"
#include "apptestsupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
const std::filesystem::path kFixtures = std::filesystem::path(KALORIX_TEST_DATA) / "hardening";

class CurveImport : public TempFolder
{
protected:
    std::filesystem::path write(const std::string& aName, const std::string& aText)
    {
        std::ofstream(m_root / aName, std::ios::binary) << aText;
        return m_root / aName;
    }
    CTypedPtrArray<CCoolingCurve25> m_curves;
};
} // namespace

TEST_F(CurveImport, TextFileKeepsPointsBelow200DegreesAndEnablesThem)
{
    ASSERT_TRUE(ImportCurveText(kFixtures / "three_lines.txt", m_curves));
    ASSERT_EQ(m_curves.GetSize(), 1);
    const CCoolingCurve25& c = *m_curves[0];
    EXPECT_EQ(c.name, CString(L"importovaná křivka"));
    ASSERT_EQ(c.GetPointCount(), 3);
    EXPECT_EQ(c.times[2], 20.0);
    EXPECT_EQ(c.temperatures[2], 150.0);
    EXPECT_EQ(c.GetActivePointCount(), 3);
}

TEST_F(CurveImport, TextFileStopsAtTheFirstTextThatIsNoNumber)
{
    const std::pair<std::string, int> cases[] = {
        {"0 850\r\n-5 800\n10 1700\n20 -250\n30 -150\n40 20", 3},  // negative time and range
        {"0 850\n10 700\nkonec\n20 600\n30 500\n", 2},              // no (0, 0) after the word
        {"0 850\n10 7,5\n20 600\n", 1},                             // comma: not our separator
        {"0 850\n10 inf\n", 1},
        {"0\t850\t10\t700", 2},                                     // any white space
    };
    for (const auto& [text, points] : cases)
    {
        CTypedPtrArray<CCoolingCurve25> curves;
        ASSERT_TRUE(ImportCurveText(write("a.txt", text), curves)) << text;
        EXPECT_EQ(curves[0]->GetPointCount(), points) << text;
        for (int i = 0; i < curves[0]->GetPointCount(); ++i)
            EXPECT_NE(curves[0]->times[i] == 0 && curves[0]->temperatures[i] == 0, true) << text;
    }
    for (const std::string text : {"", "cas teplota\n0 850\n", "0 1700\n"})
        EXPECT_FALSE(ImportCurveText(write("b.txt", text), m_curves)) << text;
    EXPECT_FALSE(ImportCurveText(m_root / "missing.txt", m_curves));
    EXPECT_EQ(m_curves.GetSize(), 0);
}

TEST_F(CurveImport, WorkbookGivesOneCurveForEachPairOfColumns)
{
    ASSERT_TRUE(ImportCurveTable(kFixtures / "five_columns.xls", m_curves));
    ASSERT_EQ(m_curves.GetSize(), 2);
    EXPECT_EQ(m_curves[0]->name, CString(L"importovaná křivka 1"));
    EXPECT_EQ(m_curves[1]->name, CString(L"importovaná křivka 2"));
    // Header row of text skipped; workbook values are taken as they are (150 and 100 °C too).
    ASSERT_EQ(m_curves[0]->GetPointCount(), 4);
    EXPECT_EQ(m_curves[0]->times[2], 20.5);
    EXPECT_EQ(m_curves[0]->temperatures[3], 100.0);
    // Negative time and a text cell skipped.
    ASSERT_EQ(m_curves[1]->GetPointCount(), 2);
    EXPECT_EQ(m_curves[1]->temperatures[1], 800.0);
    EXPECT_EQ(m_curves[1]->GetActivePointCount(), 2);
}

TEST_F(CurveImport, OneColumnDamagedOrOtherFilesGiveNothingAndAMessage)
{
    int message = 0;
    for (const char* name : {"one_column.xls", "damaged.xls", "three_lines.txt.bak"})
    {
        EXPECT_FALSE(ImportCurves(kFixtures / name, m_curves, &message)) << name;
        EXPECT_EQ(message, kCurveImportFailed) << name;
    }
    EXPECT_FALSE(ImportCurves(write("x.xls", "not a workbook"), m_curves, &message));
    EXPECT_EQ(m_curves.GetSize(), 0);

    // The extension decides whatever its letter case.
    std::filesystem::copy_file(kFixtures / "five_columns.xls", m_root / "UPPER.XLS");
    std::filesystem::copy_file(kFixtures / "three_lines.txt", m_root / "Upper.TXT");
    EXPECT_TRUE(ImportCurves(m_root / "UPPER.XLS", m_curves, &message));
    EXPECT_TRUE(ImportCurves(m_root / "Upper.TXT", m_curves, &message));
    EXPECT_EQ(message, 0);
    EXPECT_EQ(m_curves.GetSize(), 3);
}
