// CDC: objects, mapping, state, clipping and shapes. Text is in dctext.cpp.
#include "ui/draw/dc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
int roundInt(double aValue)
{
    return static_cast<int>(std::lround(aValue));
}

/// Dash patterns of the styled pens, in pixels at 96 pixels per inch: on, off, on, off, …
const std::vector<int>& dashPattern(int aStyle)
{
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    static const std::vector<int> solid;
    switch (aStyle)
    {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
    }
}

LOGFONT stockLogFont()
{
    LOGFONT lf;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    SetFaceName(lf, u"MS Sans Serif");
    return lf;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Objects

bool CPen::CreatePen(int aStyle, int aWidth, COLORREF aColour)
{
    m_style = aStyle;
    m_width = std::max(0, aWidth);
    m_colour = aColour & 0xFFFFFF;
    return true;
}

bool CBrush::CreateSolidBrush(COLORREF aColour)
{
    m_style = BS_SOLID;
    m_colour = aColour & 0xFFFFFF;
    return true;
}

bool CBrush::CreateHollowBrush()
{
    m_style = BS_NULL;
    return true;
}

bool CBrush::CreatePatternBrush(const Pattern& aRows)
{
    m_style = BS_PATTERN;
    m_pattern = aRows;
    return true;
}

bool CFont::CreateFontIndirect(const LOGFONT& aFont)
{
    m_logFont = aFont;
    m_logFont.lfFaceName[31] = 0;
    return true;
}

bool CFont::GetLogFont(LOGFONT* aFont) const
{
    if (!aFont)
        return false;
    *aFont = m_logFont;
    return true;
}

CPen* GetStockPen(int aIndex)
{
    static CPen white(PS_SOLID, 0, RGB(255, 255, 255));
    static CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    static CPen null(PS_NULL, 0, RGB(0, 0, 0));
    switch (aIndex)
    {
    case WHITE_PEN: return &white;
    case BLACK_PEN: return &black;
    case NULL_PEN: return &null;
    default: return nullptr;
    }
}

CBrush* GetStockBrush(int aIndex)
{
    static CBrush white(RGB(255, 255, 255));
    static CBrush lightGray(RGB(192, 192, 192));
    static CBrush gray(RGB(128, 128, 128));
    static CBrush darkGray(RGB(64, 64, 64));
    static CBrush black(RGB(0, 0, 0));
    static CBrush null;
    switch (aIndex)
    {
    case WHITE_BRUSH: return &white;
    case LTGRAY_BRUSH: return &lightGray;
    case GRAY_BRUSH: return &gray;
    case DKGRAY_BRUSH: return &darkGray;
    case BLACK_BRUSH: return &black;
    case NULL_BRUSH: return &null;
    default: return nullptr;
    }
}

CFont* GetStockFont(int aIndex)
{
    static CFont system = [] {
        CFont f;
        f.CreateFontIndirect(stockLogFont());
        return f;
    }();
    static CFont gui = [] {
        CFont f;
        LOGFONT lf = stockLogFont();
        SetFaceName(lf, u"MS Shell Dlg");
        f.CreateFontIndirect(lf);
        return f;
    }();
    switch (aIndex)
    {
    case SYSTEM_FONT: return &system;
    case DEFAULT_GUI_FONT: return &gui;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Device and state

CDC::CDC(IDrawDevice& aDevice) : m_device(aDevice), m_caps(aDevice.GetCaps())
{
    SelectObject(GetStockPen(BLACK_PEN));
    SelectObject(GetStockBrush(WHITE_BRUSH));
    SelectObject(GetStockFont(SYSTEM_FONT));
}

int CDC::GetDeviceCaps(int aIndex) const
{
    switch (aIndex)
    {
    case TECHNOLOGY: return m_caps.technology;
    case HORZRES: return m_caps.widthPx;
    case VERTRES: return m_caps.heightPx;
    case LOGPIXELSX: return m_caps.dpiX;
    case LOGPIXELSY: return m_caps.dpiY;
    case HORZSIZE: return roundInt(m_caps.widthPx * 25.4 / std::max(1, m_caps.dpiX));
    case VERTSIZE: return roundInt(m_caps.heightPx * 25.4 / std::max(1, m_caps.dpiY));
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case PHYSICALWIDTH: return m_caps.physicalWidthPx;
    case PHYSICALHEIGHT: return m_caps.physicalHeightPx;
    case PHYSICALOFFSETX: return m_caps.physicalOffsetX;
    case PHYSICALOFFSETY: return m_caps.physicalOffsetY;
    default: return 0;
    }
}

bool CDC::IsPrinting() const
{
    return m_caps.technology == DT_RASPRINTER;
}

bool CDC::IsPrintPreview() const
{
    return IsPrinting() && m_caps.printPreview;
}

bool CDC::IsMetafile() const
{
    return m_caps.technology == DT_METAFILE;
}

int CDC::SaveDC()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CDC::RestoreDC(int aSaved)
{
    const int count = static_cast<int>(m_saved.size());
    const int index = aSaved < 0 ? count + aSaved : aSaved - 1;
    if (aSaved == 0 || index < 0 || index >= count)
        return false;
    m_state = m_saved[static_cast<std::size_t>(index)];
    m_saved.resize(static_cast<std::size_t>(index));
    m_realFont.reset();
    m_clipSent = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Mapping

int CDC::SetMapMode(int aMode)
{
    const int previous = m_state.mapMode;
    switch (aMode)
    {
    case MM_TEXT:
        m_state.windowExt = CSize(1, 1);
        m_state.viewportExt = CSize(1, 1);
        break;
    case MM_HIMETRIC:
        m_state.windowExt = CSize(2540, 2540);
        m_state.viewportExt = CSize(m_caps.dpiX, -m_caps.dpiY);
        break;
    case MM_ANISOTROPIC:
        break;  // keeps the extents of the mode before
    default:
        return 0;
    }
    m_state.mapMode = aMode;
    m_realFont.reset();
    return previous;
}

CPoint CDC::SetWindowOrg(int aX, int aY)
{
    const CPoint previous = m_state.windowOrg;
    m_state.windowOrg = CPoint(aX, aY);
    return previous;
}

CSize CDC::SetWindowExt(int aCx, int aCy)
{
    const CSize previous = m_state.windowExt;
    if (m_state.mapMode == MM_ANISOTROPIC && aCx != 0 && aCy != 0)
    {
        m_state.windowExt = CSize(aCx, aCy);
        m_realFont.reset();
    }
    return previous;
}

CPoint CDC::SetViewportOrg(int aX, int aY)
{
    const CPoint previous = m_state.viewportOrg;
    m_state.viewportOrg = CPoint(aX, aY);
    return previous;
}

CSize CDC::SetViewportExt(int aCx, int aCy)
{
    const CSize previous = m_state.viewportExt;
    if (m_state.mapMode == MM_ANISOTROPIC && aCx != 0 && aCy != 0)
    {
        m_state.viewportExt = CSize(aCx, aCy);
        m_realFont.reset();
    }
    return previous;
}

CPoint CDC::toDevice(int aX, int aY) const
{
    return CPoint(roundInt(static_cast<double>(aX - m_state.windowOrg.x) * m_state.viewportExt.cx / m_state.windowExt.cx) + m_state.viewportOrg.x,
                  roundInt(static_cast<double>(aY - m_state.windowOrg.y) * m_state.viewportExt.cy / m_state.windowExt.cy) + m_state.viewportOrg.y);
}

CRect CDC::toDeviceRect(const CRect& aRect) const
{
    const CPoint a = toDevice(aRect.left, aRect.top);
    const CPoint b = toDevice(aRect.right, aRect.bottom);
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    return r;
}

CRect CDC::deviceBounds() const
{
    return CRect(0, 0, m_caps.widthPx, m_caps.heightPx);
}

void CDC::LPtoDP(CPoint* aPoints, int aCount) const
{
    for (int i = 0; aPoints && i < aCount; ++i)
        aPoints[i] = toDevice(aPoints[i].x, aPoints[i].y);
}

void CDC::LPtoDP(CRect* aRect) const
{
    if (!aRect)
        return;
    const CPoint a = toDevice(aRect->left, aRect->top);
    const CPoint b = toDevice(aRect->right, aRect->bottom);
    *aRect = CRect(a.x, a.y, b.x, b.y);
}

void CDC::LPtoDP(CSize* aSize) const
{
    if (!aSize)
        return;
    aSize->cx = roundInt(aSize->cx * std::abs(scaleX()));
    aSize->cy = roundInt(aSize->cy * std::abs(scaleY()));
}

void CDC::DPtoLP(CPoint* aPoints, int aCount) const
{
    for (int i = 0; aPoints && i < aCount; ++i)
    {
        const CPoint d = aPoints[i];
        aPoints[i] = CPoint(roundInt(static_cast<double>(d.x - m_state.viewportOrg.x) * m_state.windowExt.cx / m_state.viewportExt.cx) + m_state.windowOrg.x,
                            roundInt(static_cast<double>(d.y - m_state.viewportOrg.y) * m_state.windowExt.cy / m_state.viewportExt.cy) + m_state.windowOrg.y);
    }
}

void CDC::DPtoLP(CRect* aRect) const
{
    if (!aRect)
        return;
    CPoint corners[2] = {aRect->TopLeft(), aRect->BottomRight()};
    DPtoLP(corners, 2);
    *aRect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void CDC::DPtoLP(CSize* aSize) const
{
    if (!aSize)
        return;
    aSize->cx = roundInt(aSize->cx / std::abs(scaleX()));
    aSize->cy = roundInt(aSize->cy / std::abs(scaleY()));
}

void CDC::HIMETRICtoDP(CSize* aSize) const
{
    if (!aSize)
        return;
    aSize->cx = roundInt(aSize->cx * static_cast<double>(m_caps.dpiX) / 2540.0);
    aSize->cy = roundInt(aSize->cy * static_cast<double>(m_caps.dpiY) / 2540.0);
}

void CDC::DPtoHIMETRIC(CSize* aSize) const
{
    if (!aSize)
        return;
    aSize->cx = roundInt(aSize->cx * 2540.0 / std::max(1, m_caps.dpiX));
    aSize->cy = roundInt(aSize->cy * 2540.0 / std::max(1, m_caps.dpiY));
}

void CDC::HIMETRICtoLP(CSize* aSize) const
{
    HIMETRICtoDP(aSize);
    DPtoLP(aSize);
}

void CDC::LPtoHIMETRIC(CSize* aSize) const
{
    LPtoDP(aSize);
    DPtoHIMETRIC(aSize);
}

// ---------------------------------------------------------------------------------------------
// Objects and attributes

CPen* CDC::SelectObject(CPen* aPen)
{
    if (!aPen)
        return nullptr;
    CPen* previous = m_state.penObject;
    m_state.penObject = aPen;
    m_state.pen = *aPen;
    return previous;
}

CBrush* CDC::SelectObject(CBrush* aBrush)
{
    if (!aBrush)
        return nullptr;
    CBrush* previous = m_state.brushObject;
    m_state.brushObject = aBrush;
    m_state.brush = *aBrush;
    return previous;
}

CFont* CDC::SelectObject(CFont* aFont)
{
    if (!aFont)
        return nullptr;
    CFont* previous = m_state.fontObject;
    m_state.fontObject = aFont;
    m_state.font = *aFont;
    m_realFont.reset();
    return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* aObject)
{
    if (!aObject)
        return nullptr;
    switch (aObject->GetObjectKind())
    {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(aObject));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(aObject));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(aObject));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int aIndex)
{
    if (CPen* pen = GetStockPen(aIndex))
        return SelectObject(pen);
    if (CBrush* brush = GetStockBrush(aIndex))
        return SelectObject(brush);
    if (CFont* font = GetStockFont(aIndex))
        return SelectObject(font);
    return nullptr;
}

COLORREF CDC::SetBkColor(COLORREF aColour)
{
    return std::exchange(m_state.bkColour, aColour & 0xFFFFFF);
}

int CDC::SetBkMode(int aMode)
{
    if (aMode != OPAQUE && aMode != TRANSPARENT)
        return 0;
    return std::exchange(m_state.bkMode, aMode);
}

COLORREF CDC::SetTextColor(COLORREF aColour)
{
    return std::exchange(m_state.textColour, aColour & 0xFFFFFF);
}

int CDC::SetROP2(int aMode)
{
    if (aMode < 1 || aMode > 16)
        return 0;
    return std::exchange(m_state.rop2, aMode);
}

int CDC::SetPolyFillMode(int aMode)
{
    if (aMode != ALTERNATE && aMode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, aMode);
}

unsigned CDC::SetTextAlign(unsigned aFlags)
{
    return std::exchange(m_state.textAlign, aFlags);
}

COLORREF CDC::ropColour(COLORREF aColour) const
{
    return m_state.rop2 == R2_XORPEN ? (aColour ^ m_state.bkColour) & 0xFFFFFF : aColour;
}

// ---------------------------------------------------------------------------------------------
// Clipping

void CDC::syncClip()
{
    if (m_clipSent)
        return;
    if (m_extraClip)
    {
        CRgn extra(*m_extraClip);
        CRgn effective;
        if (m_state.clip)
            effective.CombineRgn(&*m_state.clip, &extra, RGN_AND);
        else
            effective = extra;
        m_device.SetClip(&effective);
    }
    else
        m_device.SetClip(m_state.clip ? &*m_state.clip : nullptr);
    m_clipSent = true;
}

void CDC::setExtraClip(const CRect* aDeviceRect)
{
    if (aDeviceRect)
        m_extraClip = *aDeviceRect;
    else
        m_extraClip.reset();
    m_clipSent = false;
}

int CDC::SelectClipRgn(const CRgn* aRegion)
{
    m_clipSent = false;
    if (!aRegion)
    {
        m_state.clip.reset();
        return SIMPLEREGION;
    }
    m_state.clip = *aRegion;
    return m_state.clip->GetType();
}

int CDC::IntersectClipRect(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRgn rect(toDeviceRect(CRect(aLeft, aTop, aRight, aBottom)));
    CRgn base = m_state.clip ? *m_state.clip : CRgn(deviceBounds());
    m_state.clip.emplace();
    m_clipSent = false;
    return m_state.clip->CombineRgn(&base, &rect, RGN_AND);
}

int CDC::ExcludeClipRect(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRgn rect(toDeviceRect(CRect(aLeft, aTop, aRight, aBottom)));
    CRgn base = m_state.clip ? *m_state.clip : CRgn(deviceBounds());
    m_state.clip.emplace();
    m_clipSent = false;
    return m_state.clip->CombineRgn(&base, &rect, RGN_DIFF);
}

int CDC::GetClipBox(CRect* aRect) const
{
    CRect box = deviceBounds();
    int kind = SIMPLEREGION;
    if (m_state.clip)
        kind = m_state.clip->GetRgnBox(&box);
    if (aRect)
    {
        CPoint corners[2] = {box.TopLeft(), box.BottomRight()};
        DPtoLP(corners, 2);
        *aRect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    }
    return kind;
}

// ---------------------------------------------------------------------------------------------
// Strokes and fills

bool CDC::hasStroke() const
{
    return m_state.pen.GetStyle() != PS_NULL;
}

double CDC::strokeWidthPx() const
{
    const int width = m_state.pen.GetWidth();
    if (width <= 0)
        return 1.0;
    return std::max(1, roundInt(width * std::abs(scaleX())));
}

SDeviceStroke CDC::deviceStroke(COLORREF aColour, double aWidth) const
{
    SDeviceStroke stroke;
    stroke.colour = aColour;
    stroke.width = aWidth;
    // One-pixel lines cover their end pixels fully; wider pens have round ends, as in GDI.
    stroke.cap = aWidth <= 1.0 ? SDeviceStroke::Cap::Square : SDeviceStroke::Cap::Round;
    return stroke;
}

void CDC::strokeDevice(const std::vector<CPoint>& aPoints, bool aClosed)
{
    const double width = strokeWidthPx();
    const double offset = static_cast<int>(width) % 2 ? 0.5 : 0.0;
    m_path.resize(aPoints.size());
    for (std::size_t i = 0; i < aPoints.size(); ++i)
        m_path[i] = {aPoints[i].x + offset, aPoints[i].y + offset};
    strokeDashes(m_path, aClosed, deviceStroke(ropColour(m_state.pen.GetColor()), width));
}

void CDC::strokeDashes(const std::vector<SDevPoint>& aPath, bool aClosed, const SDeviceStroke& aStroke)
{
    if (aPath.size() < 2)
        return;
    syncClip();
    // Styles belong to thin pens; wider ones draw solid.
    const std::vector<int>& pattern = m_state.pen.GetWidth() <= 1 ? dashPattern(m_state.pen.GetStyle()) : dashPattern(PS_SOLID);
    if (pattern.empty())
    {
        m_device.StrokePolyline(aPath.data(), static_cast<int>(aPath.size()), aClosed, aStroke);
        return;
    }
    if (m_state.bkMode == OPAQUE)
    {
        SDeviceStroke gaps = aStroke;
        gaps.colour = m_state.bkColour;
        m_device.StrokePolyline(aPath.data(), static_cast<int>(aPath.size()), aClosed, gaps);
    }

    const double scale = std::max(1, roundInt(m_caps.dpiX / 96.0));
    std::vector<SDevPoint> points = aPath;
    if (aClosed)
        points.push_back(aPath.front());

    // Walks the path; each dash is drawn from its start to its end less the pen width, since
    // the square ends add half a width on either side.
    std::size_t element = 0;
    double left = pattern[0] * scale;
    std::vector<SDevPoint> dash;
    auto emit = [&]() {
        if (dash.size() < 2)
        {
            dash.clear();
            return;
        }
        // Shorten the last piece by the pen width.
        double cut = aStroke.width;
        while (dash.size() >= 2 && cut > 0.0)
        {
            SDevPoint& end = dash.back();
            const SDevPoint& before = dash[dash.size() - 2];
            const double len = std::hypot(end.x - before.x, end.y - before.y);
            if (len > cut)
            {
                end.x -= (end.x - before.x) * cut / len;
                end.y -= (end.y - before.y) * cut / len;
                cut = 0.0;
            }
            else if (dash.size() > 2)
            {
                dash.pop_back();
                cut -= len;
            }
            else
            {
                end = before;
                cut = 0.0;
            }
        }
        m_device.StrokePolyline(dash.data(), static_cast<int>(dash.size()), false, aStroke);
        dash.clear();
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const SDevPoint a = points[i];
        const SDevPoint b = points[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double t = 0.0;
        while (t < length)
        {
            const double step = std::min(left, length - t);
            const bool on = element % 2 == 0;
            auto at = [&](double s) { return SDevPoint{a.x + (b.x - a.x) * s / length, a.y + (b.y - a.y) * s / length}; };
            if (on)
            {
                if (dash.empty())
                    dash.push_back(at(t));
                dash.push_back(at(t + step));
            }
            t += step;
            left -= step;
            if (left <= 1e-9)
            {
                if (on)
                    emit();
                element = (element + 1) % pattern.size();
                left = pattern[element] * scale;
            }
        }
    }
    emit();
}

bool CDC::fillFor(const CBrush& aBrush, SDeviceFill& aFill) const
{
    switch (aBrush.GetStyle())
    {
    case BS_SOLID:
        aFill = SDeviceFill{};
        aFill.colour = aBrush.GetColor();
        return true;
    case BS_PATTERN:
        aFill = SDeviceFill{};
        aFill.pattern = true;
        aFill.rows = aBrush.GetPattern();
        aFill.colour = m_state.textColour;
        aFill.clearColour = m_state.bkColour;
        aFill.cellPx = std::max(1, roundInt(m_caps.dpiX / 96.0));
        return true;
    default:
        return false;
    }
}

void CDC::fillDevice(const std::vector<CPoint>& aPoints, const std::vector<int>& aCounts, const CBrush& aBrush, bool aOddEven)
{
    SDeviceFill fill;
    if (!fillFor(aBrush, fill))
        return;
    if (!fill.pattern)
        fill.colour = ropColour(fill.colour);
    m_path.resize(aPoints.size());
    for (std::size_t i = 0; i < aPoints.size(); ++i)
        m_path[i] = {static_cast<double>(aPoints[i].x), static_cast<double>(aPoints[i].y)};
    syncClip();
    m_device.FillPolygons(m_path.data(), aCounts.data(), static_cast<int>(aCounts.size()), aOddEven, fill);
}

void CDC::fillDeviceRect(const CRect& aDeviceRect, const SDeviceFill& aFill)
{
    if (aDeviceRect.IsRectEmpty())
        return;
    const SDevPoint corners[4] = {{double(aDeviceRect.left), double(aDeviceRect.top)},
                                  {double(aDeviceRect.right), double(aDeviceRect.top)},
                                  {double(aDeviceRect.right), double(aDeviceRect.bottom)},
                                  {double(aDeviceRect.left), double(aDeviceRect.bottom)}};
    const int count = 4;
    syncClip();
    m_device.FillPolygons(corners, &count, 1, true, aFill);
}

void CDC::ellipsePoints(const CRect& aBox, double aInset, std::vector<SDevPoint>& aOut) const
{
    const double cx = (aBox.left + aBox.right) / 2.0;
    const double cy = (aBox.top + aBox.bottom) / 2.0;
    const double rx = std::max(0.0, aBox.Width() / 2.0 - aInset);
    const double ry = std::max(0.0, aBox.Height() / 2.0 - aInset);
    // About two pixels of circumference per edge.
    const int n = std::clamp(static_cast<int>(std::numbers::pi * (rx + ry) / 2.0), 16, 2048);
    aOut.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double a = 2.0 * std::numbers::pi * i / n;
        aOut[static_cast<std::size_t>(i)] = {cx + rx * std::cos(a), cy - ry * std::sin(a)};
    }
}

// ---------------------------------------------------------------------------------------------
// Lines and shapes

CPoint CDC::MoveTo(int aX, int aY)
{
    return std::exchange(m_state.position, CPoint(aX, aY));
}

bool CDC::LineTo(int aX, int aY)
{
    const CPoint from = std::exchange(m_state.position, CPoint(aX, aY));
    if (!hasStroke())
        return true;
    m_devicePoints.assign({toDevice(from.x, from.y), toDevice(aX, aY)});
    strokeDevice(m_devicePoints, false);
    return true;
}

bool CDC::Polyline(const CPoint* aPoints, int aCount)
{
    if (!aPoints || aCount < 2)
        return false;
    if (!hasStroke())
        return true;
    m_devicePoints.resize(static_cast<std::size_t>(aCount));
    for (int i = 0; i < aCount; ++i)
        m_devicePoints[static_cast<std::size_t>(i)] = toDevice(aPoints[i].x, aPoints[i].y);
    strokeDevice(m_devicePoints, false);
    return true;
}

bool CDC::Polygon(const CPoint* aPoints, int aCount)
{
    return PolyPolygon(aPoints, &aCount, 1);
}

bool CDC::PolyPolygon(const CPoint* aPoints, const int* aCounts, int aPolygonCount)
{
    if (!aPoints || !aCounts || aPolygonCount < 1)
        return false;
    int total = 0;
    for (int p = 0; p < aPolygonCount; ++p)
    {
        if (aCounts[p] < 2)
            return false;
        total += aCounts[p];
    }
    std::vector<CPoint> device(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i)
        device[static_cast<std::size_t>(i)] = toDevice(aPoints[i].x, aPoints[i].y);
    fillDevice(device, std::vector<int>(aCounts, aCounts + aPolygonCount), m_state.brush,
               m_state.polyFillMode == ALTERNATE);
    if (hasStroke())
    {
        int first = 0;
        for (int p = 0; p < aPolygonCount; ++p)
        {
            m_devicePoints.assign(device.begin() + first, device.begin() + first + aCounts[p]);
            strokeDevice(m_devicePoints, true);
            first += aCounts[p];
        }
    }
    return true;
}

bool CDC::Rectangle(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRect box = toDeviceRect(CRect(aLeft, aTop, aRight, aBottom));
    if (box.IsRectEmpty())
        return true;
    SDeviceFill fill;
    if (fillFor(m_state.brush, fill))
    {
        if (!fill.pattern)
            fill.colour = ropColour(fill.colour);
        fillDeviceRect(box, fill);
    }
    if (hasStroke())
    {
        // The pen runs inside the rectangle.
        const double w = strokeWidthPx();
        const double h = w / 2.0;
        const std::vector<SDevPoint> path{{box.left + h, box.top + h}, {box.right - h, box.top + h},
                                          {box.right - h, box.bottom - h}, {box.left + h, box.bottom - h}};
        strokeDashes(path, true, deviceStroke(ropColour(m_state.pen.GetColor()), w));
    }
    return true;
}

bool CDC::Ellipse(int aLeft, int aTop, int aRight, int aBottom)
{
    const CRect box = toDeviceRect(CRect(aLeft, aTop, aRight, aBottom));
    if (box.IsRectEmpty())
        return true;
    std::vector<SDevPoint> points;
    SDeviceFill fill;
    if (fillFor(m_state.brush, fill))
    {
        if (!fill.pattern)
            fill.colour = ropColour(fill.colour);
        ellipsePoints(box, 0.0, points);
        const int count = static_cast<int>(points.size());
        syncClip();
        m_device.FillPolygons(points.data(), &count, 1, true, fill);
    }
    if (hasStroke())
    {
        const double w = strokeWidthPx();
        ellipsePoints(box, w / 2.0, points);
        strokeDashes(points, true, deviceStroke(ropColour(m_state.pen.GetColor()), w));
    }
    return true;
}

void CDC::FillRect(const CRect& aRect, CBrush* aBrush)
{
    SDeviceFill fill;
    if (aBrush && fillFor(*aBrush, fill))
        fillDeviceRect(toDeviceRect(aRect), fill);
}

void CDC::FillSolidRect(const CRect& aRect, COLORREF aColour)
{
    SDeviceFill fill;
    fill.colour = aColour & 0xFFFFFF;
    fillDeviceRect(toDeviceRect(aRect), fill);
}

void CDC::FillSolidRect(int aX, int aY, int aCx, int aCy, COLORREF aColour)
{
    FillSolidRect(CRect(aX, aY, aX + aCx, aY + aCy), aColour);
}
