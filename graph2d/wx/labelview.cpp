#include "graph2d/wx/labelview.h"

#include "graph2d/graphlabel.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "ui/draw/wxdraw.h"

wxIMPLEMENT_DYNAMIC_CLASS(CLabelView, wxView);
wxIMPLEMENT_DYNAMIC_CLASS(C2DView, CLabelView);

// --- CLabelPrintout -------------------------------------------------------------------------------

CLabelPrintout::CLabelPrintout(CLabelWnd* aWindow) : wxPrintout("Graf"), m_window(aWindow) {}

void CLabelPrintout::GetPageInfo(int* aMin, int* aMax, int* aFrom, int* aTo)
{
    *aMin = *aMax = *aFrom = *aTo = 1;
}

bool CLabelPrintout::OnPrintPage(int aPage)
{
    if (aPage != 1 || !m_window || !GetDC())
        return false;
    CPrintoutCanvas canvas(*this);
    m_window->GetManager()->Draw(&canvas.DC());
    return true;
}

// --- CLabelView -------------------------------------------------------------------------------------

CLabelView::~CLabelView()
{
    if (m_sizedWindow)
        m_sizedWindow->Unbind(wxEVT_SIZE, &CLabelView::onFrameSize, this);
    if (m_canvas)
        m_canvas->Destroy();
}

bool CLabelView::OnCreate(wxDocument* aDoc, long aFlags)
{
    if (!wxView::OnCreate(aDoc, aFlags))
        return false;
    CreateCanvas();
    return true;
}

bool CLabelView::CreateCanvas()
{
    wxWindow* frame = GetFrame();
    if (m_canvas || !frame)
        return m_canvas != nullptr;
    m_canvas = new CLabelWnd(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
    m_canvas->SetView(this);
    m_sizedWindow = frame;
    frame->Bind(wxEVT_SIZE, &CLabelView::onFrameSize, this);
    CreateLabels();
    return true;
}

CLabelManager* CLabelView::GetManager() const
{
    return m_canvas ? m_canvas->GetManager() : nullptr;
}

void CLabelView::OnUpdate(wxView* aSender, wxObject* aHint)
{
    if (!m_initialised && GetManager())
    {
        m_initialised = true;
        GetManager()->InitialUpdate();
    }
    wxView::OnUpdate(aSender, aHint);
}

void CLabelView::OnDraw(wxDC* aDc)
{
    if (!aDc || !GetManager())
        return;
    CWindowCanvas canvas(*aDc);
    GetManager()->Draw(&canvas.DC());
}

wxPrintout* CLabelView::OnCreatePrintout()
{
    return m_canvas ? new CLabelPrintout(m_canvas.get()) : nullptr;
}

void CLabelView::onFrameSize(wxSizeEvent& aEvent)
{
    if (m_canvas && m_sizedWindow)
        m_canvas->SetSize(wxRect(wxPoint(0, 0), m_sizedWindow->GetClientSize()));
    aEvent.Skip();
}

bool CLabelView::TryBefore(wxEvent& aEvent)
{
    if (aEvent.GetEventType() == wxEVT_MENU && m_canvas)
    {
        const int id = aEvent.GetId();
        if (id == ID_FILE_PRINT || id == ID_FILE_PRINT_DIRECT)
        {
            wxPrinter      printer;
            CLabelPrintout printout(m_canvas.get());
            printer.Print(m_canvas.get(), &printout, id == ID_FILE_PRINT);
            return true;
        }
        if (id == ID_FILE_PRINT_PREVIEW)
        {
            ShowPrintPreview(new CLabelPrintout(m_canvas.get()), new CLabelPrintout(m_canvas.get()), m_canvas.get());
            return true;
        }
        if (GetManager()->OnCmdMsg(id))
            return true;
    }
    return wxView::TryBefore(aEvent);
}

// --- C2DView ---------------------------------------------------------------------------------------------

void C2DView::CreateLabels()
{
    CLabelManager* page = GetManager();
    auto*          label = new C2DLabel(page);
    label->SetPosition(0, 0, 2000, -2000);
    m_graphLabel = label;
    page->AddLabel(label, false);
}
