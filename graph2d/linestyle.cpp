#include "graph2d/linestyle.h"

#include "platform/archive.h"
#include "platform/stringtable.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <string>

KX_IMPLEMENT_SERIAL(CLineStyle, CObject, "CLineStyle", 1)

namespace
{
constexpr std::uint8_t LineStyleVersion = 1;

/// The integer at the start of a text as "%d" reads it: blanks, a sign, digits (held within
/// the range of int).
bool ReadInt(const std::wstring& aText, std::size_t aPos, int& aValue)
{
    const wchar_t* begin = aText.c_str() + aPos;
    wchar_t*       end = nullptr;
    const long long v = std::wcstoll(begin, &end, 10);
    if (end == begin)
        return false;
    aValue = static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
}
} // namespace

CLineStyle::CLineStyle(const CLineStyle& aOther)
    : CObject(), std::enable_shared_from_this<CLineStyle>(), m_name(aOther.m_name), m_solid(aOther.m_solid),
      m_parts(aOther.m_parts)
{
}

bool CLineStyle::SetFromString(const CString& aText)
{
    RemoveAllParts();
    m_solid = true;
    const std::wstring& s = aText.str();
    const std::size_t   firstBar = s.find(L'|');
    if (firstBar == std::wstring::npos)
        return false;
    m_name = CString(s.substr(0, firstBar));
    std::wstring rest = s.substr(firstBar + 1);
    for (;;)
    {
        const std::size_t bar = rest.find(L'|');
        int               length = 0, on = 0;
        if (bar == std::wstring::npos || !ReadInt(rest, 0, length) || !ReadInt(rest, bar + 1, on))
            break;
        m_parts.push_back({length, on});
        const std::size_t next = rest.find(L'|', bar + 1);
        rest = next == std::wstring::npos ? std::wstring() : rest.substr(next + 1);
    }
    if (m_parts.empty())
        return false;
    m_solid = false;
    return true;
}

bool CLineStyle::LoadFromResource(std::uint32_t aId)
{
    const CString text = LoadCatalogueText(aId);
    if (text.IsEmpty())
    {
        RemoveAllParts();
        return false;
    }
    return SetFromString(text);
}

bool CLineStyle::SetPredefined(int aIndex)
{
    RemoveAllParts();
    switch (aIndex)
    {
    case 0: m_solid = true; return true;
    case 1: LoadFromResource(DottedTextId); return true;
    case 2: LoadFromResource(DashedTextId); return true;
    case 3: LoadFromResource(DashDotTextId); return true;
    default: return false;
    }
}

void CLineStyle::RemoveAllParts()
{
    m_parts.clear();
    ResetPattern();
}

bool CLineStyle::IsEqual(const CLineStyle& aOther) const
{
    if (m_solid && aOther.m_solid)
        return true;
    return m_solid == aOther.m_solid && m_parts == aOther.m_parts;
}

const LINE_STYLE_PART& CLineStyle::GetPart(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetPartCount())
        throw CInvalidArgException("line-style part " + std::to_string(aIndex) + " of " + std::to_string(GetPartCount()));
    return m_parts[static_cast<std::size_t>(aIndex)];
}

bool CLineStyle::drawsSolid() const
{
    if (m_solid || m_parts.empty())
        return true;
    // A part of no length would never move the walk on.
    for (const LINE_STYLE_PART& part : m_parts)
        if (part.length <= 0)
            return true;
    return false;
}

void CLineStyle::WalkSegment(CPoint P, CPoint Q, const std::function<double(int, int)>& aLength,
                             const std::function<void(CPoint, CPoint)>& aDraw)
{
    if (drawsSolid())
    {
        aDraw(P, Q);
        return;
    }
    if (m_currentPart < 0 || m_currentPart >= GetPartCount())
        ResetPattern();
    // A segment of more dashes than any screen or sheet shows (a far point of a damaged file,
    // an unclipped polygon zoomed far in) is drawn whole rather than walked piece by piece.
    double cycle = 0.0;
    for (const LINE_STYLE_PART& part : m_parts)
        cycle += part.length;
    if (aLength(Q.x - P.x, Q.y - P.y) / cycle * GetPartCount() > MaxPiecesPerSegment)
    {
        aDraw(P, Q);
        return;
    }
    double e = 0.0, d = 0.0;
    // A pattern finer than a logical unit stops moving: after a whole cycle of parts without
    // progress the rest of the segment is drawn as the part it ends in.
    int stalled = 0;
    for (;;)
    {
        const LINE_STYLE_PART& part = m_parts[static_cast<std::size_t>(m_currentPart)];
        e = aLength(Q.x - P.x, Q.y - P.y);
        d = part.length - m_offset;
        if (!(d < e) || stalled > GetPartCount())
            break;
        // Rounded to the nearest unit: cut toward zero after adding a half, a piece end of a
        // negative coordinate (the whole lower half of a label page) would move a unit each
        // time and a dashed line would climb.
        const double f = d / e;
        const CPoint R(static_cast<int>(std::floor(P.x + (Q.x - P.x) * f + 0.5)),
                       static_cast<int>(std::floor(P.y + (Q.y - P.y) * f + 0.5)));
        if (part.on)
            aDraw(P, R);
        stalled = R == P ? stalled + 1 : 0;
        P = R;
        m_currentPart = (m_currentPart + 1) % GetPartCount();
        m_offset = 0.0;
    }
    if (m_parts[static_cast<std::size_t>(m_currentPart)].on)
        aDraw(P, Q);
    if (d == e)
    {
        m_currentPart = (m_currentPart + 1) % GetPartCount();
        m_offset = 0.0;
    }
    else if (d > e)
        m_offset += e;
}

void CLineStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << LineStyleVersion << m_name << static_cast<std::int32_t>(m_solid ? 1 : 0)
           << static_cast<std::int32_t>(m_parts.size());
        for (const LINE_STYLE_PART& part : m_parts)
            ar << static_cast<std::int32_t>(part.length) << static_cast<std::int32_t>(part.on);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != LineStyleVersion)
        ar.ThrowError(CArchiveException::badSchema, "line style version " + std::to_string(version));
    std::int32_t solid = 0, count = 0;
    ar >> m_name >> solid >> count;
    m_solid = solid != 0;
    if (count < 0)
        ar.ThrowError(CArchiveException::badSchema, "negative line-style part count");
    ar.CheckAvailable(std::uint64_t(count) * 8, "line-style parts");
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int32_t length = 0, on = 0;
        ar >> length >> on;
        m_parts.push_back({length, on});
    }
    ResetPattern();
}

void CLineStyle::DrawLine(CDC* aDC, int x1, int y1, int x2, int y2)
{
    WalkSegment(
        CPoint(x1, y1), CPoint(x2, y2),
        [aDC](int dx, int dy) {
            CSize size(dx, dy);
            aDC->LPtoHIMETRIC(&size);
            return std::hypot(static_cast<double>(size.cx), static_cast<double>(size.cy));
        },
        [aDC](CPoint aFrom, CPoint aTo) {
            aDC->MoveTo(aFrom);
            aDC->LineTo(aTo);
        });
}
