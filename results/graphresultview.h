// CGraphResultView: what every graph result view shares (the diagram, point, cut, cycle and
// thermal-balance graphs): a graph page in a window of the project that, when it takes the
// focus, tells the main window's status bar how the graph is worked.
#pragma once

#include "app/durenoxwxdoc.h"
#include "graph2d/wx/labelview.h"
#include "results/core/focushint.h"

#include <functional>

class CGraphResultView : public C2DView, public IResultView
{
public:
    /// The graph window, which shows the hint whenever it takes the focus.
    bool OnCreate(wxDocument* aDoc, long aFlags) override;

    wxDECLARE_ABSTRACT_CLASS(CGraphResultView);
};

/// Writes the hint of aView into the main window's status pane 32837; nothing without a main
/// window.
void ShowFocusHint(FocusHintView aView, bool aPicking);

/// Runs aBuild on aView's page with the window frozen, then paints the page once.
void RedrawWithoutFlicker(CLabelView& aView, const std::function<void()>& aBuild);
