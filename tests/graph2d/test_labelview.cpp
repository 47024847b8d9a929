// Label views under a display: the view fills its frame with the page, its graph label covers
// the page, menu commands reach the page, and a printed page shows the window's proportions
// centred on the sheet.
#include "graph2d/graphlabel.h"
#include "graph2d/labelmanager.h"
#include "graph2d/textlabel.h"
#include "graph2d/wx/labelsdlg.h"
#include "graph2d/wx/labelview.h"
#include "graph2d/wx/labelwnd.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>

TEST(LabelView, AGraphViewFillsItsFrameAndPrintsCentred)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Graf", wxDefaultPosition, wxSize(600, 400));
    auto* view = new C2DView;
    view->SetFrame(frame);
    ASSERT_TRUE(view->OnCreate(nullptr, 0));
    frame->Show();
    wxYield();
    ASSERT_NE(view->GetCanvas(), nullptr);
    ASSERT_NE(view->GetGraphLabel(), nullptr);
    EXPECT_EQ(view->GetManager()->GetLabelCount(), 1);
    EXPECT_EQ(view->GetManager()->GetActiveLabel(), view->GetGraphLabel());
    view->OnUpdate(nullptr);

    // A page command goes to the active graph label.
    wxCommandEvent zoom(wxEVT_MENU, ID_GRAPH_ZOOM_IN);
    EXPECT_TRUE(view->ProcessEvent(zoom));
    wxCommandEvent other(wxEVT_MENU, 12345);
    EXPECT_FALSE(view->ProcessEvent(other));

    // Printed on a 1000 x 1400 sheet: 80 % wide, the window's proportions, 10 % from the edges.
    const wxSize client = view->GetCanvas()->GetClientSize();
    ASSERT_GT(client.x, 0);
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    ASSERT_NE(printout, nullptr);
    wxBitmap   sheet(1000, 1400, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout->SetDC(&dc);
    printout->SetPageSizePixels(1000, 1400);
    printout->SetPPIPrinter(96, 96);
    printout->SetPaperRectPixels(wxRect(0, 0, 1000, 1400));
    ASSERT_TRUE(printout->OnPrintPage(1));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = sheet.ConvertToImage();
    // The graph label's black frame runs along the top of the printed page at y = 140.
    const int height = client.y * 800 / client.x;
    EXPECT_LT(image.GetRed(500, 140) + image.GetRed(500, 141), 300);
    EXPECT_EQ(image.GetRed(500, 100), 255);
    EXPECT_LT(image.GetRed(100, 140 + height / 2) + image.GetRed(101, 140 + height / 2), 300);
    EXPECT_EQ(image.GetRed(50, 140 + height / 2), 255);
    delete view;
    frame->Destroy();
    wxYield();
}

TEST(LabelsDialog, ListsNamedLabelsAndShowsOrHidesThem)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Okna", wxDefaultPosition, wxSize(400, 300));
    auto* window = new C2DGraphWnd(frame);
    CLabelManager* page = window->GetManager();
    C2DLabel* graph = window->GetGraphLabel();
    graph->SetName(L"Graf");
    auto* owned = new CTextLabel(page);
    owned->SetOwner(graph);
    owned->SetName(L"Legenda");
    owned->SetPosition(100, -100, 500, -300);
    page->AddLabel(owned, false);
    auto* unnamed = new CTextLabel(page);
    unnamed->SetPosition(600, -100, 900, -300);
    page->AddLabel(unnamed, false);

    {
        CLabelsDlg all(frame, page);
        ASSERT_EQ(all.GetList()->GetItemCount(), 2);
        EXPECT_EQ(all.GetList()->GetItemText(0), "Graf");
        EXPECT_TRUE(all.GetList()->IsItemChecked(1));
        all.GetList()->CheckItem(1, false);
        all.TransferDataFromWindow();
        EXPECT_FALSE(owned->IsVisible());
        EXPECT_TRUE(graph->IsVisible());

        CLabelsDlg ofGraph(frame, nullptr, graph);
        ASSERT_EQ(ofGraph.GetList()->GetItemCount(), 1);
        EXPECT_EQ(ofGraph.GetList()->GetItemText(0), "Legenda");
        EXPECT_FALSE(ofGraph.GetList()->IsItemChecked(0));
        ofGraph.GetList()->CheckItem(0, true);
        ofGraph.TransferDataFromWindow();
        EXPECT_TRUE(owned->IsVisible());
    }  // the dialogs go before their parent
    frame->Destroy();
    wxYield();
}
