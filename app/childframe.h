// The frame of a project window: a tab of the main window with the project menu.
#pragma once

#include "platform/cstr.h"

#include <wx/docmdi.h>

#include <cstdint>

class CChildFrame : public wxDocMDIChildFrame
{
public:
    CChildFrame(wxDocument* aDoc, wxView* aView, wxMDIParentFrame* aParent);

    /// The catalogue id of the view's title (0, the input pages, until set) and a second id the
    /// window keeps for its view.
    void SetTitleIds(std::uint32_t aTitleId, std::uint32_t aSecondId);
    std::uint32_t GetSecondId() const { return m_secondId; }
    /// A text the title ends with, after a blank.
    void SetTitleSuffix(const CString& aText);
    /// The window text: "Projekt: <project> - <view title>[ <suffix>]" (ProjectWindowTitle),
    /// once the frame has its document and view.
    void OnUpdateFrameTitle(bool aAddToTitle);
    /// Every title the framework gives the frame (the document's name) goes through the rule.
    void SetTitle(const wxString& aTitle) override;

protected:
    /// A command of the window's menus runs only once what was typed is taken
    /// (ConfirmTypedInputForCommand).
    bool TryBefore(wxEvent& aEvent) override;

private:
    void onActivate(wxActivateEvent& aEvent);
    /// In the input frame, Ctrl+Tab and Ctrl+PageDown go to the next page and Ctrl+Shift+Tab and
    /// Ctrl+PageUp to the previous, wherever the keyboard is (a table takes no Ctrl+Tab for its
    /// own Tab): through the tab control's change, which takes an open cell's entry first or
    /// refuses it with its text kept.
    void onCharHook(wxKeyEvent& aEvent);
    /// CloseProjectWindow.
    void onClose(wxCloseEvent& aEvent);

    std::uint32_t m_titleId = 0;
    std::uint32_t m_secondId = 0;
    CString       m_titleSuffix;
};

/// How every window of a project closes (its close box, Ctrl+W and Ctrl+F4, a close the project
/// sends), bound to the window's close event: the project decides first and may keep the window
/// (CDurenoxWxDoc::CanCloseFrame). A window that shows results then goes with its view and
/// nothing more: no question, the project's changed mark kept. The framework would have the view
/// close its document (wxView::OnClose), which asks to save the whole project and clears the
/// mark. The input frame goes on to the framework, which closes the project with it.
void CloseProjectWindow(wxDocChildFrameAnyBase& aFrame, wxCloseEvent& aEvent);

/// The menu bar shown while a project window is active.
wxMenuBar* CreateProjectMenuBar();
