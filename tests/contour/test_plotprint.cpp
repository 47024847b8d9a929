// A plot's picture files and its printed page, through wx: every picture type is written and
// read back at its size; a page of A4 at 300 dpi carries the picture inside its frame; a save
// path the user gives decides the type in any case.
#include "contour/plot/contourmanager.h"
#include "contour/plot/plotpicture.h"
#include "contour/plot/wx/contourprintout.h"
#include "contour/plot/wx/plotpictureoutput.h"
#include "platform/prompt.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/headlessgl.h"
#include "tests/contour/valuerecords.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{

/// A plot of one scalar square on a 203 x 153 window, drawn headless.
class PrintedPlot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Open(203, 153)) << m_gl.Error();
        ASSERT_TRUE(plot.Create(&window));
        std::vector<CDblPoint> nodes{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        auto record = MeshRecord(CFEMBody::Scalar, nodes, {{1, 2, 3, 4}});
        record->values = {0.0, 1.0, 1.0, 0.0};
        record->showContourLines = 1;
        auto model = std::make_unique<CFEMModel>();
        model->AddBody(std::move(record));
        plot.SetModel(std::move(model), nullptr, nullptr, nullptr);
        plot.WaitForPreparation();
        window.RunPosted();
        SetPlotPictureOutput(&m_output);
        m_folder = std::filesystem::temp_directory_path() /
                   ("kalorix-plotprint-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        SetPlotPictureOutput(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    static wxString WxPath(const std::filesystem::path& aPath)
    {
        const std::u8string text = aPath.u8string();
        return wxString::FromUTF8(reinterpret_cast<const char*>(text.c_str()));
    }
    static bool IsWhite(const wxImage& aImage, int aX, int aY)
    {
        return aImage.GetRed(aX, aY) == 255 && aImage.GetGreen(aX, aY) == 255 && aImage.GetBlue(aX, aY) == 255;
    }
    static bool IsBlack(const wxImage& aImage, int aX, int aY)
    {
        return aImage.GetRed(aX, aY) < 60 && aImage.GetGreen(aX, aY) < 60 && aImage.GetBlue(aX, aY) < 60;
    }

    HeadlessGl            m_gl;
    FakePlotWindow        window{203, 153};
    CContourManager       plot;
    CWxPlotPictureOutput  m_output;
    CScriptedPrompt       prompt;
    CPromptScope          promptScope{prompt};
    std::filesystem::path m_folder;
};

} // namespace

TEST_F(PrintedPlot, EveryPictureTypeIsWrittenAndReadBackAtItsSize)
{
    const char* const names[] = {"plot.bmp", "plot.JPG", "plot.jpeg", "plot.png", "plot.tif", "plot.TIFF", "plot.gif"};
    for (const char* name : names)
    {
        const std::filesystem::path path = m_folder / name;
        ASSERT_TRUE(plot.SaveToFile(path)) << name;
        wxImage image;
        ASSERT_TRUE(image.LoadFile(WxPath(path))) << name;
        EXPECT_EQ(image.GetWidth(), 200) << name;
        EXPECT_EQ(image.GetHeight(), 152) << name;
        EXPECT_TRUE(IsWhite(image, 1, 1) || image.GetRed(1, 1) > 240) << name;
        EXPECT_FALSE(IsWhite(image, 100, 76)) << name;
    }
    // Without extension the file is a bitmap with ".bmp" added.
    ASSERT_TRUE(plot.SaveToFile(m_folder / std::filesystem::u8path("Obrázek")));
    wxImage bitmap;
    EXPECT_TRUE(bitmap.LoadFile(WxPath(m_folder / std::filesystem::u8path("Obrázek.bmp")), wxBITMAP_TYPE_BMP));
    EXPECT_TRUE(prompt.ShownIds().empty());

    // A folder that does not exist: the message, and no file.
    EXPECT_FALSE(plot.SaveToFile(m_folder / "none" / "plot.png"));
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{kPictureExportFailed});
}

TEST_F(PrintedPlot, AnA4PageAt300DpiShowsThePictureInsideItsFrame)
{
    const wxSize page(2480, 3508);
    wxBitmap sheet(page);
    {
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ASSERT_TRUE(OnPrint(plot, dc, page, 300.0 / 96.0, 300.0 / 96.0, true));
    }
    EXPECT_FALSE(plot.IsPrinting());
    const wxImage image = sheet.ConvertToImage();
    // The frame along every edge.
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(1240, 0), wxPoint(2479, 1754), wxPoint(1240, 3507), wxPoint(0, 1754)})
        EXPECT_TRUE(IsBlack(image, p.x, p.y)) << p.x << ", " << p.y;
    // The body in the middle of the picture, white beside the frame.
    EXPECT_FALSE(IsWhite(image, 1240, 1754));
    EXPECT_TRUE(IsWhite(image, 40, 40));
    // The window's plot is as before.
    EXPECT_EQ(plot.GetViewport().GetRect(), CRect(0, 0, 203, 153));
}
