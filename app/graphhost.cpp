#include "app/graphhost.h"

#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/label.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"

C2DGraphWnd* CGraphSetLink::Create(wxWindow* aParent, wxWindowID aId, const wxSize& aSize, C2DGraphSet& aSet)
{
    Release();
    m_window = new C2DGraphWnd(aParent, aId, wxDefaultPosition, aSize);
    aSet.SetAutoDelete(false);
    m_window->SetGraphSet(&aSet);  // the window's own empty set deletes itself
    // The user's graph font, which the label gave its own set at its initial update.
    if (C2DLabel* label = m_window->GetGraphLabel(); label && label->GetUseRegistryFont())
        label->LoadFontFromRegistry();
    m_set = &aSet;
    return m_window;
}

void CGraphSetLink::Release()
{
    if (!m_set)
        return;
    // The graph label and whatever the user added on the same set (a legend) leave it: their
    // windows may outlive the set by a moment.
    const std::vector<CLabel*> labels = m_set->Labels();
    for (CLabel* label : labels)
        label->SetData(nullptr);
    m_set = nullptr;
}

void ShowGraphAlone(C2DGraphWnd& aWindow)
{
    C2DLabel* graph = aWindow.GetGraphLabel();
    if (!graph)
        return;
    CLabelManager* manager = aWindow.GetManager();
    for (int i = manager->GetLabelCount() - 1; i >= 0; --i)
        if (manager->GetLabel(i) != graph)
            manager->RemoveLabel(i);
    const CSize extent = CLabelManager::GetLogicalExtent();
    graph->SetPosition(0, 0, extent.cx, extent.cy);
}
