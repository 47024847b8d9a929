// The SVG backend: wxSVGFileDC with our own mapping. wxSVGFileDC writes whole numbers, so
// the device pixels are drawn at a user scale of 1/4 (quarter-pixel positions, as the other
// backends place lines on pixel centres); it clips to one rectangle at a time, so a clip
// region is drawn rectangle by rectangle; it has no pattern brushes, so patterns arrive as
// pictures of their pixels.
#include "ui/draw/wxdraw.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "ui/draw/wxdrawutil.h"

#include <wx/dcsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int Sub = 4;  ///< SVG units per device pixel

int sub(double aValue)
{
    return static_cast<int>(std::lround(aValue * Sub));
}
}  // namespace

class CSvgDevice : public IDrawDevice
{
public:
    CSvgDevice(const std::filesystem::path& aFile, int aWidth, int aHeight)
        : m_dc(wxString::FromUTF8(aFile.string()), aWidth, aHeight, 96.0)
    {
        m_caps.widthPx = aWidth;
        m_caps.heightPx = aHeight;
        m_caps.technology = DT_METAFILE;
        m_dc.SetBitmapHandler(new wxSVGBitmapEmbedHandler);
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        fineScale();
    }

    bool IsOk() const { return m_dc.IsOk(); }

    SDeviceCaps GetCaps() const override { return m_caps; }

    void SetClip(const CRgn* aRegion) override
    {
        m_clipped = aRegion != nullptr;
        m_clip = aRegion ? aRegion->GetRects() : std::vector<CRect>{};
    }

    void StrokePolyline(const SDevPoint* aPoints, int aCount, bool aClosed, const SDeviceStroke& aStroke) override
    {
        if (aCount < 2)
            return;
        wxPen pen(ToWxColour(aStroke.colour), std::max(1, sub(aStroke.width)));
        switch (aStroke.cap)
        {
        case SDeviceStroke::Cap::Round: pen.SetCap(wxCAP_ROUND); break;
        case SDeviceStroke::Cap::Square: pen.SetCap(wxCAP_PROJECTING); break;
        case SDeviceStroke::Cap::Flat: pen.SetCap(wxCAP_BUTT); break;
        }
        pen.SetJoin(wxJOIN_ROUND);
        std::vector<wxPoint> points(static_cast<std::size_t>(aCount));
        for (int i = 0; i < aCount; ++i)
            points[static_cast<std::size_t>(i)] = wxPoint(sub(aPoints[i].x), sub(aPoints[i].y));
        eachClip([&] {
            m_dc.SetPen(pen);
            if (aClosed)
            {
                m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
                m_dc.DrawPolygon(aCount, points.data());
            }
            else
                m_dc.DrawLines(aCount, points.data());
        });
    }

    void FillPolygons(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount, bool aOddEven,
                      const SDeviceFill& aFill) override
    {
        if (aFill.pattern)
        {
            CRect limit(0, 0, m_caps.widthPx, m_caps.heightPx);
            if (m_clipped)
            {
                CRgn region;
                for (const CRect& r : m_clip)
                {
                    const CRgn piece(r);
                    region.CombineRgn(&region, &piece, RGN_OR);
                }
                CRect box;
                region.GetRgnBox(&box);
                limit.IntersectRect(limit, box);
            }
            const SPixelBox box = RasterisePatternFill(aPoints, aCounts, aPolygonCount, aOddEven, aFill, limit);
            if (box.IsEmpty())
                return;
            const wxBitmap bitmap(PixelBoxToImage(box));
            eachClip([&] {
                m_dc.SetUserScale(1.0, 1.0);
                m_dc.DrawBitmap(bitmap, box.left, box.top, true);
                fineScale();
            });
            return;
        }
        int total = 0;
        for (int p = 0; p < aPolygonCount; ++p)
            total += std::max(0, aCounts[p]);
        std::vector<wxPoint> points(static_cast<std::size_t>(total));
        for (int i = 0; i < total; ++i)
            points[static_cast<std::size_t>(i)] = wxPoint(sub(aPoints[i].x), sub(aPoints[i].y));
        eachClip([&] {
            m_dc.SetPen(*wxTRANSPARENT_PEN);
            m_dc.SetBrush(wxBrush(ToWxColour(aFill.colour)));
            if (aPolygonCount == 1)
                m_dc.DrawPolygon(total, points.data(), 0, 0, aOddEven ? wxODDEVEN_RULE : wxWINDING_RULE);
            else
                m_dc.DrawPolyPolygon(aPolygonCount, aCounts, points.data(), 0, 0,
                                     aOddEven ? wxODDEVEN_RULE : wxWINDING_RULE);
        });
    }

    SFontMetrics GetFontMetrics(const SDeviceFont& aFont) override
    {
        const wxFont font = fontFor(aFont);
        SFontMetrics m;
        wxCoord w = 0, h = 0, descent = 0, leading = 0;
        m_dc.GetTextExtent(wxS("x"), &w, &h, &descent, &leading, &font);
        m.ascent = static_cast<double>(h - descent) / Sub;
        m.descent = static_cast<double>(descent) / Sub;
        m.externalLeading = static_cast<double>(leading) / Sub;
        m.aveCharWidth = static_cast<double>(w) / Sub;
        m_dc.GetTextExtent(wxS("W"), &w, &h, &descent, &leading, &font);
        m.maxCharWidth = static_cast<double>(w) / Sub;
        return m;
    }

    double GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont) override
    {
        if (aText.empty())
            return 0.0;
        const wxFont font = fontFor(aFont);
        wxCoord w = 0, h = 0;
        m_dc.GetTextExtent(wxString(aText), &w, &h, nullptr, nullptr, &font);
        return static_cast<double>(w) / Sub;
    }

    void DrawText(SDevPoint aTopLeft, double aAngleDeg, const std::wstring& aText, const SDeviceFont& aFont,
                  COLORREF aColour) override
    {
        const wxFont font = fontFor(aFont);
        eachClip([&] {
            m_dc.SetFont(font);
            m_dc.SetTextForeground(ToWxColour(aColour));
            m_dc.DrawRotatedText(wxString(aText), sub(aTopLeft.x), sub(aTopLeft.y), aAngleDeg);
        });
    }

private:
    void fineScale() { m_dc.SetUserScale(1.0 / Sub, 1.0 / Sub); }

    /// Sizes in points for the SVG's 96 pixels per inch, in SVG units.
    wxFont fontFor(const SDeviceFont& aFont)
    {
        if (!m_fontSet || !(aFont == m_font))
        {
            m_wxFont = MakeWxFont(aFont, aFont.emPx * 0.75 * Sub);
            m_font = aFont;
            m_fontSet = true;
        }
        return m_wxFont;
    }

    /// Runs aDraw once per rectangle of the clip region, clipped to it; once, unclipped, when
    /// there is no clip region; never for an empty one.
    template <typename F>
    void eachClip(F aDraw)
    {
        if (!m_clipped)
        {
            applyClip(std::nullopt);
            aDraw();
            return;
        }
        for (const CRect& r : m_clip)
        {
            applyClip(r);
            aDraw();
        }
    }

    void applyClip(const std::optional<CRect>& aRect)
    {
        if (aRect == m_active)
            return;
        if (m_active)
            m_dc.DestroyClippingRegion();
        m_active = aRect;
        if (aRect)
        {
            // The clip rectangle is written in device pixels.
            m_dc.SetUserScale(1.0, 1.0);
            m_dc.SetClippingRegion(wxRect(aRect->left, aRect->top, aRect->Width(), aRect->Height()));
            fineScale();
        }
    }

    wxSVGFileDC          m_dc;
    SDeviceCaps          m_caps;
    bool                 m_clipped = false;
    std::vector<CRect>   m_clip;
    std::optional<CRect> m_active;  ///< the rectangle the SVG clips to now
    bool                 m_fontSet = false;
    SDeviceFont          m_font;
    wxFont               m_wxFont;
};

CSvgCanvas::CSvgCanvas(int aWidth, int aHeight)
{
    // wxSVGFileDC writes only to a file by name: the name lies in a folder of our own that no
    // other user can predict, enter or plant a link in.
    std::string folder = (std::filesystem::temp_directory_path() / "kalorix-svg-XXXXXX").string();
    std::filesystem::path file = "/dev/null";  // no folder: drawn to nothing, and Finish fails
    if (::mkdtemp(folder.data()))
    {
        m_folder = folder;
        file = m_folder / "picture.svg";
    }
    m_device = std::make_unique<CSvgDevice>(file, std::max(1, aWidth), std::max(1, aHeight));
    m_dc = std::make_unique<CDC>(*m_device);
}

CSvgCanvas::CSvgCanvas(const std::filesystem::path& aPath, int aWidth, int aHeight) : CSvgCanvas(aWidth, aHeight)
{
    m_path = aPath;
}

CSvgCanvas::~CSvgCanvas()
{
    m_dc.reset();
    m_device.reset();
    removeFolder();
}

void CSvgCanvas::removeFolder()
{
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
    m_folder.clear();
}

std::optional<std::string> CSvgCanvas::FinishDocument()
{
    if (!m_device)
        return std::nullopt;
    const bool ok = m_device->IsOk() && !m_folder.empty();
    m_dc.reset();
    m_device.reset();  // wxSVGFileDC ends the document when it goes
    std::optional<std::string> document;
    if (ok)
    {
        try
        {
            const std::vector<std::uint8_t> bytes = ReadFileBytes(m_folder / "picture.svg");
            document.emplace(bytes.begin(), bytes.end());
        }
        catch (const CFileException&)
        {
        }
    }
    removeFolder();
    return document;
}

bool CSvgCanvas::Finish()
{
    const std::optional<std::string> document = FinishDocument();
    if (!document || m_path.empty())
        return false;
    try
    {
        WriteFileReplacing(m_path, std::span(reinterpret_cast<const std::uint8_t*>(document->data()), document->size()));
    }
    catch (const CFileException&)
    {
        return false;
    }
    return true;
}
