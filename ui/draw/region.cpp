#include "ui/draw/region.h"

#include <algorithm>

namespace
{
bool inside(bool aFirst, bool aSecond, int aMode)
{
    switch (aMode)
    {
    case RGN_AND: return aFirst && aSecond;
    case RGN_OR: return aFirst || aSecond;
    case RGN_XOR: return aFirst != aSecond;
    case RGN_DIFF: return aFirst && !aSecond;
    default: return aFirst;
    }
}

/// Spans covering what aMode makes of two span lists (each sorted and separate).
std::vector<std::pair<int, int>> combineSpans(const std::vector<std::pair<int, int>>& a,
                                              const std::vector<std::pair<int, int>>& b, int aMode)
{
    std::vector<int> edges;
    edges.reserve(2 * (a.size() + b.size()));
    for (const auto& s : a)
    {
        edges.push_back(s.first);
        edges.push_back(s.second);
    }
    for (const auto& s : b)
    {
        edges.push_back(s.first);
        edges.push_back(s.second);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    auto covers = [](const std::vector<std::pair<int, int>>& aSpans, int x) {
        for (const auto& s : aSpans)
            if (x >= s.first && x < s.second)
                return true;
        return false;
    };
    std::vector<std::pair<int, int>> result;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
    {
        const int x0 = edges[i];
        const int x1 = edges[i + 1];
        if (!inside(covers(a, x0), covers(b, x0), aMode))
            continue;
        if (!result.empty() && result.back().second == x0)
            result.back().second = x1;
        else
            result.emplace_back(x0, x1);
    }
    return result;
}
}  // namespace

bool CRgn::CreateRectRgn(int aLeft, int aTop, int aRight, int aBottom)
{
    SetRectRgn(CRect(aLeft, aTop, aRight, aBottom));
    return true;
}

void CRgn::SetRectRgn(const CRect& aRect)
{
    CRect r = aRect;
    r.NormalizeRect();
    m_bands.clear();
    if (!r.IsRectEmpty())
        m_bands.push_back({r.top, r.bottom, {{r.left, r.right}}});
}

CRgn CRgn::combine(const CRgn& a, const CRgn& b, int aMode)
{
    std::vector<int> edges;
    for (const CRgn* rgn : {&a, &b})
        for (const Band& band : rgn->m_bands)
        {
            edges.push_back(band.top);
            edges.push_back(band.bottom);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    static const std::vector<Span> none;
    auto spansAt = [](const CRgn& aRgn, int y) -> const std::vector<Span>& {
        for (const Band& band : aRgn.m_bands)
            if (y >= band.top && y < band.bottom)
                return band.spans;
        return none;
    };

    CRgn result;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i)
    {
        const int y0 = edges[i];
        const int y1 = edges[i + 1];
        std::vector<Span> spans = combineSpans(spansAt(a, y0), spansAt(b, y0), aMode);
        if (spans.empty())
            continue;
        if (!result.m_bands.empty() && result.m_bands.back().bottom == y0 && result.m_bands.back().spans == spans)
            result.m_bands.back().bottom = y1;
        else
            result.m_bands.push_back({y0, y1, std::move(spans)});
    }
    return result;
}

int CRgn::CombineRgn(const CRgn* aFirst, const CRgn* aSecond, int aMode)
{
    if (!aFirst || aMode < RGN_AND || aMode > RGN_COPY || (aMode != RGN_COPY && !aSecond))
        return RGN_ERROR;
    if (aMode == RGN_COPY)
        m_bands = aFirst->m_bands;
    else
        *this = combine(*aFirst, *aSecond, aMode);
    return GetType();
}

int CRgn::OffsetRgn(int aDx, int aDy)
{
    for (Band& band : m_bands)
    {
        band.top += aDy;
        band.bottom += aDy;
        for (Span& s : band.spans)
        {
            s.first += aDx;
            s.second += aDx;
        }
    }
    return GetType();
}

int CRgn::GetType() const
{
    if (m_bands.empty())
        return NULLREGION;
    return m_bands.size() == 1 && m_bands.front().spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::GetRgnBox(CRect* aBox) const
{
    CRect box;
    if (!m_bands.empty())
    {
        box = CRect(m_bands.front().spans.front().first, m_bands.front().top,
                    m_bands.front().spans.back().second, m_bands.back().bottom);
        for (const Band& band : m_bands)
        {
            box.left = std::min(box.left, band.spans.front().first);
            box.right = std::max(box.right, band.spans.back().second);
        }
    }
    if (aBox)
        *aBox = box;
    return GetType();
}

bool CRgn::PtInRegion(int aX, int aY) const
{
    for (const Band& band : m_bands)
        if (aY >= band.top && aY < band.bottom)
            for (const Span& s : band.spans)
                if (aX >= s.first && aX < s.second)
                    return true;
    return false;
}

bool CRgn::RectInRegion(const CRect& aRect) const
{
    CRgn probe(aRect);
    return !combine(*this, probe, RGN_AND).IsEmpty();
}

std::vector<CRect> CRgn::GetRects() const
{
    std::vector<CRect> rects;
    for (const Band& band : m_bands)
        for (const Span& s : band.spans)
            rects.emplace_back(s.first, band.top, s.second, band.bottom);
    return rects;
}
