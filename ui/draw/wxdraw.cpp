// The wxGraphicsContext backend (windows, printers, images) and picture files.
#include "ui/draw/wxdraw.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "ui/draw/wxdrawutil.h"
#include "ui/draw/wxpreview.h"

#include <wx/bmpbndl.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/mstream.h>
#include <wx/print.h>
#include <wx/quantize.h>

#include <algorithm>
#include <cmath>
#include <numbers>

wxFont MakeWxFont(const SDeviceFont& aFont, double aPointSize)
{
    wxFontInfo info(aPointSize);
    info.FaceName(aFont.family);
    info.Weight(std::clamp(aFont.weight, 1, 1000));
    info.Italic(aFont.italic);
    info.Underlined(aFont.underline);
    info.Strikethrough(aFont.strikeOut);
    return wxFont(info);
}

wxImage PixelBoxToImage(const SPixelBox& aBox)
{
    wxImage image(aBox.width, aBox.height);
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(aBox.width) * aBox.height;
    for (std::size_t i = 0; i < count; ++i)
    {
        rgb[3 * i] = aBox.rgba[4 * i];
        rgb[3 * i + 1] = aBox.rgba[4 * i + 1];
        rgb[3 * i + 2] = aBox.rgba[4 * i + 2];
        alpha[i] = aBox.rgba[4 * i + 3];
    }
    return image;
}

// ---------------------------------------------------------------------------------------------

/// A backend on a wxGraphicsContext, which it owns; device pixels are the context's units.
class CGraphicsDevice : public IDrawDevice
{
public:
    CGraphicsDevice(wxGraphicsContext* aContext, const SDeviceCaps& aCaps) : m_gc(aContext), m_caps(aCaps)
    {
        double dpiX = 96.0;
        m_gc->GetDPI(&dpiX, &m_textDpi);
        if (m_textDpi <= 0.0)
            m_textDpi = 96.0;
        // The geometry arrives on exact pixel positions: no offsets of the context's own.
        m_gc->DisableOffset();
        m_gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        m_gc->SetInterpolationQuality(wxINTERPOLATION_NONE);
    }

    SDeviceCaps GetCaps() const override { return m_caps; }

    void SetClip(const CRgn* aRegion) override
    {
        m_gc->ResetClip();
        m_limit = CRect(0, 0, m_caps.widthPx, m_caps.heightPx);
        if (!aRegion)
            return;
        wxRegion region;
        for (const CRect& r : aRegion->GetRects())
            region.Union(wxRect(r.left, r.top, r.Width(), r.Height()));
        if (region.IsEmpty())
            m_gc->Clip(0, 0, 0, 0);
        else
            m_gc->Clip(region);
        CRect box;
        aRegion->GetRgnBox(&box);
        m_limit.IntersectRect(m_limit, box);
    }

    void StrokePolyline(const SDevPoint* aPoints, int aCount, bool aClosed, const SDeviceStroke& aStroke) override
    {
        if (aCount < 2)
            return;
        wxGraphicsPenInfo info(ToWxColour(aStroke.colour), aStroke.width);
        switch (aStroke.cap)
        {
        case SDeviceStroke::Cap::Round: info.Cap(wxCAP_ROUND); break;
        case SDeviceStroke::Cap::Square: info.Cap(wxCAP_PROJECTING); break;
        case SDeviceStroke::Cap::Flat: info.Cap(wxCAP_BUTT); break;
        }
        info.Join(wxJOIN_ROUND);
        m_gc->SetPen(m_gc->CreatePen(info));
        wxGraphicsPath path = m_gc->CreatePath();
        path.MoveToPoint(aPoints[0].x, aPoints[0].y);
        for (int i = 1; i < aCount; ++i)
            path.AddLineToPoint(aPoints[i].x, aPoints[i].y);
        if (aClosed)
            path.CloseSubpath();
        m_gc->StrokePath(path);
    }

    void FillPolygons(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount, bool aOddEven,
                      const SDeviceFill& aFill) override
    {
        if (aFill.pattern)
        {
            const SPixelBox box = RasterisePatternFill(aPoints, aCounts, aPolygonCount, aOddEven, aFill, m_limit);
            if (!box.IsEmpty())
                m_gc->DrawBitmap(wxBitmap(PixelBoxToImage(box)), box.left, box.top, box.width, box.height);
            return;
        }
        m_gc->SetBrush(wxBrush(ToWxColour(aFill.colour)));
        wxGraphicsPath path = m_gc->CreatePath();
        int first = 0;
        for (int p = 0; p < aPolygonCount; ++p)
        {
            if (aCounts[p] > 0)
            {
                path.MoveToPoint(aPoints[first].x, aPoints[first].y);
                for (int i = 1; i < aCounts[p]; ++i)
                    path.AddLineToPoint(aPoints[first + i].x, aPoints[first + i].y);
                path.CloseSubpath();
            }
            first += std::max(0, aCounts[p]);
        }
        m_gc->FillPath(path, aOddEven ? wxODDEVEN_RULE : wxWINDING_RULE);
    }

    SFontMetrics GetFontMetrics(const SDeviceFont& aFont) override
    {
        useFont(aFont, 0);
        SFontMetrics m;
        double w = 0, h = 0, descent = 0, leading = 0;
        m_gc->GetTextExtent(wxS("x"), &w, &h, &descent, &leading);
        m.ascent = h - descent;
        m.descent = descent;
        m.externalLeading = leading;
        m.aveCharWidth = w;
        m_gc->GetTextExtent(wxS("W"), &w, &h, &descent, &leading);
        m.maxCharWidth = w;
        return m;
    }

    double GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont) override
    {
        if (aText.empty())
            return 0.0;
        useFont(aFont, m_fontColour);
        double w = 0, h = 0;
        m_gc->GetTextExtent(wxString(aText), &w, &h);
        return w;
    }

    void DrawText(SDevPoint aTopLeft, double aAngleDeg, const std::wstring& aText, const SDeviceFont& aFont,
                  COLORREF aColour) override
    {
        useFont(aFont, aColour);
        if (aAngleDeg == 0.0)
            m_gc->DrawText(wxString(aText), aTopLeft.x, aTopLeft.y);
        else
            m_gc->DrawText(wxString(aText), aTopLeft.x, aTopLeft.y, aAngleDeg * std::numbers::pi / 180.0);
    }

private:
    void useFont(const SDeviceFont& aFont, COLORREF aColour)
    {
        if (m_fontSet && aFont == m_font && aColour == m_fontColour)
            return;
        if (!m_fontSet || !(aFont == m_font))
            m_wxFont = MakeWxFont(aFont, aFont.emPx * 72.0 / m_textDpi);
        m_gc->SetFont(m_wxFont, ToWxColour(aColour));
        m_font = aFont;
        m_fontColour = aColour;
        m_fontSet = true;
    }

    std::unique_ptr<wxGraphicsContext> m_gc;
    SDeviceCaps                        m_caps;
    double                             m_textDpi = 96.0;  ///< the context's resolution for font sizes
    CRect                              m_limit{0, 0, 0, 0};  ///< box of the clip region on the device
    bool                               m_fontSet = false;
    SDeviceFont                        m_font;
    wxFont                             m_wxFont;
    COLORREF                           m_fontColour = 0;
};

// ---------------------------------------------------------------------------------------------

namespace
{
SDeviceCaps displayCaps(int aWidth, int aHeight, wxSize aPpi)
{
    SDeviceCaps caps;
    caps.widthPx = aWidth;
    caps.heightPx = aHeight;
    caps.dpiX = aPpi.x > 0 ? aPpi.x : 96;
    caps.dpiY = aPpi.y > 0 ? aPpi.y : 96;
    caps.technology = DT_RASDISPLAY;
    return caps;
}

void ensureImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF))
        wxImage::AddHandler(new wxTIFFHandler);
}
}  // namespace

void ShowPrintPreview(wxPrintout* aPreview, wxPrintout* aPrinting, wxWindow* aParent)
{
    // Each page is drawn once, and every zoom step from that picture.
    auto* preview = new wxPrintPreview(new CPreviewPrintout(std::unique_ptr<wxPrintout>(aPreview)), aPrinting);
    if (!preview->IsOk())
    {
        delete preview;
        return;
    }
    wxWindow* top = wxGetTopLevelParent(aParent);
    // A narrow literal converts by the C library's character set, where "á" may make it empty.
    auto*     frame = new wxPreviewFrame(preview, top, wxString::FromUTF8("Náhled"));
    frame->Initialize();
    // The preview takes the program window's place, as large as it.
    if (top)
        frame->SetSize(top->GetRect());
    frame->Show();
}

wxBitmapBundle LoadSvgPicture(const std::filesystem::path& aPath, const wxSize& aSize)
{
    constexpr std::size_t kSvgPictureLimit = std::size_t{4} << 20;
    std::string           text;
    try
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(aPath, kSvgPictureLimit);
        text.assign(bytes.begin(), bytes.end());
    }
    catch (const CFileException&)
    {
        return {};
    }
    // The parser takes text that ends with a NUL, which the string gives.
    return wxBitmapBundle::FromSVG(text.c_str(), aSize);
}

bool SavePicture(const wxImage& aImage, const std::filesystem::path& aPath, EPictureType aType, int aJpegQuality)
{
    if (!aImage.IsOk())
        return false;
    ensureImageHandlers();
    wxImage image = aImage.Copy();
    if (image.HasAlpha() && aType != EPictureType::Png)
        image.ClearAlpha();

    wxBitmapType type = wxBITMAP_TYPE_PNG;
    switch (aType)
    {
    case EPictureType::Bmp: type = wxBITMAP_TYPE_BMP; break;
    case EPictureType::Jpeg:
        type = wxBITMAP_TYPE_JPEG;
        image.SetOption(wxIMAGE_OPTION_QUALITY, aJpegQuality);
        break;
    case EPictureType::Gif:
    {
        type = wxBITMAP_TYPE_GIF;
        // The GIF writer leaves an empty file for more than 256 colours. No Windows colours
        // are reserved: with 256 colours that overflows.
        wxImage reduced;
        if (!wxQuantize::Quantize(image, reduced, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE))
            return false;
        image = reduced;
        break;
    }
    case EPictureType::Png: type = wxBITMAP_TYPE_PNG; break;
    case EPictureType::Tiff: type = wxBITMAP_TYPE_TIFF; break;
    default: return false;
    }

    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, type) || stream.GetSize() == 0)
        return false;
    const auto* data = static_cast<const std::uint8_t*>(stream.GetOutputStreamBuffer()->GetBufferStart());
    try
    {
        WriteFileReplacing(aPath, std::span<const std::uint8_t>(data, stream.GetSize()));
    }
    catch (const CFileException&)
    {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

CWindowCanvas::CWindowCanvas(wxDC& aDc)
{
    const wxSize size = aDc.GetSize();
    m_device = std::make_unique<CGraphicsDevice>(wxGraphicsContext::CreateFromUnknownDC(aDc),
                                                 displayCaps(size.x, size.y, aDc.GetPPI()));
    m_dc = std::make_unique<CDC>(*m_device);
}

CWindowCanvas::~CWindowCanvas() = default;

CPrintoutCanvas::CPrintoutCanvas(wxPrintout& aPrintout)
{
    wxDC& dc = *aPrintout.GetDC();
    SDeviceCaps caps;
    aPrintout.GetPageSizePixels(&caps.widthPx, &caps.heightPx);
    aPrintout.GetPPIPrinter(&caps.dpiX, &caps.dpiY);
    if (caps.dpiX <= 0 || caps.dpiY <= 0)
        caps.dpiX = caps.dpiY = 600;
    caps.technology = DT_RASPRINTER;
    caps.printPreview = aPrintout.IsPreview();
    const wxRect paper = aPrintout.GetPaperRectPixels();
    caps.physicalWidthPx = paper.width;
    caps.physicalHeightPx = paper.height;
    caps.physicalOffsetX = -paper.x;
    caps.physicalOffsetY = -paper.y;

    // The context takes over the DC's mapping: its units are the printer's pixels, also on a
    // preview's smaller bitmap.
    m_device = std::make_unique<CGraphicsDevice>(wxGraphicsContext::CreateFromUnknownDC(dc), caps);
    m_dc = std::make_unique<CDC>(*m_device);
}

CPrintoutCanvas::~CPrintoutCanvas() = default;

CImageCanvas::CImageCanvas(int aWidth, int aHeight, COLORREF aBackground)
{
    m_bitmap = std::make_unique<wxBitmap>(std::max(1, aWidth), std::max(1, aHeight), 24);
    m_memoryDc = std::make_unique<wxMemoryDC>(*m_bitmap);
    m_memoryDc->SetBackground(wxBrush(ToWxColour(aBackground)));
    m_memoryDc->Clear();
    m_device = std::make_unique<CGraphicsDevice>(wxGraphicsContext::Create(*m_memoryDc),
                                                 displayCaps(aWidth, aHeight, wxSize(96, 96)));
    m_dc = std::make_unique<CDC>(*m_device);
}

CImageCanvas::~CImageCanvas() = default;

wxImage CImageCanvas::Finish()
{
    if (!m_memoryDc)
        return wxImage();
    m_dc.reset();
    m_device.reset();  // the context writes its drawing into the bitmap
    m_memoryDc->SelectObject(wxNullBitmap);
    m_memoryDc.reset();
    wxImage image = m_bitmap->ConvertToImage();
    if (image.HasAlpha())
        image.ClearAlpha();
    return image;
}
