// The place of a graph window on a page or dialog until the graph window exists: a white
// panel that paints the graph model it is given over its whole client area.
#pragma once

#include <wx/panel.h>

#include <functional>

class C2DGraphSet;

class CGraphPlaceholder : public wxPanel
{
public:
    /// aGraph gives the graph to paint (may give null: nothing is painted).
    CGraphPlaceholder(wxWindow* aParent, wxWindowID aId, const wxSize& aSize, std::function<C2DGraphSet*()> aGraph);

private:
    void onPaint();

    std::function<C2DGraphSet*()> m_graph;
};
