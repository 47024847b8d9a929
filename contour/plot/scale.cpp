#include "contour/plot/scale.h"

#include "contour/model/fieldstore.h"
#include "contour/modelgl/fontmetrics.h"
#include "contour/modelgl/openglchecker.h"
#include "contour/plot/pagefonts.h"
#include "platform/archive.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CConScale, CBaseObject)
KX_IMPLEMENT_ABSTRACT(CDisScale, CBaseObject)

namespace
{
/// Decimals are searched up to this many; stored or typed counts beyond it are shown with it.
constexpr int kMaxDecimals = 15;
/// Levels that read alike get decimals added up to this many, no more.
constexpr int kMaxPartingDecimals = 6;
/// Screen pixels between the bottom of the title's cell and the top of the bar.
constexpr int kTitleGap = 6;

std::string formatFixed(double aValue, int aDecimals)
{
    const int decimals = std::clamp(aDecimals, 0, kMaxDecimals);
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, aValue);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, aValue);
    return text;
}

/// Stored pixel places and lengths of a legend lie within this, far beyond any screen, so that
/// sums and print-scaled values still fit in an int.
constexpr int kMaxStoredPixels = 1000000;

/// Reads or writes one pixel quantity; a loaded one outside [aLeast, kMaxStoredPixels] ends in
/// the archive's error.
void SerializePixels(CArchive& ar, int& aValue, int aLeast, const char* aWhat)
{
    SerializeInt(ar, aValue);
    if (ar.IsLoading() && (aValue < aLeast || aValue > kMaxStoredPixels))
        ar.ThrowError(CArchiveException::badSchema, std::string("legend ") + aWhat + " " + std::to_string(aValue));
}

/// How far below the shown upper end level v lies, as a part of the shown range. Halved
/// first: the ends of a range far beyond the values of a plot stay apart without overflow.
double partBelowUpper(const CColorRange& aRange, double v)
{
    return (aRange.shownUpper / 2 - v / 2) / (aRange.shownUpper / 2 - aRange.shownLower / 2);
}

void glColour(const double aRgb[3])
{
    glColor3d(aRgb[0], aRgb[1], aRgb[2]);
}

/// A small black triangle pointing left at (x, y), t high on either side.
void marker(double x, double y, double t)
{
    glVertex3d(x, y, 0.0);
    glVertex3d(x + t, y + t, 0.0);
    glVertex3d(x + t, y - t, 0.0);
}
} // namespace

// ---- CScale --------------------------------------------------------------------------------

CScale::CScale() : m_selRect(CRect(), 2), m_levelFont(PageFont(10)), m_titleFont(PageFont(10, FW_BOLD)) {}

void CScale::Layout()
{
    m_selRect.SetRect(0, 0, m_width, m_height);
    m_screenX = m_x;
    m_screenY = GetViewport().GetTitleHeight() + m_y + m_height;
}

bool CScale::HitTest(int aX, int aY)
{
    const int left = m_screenX;
    const int top = m_screenY - m_selRect.Height();
    return aX >= left && aX < left + m_selRect.Width() && aY >= top && aY < top + m_selRect.Height();
}

void CScale::BeginMove(int aX, int aY, COverlay& /*aOverlay*/)
{
    m_dragDx = m_screenX - aX;
    m_dragDy = m_screenY - aY;
    m_screenX = aX;
    m_screenY = aY;
}

void CScale::MoveTo(int aX, int aY, COverlay& /*aOverlay*/)
{
    m_screenX = aX;
    m_screenY = aY;
    const CRect client = GetViewport().GetRect();
    const int   w = m_selRect.Width();
    const int   h = m_selRect.Height();
    const int   band = GetViewport().GetTitleHeight();
    const int   titleHeight = ScreenTextHeight(m_titleFont);
    if (w + m_dragDx + m_screenX + 1 >= client.right)
        m_screenX = client.right - m_dragDx - w - 1;
    if (client.left >= m_dragDx + m_screenX - 1)
        m_screenX = client.left - m_dragDx + 1;
    // The bar keeps room for its title above it.
    if (band + client.top >= m_dragDy + m_screenY - h - titleHeight - 2)
        m_screenY = titleHeight + client.top + band + h - m_dragDy + 2;
    if (m_dragDy + m_screenY + 1 >= client.bottom)
        m_screenY = client.bottom - m_dragDy - 1;
}

CRect CScale::dragFrame() const
{
    const int left = m_screenX + m_dragDx;
    const int top = m_screenY - m_selRect.Height() + m_dragDy;
    return {left, top, left + m_selRect.Width(), top + m_selRect.Height()};
}

void CScale::EndMove()
{
    const CRect frame = dragFrame();
    m_x = frame.left;
    m_y = frame.top - GetViewport().GetTitleHeight();
    m_width = frame.Width();
    m_height = frame.Height();
    m_dragDx = m_dragDy = 0;
}

void CScale::Draw()
{
    if (IsVisible() && (m_dragDx != 0 || m_dragDy != 0))
        CSelRect(dragFrame(), 2).Draw(GetViewport());
}

void CScale::releaseList(unsigned& aList)
{
    COpenGLChecker* registry = GetListRegistry();
    if (aList != 0 && registry && registry->IndexOf(aList) >= 0)
        registry->DeleteList(aList, 1);
    aList = 0;
}

CDblPoint CScale::PixelToView(int px, int py) const
{
    return ScreenToWorld(GetViewport(), px, py + GetViewport().GetTitleHeight(), false);
}

double CScale::PixelsToViewX(int n) const
{
    const CWin& win = GetViewport();
    return win.HasDrawingArea() ? 2.0 * win.GetAspect() * std::abs(n) / win.DrawWidth() : 0.0;
}

double CScale::PixelsToViewY(int n) const
{
    const CWin& win = GetViewport();
    return win.HasDrawingArea() ? 2.0 * std::abs(n) / win.DrawHeight() : 0.0;
}

void CScale::Serialize(CArchive& ar)
{
    CBaseObject::Serialize(ar);
    m_colours.Serialize(ar);
    SerializePixels(ar, m_x, -kMaxStoredPixels, "x");
    SerializePixels(ar, m_y, -kMaxStoredPixels, "y");
    SerializePixels(ar, m_width, 0, "width");
    SerializePixels(ar, m_height, 0, "height");
    SerializePixels(ar, m_homeX, -kMaxStoredPixels, "home x");
    SerializePixels(ar, m_homeY, -kMaxStoredPixels, "home y");
    if (ar.IsStoring())
        ar << m_title;
    else
        ar >> m_title;
    SerializeColour(ar, m_titleColour);
    SerializeColour(ar, m_levelColour);
    SerializeBool(ar, m_showTitle);
    SerializePixels(ar, m_textGap, -kMaxStoredPixels, "text gap");
    SerializeFont(ar, m_levelFont);
    SerializeFont(ar, m_titleFont);
}

// ---- CConScale -----------------------------------------------------------------------------

CConScale::CConScale()
{
    m_colours.SetKind(CColorManager::Continuous);
    m_colours.SetRange(0.0, 1.0);
    m_range.dataLower = m_range.shownLower = -DBL_MAX;
    m_range.dataUpper = m_range.shownUpper = DBL_MAX;
}

CConScale::~CConScale()
{
    releaseList(m_list);
}

void CConScale::ReleaseList()
{
    releaseList(m_list);
}

void CConScale::SetColorRange(const CColorRange& aRange)
{
    m_range = aRange;
    if (m_range.shownLower == m_range.shownUpper)
    {
        m_range.dataLower = m_range.shownLower = 0.0;
        m_range.dataUpper = m_range.shownUpper = 1.0;
    }
    m_colours.SetRange(0.0, 1.0);
}

void CConScale::ComputeDecimals(int aDigits)
{
    const double largest = std::max(m_range.shownLower, m_range.shownUpper);
    for (int p = 0; p <= kMaxDecimals; ++p)
    {
        const std::string text = formatFixed(largest, p);
        const std::size_t first = text.find_first_not_of(".0");
        const std::size_t significant = text.size() - (first == std::string::npos ? text.size() : first);
        if (static_cast<int>(significant) >= aDigits)
        {
            // A nearly even field would show one number at every level ("57, 57, 57, 56").
            for (int more = p; more <= kMaxPartingDecimals; ++more)
                if (levelsReadApart(more))
                {
                    m_decimals = more;
                    return;
                }
            m_decimals = p;
            return;
        }
    }
}

bool CConScale::levelsReadApart(int aDecimals) const
{
    std::vector<double> values = GetLevelValues();
    values.insert(values.begin(), m_range.shownLower);
    values.push_back(m_range.shownUpper);
    for (size_t i = 1; i < values.size(); ++i)
        if (formatFixed(values[i - 1], aDecimals) == formatFixed(values[i], aDecimals))
            return false;
    return true;
}

int CConScale::GetLevelCount() const
{
    const int lineHeight = ScreenTextHeight(m_levelFont);
    if (lineHeight <= 0)
        return 0;
    return std::min(m_maxLevels, m_height / lineHeight);
}

std::vector<double> CConScale::GetLevelValues() const
{
    std::vector<double> values;
    const int    n = GetLevelCount();
    const double lower = m_range.shownLower;
    const double upper = m_range.shownUpper;
    if (n <= 0)
        return values;
    const double step = (upper - lower) / (n + 1);
    // At most n + 1 steps: no rounding of a huge or tiny step can keep the loop going.
    for (int k = 1; k <= n + 1 && lower + k * step < upper; ++k)
    {
        const double v = lower + k * step;
        if (v < lower || v > upper || v - lower < step / 2 || upper - v < step / 2)
            continue;
        values.push_back(v);
    }
    return values;
}

CString CConScale::FormatValue(double aValue) const
{
    return CString::FromUtf8(formatFixed(aValue, m_decimals));
}

void CConScale::Layout()
{
    CScale::Layout();
    ReleaseList();
    const int X = ScaleX(m_x);
    const int Y = ScaleY(m_y);
    const int W = ScaleX(m_width);
    const int H = ScaleY(m_height);
    if (COpenGLChecker* registry = GetListRegistry(); registry && (m_list = registry->NewList(1)) != 0)
    {
        glShadeModel(GL_SMOOTH);
        const double    hv = PixelsToViewY(H);
        const double    wv = PixelsToViewX(W);
        const CDblPoint g = PixelToView(X, Y + H);  // lower left corner of the bar
        glBegin(GL_QUADS);
        glEdgeFlag(GL_TRUE);
        glNormal3d(0, 0, 1);
        for (int i = 0; i < 5; ++i)
        {
            double low[3], high[3];
            m_colours.ValueToColor(i / 5.0, low);
            m_colours.ValueToColor((i + 1) / 5.0, high);
            glColour(low);
            glVertex3d(g.x, g.y + i * hv / 5, 0.0);
            glVertex3d(g.x + wv, g.y + i * hv / 5, 0.0);
            glColour(high);
            glVertex3d(g.x + wv, g.y + (i + 1) * hv / 5, 0.0);
            glVertex3d(g.x, g.y + (i + 1) * hv / 5, 0.0);
        }
        glEnd();

        const double t = PixelsToViewX(ScaleXY(m_markerSize));
        const double right = g.x + wv;
        const double top = PixelToView(X, Y).y;
        glColor3ub(0, 0, 0);
        glBegin(GL_TRIANGLES);
        marker(right, top, t);
        marker(right, top - hv, t);
        for (const double v : GetLevelValues())
            marker(right, top - partBelowUpper(m_range, v) * hv, t);
        glEnd();
        glEndList();
    }
    m_selRect.SetRect(0, 0, W, H);
    m_screenX = X;
    m_screenY = Y + GetViewport().GetTitleHeight() + H;
}

void CConScale::Draw()
{
    if (!IsVisible() || m_list == 0)
        return;
    glPushMatrix();
    glCallList(m_list);
    glPopMatrix();
    glColor3ub(0, 0, 0);
    glRasterPos2d(0, 0);

    CPassFonts fonts(*this);
    const auto titleFont = fonts.Make(ScaledFont(m_titleFont, *this));
    const auto levelFont = fonts.Make(ScaledFont(m_levelFont, *this));
    if (!titleFont || !levelFont)
        return;
    levelFont->SetColor(m_levelColour);
    const int X = ScaleX(m_x);
    const int Y = ScaleY(m_y);
    const int W = ScaleX(m_width);
    const int H = ScaleY(m_height);
    const int c = ScaleY(ScreenTextHeight(m_levelFont)) / 2;  // the texts centred on their markers
    const int a = X + W + ScaleX(m_textGap);
    auto text = [&](const CGLFont& aFont, const CString& aText, int px, int py) {
        const CDblPoint p = PixelToView(px, py);
        aFont.DrawText(static_cast<float>(p.x), static_cast<float>(p.y), aText.GetString());
    };
    for (const double v : GetLevelValues())
        text(*levelFont, FormatValue(v), a, c + static_cast<int>(Y + H * partBelowUpper(m_range, v)));
    if (m_showTitle)
    {
        // The title's cell ends a print-scaled gap above the bar, whatever its font: its
        // descenders ("[HV]") never reach the bar.
        titleFont->SetColor(m_titleColour);
        CFontMeasureDevice screen;
        const int descent = GetFontDescent(screen, ScaledFont(m_titleFont, *this));
        text(*titleFont, m_title, X + 2, Y - ScaleY(kTitleGap) - descent);
    }
    text(*levelFont, FormatValue(m_range.shownLower), a, c + Y + H);
    text(*levelFont, FormatValue(m_range.shownUpper), a, c + Y);
    CScale::Draw();
}

void CConScale::Serialize(CArchive& ar)
{
    CScale::Serialize(ar);
    SerializePixels(ar, m_markerSize, 0, "marker size");
    SerializeInt(ar, m_maxLevels);
    SerializeInt(ar, m_decimals);
    m_range.Serialize(ar);
}

// ---- CDisScale -----------------------------------------------------------------------------

CDisScale::CDisScale() : m_rowHeight(ScreenFullHeight(m_levelFont))
{
    m_colours.SetKind(CColorManager::Discrete);
}

CDisScale::~CDisScale()
{
    releaseList(m_list);
}

void CDisScale::ReleaseList()
{
    releaseList(m_list);
}

void CDisScale::Layout()
{
    CScale::Layout();
    ReleaseList();
    const int r = ScaleY(m_rowHeight);
    const int W = ScaleX(m_width);
    const int X = ScaleX(m_x);
    const int Y = ScaleY(m_y);
    const int count = m_colours.GetColorCount();
    const int total = r * count;
    if (COpenGLChecker* registry = GetListRegistry(); registry && (m_list = registry->NewList(1)) != 0)
    {
        glShadeModel(GL_FLAT);
        const double    wv = PixelsToViewX(W);
        const double    rv = PixelsToViewY(r);
        const CDblPoint g = PixelToView(X, Y);  // upper left corner
        if (count > 0)
        {
            glBegin(GL_QUADS);
            glEdgeFlag(GL_TRUE);
            for (int i = 0; i < count; ++i)
            {
                double rgb[3];
                m_colours.GetColorGL(i, rgb);
                glColour(rgb);
                glVertex3d(g.x, g.y - i * rv, 0.0);
                glVertex3d(g.x + wv, g.y - i * rv, 0.0);
                glVertex3d(g.x + wv, g.y - (i + 1) * rv, 0.0);
                glVertex3d(g.x, g.y - (i + 1) * rv, 0.0);
            }
            glEnd();
        }
        glEndList();
    }
    m_selRect.SetRect(0, 0, W, total);
    m_screenX = m_x;
    m_screenY = total + GetViewport().GetTitleHeight() + Y;
}

void CDisScale::Draw()
{
    CScale::Draw();
    if (!IsVisible() || m_list == 0)
        return;
    glPushMatrix();
    glCallList(m_list);
    glPopMatrix();
}

void CDisScale::Serialize(CArchive& ar)
{
    CScale::Serialize(ar);
    SerializePixels(ar, m_rowHeight, 0, "row height");
}

} // namespace ContourSpace
