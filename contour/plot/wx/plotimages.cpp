#include "contour/plot/wx/plotimages.h"

#include "contour/plot/plotmenurules.h"
#include "contour/plot/wx/plotcursors.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxtext.h"

#include <wx/bmpbndl.h>
#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include <iterator>
#include <memory>
#include <string>

namespace ContourSpace
{

namespace
{
wxImage transparentImage(wxSize aSize)
{
    wxImage image(aSize);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), aSize.x * aSize.y, 0);
    return image;
}

wxImage loadedPicture(unsigned aId, wxSize aSize)
{
    if (PlotPictureFolder().empty())
        return {};
    const wxBitmapBundle bundle =
        LoadSvgPicture(PlotPictureFolder() / ("plot-" + std::to_string(aId) + ".svg"), aSize);
    if (!bundle.IsOk())
        return {};
    wxImage image = bundle.GetBitmap(aSize).ConvertToImage();
    if (image.IsOk() && !image.HasAlpha())
        image.InitAlpha();
    return image;
}

/// The stand-in when the picture file cannot be read: the letter, or a plain outline of the
/// tool, in black.
wxImage drawnPicture(unsigned aId, wxSize aSize)
{
    wxImage image = transparentImage(aSize);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (!gc)
        return image;
    gc->SetPen(wxPen(*wxBLACK, 1));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    const auto letter = [&](const wxString& aText, wxFontWeight aWeight, wxFontStyle aStyle, bool aUnderline) {
        wxFont font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Weight(aWeight).Style(aStyle).Underlined(aUnderline));
        gc->SetFont(font, *wxBLACK);
        double w = 0, h = 0;
        gc->GetTextExtent(aText, &w, &h);
        const int textRows = aSize.y == 17 ? 13 : aSize.y;  // above a colour button's stripe
        gc->DrawText(aText, (aSize.x - w) / 2, (textRows - h) / 2);
    };
    switch (aId)
    {
    case 10200: letter(wxS("B"), wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false); break;
    case 10201: letter(wxS("I"), wxFONTWEIGHT_NORMAL, wxFONTSTYLE_ITALIC, false); break;
    case 10202: letter(wxS("U"), wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, true); break;
    case 10235: letter(wxS("A"), wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false); break;
    case 10233:
    {
        const wxPoint2DDouble bucket[] = {{2, 6}, {7, 1}, {13, 7}, {7, 12}, {2, 6}};
        gc->StrokeLines(std::size(bucket), bucket);
        break;
    }
    case 10234:
    {
        const wxPoint2DDouble pen[] = {{3, 12}, {3, 10}, {12, 1}, {15, 4}, {6, 12}, {3, 12}};
        gc->StrokeLines(std::size(pen), pen);
        break;
    }
    case 10238:
        gc->DrawRectangle(6, 6, 7, 7);
        for (const wxPoint2DDouble corner : {wxPoint2DDouble(1, 1), wxPoint2DDouble(18, 1), wxPoint2DDouble(1, 18), wxPoint2DDouble(18, 18)})
            gc->StrokeLine(corner.m_x, corner.m_y, (corner.m_x + 9.5) / 2, (corner.m_y + 9.5) / 2);
        break;
    default: break;
    }
    gc.reset();
    return image;
}
} // namespace

wxSize PlotButtonImageSize(unsigned aId)
{
    switch (aId)
    {
    case 10200: case 10201: case 10202: return {13, 13};
    case 10233: case 10234: case 10235: return {17, 17};
    case 10238: return {20, 20};
    default: return wxDefaultSize;
    }
}

wxImage PlotPicture(unsigned aId, wxSize aSize)
{
    return loadedPicture(aId, aSize);
}

wxImage PlotButtonImage(unsigned aId)
{
    const wxSize size = PlotButtonImageSize(aId);
    if (size == wxDefaultSize)
        return {};
    wxImage image = loadedPicture(aId, size);
    return image.IsOk() ? image : drawnPicture(aId, size);
}

wxImage PlotColourButtonImage(unsigned aId, COLORREF aColour)
{
    wxImage image = PlotButtonImage(aId);
    if (!image.IsOk() || image.GetWidth() < 16 || image.GetHeight() < 16)
        return image;
    image.SetRGB(wxRect(1, 13, 15, 3), static_cast<unsigned char>(GetRValue(aColour)),
                 static_cast<unsigned char>(GetGValue(aColour)), static_cast<unsigned char>(GetBValue(aColour)));
    for (int y = 13; y < 16; ++y)
        for (int x = 1; x < 16; ++x)
            image.SetAlpha(x, y, wxALPHA_OPAQUE);
    return image;
}

void CPlotMenuBitmaps::LoadMenuBitmaps()
{
    m_bitmaps.clear();
    for (unsigned id : kPlotMenuPictures)
        if (const wxImage image = loadedPicture(id, {16, 16}); image.IsOk())
            m_bitmaps.emplace(id, wxBitmap(image));
}

void CPlotMenuBitmaps::DeleteMenuBitmaps()
{
    m_bitmaps.clear();
}

const wxBitmap& CPlotMenuBitmaps::GetMenuBitmap(unsigned aId) const
{
    static const wxBitmap none;
    const auto found = m_bitmaps.find(aId);
    return found == m_bitmaps.end() ? none : found->second;
}

} // namespace ContourSpace
