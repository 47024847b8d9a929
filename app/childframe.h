// The frame of a project window: a tab of the main window with the project menu.
#pragma once

#include <wx/docmdi.h>

class CChildFrame : public wxDocMDIChildFrame
{
public:
    CChildFrame(wxDocument* aDoc, wxView* aView, wxMDIParentFrame* aParent);

private:
    void onActivate(wxActivateEvent& aEvent);
    /// The project's rules: the input frame stays while work runs or its pages refuse, and
    /// asks whether to save before its result windows go.
    void onClose(wxCloseEvent& aEvent);
};

/// The menu bar shown while a project window is active.
wxMenuBar* CreateProjectMenuBar();
