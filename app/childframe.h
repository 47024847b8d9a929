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

private:
    void onActivate(wxActivateEvent& aEvent);
    /// The project's rules: the input frame stays while work runs or its pages refuse, and
    /// asks whether to save before its result windows go.
    void onClose(wxCloseEvent& aEvent);

    std::uint32_t m_titleId = 0;
    std::uint32_t m_secondId = 0;
    CString       m_titleSuffix;
};

/// The menu bar shown while a project window is active.
wxMenuBar* CreateProjectMenuBar();
