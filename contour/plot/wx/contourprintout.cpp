#include "contour/plot/wx/contourprintout.h"

#include "contour/plot/contourmanager.h"
#include "contour/plot/plotpicture.h"
#include "contour/plot/wx/contourview.h"
#include "contour/plot/wx/plotpictureoutput.h"
#include "platform/prompt.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

namespace ContourSpace
{

bool OnPrint(CContourManager& aPlot, wxDC& aDc, const wxSize& aPage, double aScaleX, double aScaleY, bool aForReal)
{
    CPlotPicture picture;
    aPlot.SetPrinting(aForReal);
    const bool rendered = aPlot.RenderToDib(aPage.x, aPage.y, picture, aScaleX, aScaleY);
    aPlot.SetPrinting(false);
    if (!rendered)
    {
        Prompts().Prompt(kPictureExportFailed, PromptButtons::Ok, PromptIcon::Error);
        return false;
    }
    wxImage image = PictureImage(picture);
    picture = CPlotPicture();
    // The picture's size is the page's rounded down to multiples of 4: stretched to the page.
    if (image.GetWidth() != aPage.x || image.GetHeight() != aPage.y)
        image.Rescale(aPage.x, aPage.y, wxIMAGE_QUALITY_NORMAL);
    aDc.DrawBitmap(wxBitmap(image), 0, 0);
    aDc.SetPen(*wxBLACK_PEN);
    const wxPoint frame[] = {{0, 0}, {aPage.x - 1, 0}, {aPage.x - 1, aPage.y - 1}, {0, aPage.y - 1}, {0, 0}};
    aDc.DrawLines(5, frame);
    return true;
}

CContourPrintout::CContourPrintout(CContourView* aView) : wxPrintout("Graf"), m_view(aView) {}

void CContourPrintout::GetPageInfo(int* aMin, int* aMax, int* aFrom, int* aTo)
{
    *aMin = *aMax = *aFrom = *aTo = 1;
}

bool CContourPrintout::OnPrintPage(int aPage)
{
    wxDC* dc = GetDC();
    if (aPage != 1 || !m_view || !dc)
        return false;
    wxSize page;
    GetPageSizePixels(&page.x, &page.y);
    wxSize printer, screen;
    GetPPIPrinter(&printer.x, &printer.y);
    GetPPIScreen(&screen.x, &screen.y);
    if (screen.x <= 0 || screen.y <= 0)
        return false;
    // The page's pixels are the printer's; a preview maps them onto its own picture.
    FitThisSizeToPage(page);
    return OnPrint(*m_view->GetManager(), *dc, page, double(printer.x) / screen.x, double(printer.y) / screen.y,
                   !IsPreview());
}

} // namespace ContourSpace
