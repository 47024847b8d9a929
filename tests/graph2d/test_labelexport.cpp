// Pictures of a label page under a display: the four picture types at the window's size with
// white corners and no selection handles, an unknown type refused, and the SVG of the clipboard
// copy rendered by rsvg-convert at the page's size.
#include "graph2d/graphfile.h"
#include "graph2d/graphset.h"
#include "graph2d/textlabel.h"
#include "graph2d/wx/graphexporter.h"
#include "graph2d/wx/graphsettings.h"
#include "labelfixture.h"
#include "platform/prompt.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

KX_IMPLEMENT_SERIAL(CBoxLabel, CLabel, "CBoxLabel", 1)

namespace
{
namespace fs = std::filesystem;

struct PageExport : ::testing::Test
{
    CFakeHost     host{400, 300};
    CLabelManager manager{&host};
    fs::path      folder = fs::temp_directory_path() / ("kalorix-labelexport-" + std::to_string(::getpid()));

    PageExport()
    {
        host.manager = &manager;
        fs::create_directories(folder);
        auto* box = new CBoxLabel(&manager);
        box->SetPosition(200, -200, 1000, -1000);
        box->SetBkColor(RGB(200, 230, 255));
        manager.AddLabel(box, false);  // the active label
        auto* text = new CTextLabel(&manager);
        text->SetPosition(1100, -200, 1800, -600);
        text->AddToken(new CRow(L"Kalení 850 °C", nullptr, RGB(0, 0, 0), TA_LEFT, true));
        manager.AddLabel(text, false);
        EXPECT_EQ(manager.GetActiveLabel(), box);
    }
    ~PageExport() override
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

COLORREF Pixel(const wxImage& aImage, int x, int y)
{
    return RGB(aImage.GetRed(x, y), aImage.GetGreen(x, y), aImage.GetBlue(x, y));
}
} // namespace

TEST_F(PageExport, EveryTypeReadsBackAtTheWindowsSizeWithWhiteCornersAndNoHandles)
{
    const char* names[] = {"page.bmp", "page.jpeg", "page.gif", "page.png"};
    for (int type = 0; type < 4; ++type)
    {
        SCOPED_TRACE(names[type]);
        C2DGraphExporter exporter;
        exporter.SetSize(400, 300);
        exporter.SetType(type);
        const fs::path path = folder / names[type];
        ASSERT_TRUE(exporter.Export(path, &manager));
        wxImage image(path.string());
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), 400);
        EXPECT_EQ(image.GetHeight(), 300);
        const int tolerance = type == 1 ? 6 : type == 2 ? 4 : 0;  // JPEG is lossy, GIF reduced to 256 colours
        for (auto [x, y] : {std::pair{0, 0}, {399, 0}, {0, 299}, {399, 299}})
        {
            const COLORREF c = Pixel(image, x, y);
            EXPECT_GE(GetRValue(c), 255 - tolerance);
            EXPECT_GE(GetGValue(c), 255 - tolerance);
            EXPECT_GE(GetBValue(c), 255 - tolerance);
        }
        // The box fills its place (pixels 40 … 200 × 30 … 150), without the highlight handles.
        const COLORREF inside = Pixel(image, 100, 90);
        EXPECT_NEAR(GetBValue(inside), 255, 8 + tolerance);
        EXPECT_NEAR(GetRValue(inside), 200, 8 + tolerance);
        if (type == 1)
            continue;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                ASSERT_NE(Pixel(image, x, y), RGB(0, 120, 215)) << x << "," << y;
    }
    EXPECT_EQ(manager.GetActiveLabel(), nullptr);
}

TEST_F(PageExport, AnUnknownTypeWritesNothing)
{
    C2DGraphExporter exporter;
    exporter.SetSize(400, 300);
    exporter.SetType(4);
    EXPECT_FALSE(exporter.Export(folder / "page.tif", &manager));
    EXPECT_FALSE(fs::exists(folder / "page.tif"));
    exporter.SetType(3);
    EXPECT_FALSE(exporter.Export(folder / "page.png", nullptr));
    EXPECT_EQ(GetEncoderClsid(L"image/tiff-nonexistent", nullptr), -1);
    EXPECT_GE(GetEncoderClsid(L"image/png", nullptr), 0);
    EXPECT_EQ(GetEncoderClsid(L"IMAGE/PNG", nullptr), -1);
}

TEST_F(PageExport, TheClipboardCopyIsAnSvgOfThePagesSize)
{
    const std::string svg = RenderPageSvg(manager, 400, 300);
    ASSERT_FALSE(svg.empty());
    const fs::path svgPath = folder / "copy.svg", pngPath = folder / "copy.png";
    std::ofstream(svgPath, std::ios::binary) << svg;
    const std::string command = "rsvg-convert -o '" + pngPath.string() + "' '" + svgPath.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    wxImage image(pngPath.string());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 400);
    EXPECT_EQ(image.GetHeight(), 300);
    EXPECT_NEAR(GetRValue(Pixel(image, 100, 90)), 200, 8);

    // On the clipboard: the SVG and a bitmap.
    ASSERT_TRUE(CopyPageToClipboard(manager, 400, 300));
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat("image/svg+xml")));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    wxTheClipboard->Close();
}

TEST_F(PageExport, TheCopyWritesThroughNoLinkPlantedInTheTemporaryFolder)
{
    // Another user plants a link at the name the copy once drew into.
    const fs::path victim = folder / "victim.txt";
    std::ofstream(victim) << "mine";
    const fs::path planted = fs::temp_directory_path() / ("kalorix-page-" + std::to_string(::getpid()) + ".svg");
    std::error_code ec;
    fs::remove(planted, ec);
    fs::create_symlink(victim, planted);

    EXPECT_NE(RenderPageSvg(manager, 400, 300).find("<svg"), std::string::npos);
    EXPECT_TRUE(CopyPageToClipboard(manager, 400, 300));
    std::string content;
    std::getline(std::ifstream(victim), content);
    EXPECT_EQ(content, "mine");
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(fs::read_symlink(planted), victim);
    fs::remove(planted, ec);
}

TEST_F(PageExport, ThePageCommandsAskForAFileAndReportFailures)
{
    InstallPageCommands();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    prompt.m_files.push_back(folder / "command");  // the extension comes from the command
    EXPECT_TRUE(manager.OnCmdMsg(ID_EXPORT_PNG));
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    EXPECT_TRUE(prompt.m_fileRequests[0].save);
    ASSERT_EQ(prompt.m_fileRequests[0].filters.size(), 1u);
    EXPECT_EQ(prompt.m_fileRequests[0].filters[0].patterns, CString(L"*.png"));
    wxImage image((folder / "command.png").string());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 400);
    EXPECT_TRUE(prompt.ShownIds().empty());

    prompt.m_files.push_back(folder / "missing" / "page.gif");  // a folder that does not exist
    EXPECT_TRUE(manager.OnCmdMsg(ID_EXPORT_GIF));
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{40147});
    EXPECT_TRUE(manager.OnCmdMsg(ID_EXPORT_BMP));  // cancelled: nothing more
    EXPECT_EQ(prompt.ShownIds().size(), 1u);
}

TEST_F(PageExport, AnExistingPictureIsAskedAboutOnceWithOrWithoutItsExtensionTyped)
{
    InstallPageCommands();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    const fs::path  file = folder / "graf.png";
    for (const char* typed : {"graf", "graf.png"})
    {
        SCOPED_TRACE(typed);
        std::ofstream(file) << "old";
        prompt.m_shown.clear();
        prompt.m_files.push_back(folder / typed);
        prompt.m_answers.push_back(PromptAnswer::Yes);
        EXPECT_TRUE(manager.OnCmdMsg(ID_EXPORT_PNG));
        ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
        EXPECT_EQ(prompt.m_shown[0].args.at(0).ToUtf8(), file.string());
        EXPECT_TRUE(wxImage(file.string()).IsOk());
    }
}

TEST_F(PageExport, TheGraphFontRoundTripsThroughItsSettingsGroup)
{
    const fs::path   file = folder / "settings.ini";
    wxFileConfig     config(wxEmptyString, wxEmptyString, file.string(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    CGraphFontConfig store(&config);
    EXPECT_FALSE(store.LoadFont().has_value());  // nothing stored: height 0

    LOGFONT font;
    font.lfHeight = 11;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    font.lfCharSet = EASTEUROPE_CHARSET;
    font.lfPitchAndFamily = 34;
    SetFaceName(font, u"DejaVu Sans");
    store.SaveFont(font);
    EXPECT_EQ(store.LoadFont(), std::optional<LOGFONT>(font));
    long weight = 0;
    EXPECT_TRUE(config.Read("/2D font/Weight", &weight));
    EXPECT_EQ(weight, FW_BOLD);
    EXPECT_EQ(config.Read("/2D font/FaceName", ""), "DejaVu Sans");

    // Only a height stored: the character set 1 and Arial.
    config.DeleteGroup("/2D font");
    config.Write("/2D font/Height", 9L);
    const std::optional<LOGFONT> partial = store.LoadFont();
    ASSERT_TRUE(partial.has_value());
    EXPECT_EQ(partial->lfCharSet, 1);
    EXPECT_EQ(std::u16string(partial->lfFaceName), u"Arial");

    // A graph label takes it at its first update.
    C2DLabel::SetFontStore(&store);
    auto* graph = new C2DLabel(&manager);
    graph->SetPosition(0, 0, 2000, -2000);
    graph->OnInitialUpdate();
    manager.AddLabel(graph, false);
    EXPECT_EQ(graph->GetGraphSet()->GetFont().lfHeight, 9);
    C2DLabel::SetFontStore(nullptr);
}
