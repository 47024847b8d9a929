// The plot's pictures off screen: sizes, the window's plot left as it was, print factors, the
// file types a save path chooses, and failures that end in their message.
#include "contour/plot/contourmanager.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/plotpicture.h"
#include "contour/plot/title.h"
#include "platform/prompt.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/glfixture.h"
#include "tests/contour/titlelines.h"
#include "tests/contour/valuerecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace ContourSpace;

namespace
{

/// A scalar square of 10 x 10 in four cells, its value growing from left to right.
std::unique_ptr<CFEMModel> SquareModel()
{
    std::vector<CDblPoint> nodes;
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i)
            nodes.push_back({5.0 * i, 5.0 * j});
    auto record = MeshRecord(CFEMBody::Scalar, nodes, {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}});
    for (const CDblPoint& p : nodes)
        record->values.push_back(p.x / 10.0);
    record->showContourLines = 1;
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(std::move(record));
    return model;
}

/// Records what the plot hands on; answers with aAccept.
class RecordingOutput : public IPlotPictureOutput
{
public:
    bool SavePicture(const CPlotPicture& aPicture, const std::filesystem::path& aPath, EPlotFileType aType,
                     int aQuality) override
    {
        saved = aPicture;
        path = aPath;
        type = aType;
        quality = aQuality;
        return accept;
    }
    bool CopyPicture(const CPlotPicture& aPicture) override
    {
        copied = aPicture;
        return accept;
    }

    bool                  accept = true;
    CPlotPicture          saved, copied;
    std::filesystem::path path;
    EPlotFileType         type = EPlotFileType::Unknown;
    int                   quality = 0;
};

/// A plot with a square on a 403 x 301 window, the test's context current.
class PlotPicture : public GlSizedFixture<403, 301>
{
protected:
    void SetUp() override
    {
        GlSizedFixture::SetUp();
        ASSERT_TRUE(plot.Create(&window));
        plot.SetModel(SquareModel(), nullptr, nullptr, nullptr);
        plot.WaitForPreparation();
        window.RunPosted();
        SetPlotPictureOutput(&output);
    }
    void TearDown() override { SetPlotPictureOutput(nullptr); }

    /// Rows from the top that hold a dark pixel, counted down to the first row without one.
    static int DarkRowsFromTop(const CPlotPicture& aPicture, int aFromRow)
    {
        int rows = 0;
        for (int y = aFromRow; y < aPicture.height; ++y)
        {
            bool dark = false;
            for (int x = 0; x < aPicture.width && !dark; ++x)
            {
                const std::uint8_t* p = &aPicture.rgb[(size_t(y) * aPicture.width + x) * 3];
                dark = p[0] < 100 && p[1] < 100 && p[2] < 100;
            }
            if (!dark && rows > 0)
                break;
            rows += dark;
        }
        return rows;
    }

    /// The pixels of row aY from column aFrom on that are coloured (not grey), counted over
    /// the first run of them.
    static int ColouredRun(const CPlotPicture& aPicture, int aFrom, int aY)
    {
        int run = 0;
        for (int x = aFrom; x < aPicture.width; ++x)
        {
            const std::uint8_t* p = &aPicture.rgb[(size_t(aY) * aPicture.width + x) * 3];
            const bool coloured = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
            if (!coloured && run > 0)
                break;
            run += coloured;
        }
        return run;
    }

    FakePlotWindow  window{403, 301};
    CContourManager plot;
    RecordingOutput output;
    CScriptedPrompt prompt;
    CPromptScope    promptScope{prompt};
};

} // namespace

// The save dialog's rule: a name ending with a type's extension is that type under that name
// (a name that is only the extension too), any other gets ".bmp".
TEST(PlotFileChoice, TheExtensionChoosesTheTypeInAnyCase)
{
    struct Case
    {
        const char*   path;
        EPlotFileType type;
        const char*   written;
        int           quality;
    };
    const Case cases[] = {
        {"a.bmp", EPlotFileType::Bmp, "a.bmp", 90},     {"a.JPG", EPlotFileType::Jpeg, "a.JPG", 100},
        {"a.jpg", EPlotFileType::Jpeg, "a.jpg", 100},   {"a.Jpeg", EPlotFileType::Jpeg, "a.Jpeg", 90},
        {"a.png", EPlotFileType::Png, "a.png", 90},     {"a.tif", EPlotFileType::Tiff, "a.tif", 90},
        {"a.TIFF", EPlotFileType::Tiff, "a.TIFF", 90},  {"a.gif", EPlotFileType::Gif, "a.gif", 90},
        {"d/a.DXF", EPlotFileType::Dxf, "d/a.DXF", 90}, {"d.x/Obrázek", EPlotFileType::Bmp, "d.x/Obrázek.bmp", 90},
        {"a.svg", EPlotFileType::Bmp, "a.svg.bmp", 90},  {"d/.png", EPlotFileType::Png, "d/.png", 90},
        {".JPG", EPlotFileType::Jpeg, ".JPG", 100},      {"a.png.", EPlotFileType::Png, "a.png", 90},
    };
    for (const Case& c : cases)
    {
        const SPlotFileChoice choice = ChoosePlotFile(std::filesystem::u8path(c.path));
        EXPECT_EQ(choice.type, c.type) << c.path;
        EXPECT_EQ(choice.path, std::filesystem::u8path(c.written)) << c.path;
        EXPECT_EQ(choice.jpegQuality, c.quality) << c.path;
    }
}

TEST_F(PlotPicture, TheWindowAreaIsRoundedDownToMultiplesOfFourAndTheWindowPlotStaysAsItWas)
{
    plot.OnPaint();
    const auto before = ReadPixels();
    const CWin view = plot.GetViewport();

    CPlotPicture picture;
    ASSERT_TRUE(plot.RenderToBitmap(0, 0, picture));
    EXPECT_EQ(picture.width, 400);
    EXPECT_EQ(picture.height, 300);
    ASSERT_EQ(picture.rgb.size(), size_t(400 * 300 * 3));
    // The body in the middle, white in the corners.
    const std::uint8_t* middle = &picture.rgb[(size_t(150) * 400 + 200) * 3];
    EXPECT_FALSE(middle[0] == 255 && middle[1] == 255 && middle[2] == 255);
    EXPECT_EQ(picture.rgb[0], 255);
    EXPECT_EQ(plot.GetObjectAt(0)->GetPrintScaleX(), 1.0);

    EXPECT_EQ(plot.GetViewport().GetRect(), view.GetRect());
    EXPECT_EQ(plot.GetViewport().GetAspect(), view.GetAspect());
    EXPECT_EQ(plot.GetViewport().GetZoomX(), view.GetZoomX());
    plot.OnPaint();
    EXPECT_EQ(ReadPixels(), before);

    CPlotPicture given;
    ASSERT_TRUE(plot.RenderToBitmap(203, 151, given));
    EXPECT_EQ(given.width, 200);
    EXPECT_EQ(given.height, 148);
}

TEST_F(PlotPicture, APlotWithoutWindowDrawsInAContextOfItsOwn)
{
    CContourManager unshown;
    unshown.SetModel(SquareModel(), nullptr, nullptr, nullptr);
    unshown.WaitForPreparation();
    CPlotPicture picture;
    EXPECT_FALSE(unshown.RenderToBitmap(0, 0, picture));  // no window, no window area
    ASSERT_TRUE(unshown.RenderToBitmap(160, 120, picture));
    EXPECT_EQ(picture.width, 160);
    const std::uint8_t* middle = &picture.rgb[(size_t(60) * 160 + 80) * 3];
    EXPECT_FALSE(middle[0] == 255 && middle[1] == 255 && middle[2] == 255);

    // The test's own context is current again and draws the window's plot as before.
    plot.OnPaint();
    const auto pixels = ReadPixels();
    const unsigned char* windowMiddle = &pixels[(size_t(150) * 403 + 200) * 3];
    EXPECT_FALSE(windowMiddle[0] == 255 && windowMiddle[1] == 255 && windowMiddle[2] == 255);
}

TEST_F(PlotPicture, PrintFactorsWidenTheTitleFontAndTheLegend)
{
    plot.GetTitle()->ShowTitle(true);
    plot.SetTitleText(L"Teplota");
    plot.ShowTitle(true);
    const int screenBand = plot.GetViewport().GetTitleHeight();

    // The page is as many times larger as the factors, as a printed page is.
    CPlotPicture plain, printed;
    ASSERT_TRUE(plot.RenderToDib(400, 300, plain, 1.0, 1.0));
    ASSERT_TRUE(plot.RenderToDib(1250, 938, printed, 3.125, 3.125));
    const int plainText = DarkRowsFromTop(plain, 0);
    const int printedText = DarkRowsFromTop(printed, 0);
    EXPECT_GT(plainText, 3);
    EXPECT_GE(printedText, 3 * plainText - 2);
    EXPECT_LE(printedText, 3 * plainText + 4);
    // The legend's ramp, right of the body, is as many times wider.
    const int plainRamp = ColouredRun(plain, 3 * plain.width / 4, plain.height * 2 / 3);
    const int printedRamp = ColouredRun(printed, 3 * printed.width / 4, printed.height * 2 / 3);
    EXPECT_GT(plainRamp, 5);
    EXPECT_NEAR(printedRamp, 3.125 * plainRamp, 4.0);
    // The factors end with the rendering.
    EXPECT_EQ(plot.GetViewport().GetTitleHeight(), screenBand);
    EXPECT_EQ(plot.GetTitle()->GetPrintScaleY(), 1.0);
}

TEST_F(PlotPicture, UnderlinedTitleLinesKeepTheirLinesInPicturesAndInPrint)
{
    ShowUnderlinedTitleLines(plot);
    for (const double factor : {1.0, 3.125})
    {
        CPlotPicture picture;
        ASSERT_TRUE(plot.RenderToDib(int(400 * factor), int(300 * factor), picture, factor, factor));
        EXPECT_EQ(LongDarkLines(picture.rgb.data(), picture.width, picture.height / 4, int(40 * factor)), 2)
            << "a line under each text, at " << factor;
    }
}

TEST_F(PlotPicture, FailuresEndInTheExportMessage)
{
    CPlotPicture picture;
    EXPECT_FALSE(plot.RenderToBitmap(3, 200, picture));
    EXPECT_FALSE(plot.RenderToBitmap(200, 2, picture));
    EXPECT_TRUE(picture.rgb.empty());

    // A surface larger than the driver gives.
    EXPECT_FALSE(plot.CopyToClipboard(100000, 100000));
    output.accept = false;
    EXPECT_FALSE(plot.SaveToFile("plot.png"));
    EXPECT_FALSE(plot.CopyToClipboard(0, 0));
    SetPlotPictureOutput(nullptr);
    EXPECT_FALSE(plot.SaveToFile("plot.png"));
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>(4, kPictureExportFailed));
}

TEST_F(PlotPicture, SavingAndCopyingHandTheWindowPictureOn)
{
    const int repaints = window.repaints;
    ASSERT_TRUE(plot.OnCommand(kCmdCopyToClipboard));
    EXPECT_EQ(output.copied.width, 400);
    EXPECT_EQ(output.copied.height, 300);
    EXPECT_GT(window.repaints, repaints);

    prompt.m_files.push_back(std::filesystem::path("out/Plot.JPG"));
    prompt.m_filters.push_back(1);  // JPEG
    ASSERT_TRUE(plot.OnCommand(kCmdSaveToFile));
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    const SFileRequest& request = prompt.m_fileRequests[0];
    EXPECT_EQ(request.fileName, CString(L"Obrázek"));
    ASSERT_EQ(request.filters.size(), 6u);  // a scalar body offers DXF too
    EXPECT_EQ(request.filters[5].patterns, CString(L"*.dxf"));
    EXPECT_EQ(output.path, std::filesystem::path("out/Plot.JPG"));
    EXPECT_EQ(output.type, EPlotFileType::Jpeg);
    EXPECT_EQ(output.quality, 100);
    EXPECT_EQ(output.saved.width, 400);
    EXPECT_TRUE(prompt.ShownIds().empty());
}

// A name gets the chosen type's extension (the first, a bitmap, unless another is chosen): the
// question before a file is replaced names that file, and Enter keeps it.
TEST_F(PlotPicture, SavingANameWithoutExtensionAsksAboutTheFileOfTheChosenType)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kalorix-plotpicture-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "Plot.bmp") << "old";

    prompt.m_files.push_back(folder / "Plot");
    ASSERT_TRUE(plot.OnCommand(kCmdSaveToFile));
    ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
    EXPECT_EQ(prompt.m_shown[0].args.at(0).ToUtf8(), (folder / "Plot.bmp").string());
    EXPECT_TRUE(output.path.empty()) << "Enter keeps the file: " << output.path;
    EXPECT_EQ(prompt.m_fileRequests.size(), 2u);  // the picker again, cancelled there

    prompt.m_files.push_back(folder / "Plot");
    prompt.m_answers.push_back(PromptAnswer::Yes);
    ASSERT_TRUE(plot.OnCommand(kCmdSaveToFile));
    EXPECT_EQ(output.path, folder / "Plot.bmp");
    EXPECT_EQ(output.type, EPlotFileType::Bmp);

    prompt.m_files.push_back(folder / "Plot 1.5");
    prompt.m_filters.push_back(2);  // PNG
    ASSERT_TRUE(plot.OnCommand(kCmdSaveToFile));
    EXPECT_EQ(output.path, folder / "Plot 1.5.png");
    EXPECT_EQ(output.type, EPlotFileType::Png);
    fs::remove_all(folder);
}

// A name that ends with the extension of an offered type is saved as that type under that
// name, whichever filter is chosen (the first, a bitmap, by default); the filter decides only
// for a name without one. The question before a file is replaced names the file written.
TEST_F(PlotPicture, ANameEndingWithAnOfferedExtensionIsSavedAsThatType)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kalorix-plottypes-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "obraz.png") << "old";
    std::ofstream(folder / ".png") << "old";
    struct Case
    {
        const char*   typed;
        int           filter;
        const char*   written;
        EPlotFileType type;
        bool          exists = false;  // asked about, and answered "Ano"
    };
    const Case cases[] = {
        {"obraz.png", 0, "obraz.png", EPlotFileType::Png, true},
        {"a.tif", 3, "a.tif", EPlotFileType::Tiff},  // the TIFF filter's pattern is "*.tiff"
        {"a.TIFF", 0, "a.TIFF", EPlotFileType::Tiff},
        {"a.jpeg", 2, "a.jpeg", EPlotFileType::Jpeg},
        {"b.svg", 2, "b.svg.png", EPlotFileType::Png},
        {"výkres.DXF", 0, "výkres.DXF", EPlotFileType::Dxf},
        {".png", 4, ".png", EPlotFileType::Png, true},  // the name is the extension alone
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        output.path.clear();
        prompt.m_shown.clear();
        prompt.m_files.push_back(folder / fs::u8path(c.typed));
        prompt.m_filters.push_back(c.filter);
        if (c.exists)
            prompt.m_answers.push_back(PromptAnswer::Yes);
        ASSERT_TRUE(plot.OnCommand(kCmdSaveToFile));
        const fs::path written = folder / fs::u8path(c.written);
        if (c.exists)
        {
            ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
            EXPECT_EQ(prompt.m_shown[0].args.at(0).ToUtf8(), written.string());
        }
        else
            EXPECT_TRUE(prompt.ShownIds().empty());
        if (c.type == EPlotFileType::Dxf)
        {
            EXPECT_TRUE(output.path.empty());
            EXPECT_GT(fs::file_size(written), 0u);  // the drawing, not a picture
        }
        else
        {
            EXPECT_EQ(output.path, written);
            EXPECT_EQ(output.type, c.type);
        }
    }
    fs::remove_all(folder);
}

TEST_F(PlotPicture, PicturesShowTheCoordinateSymbolWithItsAxisLetters)
{
    CCoordinate* symbol = plot.GetCoordinateSymbol();
    ASSERT_NE(symbol, nullptr);
    symbol->Show();
    const auto picture = [&](int aNaming, double aScale) {
        symbol->SetNaming(aNaming);
        CPlotPicture taken;
        EXPECT_TRUE(plot.RenderToDib(int(400 * aScale), int(300 * aScale), taken, aScale, aScale));
        return taken;
    };
    for (const double scale : {1.0, 2.0})
    {
        SCOPED_TRACE(::testing::Message() << "print factor " << scale);
        const CPlotPicture bare = picture(CCoordinate::kNoLetters, scale);
        const CPlotPicture planar = picture(CCoordinate::kPlanar, scale);
        const CPlotPicture radial = picture(CCoordinate::kRadialAxial, scale);
        // Where the symbol stands in the picture: the model origin through the picture's view.
        CWin view = plot.GetViewport();
        view.SetRect(0, 0, bare.width, bare.height);
        view.SetAspect(double(bare.width) / (bare.height - view.GetTitleHeight()));
        const CPoint o = WorldToScreen(view, symbol->GetOrigin());
        const int    c = int(30 * scale), d = int(9 * scale), cell = int(16 * scale);
        // The horizontal letter hangs below the end of the horizontal arrow, the vertical one
        // stands left of the end of the vertical arrow.
        const CRect horizontal(o.x + c - d - cell / 2, o.y, o.x + c - d + cell / 2, o.y + cell);
        const CRect vertical(o.x - d / 2 - cell, o.y + d / 2 - c, o.x - d / 2 + 1, o.y + d / 2 - c + cell);
        int inHorizontal = 0, inVertical = 0, elsewhere = 0, lettersDiffer = 0;
        for (int y = 0; y < bare.height; ++y)
            for (int x = 0; x < bare.width; ++x)
            {
                const size_t i = (size_t(y) * bare.width + x) * 3;
                lettersDiffer += !std::equal(&planar.rgb[i], &planar.rgb[i] + 3, &radial.rgb[i]);
                if (std::equal(&planar.rgb[i], &planar.rgb[i] + 3, &bare.rgb[i]))
                    continue;
                if (horizontal.PtInRect({x, y}))
                    ++inHorizontal;
                else if (vertical.PtInRect({x, y}))
                    ++inVertical;
                else
                    ++elsewhere;
            }
        EXPECT_GT(inHorizontal, 4 * scale);
        EXPECT_GT(inVertical, 4 * scale);
        EXPECT_EQ(elsewhere, 0);
        EXPECT_GT(lettersDiffer, 4) << "\"r\" and \"z\" are not \"x\" and \"y\"";
    }

    // The screen shows the arrows alone.
    symbol->SetNaming(CCoordinate::kNoLetters);
    plot.OnPaint();
    const auto bare = ReadPixels();
    symbol->SetNaming(CCoordinate::kPlanar);
    plot.OnPaint();
    EXPECT_EQ(ReadPixels(), bare);
}
