#include "ui/draw/recorddevice.h"

#include "ui/draw/region.h"

CRecordingDevice::CRecordingDevice(const SDeviceCaps& aCaps) : m_caps(aCaps)
{
}

SDeviceCaps CRecordingDevice::defaultCaps()
{
    SDeviceCaps caps;
    caps.widthPx = 1000;
    caps.heightPx = 800;
    return caps;
}

void CRecordingDevice::SetClip(const CRgn* aRegion)
{
    m_clipped = aRegion != nullptr;
    m_clip = aRegion ? aRegion->GetRects() : std::vector<CRect>{};
}

SDrawRecord CRecordingDevice::start(SDrawRecord::Kind aKind) const
{
    SDrawRecord r;
    r.kind = aKind;
    r.clip = m_clip;
    r.clipped = m_clipped;
    return r;
}

void CRecordingDevice::StrokePolyline(const SDevPoint* aPoints, int aCount, bool aClosed, const SDeviceStroke& aStroke)
{
    ++m_calls;
    if (!m_keep)
        return;
    SDrawRecord r = start(SDrawRecord::Kind::Stroke);
    r.points.assign(aPoints, aPoints + aCount);
    r.closed = aClosed;
    r.stroke = aStroke;
    m_records.push_back(std::move(r));
}

void CRecordingDevice::FillPolygons(const SDevPoint* aPoints, const int* aCounts, int aPolygonCount, bool aOddEven,
                                    const SDeviceFill& aFill)
{
    ++m_calls;
    if (!m_keep)
        return;
    SDrawRecord r = start(SDrawRecord::Kind::Fill);
    int total = 0;
    for (int p = 0; p < aPolygonCount; ++p)
        total += aCounts[p];
    r.points.assign(aPoints, aPoints + total);
    r.counts.assign(aCounts, aCounts + aPolygonCount);
    r.oddEven = aOddEven;
    r.fill = aFill;
    m_records.push_back(std::move(r));
}

SFontMetrics CRecordingDevice::GetFontMetrics(const SDeviceFont& aFont)
{
    SFontMetrics m;
    m.ascent = aFont.emPx;
    m.descent = aFont.emPx / 4.0;
    m.aveCharWidth = 0.6 * aFont.emPx;
    m.maxCharWidth = 0.6 * aFont.emPx;
    return m;
}

double CRecordingDevice::GetTextWidth(const std::wstring& aText, const SDeviceFont& aFont)
{
    return 0.6 * aFont.emPx * static_cast<double>(aText.size());
}

void CRecordingDevice::DrawText(SDevPoint aTopLeft, double aAngleDeg, const std::wstring& aText, const SDeviceFont& aFont,
                                COLORREF aColour)
{
    ++m_calls;
    if (!m_keep)
        return;
    SDrawRecord r = start(SDrawRecord::Kind::Text);
    r.origin = aTopLeft;
    r.angleDeg = aAngleDeg;
    r.text = aText;
    r.font = aFont;
    r.colour = aColour;
    m_records.push_back(std::move(r));
}

std::vector<const SDrawRecord*> CRecordingDevice::Records(SDrawRecord::Kind aKind) const
{
    std::vector<const SDrawRecord*> out;
    for (const SDrawRecord& r : m_records)
        if (r.kind == aKind)
            out.push_back(&r);
    return out;
}
