// The program started on settings it cannot take, in each state named by the first argument: a
// settings file that is a FIFO ("fifo"), a folder ("folder") or far too large ("large"), or a
// home where the workspace of a first start cannot be made ("workspace"). Its own message box,
// answered by its OK button (its picture taken), speaks of this system's settings (no registry, no reinstalling), names the
// file or folder and says why; the program does not start, and the settings file stays as it
// was.
#include "tests/app/messageboxes.h"
#include "tests/app/programtest.h"
#include "tests/support/fifoguard.h"
#include "ui/toolkitcall.h"
#include "ui/draw/wxtext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
std::string g_state;

/// Answers each message box by its OK button, the first once on the screen after its picture
/// (docs/screenshots/settings-refused-<state>.png) was taken.
class CPictureThenOk : public CYesInMessageBoxes
{
protected:
    void Poll(void* aBox) override
    {
        const SToolkit& t = Toolkit();
        if (!m_taken && t.mapped && t.focus && t.mapped(aBox) && t.focus(aBox))
        {
            m_taken = true;
            // The toolkit's own box: its place and size are the toolkit's.
            const auto position = ToolkitCall<void (*)(void*, int*, int*)>("gtk_window_get_position");
            const auto width = ToolkitCall<int (*)(void*)>("gtk_widget_get_allocated_width");
            const auto height = ToolkitCall<int (*)(void*)>("gtk_widget_get_allocated_height");
            wxRect where = wxGetClientDisplayRect();
            if (position && width && height)
            {
                position(aBox, &where.x, &where.y);
                where.width = width(aBox);
                where.height = height(aBox);
            }
            programtest::SaveScreenPicture(where, ("settings-refused-" + g_state).c_str());
        }
        CYesInMessageBoxes::Poll(aBox);
    }

private:
    bool m_taken = false;
};
} // namespace

TEST(SettingsRefused, TheProgramsMessageNamesTheFileAndWhy)
{
    const fs::path home = fs::temp_directory_path() / ("kalorix_settings_" + g_state + "_" + std::to_string(::getpid()));
    fs::remove_all(home);
    const fs::path settings = home / ".config" / "kalorix" / "kalorix.conf";
    fs::create_directories(settings.parent_path());
    std::unique_ptr<CFifoGuard> fifo;
    fs::path                    named = settings;
    std::string                 why;
    if (g_state == "fifo")
    {
        fifo = std::make_unique<CFifoGuard>(settings, std::chrono::seconds(10));
        ASSERT_TRUE(fifo->Made());
        why = "not a regular file";
    }
    else if (g_state == "folder")
    {
        fs::create_directory(settings);
        why = "Is a directory";
    }
    else if (g_state == "large")
    {
        std::ofstream(settings) << "[Kalorix]\n";
        fs::resize_file(settings, std::uintmax_t{5} << 20);
        why = "file too large";
    }
    else
    {
        // A file where the workspace folder would go.
        std::ofstream(home / "Kalorix") << "no folder";
        named = home / "Kalorix" / "Projects";
        std::error_code error;
        fs::create_directories(named, error);
        why = error.message();
    }

    std::unique_ptr<CYesInMessageBoxes> boxes;
    EXPECT_FALSE(programtest::Start(home, programtest::Session::WithRuntimeFolder, true,
                                    [&] { boxes = std::make_unique<CPictureThenOk>(); }));
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->m_messages.size(), 1u);
    EXPECT_FALSE(boxes->m_neverReady);
    EXPECT_EQ(boxes->m_captions[0], CatalogueText(3654));
    EXPECT_EQ(boxes->m_messages[0], CatalogueText(3656));
    for (const wxString& text : {boxes->m_captions[0], boxes->m_messages[0]})
        for (const wchar_t* foreign : {L"Windows", L"Registr", L"Nainstalujte"})
            EXPECT_FALSE(text.Contains(foreign)) << text;
    EXPECT_EQ(boxes->m_details[0], wxString::FromUTF8(named.string() + ": " + why));
    boxes.reset();
    wxEntryCleanup();

    // The file stays as it was, and no workspace was made on settings that did not read; the
    // settings name no workspace that was not made.
    if (g_state == "fifo")
    {
        fifo->Stop();
        EXPECT_FALSE(fifo->Waited());
        EXPECT_TRUE(fs::is_fifo(settings));
    }
    else if (g_state == "folder")
        EXPECT_TRUE(fs::is_directory(settings));
    else if (g_state == "large")
        EXPECT_EQ(fs::file_size(settings), std::uintmax_t{5} << 20);
    else
    {
        std::ifstream     in(settings);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find((home / "Kalorix").string()), std::string::npos) << "settings naming a workspace that is not there";
    }
    if (g_state != "workspace")
        EXPECT_FALSE(fs::exists(home / "Kalorix"));
    fs::remove_all(home);
}

int main(int argc, char** argv)
{
    const char* states[] = {"fifo", "folder", "large", "workspace"};
    for (const char* state : states)
        if (argc > 1 && std::strcmp(argv[1], state) == 0)
            g_state = state;
    if (g_state.empty())
    {
        std::fprintf(stderr, "usage: %s fifo|folder|large|workspace [gtest options]\n", argv[0]);
        return 2;
    }
    argv[1] = argv[0];  // the rest are the test framework's
    --argc;
    ++argv;
    ::testing::InitGoogleTest(&argc, argv);
    COwnDisplay display;
    display.Start();
    const int result = RUN_ALL_TESTS();
    display.Stop();
    return result;
}
