/*
 * Keeps one child grid in step with the view's window and hands it menu traffic first. CreateGrid
 * binds the size handler that the destructor removes. Both pointers are weak and turn null once
 * their window is destroyed, hence the tests before each use.
 */
#include "ui/table/tableview.h"

#include "ui/table/gridctrl.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTableView, wxView);

CTableView::~CTableView()
{
    // The window can outlive the view; a handler left bound would call into a destroyed object.
    if (m_sizedWindow)
        m_sizedWindow->Unbind(wxEVT_SIZE, &CTableView::onFrameSize, this);
    if (m_grid)
        m_grid->Destroy();
}

void CTableView::CreateGrid(unsigned aGridId)
{
    if (aGridId != 100)
        m_gridId = aGridId;
    wxWindow* window = GetFrame();
    if (m_grid || !window)
        return;
    auto* grid = new CGridCtrl();
    if (!grid->Create(window, static_cast<wxWindowID>(m_gridId), wxPoint(0, 0), window->GetClientSize(),
                      wxWANTS_CHARS | wxBORDER_SIMPLE | wxTAB_TRAVERSAL))
    {
        delete grid;
        return;
    }
    m_grid = grid;
    m_sizedWindow = window;
    window->Bind(wxEVT_SIZE, &CTableView::onFrameSize, this);
}

void CTableView::onFrameSize(wxSizeEvent& aEvent)
{
    if (m_grid && m_sizedWindow)
    {
        m_grid->SetSize(wxRect(wxPoint(0, 0), m_sizedWindow->GetClientSize()));
        m_grid->Refresh();
    }
    aEvent.Skip();
}

bool CTableView::TryBefore(wxEvent& aEvent)
{
    const wxEventType type = aEvent.GetEventType();
    // Events that come from the grid itself have been offered to it already.
    if (m_grid && (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && aEvent.GetEventObject() != m_grid.get())
    {
        // Locally means without climbing to the grid's parents, from where the event could come
        // back to this view.
        if (m_grid->GetEventHandler()->ProcessEventLocally(aEvent))
            return true;
    }
    return wxView::TryBefore(aEvent);
}
