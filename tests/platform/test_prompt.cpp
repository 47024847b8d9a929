// The prompt seam's rules that every caller shares: a save picker asks about the file the
// program will write, and a question that deletes or replaces defaults to the answer that keeps.
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string readFile(const fs::path& aFile)
{
    std::ifstream in(aFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

// A name gets the chosen type's extension unless it ends with it in any case; a dot in the
// name, or in a folder's, is no extension, and trailing dots are dropped.
TEST(SavePicker, ANameGetsTheChosenTypesExtensionUnlessItEndsWithIt)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/data", ".txt", "/home/u/data.txt"},
        {"/home/u/.local/data", ".gph", "/home/u/.local/data.gph"},
        {"/home/u/v1.2/X3", ".DXS", "/home/u/v1.2/X3.DXS"},
        {"/home/u/data.csv", ".txt", "/home/u/data.csv.txt"},
        {"/home/u/X3.DXS", ".DXS", "/home/u/X3.DXS"},
        {"/home/u/X3.dxs", ".DXS", "/home/u/X3.dxs"},  // the name as typed, in its case
        {"/home/u/Kalení 1.5", ".DXS", "/home/u/Kalení 1.5.DXS"},
        {"/home/u/Kalení 1.5.DXS", ".DXS", "/home/u/Kalení 1.5.DXS"},
        {"/home/u/X3.", ".DXS", "/home/u/X3.DXS"},
        {"/home/u/X3..", ".DXS", "/home/u/X3.DXS"},
        {"/home/u/X3.DXS.", ".DXS", "/home/u/X3.DXS"},
        {"/home/u/obr.png", ".bmp", "/home/u/obr.png.bmp"},
        {"/home/u/.bashrc", ".txt", "/home/u/.bashrc.txt"},
        {"/home/u/.", ".DXS", "/home/u/."},  // no name: a folder
        {"/home/u/data", "", "/home/u/data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(fs::u8path(c.path), c.extension), fs::u8path(c.expected)) << c.path;
}

// Where a dialog offers several types, a name that ends with the extension of one of them, in
// any case and either spelling, is saved as that type under that name; the chosen filter
// decides only for a name without one, which then gets its extension.
TEST(SavePicker, ANameEndingWithAnOfferedTypesExtensionIsThatType)
{
    const CString contour = LoadCatalogueText(10340);  // pictures and the drawing
    const CString pictures = LoadCatalogueText(10356);  // pictures only
    const CString graphText = LoadCatalogueText(40139);  // text 1, text 2, binary
    const CString graphJpeg = LoadCatalogueText(40149);  // one type
    const CString anything = L"Vše (*.*)|*.*||";
    struct Case
    {
        const CString& filters;
        const char*    typed;
        int            chosen;
        const char*    expected;
        int            type;
    };
    const Case cases[] = {
        {contour, "obraz.png", 0, "obraz.png", 2},  // the default filter is the bitmap
        {contour, "obraz.PNG", 0, "obraz.PNG", 2},
        {contour, "obraz.png.", 0, "obraz.png", 2},
        {contour, "a.tif", 3, "a.tif", 3},  // labelled ".tif", its pattern "*.tiff"
        {contour, "a.tif", 0, "a.tif", 3},
        {contour, "a.TIFF", 2, "a.TIFF", 3},
        {contour, "a.jpeg", 0, "a.jpeg", 1},
        {contour, "a.gif", 1, "a.gif", 4},
        {contour, "výkres.DXF", 0, "výkres.DXF", 5},
        {contour, "d.x/obraz.bmp", 2, "d.x/obraz.bmp", 0},
        {contour, "obraz", 0, "obraz.bmp", 0},
        {contour, "obraz", 3, "obraz.tiff", 3},
        {contour, "Kalení 1.5", 2, "Kalení 1.5.png", 2},
        {contour, "obraz.svg", 2, "obraz.svg.png", 2},
        {contour, "obrazpng", 0, "obrazpng.bmp", 0},
        {pictures, "výkres.dxf", 0, "výkres.dxf.bmp", 0},  // no drawing offered
        {graphText, "data.gph", 0, "data.gph", 2},
        {graphText, "data.txt", 2, "data.txt", 0},
        {graphText, "data.txt", 1, "data.txt", 1},  // both text types end so: the chosen one
        {graphText, "data.csv", 1, "data.csv.txt", 1},
        {graphText, "data", 2, "data.gph", 2},
        {graphJpeg, "graf.jpg", 0, "graf.jpg", 0},
        {graphJpeg, "graf.png", 0, "graf.png.jpeg", 0},
        {anything, "data.csv", 0, "data.csv", 0},
        {anything, "data", 0, "data", 0},
        {contour, ".", 2, ".", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.typed) + " filter " + std::to_string(c.chosen));
        const SSaveTarget target =
            SaveTargetOf(fs::u8path("/home/u") / fs::u8path(c.typed), FiltersFromText(c.filters), c.chosen);
        EXPECT_EQ(target.path, fs::u8path("/home/u") / fs::u8path(c.expected));
        EXPECT_EQ(target.type, c.type);
    }
}

// The name is made final before anything is asked, and the one question is about the file
// that would be replaced; Enter (the default) keeps it and shows the picker again.
TEST(SavePicker, AsksOnceAboutTheFinalNameAndEnterKeepsTheFile)
{
    const fs::path folder = fs::temp_directory_path() / ("kalorix-savepicker-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "v1.2");
    fs::create_directories(folder / "Složka.DXS");  // a folder under the completed name
    for (const char* name : {"X3.DXS", "graf.png", "graf.gph", "zprava.txt", "Kalení 1.5.DXS", "obr.png.bmp"})
        std::ofstream(folder / fs::u8path(name)) << "old";
    fs::create_symlink(folder / "nowhere", folder / "link.png");  // a link that leads nowhere

    const auto pdfOnly = [](const fs::path& aPath) { return aPath.extension() == ".pdf"; };
    struct Case
    {
        const char*                picked;     // what the user typed
        int                        filter;     // the filter chosen with it
        const char*                extension;  // the caller's; empty: the filter's
        std::vector<PromptAnswer>  answers;    // to the questions; none: Enter
        std::vector<const char*>   pickedAgain;
        std::vector<std::uint32_t> shown;      // the messages, in order
        const char*                about;      // the name the first message names; nullptr: none
        const char*                expected;   // nullptr: cancelled
        bool                       pdf = false;  // the caller accepts ".pdf" names only
        int                        type = -1;    // the type written; -1: the filter chosen
    };
    const Case cases[] = {
        {"X3", 0, ".DXS", {PromptAnswer::Yes}, {}, {ID_REPLACE_FILE}, "X3.DXS", "X3.DXS"},
        {"X3", 0, ".DXS", {}, {}, {ID_REPLACE_FILE}, "X3.DXS", nullptr},  // Enter keeps X3.DXS
        {"X3.DXS", 0, ".DXS", {PromptAnswer::Yes}, {}, {ID_REPLACE_FILE}, "X3.DXS", "X3.DXS"},
        {"X3.dxs", 0, ".DXS", {}, {}, {}, nullptr, "X3.dxs"},  // another file on this system
        {"nový", 0, ".DXS", {}, {}, {}, nullptr, "nový.DXS"},
        {"v1.2/X3", 0, ".DXS", {}, {}, {}, nullptr, "v1.2/X3.DXS"},  // a dot in the folder
        {"X3", 0, ".DXS", {PromptAnswer::No}, {"jiný"}, {ID_REPLACE_FILE}, "X3.DXS", "jiný.DXS"},
        {"Složka", 0, ".DXS", {}, {"jiný"}, {ID_SAVE_NAME_IS_FOLDER}, "Složka.DXS", "jiný.DXS"},
        {"link", 0, ".png", {PromptAnswer::Yes}, {}, {ID_REPLACE_FILE}, "link.png", "link.png"},
        {"graf", 2, "", {PromptAnswer::Yes}, {}, {ID_REPLACE_FILE}, "graf.gph", "graf.gph"},  // the filter's
        {"graf", 0, "", {}, {}, {}, nullptr, "graf.txt"},
        {"zprava.txt", 0, "", {}, {}, {}, nullptr, nullptr, true},  // refused before any question
        {"zprava.txt", 0, ".pdf", {}, {}, {}, nullptr, "zprava.txt.pdf", true},
        {"zprava", 0, ".pdf", {}, {}, {}, nullptr, "zprava.pdf", true},
        // A dot in the name is no extension: the question is about the completed name.
        {"Kalení 1.5", 0, ".DXS", {}, {}, {ID_REPLACE_FILE}, "Kalení 1.5.DXS", nullptr},
        {"Kalení 1.5", 0, ".DXS", {PromptAnswer::Yes}, {}, {ID_REPLACE_FILE}, "Kalení 1.5.DXS", "Kalení 1.5.DXS"},
        {"X3.", 0, ".DXS", {}, {}, {ID_REPLACE_FILE}, "X3.DXS", nullptr},
        {"Kalení 2.0", 0, ".DXS", {}, {}, {}, nullptr, "Kalení 2.0.DXS"},
        {"graf.v2", 1, "", {}, {}, {}, nullptr, "graf.v2.txt"},
        {"graf.txt", 2, "", {}, {}, {}, nullptr, "graf.txt", false, 0},  // the typed type, not the chosen one
        {"graf.gph", 0, "", {PromptAnswer::Yes}, {}, {ID_REPLACE_FILE}, "graf.gph", "graf.gph", false, 2},
        {"graf.csv", 1, "", {}, {}, {}, nullptr, "graf.csv.txt"},  // no type offered ends so
        {"obr.png", 0, ".bmp", {}, {}, {ID_REPLACE_FILE}, "obr.png.bmp", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.picked) + " filter " + std::to_string(c.filter) + " " + c.extension);
        CScriptedPrompt prompt;
        prompt.m_files.push_back(folder / fs::u8path(c.picked));
        prompt.m_filters.push_back(c.filter);
        for (const char* again : c.pickedAgain)
            prompt.m_files.push_back(folder / fs::u8path(again));
        prompt.m_answers.assign(c.answers.begin(), c.answers.end());
        SFileRequest request;
        request.filters = FiltersFromText(CString(L"Text 1 (*.txt)|*.txt|Text 2 (*.txt)|*.txt|Binární (*.gph)|*.gph||"));
        int chosen = -1;
        request.chosenFilter = &chosen;
        const std::optional<fs::path> path =
            PickSaveFile(prompt, request, c.extension, c.pdf ? SaveNameCheck(pdfOnly) : SaveNameCheck());
        EXPECT_EQ(path, c.expected ? std::optional<fs::path>(folder / fs::u8path(c.expected)) : std::nullopt);
        EXPECT_EQ(prompt.ShownIds(), c.shown);
        if (c.about && !prompt.m_shown.empty())
        {
            EXPECT_EQ(prompt.m_shown[0].args.at(0).ToUtf8(), (folder / fs::u8path(c.about)).string());
        }
        for (const SPromptRequest& shown : prompt.m_shown)
            EXPECT_TRUE(shown.id != ID_REPLACE_FILE || DefaultAnswer(shown) == PromptAnswer::No);
        // A save dialog that leaves the question to the program; shown again, it offers the
        // name that was refused.
        ASSERT_FALSE(prompt.m_fileRequests.empty());
        EXPECT_TRUE(prompt.m_fileRequests[0].save);
        if (c.about && prompt.m_fileRequests.size() > 1)
        {
            EXPECT_EQ(prompt.m_fileRequests[1].folder, folder);
            EXPECT_EQ(prompt.m_fileRequests[1].fileName.ToUtf8(), fs::u8path(c.about).filename().string());
        }
        EXPECT_EQ(chosen, c.type < 0 ? c.filter : c.type);
    }
    for (const char* name : {"X3.DXS", "graf.png", "graf.gph", "zprava.txt", "Kalení 1.5.DXS", "obr.png.bmp"})
        EXPECT_EQ(readFile(folder / fs::u8path(name)), "old") << name;  // choosing writes nothing
    fs::remove_all(folder);
}

// Every question whose first answer deletes or replaces the user's files or data defaults to the
// answer that keeps them, with the buttons its command asks it with; questions whose first answer
// keeps the work ("save changes?") keep their first button.
TEST(Prompts, QuestionsThatDestroyDefaultToTheKeepingAnswer)
{
    struct Case
    {
        std::uint32_t id;
        PromptButtons buttons;
        PromptAnswer  expected;
        const char*   asked;  // by
    };
    const Case cases[] = {
        {3129, PromptButtons::YesNo, PromptAnswer::No, "the media database: delete a medium"},
        {3238, PromptButtons::OkCancel, PromptAnswer::Cancel, "a cooling curve deleted from the project or the database"},
        {3239, PromptButtons::OkCancel, PromptAnswer::Cancel, "a tempering regime deleted from the project or the database"},
        {3245, PromptButtons::OkCancel, PromptAnswer::Cancel, "the cooling run replaces the cooling curves"},
        {3303, PromptButtons::OkCancel, PromptAnswer::Cancel, "the body page: delete a body"},
        {3495, PromptButtons::YesNo, PromptAnswer::No, "delete the inactive points (hardening, tempering)"},
        {3495, PromptButtons::YesNoCancel, PromptAnswer::Cancel, "the hardening page: delete an inactive point"},
        {3496, PromptButtons::YesNo, PromptAnswer::No, "delete the selected point (hardening, tempering)"},
        {3630, PromptButtons::OkCancel, PromptAnswer::Cancel, "Smazání Technické zprávy"},
        {3740, PromptButtons::YesNo, PromptAnswer::No, "the tempering curve editor: delete the inactive points"},
        {30024, PromptButtons::YesNo, PromptAnswer::No, "Save As: replace another project's report"},
        {30025, PromptButtons::YesNo, PromptAnswer::No, "Save As: delete another project's report"},
        {30031, PromptButtons::YesNo, PromptAnswer::No, "a report command on another project's report"},
        {30032, PromptButtons::YesNo, PromptAnswer::No, "delete another project's report"},
        {30045, PromptButtons::YesNo, PromptAnswer::No, "closing with database changes that cannot be written"},
        {ID_REPLACE_FILE, PromptButtons::YesNo, PromptAnswer::No, "every save picker"},
        // The first answer keeps the work.
        {61699, PromptButtons::YesNoCancel, PromptAnswer::Yes, "save changes before closing"},
        {30022, PromptButtons::YesNoCancel, PromptAnswer::Yes, "save a damaged project's part elsewhere"},
        {3402, PromptButtons::YesNo, PromptAnswer::Yes, "repeat the structure run"},
        {3542, PromptButtons::OkCancel, PromptAnswer::Ok, "sort the tempering curve's rows"},
        {20109, PromptButtons::YesNo, PromptAnswer::Yes, "the batch test: all curves"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + ": " + c.asked);
        EXPECT_FALSE(FormatPromptText(c.id, {}).IsEmpty());
        SPromptRequest request;
        request.id = c.id;
        request.buttons = c.buttons;
        EXPECT_EQ(DefaultAnswer(request), c.expected);
        // As a command asks it, answered by Enter.
        CScriptedPrompt enter;
        EXPECT_EQ(enter.Prompt(c.id, c.buttons, PromptIcon::Warning), c.expected);
        // A request that names its default keeps it.
        request.defaultAnswer = PromptAnswer::Yes;
        EXPECT_EQ(DefaultAnswer(request), PromptAnswer::Yes);
    }
}

// The program's own dialogs with OK and a cancel button, by template number: Enter answers with
// the button that keeps the user's files where OK deletes or replaces them, and with OK elsewhere.
TEST(Prompts, DialogsWhoseOkDestroysAnswerEnterWithTheKeepingButton)
{
    struct Case
    {
        std::uint32_t dialog;
        PromptAnswer  expected;
        const char*   ok;  // what OK does
    };
    const Case cases[] = {
        {322, PromptAnswer::Cancel, "Smazat projekt: deletes the project file, and the report when ticked"},
        {106, PromptAnswer::Ok, "Přejmenovat Ochlazovací křivku: renames a database entry, never onto another's name"},
        {134, PromptAnswer::Ok, "Přejmenovat Režim popouštění: as 106"},
        {124, PromptAnswer::Ok, "Teplota média: the section's medium temperature"},
        {326, PromptAnswer::Ok, "Rozložení počáteční teploty: the shape's initial temperature"},
        {1662, PromptAnswer::Ok, "Nahradit: text in curve names, no file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.dialog) + ": " + c.ok);
        EXPECT_EQ(DestroyingDialog(c.dialog), c.expected == PromptAnswer::Cancel);
        EXPECT_EQ(DialogEnterAnswer(c.dialog), c.expected);
    }
}
