// What the window tests of the database pages (hardening, tempering) share: a scripted prompt,
// settings, a project, a databases folder with the shipped schema and one shipped database, the
// page in a frame of its own, a click into a table cell and a screenshot.
#pragma once

#include "tests/support/wxtestsupport.h"
#include "app/core/appsettings.h"
#include "app/core/curvedatabases.h"
#include "ui/text/numbertext.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class PageWindowTest : public ::testing::Test
{
protected:
    /// The user's decimal point, the settings, and a fresh folder aFolder (in the temporary
    /// folder, with the process id) holding "curve.xsd" and the shipped aDatabase.
    void openDatabaseFolder(const std::string& aFolder, const char* aDatabase)
    {
        SetUserDecimalSeparator(L'.');
        SetCurrentSettings(&m_settings);
        m_folder = std::filesystem::temp_directory_path() / (aFolder + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        for (const char* name : {"curve.xsd", aDatabase})
            std::filesystem::copy_file(std::filesystem::path(KALORIX_SOURCE_DATA_DIR) / "Database" / name, m_folder / name);
    }
    /// aPage (a page window not yet created) created in a new frame titled aTitle and shown.
    template <class TPage>
    TPage* showPage(TPage* aPage, const wxString& aTitle)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, aTitle, wxPoint(10, 10), wxSize(1100, 760));
        aPage->Create(m_frame);
        m_frame->Show();
        m_frame->Layout();
        // The tests click at the page's cells on the screen.
        EXPECT_TRUE(WaitUntilDrawn(*m_frame)) << "the page's frame did not appear";
        return aPage;
    }
    void TearDown() override
    {
        m_frame->Destroy();
        SettleWindows(2);
        SetCurrentSettings(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    static void settle(int aRounds = 8) { SettleWindows(aRounds); }
    /// A click of the pointer in the middle of cell (aRow, aCol).
    void click(CTableEx* aTable, int aRow, int aCol)
    {
        const wxRect  rect = aTable->CellClientRect(aRow, aCol);
        const wxPoint centre = aTable->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
        wxUIActionSimulator sim;
        sim.MouseMove(centre);
        settle(3);
        sim.MouseClick();
        settle(12);
    }
    void screenshot(wxWindow& aWindow, const char* aName)
    {
        aWindow.Raise();
        SaveScreenshot(aWindow, aName);
    }

    CScriptedPrompt       m_prompt;
    CPromptScope          m_scope{m_prompt};
    CAppSettings          m_settings;
    CDurenoxDoc           m_doc;
    SCurveDatabases       m_databases;  ///< the program's, which the page shows
    std::filesystem::path m_folder;
    wxFrame*              m_frame = nullptr;  ///< owns the page
};
