#include "app/graphplaceholder.h"

#include "graph2d/graphset.h"
#include "ui/draw/wxdraw.h"

#include <wx/dcclient.h>

CGraphPlaceholder::CGraphPlaceholder(wxWindow* aParent, wxWindowID aId, const wxSize& aSize,
                                     std::function<C2DGraphSet*()> aGraph)
    : wxPanel(aParent, aId, wxDefaultPosition, aSize, wxBORDER_SUNKEN, wxS("2D-Graph")), m_graph(std::move(aGraph))
{
    SetBackgroundColour(*wxWHITE);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { onPaint(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        aEvent.Skip();
        Refresh();
    });
}

void CGraphPlaceholder::onPaint()
{
    wxPaintDC paint(this);
    paint.SetBackground(*wxWHITE_BRUSH);
    paint.Clear();
    const wxSize size = GetClientSize();
    C2DGraphSet* graph = m_graph ? m_graph() : nullptr;
    if (!graph || size.x <= 0 || size.y <= 0)
        return;
    CWindowCanvas canvas(paint);
    CDC&          dc = canvas.DC();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(size.x, size.y);
    try
    {
        graph->Draw(&dc, CRect(0, 0, 2000, -2000));
    }
    catch (const std::exception&)
    {
        // A graph that cannot be laid out leaves the place empty.
    }
}
