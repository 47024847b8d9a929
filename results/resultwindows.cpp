#include "results/resultwindows.h"

#include "app/childframe.h"
#include "app/durenoxapp.h"
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "results/contourframes.h"
#include "results/cutviews.h"
#include "results/resultview.h"
#include "results/thermalbalanceframe.h"

#include <wx/app.h>
#include <wx/docview.h>

#include <memory>
#include <set>

void RegisterResultViews()
{
    RegisterResultWindowsFactory([](CDurenoxWxDoc& aDoc) { return std::make_unique<CResultWindows>(aDoc); });
}

void DeletePaneViews(const std::vector<wxWeakRef<wxView>>& aViews)
{
    for (const wxWeakRef<wxView>& view : aViews)
        if (view && wxTheApp)
        {
            // Their pane windows go with the frame: until then the views have no window.
            view->SetFrame(nullptr);
            wxTheApp->CallAfter([later = view] { delete later.get(); });
        }
        else
            delete view.get();
}

wxView* CreateResultFrame(CDurenoxWxDoc& aDoc, const wxClassInfo* aViewClass, std::uint32_t aTitleId,
                          std::uint32_t aSecondId, const CString& aSuffix)
{
    CMainFrame* parent = MainFrame();
    auto*       view = aViewClass ? wxDynamicCast(aViewClass->CreateObject(), wxView) : nullptr;
    if (!parent || !view)
    {
        delete view;
        return nullptr;
    }
    view->SetDocument(&aDoc);
    auto* frame = new CChildFrame(&aDoc, view, parent);
    frame->SetTitleIds(aTitleId, aSecondId);
    frame->SetTitleSuffix(aSuffix);
    if (!view->OnCreate(&aDoc, 0))
    {
        delete view;  // takes its frame along
        return nullptr;
    }
    frame->Show();
    frame->Activate();
    return view;
}

bool CResultWindows::Provides(ResultViewKind aKind) const
{
    if (IsCutResultKind(aKind))
        return true;
    return aKind == ResultViewKind::CurveResult || aKind == ResultViewKind::ThermalWork ||
           aKind == ResultViewKind::ThermalBalance || aKind == ResultViewKind::Mechanical ||
           aKind == ResultViewKind::Structure || aKind == ResultViewKind::MechanicalOptionsDialog ||
           aKind == ResultViewKind::StructureOptionsDialog;
}

std::vector<wxView*> CResultWindows::viewsOf(ResultViewKind aKind) const
{
    std::vector<wxView*> views;
    for (wxView* view : m_doc.GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view); result && result->ResultKind() == aKind)
            views.push_back(view);
    return views;
}

bool CResultWindows::IsOpen(ResultViewKind aKind) const
{
    return !viewsOf(aKind).empty();
}

void CResultWindows::Close(ResultViewKind aKind)
{
    if (CloseCycleFrames(m_doc, aKind))
        return;
    // A view takes its frame along when it goes; a pane of the balance window or of a contour
    // window takes the whole window.
    std::set<CThermalBalanceFrame*> balance;
    std::set<CContourPaneFrame*>    contours;
    for (wxView* view : viewsOf(aKind))
        if (CThermalBalanceFrame* frame = CThermalBalanceFrame::GetOwnerFrame(view->GetFrame()))
            balance.insert(frame);
        else if (CContourPaneFrame* panes = CContourPaneFrame::GetOwnerFrame(view->GetFrame()))
            contours.insert(panes);
        else
            delete view;
    for (CThermalBalanceFrame* frame : balance)
        frame->DeleteViews();
    for (CContourPaneFrame* frame : contours)
        frame->DeleteViews();
}

void CResultWindows::ShowCurveResult(const SCurveResultData& aData)
{
    const std::vector<wxView*> open = viewsOf(ResultViewKind::CurveResult);
    auto* view = open.empty() ? wxDynamicCast(CreateResultFrame(m_doc, wxCLASSINFO(CResultView), 312, 0, CString()),
                                              CResultView)
                              : wxDynamicCast(open.front(), CResultView);
    if (!view)
        return;
    view->SetHighlighted(aData.curveIndex);
    view->SetWarning(aData.muchAustenite);
    view->SetRun(aData.run);
    view->Rebuild(true);
}

void CResultWindows::CurveDeleted(int aOldIndex)
{
    for (wxView* view : viewsOf(ResultViewKind::CurveResult))
        if (auto* result = wxDynamicCast(view, CResultView))
            result->CurveDeleted(aOldIndex);
}

void CResultWindows::ShowThermalBalance(const C2DFEMProject25& aRecord)
{
    Close(ResultViewKind::ThermalWork);
    CThermalBalanceFrame::Open(m_doc, aRecord);
}
