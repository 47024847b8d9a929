// Importing cooling curves from the user's text files and workbooks. The .xls fixtures were
// written by tests/data/hardening/mkxls.js (SheetJS, BIFF8); damaged.xls is the first 3000 bytes
// of five_columns.xls. xls-stack-overread.xls makes the workbook library read 64 KiB below a
// stack buffer, xls-leak.xls (five_columns.xls with a cell stored twice) makes it leak: found by
// fuzzing.
#include "app/core/curveimport.h"
#include "app/core/workbookanswer.h"
#include "tempfolder.h"
#include "tests/support/fifoguard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace
{
const std::filesystem::path kFixtures = std::filesystem::path(KALORIX_TEST_DATA) / "hardening";

class CurveImport : public TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        SetWorkbookReader({KALORIX_XLSREAD});
    }
    void TearDown() override
    {
        SetWorkbookReader({KALORIX_XLSREAD});
        TempFolder::TearDown();
    }
    std::filesystem::path write(const std::string& aName, const std::string& aText)
    {
        std::ofstream(m_root / aName, std::ios::binary) << aText;
        return m_root / aName;
    }
    /// A reader program that runs aScript with /bin/sh.
    std::filesystem::path reader(const std::string& aName, const std::string& aScript)
    {
        const std::filesystem::path path = write(aName, "#!/bin/sh\n" + aScript + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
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

// A FIFO, a folder or a device picked as a text file or a workbook is refused at once, with why;
// a text file far larger than any measurement, too.
TEST_F(CurveImport, OnlyRegularFilesAreReadAndARefusalSaysWhy)
{
    for (const char* name : {"curves.txt", "curves.xls"})
    {
        SCOPED_TRACE(name);
        CFifoGuard fifo(m_root / name, std::chrono::seconds(2));
        ASSERT_TRUE(fifo.Made());
        int     message = 0;
        CString reason;
        EXPECT_FALSE(ImportCurves(m_root / name, m_curves, &message, &reason));
        EXPECT_EQ(message, kCurveImportFailed);
        EXPECT_EQ(reason, CString(L"not a regular file"));
        // Each reader by itself refuses it too, should it come there meanwhile.
        EXPECT_FALSE(ImportCurveText(m_root / name, m_curves));
        EXPECT_FALSE(ImportCurveTable(m_root / name, m_curves));
        fifo.Stop();
        EXPECT_FALSE(fifo.Waited());
    }
    std::filesystem::create_directory(m_root / "folder.txt");
    CString reason;
    EXPECT_FALSE(ImportCurves(m_root / "folder.txt", m_curves, nullptr, &reason));
    EXPECT_EQ(reason, CString(L"Is a directory"));
    const std::filesystem::path large = write("large.txt", "1 800\n");
    std::filesystem::resize_file(large, kImportTextLimit + 1);  // sparse: nothing is written
    EXPECT_FALSE(ImportCurves(large, m_curves, nullptr, &reason));
    EXPECT_EQ(reason, CString(L"file too large"));
    EXPECT_EQ(m_curves.GetSize(), 0);
}

TEST_F(CurveImport, WorkbooksThatHarmTheLibraryGiveAMessageAndNothing)
{
    for (const char* name : {"xls-stack-overread.xls", "xls-leak.xls"})
    {
        int message = 0;
        EXPECT_FALSE(ImportCurves(kFixtures / name, m_curves, &message)) << name;
        EXPECT_EQ(message, kCurveImportFailed) << name;
    }
    EXPECT_EQ(m_curves.GetSize(), 0);
    // The readers are gone: no child is left to reap.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(CurveImport, AReaderThatDiesHangsOrAnswersBadlyGivesAMessageAndNothing)
{
    const std::filesystem::path book = kFixtures / "five_columns.xls";
    WorkbookNumbers one(1);
    one[0] = {2, 2, {{0, 0, 0.0}, {0, 1, 850.0}}};
    const std::string valid = EncodeWorkbookAnswer(one);
    write("valid.bin", valid);
    write("truncated.bin", valid.substr(0, valid.size() - 1));
    const std::string answer = "cat '" + (m_root / "valid.bin").string() + "'";

    const std::pair<const char*, std::string> readers[] = {
        {"crash", "ulimit -c 0; kill -SEGV $$"},
        {"failure", answer + "; exit 3"},
        {"hang", "exec sleep 30"},
        {"hang while answering", answer + "; exec sleep 30"},
        {"hang after answering", answer + "; exec >&-; exec sleep 30"},
        {"garbage", "echo garbage"},
        {"nothing", "exit 0"},
        {"truncated", "cat '" + (m_root / "truncated.bin").string() + "'"},
        {"endless", "exec cat /dev/zero"},
    };
    for (const auto& [name, script] : readers)
    {
        SetWorkbookReader({reader("reader.sh", script), std::chrono::milliseconds(500)});
        const auto start = std::chrono::steady_clock::now();
        int        message = 0;
        EXPECT_FALSE(ImportCurves(book, m_curves, &message)) << name;
        EXPECT_EQ(message, kCurveImportFailed) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << name;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << name;
    }
    SetWorkbookReader({m_root / "missing-reader"});
    EXPECT_FALSE(ImportCurves(book, m_curves));
    EXPECT_EQ(m_curves.GetSize(), 0);

    // The same answer from a reader that ends well is taken.
    SetWorkbookReader({reader("good.sh", answer)});
    ASSERT_TRUE(ImportCurves(book, m_curves));
    ASSERT_EQ(m_curves.GetSize(), 1);
    EXPECT_EQ(m_curves[0]->temperatures[0], 850.0);
}
