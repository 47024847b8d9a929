// The graph window of a page or dialog whose logic owns the graph set the window shows.
#pragma once

#include <wx/gdicmn.h>
#include <wx/window.h>

class C2DGraphSet;
class C2DGraphWnd;

/// Shows a graph set that a page's logic owns in a graph window, and takes the window's labels
/// off the set before the logic dies. wx destroys a window's children only after the members
/// of the window's class, so the set goes first: release the link in the page's destructor
/// (the link's own destructor releases too, so declare it after the logic that owns the set).
class CGraphSetLink
{
public:
    CGraphSetLink() = default;
    CGraphSetLink(const CGraphSetLink&) = delete;
    CGraphSetLink& operator=(const CGraphSetLink&) = delete;
    ~CGraphSetLink() { Release(); }

    /// Makes graph control aId on aParent (owned by aParent) showing aSet (not owned; must
    /// outlive the link or its release). The set no longer deletes itself when its last label
    /// leaves it: its owner deletes it. The set takes the user's graph font, as the label's
    /// own set did.
    C2DGraphWnd* Create(wxWindow* aParent, wxWindowID aId, const wxSize& aSize, C2DGraphSet& aSet);
    /// Takes every label that shows the set off it; nothing after the first call.
    void Release();

    C2DGraphWnd* Window() const { return m_window; }

private:
    C2DGraphWnd* m_window = nullptr;  ///< child of the page, owned by it
    C2DGraphSet* m_set = nullptr;     ///< Not owned; null once released
};

/// Leaves only the graph among aWindow's labels and spreads it over the whole page.
void ShowGraphAlone(C2DGraphWnd& aWindow);
