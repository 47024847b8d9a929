#include "graph2d/axis.h"

#include "graph2d/numberformat.h"
#include "platform/archive.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

KX_IMPLEMENT_SERIAL(CFormatStr, CObject, "CFormatStr", 1)
KX_IMPLEMENT_ABSTRACT(C2DCheckPoint, CObject)
KX_IMPLEMENT_SERIAL(CAxis, CObject, "CAxis", 1)
KX_IMPLEMENT_SERIAL(C2DAxis, CAxis, "C2DAxis", 1)

namespace
{
constexpr std::uint8_t FormatVersion = 1;
constexpr std::uint8_t AxisVersion = 3;
constexpr std::uint8_t AxisPartVersion = 1;
/// Device coordinates stay within this, whatever the values: the drawing layer multiplies them.
constexpr double kDeviceLimit = 67108864.0;  // 2^26

/// The decimal exponent of x: ⌊log10 |x|⌋, 0 for 0 and for what is not a finite number.
int DecimalExponent(double x)
{
    if (x == 0.0 || !std::isfinite(x))
        return 0;
    return static_cast<int>(std::floor(std::log10(std::fabs(x))));
}
} // namespace

// --- CFormatStr ----------------------------------------------------------------------------

CString CFormatStr::Format(double aValue) const
{
    return FormatGraphNumber(m_format, aValue);
}

void CFormatStr::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << FormatVersion << static_cast<std::int32_t>(m_lowest) << static_cast<std::int32_t>(m_highest) << m_format;
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != FormatVersion)
        ar.ThrowError(CArchiveException::badSchema, "number format version " + std::to_string(version));
    std::int32_t lowest = 0, highest = 0;
    ar >> lowest >> highest >> m_format;
    m_lowest = lowest;
    m_highest = highest;
}

// --- C2DCheckPoint -------------------------------------------------------------------------

CString C2DCheckPoint::GetText() const
{
    return m_owner ? m_owner->FormatLabel(m_value) : CString();
}

// --- CAxis: life cycle ---------------------------------------------------------------------

CAxis::CAxis()
{
    SetDefaultNumberFormat();
}

CAxis::CAxis(const CAxis& aOther)
    : CObject(),
      m_min(aOther.m_min),
      m_max(aOther.m_max),
      m_startLabel(aOther.m_startLabel),
      m_endLabel(aOther.m_endLabel),
      m_scale(aOther.m_scale),
      m_shownAsScale(aOther.m_shownAsScale),
      m_step(aOther.m_step),
      m_fixedStep(aOther.m_fixedStep),
      m_stepMultiples(aOther.m_stepMultiples),
      m_defaultTable(aOther.m_defaultTable),
      m_fixedDecimals(aOther.m_fixedDecimals),
      m_exponential(aOther.m_exponential),
      m_numberTextsOn(aOther.m_numberTextsOn),
      m_numberTexts(aOther.m_numberTexts),
      m_majorTickStyle(aOther.m_majorTickStyle),
      m_minorTickStyle(aOther.m_minorTickStyle),
      m_majorGrid(aOther.m_majorGrid),
      m_minorGrid(aOther.m_minorGrid),
      m_majorGridStyle(aOther.m_majorGridStyle),
      m_minorGridStyle(aOther.m_minorGridStyle),
      m_checkPointStyle(aOther.m_checkPointStyle),
      m_majorGridColour(aOther.m_majorGridColour),
      m_minorGridColour(aOther.m_minorGridColour),
      m_checkPointColour(aOther.m_checkPointColour)
{
    for (const auto& format : aOther.m_formats)
        m_formats.push_back(std::make_unique<CFormatStr>(*format));
}

CAxis::~CAxis() = default;

CAxis* CAxis::Clone() const
{
    return new CAxis(*this);
}

// --- Number formats ------------------------------------------------------------------------

void CAxis::AddNumberFormat(int aLowest, int aHighest, const CString& aFormat)
{
    if (m_defaultTable)
    {
        m_formats.clear();
        m_defaultTable = false;
    }
    else
    {
        m_fixedDecimals = -1;
        m_exponential = false;
    }
    m_formats.push_back(std::make_unique<CFormatStr>(aLowest, aHighest, aFormat));
}

void CAxis::SetDefaultNumberFormat()
{
    if (m_defaultTable)
        return;
    m_formats.clear();
    m_formats.push_back(std::make_unique<CFormatStr>(INT_MIN, -3, L"%.4g"));
    m_formats.push_back(std::make_unique<CFormatStr>(-2, -2, L"%0.3lf"));
    m_formats.push_back(std::make_unique<CFormatStr>(-1, 1, L"%0.2lf"));
    m_formats.push_back(std::make_unique<CFormatStr>(2, 3, L"%0.1lf"));
    m_formats.push_back(std::make_unique<CFormatStr>(4, 6, L"%0.0lf"));
    m_formats.push_back(std::make_unique<CFormatStr>(7, INT_MAX, L"%.4g"));
    m_defaultTable = true;
    m_fixedDecimals = -1;
    m_exponential = false;
}

void CAxis::SetFixedDecimals(int aDecimals)
{
    CString fixed;
    fixed.Format(L"%%0.%dlf", aDecimals);
    m_formats.clear();
    m_formats.push_back(std::make_unique<CFormatStr>(INT_MIN, -7, L"%.4g"));
    m_formats.push_back(std::make_unique<CFormatStr>(-6, 6, fixed));
    m_formats.push_back(std::make_unique<CFormatStr>(7, INT_MAX, L"%.4g"));
    m_defaultTable = false;
    m_fixedDecimals = aDecimals;
    m_exponential = false;
}

void CAxis::SetExponentialFormat()
{
    m_formats.clear();
    m_formats.push_back(std::make_unique<CFormatStr>(INT_MIN, INT_MAX, L"%e"));
    m_defaultTable = false;
    m_fixedDecimals = -1;
    m_exponential = true;
}

const CFormatStr& CAxis::GetNumberFormat(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetNumberFormatCount())
        throw CInvalidArgException("number format " + std::to_string(aIndex) + " of " +
                                   std::to_string(GetNumberFormatCount()));
    return *m_formats[static_cast<std::size_t>(aIndex)];
}

CString CAxis::FormatByExponent(double x) const
{
    const int exponent = DecimalExponent(x);
    for (const auto& format : m_formats)
        if (format->Applies(exponent))
            return format->Format(x);
    return FormatGraphNumber(L"%.4g", x);
}

CString CAxis::FormatNumber(double x) const
{
    if (m_numberTextsOn)
        return GetNumberText(x);
    return FormatByExponent(x);
}

// --- Number texts --------------------------------------------------------------------------

CString CAxis::GetNumberText(double aValue) const
{
    for (const AXIS_NUMBER_TEXT& entry : m_numberTexts)
        if (entry.value == aValue)
            return entry.text;
    return CString();
}

const AXIS_NUMBER_TEXT& CAxis::GetNumberTextItem(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetNumberTextCount())
        throw CInvalidArgException("number text " + std::to_string(aIndex) + " of " +
                                   std::to_string(GetNumberTextCount()));
    return m_numberTexts[static_cast<std::size_t>(aIndex)];
}

// --- Mapping -------------------------------------------------------------------------------

std::pair<int, int> CAxis::SetDeviceRange(int aFrom, int aTo)
{
    const std::pair<int, int> previous(m_deviceFrom, m_deviceTo);
    m_deviceFrom = aFrom;
    m_deviceTo = aTo;
    const double span = ToScale(m_max) - ToScale(m_min);
    const double extent = static_cast<double>(aTo) - aFrom;
    m_factor = 0.0;
    if (std::isfinite(span) && span > 0.0 && std::log10(std::fabs(extent)) - std::log10(span) < 154)
        m_factor = extent / span;
    return previous;
}

double CAxis::ToScale(double x) const
{
    switch (m_scale)
    {
    case Linear: return x;
    case Log10: return std::log10(x);
    case LogE: return std::log(x);
    default: return 0.0;
    }
}

double CAxis::FromScale(double s) const
{
    switch (m_scale)
    {
    case Linear: return s;
    case Log10: return std::pow(10.0, s);
    case LogE: return std::exp(s);
    default: return 0.0;
    }
}

double CAxis::ToShown(double x) const
{
    if (m_shownAsScale == 0)
        return x;
    return m_shownAsScale == 1 ? ToScale(x) : 0.0;
}

double CAxis::FromShown(double s) const
{
    if (m_shownAsScale == 0)
        return s;
    return m_shownAsScale == 1 ? FromScale(s) : 0.0;
}

int CAxis::ScaledToDevice(double s) const
{
    const int middle = static_cast<int>((static_cast<std::int64_t>(m_deviceFrom) + m_deviceTo) / 2);
    if (m_factor == 0.0)
        return middle;
    const double offset = (s - ToScale(m_min)) * m_factor;
    if (std::isnan(offset))
        return middle;
    const double d = std::clamp(std::trunc(offset) + m_deviceFrom, -kDeviceLimit, kDeviceLimit);
    return static_cast<int>(d);
}

double CAxis::DeviceToValue(int d) const
{
    if (m_factor == 0.0)
        return m_min;
    return FromScale(DeviceToScaled(d));
}

double CAxis::DeviceToScaled(int d) const
{
    if (m_factor == 0.0)
        return m_min;
    return ToScale(m_min) + (static_cast<double>(d) - m_deviceFrom) / m_factor;
}

// --- Steps and ticks -----------------------------------------------------------------------

double CAxis::AutoStep(double a, double b, int aSlots)
{
    const double range = b - a;
    if (aSlots <= 0 || !(range > 0.0) || !std::isfinite(range))
        return 0.0;
    double step = std::pow(10.0, std::floor(std::log10(range)));
    while (range / step < aSlots)
        step /= 10.0;
    while (range / step > aSlots)
        step *= 2.0;
    return step;
}

bool CAxis::IsStepDiscarded(double a, double b, double aStep, bool aHorizontal) const
{
    if (!(aStep > 0.0) || !std::isfinite(aStep))
        return true;
    if ((!aHorizontal || !m_numberTextsOn) && (b - a) / aStep > 36)
        return true;
    return m_min + aStep == m_min || m_max + aStep == m_max;
}

std::vector<double> CAxis::TickValues(double a, double b, double aStep) const
{
    std::vector<double> ticks{a};
    if (m_scale == Log10 || m_scale == LogE)
    {
        // Within a decade a linear step crowds its top: 0.8·10^k sits just below 10^k.
        for (const auto& piece : ScalePieces(a, b))
            ticks.push_back(piece.second);
        return ticks;
    }
    const double        steps = aStep > 0.0 ? (b - a) / aStep : 0.0;
    if (!(aStep > 0.0) || !std::isfinite(steps) || steps > MaxWalkedSteps)
    {
        if (b != a)
            ticks.push_back(b);
        return ticks;
    }
    const double base = std::floor(a / aStep);
    double       t = a;
    for (int k = 1; b > t + aStep && k <= MaxWalkedSteps + 2; ++k)
    {
        const double next = m_stepMultiples ? (base + k) * aStep : t + aStep;
        if (next <= t + aStep * 1e-9)
            continue;  // a multiple of the step itself, met again by rounding
        t = next;
        ticks.push_back(t);
    }
    ticks.push_back(b);
    return ticks;
}

std::vector<std::pair<double, double>> CAxis::ScalePieces(double lo, double hi) const
{
    std::vector<std::pair<double, double>> pieces;
    if (m_scale != Log10 && m_scale != LogE)
    {
        pieces.emplace_back(lo, hi);
        return pieces;
    }
    const double first = std::ceil(ToScale(lo)), last = std::ceil(ToScale(hi));
    if (!std::isfinite(first) || !std::isfinite(last) || !(lo < hi))
        return pieces;
    double previous = lo;
    for (double k = first; k <= last; k += 1.0)
    {
        const double boundary = std::min(FromScale(k), hi);
        if (boundary != previous && boundary > previous)
        {
            pieces.emplace_back(previous, boundary);
            previous = boundary;
        }
    }
    return pieces;
}

std::vector<double> CAxis::NumberTextValues(bool aUpTo) const
{
    std::vector<double> values;
    const double        steps = m_step > 0.0 ? (m_max - m_min) / m_step : 0.0;
    if (!(m_step > 0.0) || !std::isfinite(steps) || steps > MaxWalkedSteps || !std::isfinite(m_min))
    {
        values.push_back(m_min);
        if (m_max != m_min)
            values.push_back(m_max);
        return values;
    }
    const double first = m_step + std::floor(m_min / m_step) * m_step;
    for (int k = 0; k <= static_cast<int>(steps) + 2; ++k)
    {
        const double v = first + k * m_step;
        if (aUpTo ? v > m_max : v >= m_max)
            break;
        values.push_back(v);
    }
    return values;
}

// --- Check points --------------------------------------------------------------------------

void CAxis::AddCheckPoint(double aValue)
{
    m_checkPoints.push_back(std::make_unique<C2DCheckPoint>(aValue, this));
}

C2DCheckPoint* CAxis::GetCheckPoint(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetCheckPointCount())
        throw CInvalidArgException("check point " + std::to_string(aIndex) + " of " +
                                   std::to_string(GetCheckPointCount()));
    return m_checkPoints[static_cast<std::size_t>(aIndex)].get();
}

// --- Stored form ---------------------------------------------------------------------------

void CAxis::Serialize(CArchive& ar)
{
    auto b32 = [](bool v) { return static_cast<std::int32_t>(v ? 1 : 0); };
    if (ar.IsStoring())
    {
        ar << AxisVersion << m_min << m_max;
        ar << b32(m_startLabel) << b32(m_endLabel) << static_cast<std::int32_t>(m_scale)
           << static_cast<std::int32_t>(m_shownAsScale);
        ar << m_step << b32(m_fixedStep) << b32(m_stepMultiples);
        ar << static_cast<std::int32_t>(m_formats.size());
        for (const auto& format : m_formats)
            ar.WriteObject(format.get());
        ar << b32(m_defaultTable) << static_cast<std::int32_t>(m_fixedDecimals);
        ar << b32(m_exponential);
        ar << b32(m_numberTextsOn);
        ar << static_cast<std::int32_t>(m_numberTexts.size());
        for (const AXIS_NUMBER_TEXT& entry : m_numberTexts)
            ar << entry.value << entry.text;
        ar << static_cast<std::int32_t>(m_majorTickStyle) << static_cast<std::int32_t>(m_minorTickStyle)
           << b32(m_majorGrid) << b32(m_minorGrid);
        ar << static_cast<std::int32_t>(m_majorGridStyle) << static_cast<std::int32_t>(m_minorGridStyle)
           << static_cast<std::int32_t>(m_checkPointStyle);
        ar << static_cast<std::uint32_t>(m_majorGridColour) << static_cast<std::uint32_t>(m_minorGridColour)
           << static_cast<std::uint32_t>(m_checkPointColour);
        return;
    }

    std::uint8_t version = 0;
    ar >> version;
    if (version < 1 || version > AxisVersion)
        ar.ThrowError(CArchiveException::badSchema, "axis version " + std::to_string(version));
    m_formats.clear();
    m_numberTexts.clear();
    m_checkPoints.clear();

    std::int32_t i32 = 0;
    auto         readBool = [&] {
        ar >> i32;
        return i32 != 0;
    };
    auto readInt = [&] {
        ar >> i32;
        return static_cast<int>(i32);
    };
    ar >> m_min >> m_max;
    m_startLabel = readBool();
    m_endLabel = readBool();
    m_scale = readInt();
    m_shownAsScale = readInt();
    ar >> m_step;
    m_fixedStep = readBool();
    m_stepMultiples = readBool();

    const int formats = readInt();
    if (formats < 0)
        ar.ThrowError(CArchiveException::badSchema, "negative number-format count");
    ar.CheckAvailable(std::uint64_t(formats) * 2, "number formats");
    for (int i = 0; i < formats; ++i)
    {
        auto format = ar.ReadOwned<CFormatStr>();
        if (!format)
            ar.ThrowError(CArchiveException::badSchema, "missing number format");
        m_formats.push_back(std::move(format));
    }
    m_defaultTable = readBool();
    m_fixedDecimals = readInt();
    m_exponential = version >= 2 ? readBool() : false;
    m_numberTextsOn = readBool();

    const int texts = readInt();
    if (texts < 0)
        ar.ThrowError(CArchiveException::badSchema, "negative number-text count");
    // Each entry: a double and at least a one-byte text length.
    ar.CheckAvailable(std::uint64_t(texts) * 9, "number texts");
    for (int i = 0; i < texts; ++i)
    {
        AXIS_NUMBER_TEXT entry;
        ar >> entry.value >> entry.text;
        m_numberTexts.push_back(entry);
    }
    m_majorTickStyle = readInt();
    m_minorTickStyle = readInt();
    m_majorGrid = readBool();
    m_minorGrid = readBool();
    m_majorGridStyle = readInt();
    m_minorGridStyle = readInt();
    m_checkPointStyle = readInt();
    if (version >= 2)
    {
        std::uint32_t colour = 0;
        ar >> colour;
        m_majorGridColour = colour;
        ar >> colour;
        m_minorGridColour = colour;
        ar >> colour;
        m_checkPointColour = colour;
    }
    else
        m_majorGridColour = m_minorGridColour = m_checkPointColour = 0;
}

void C2DAxis::Serialize(CArchive& ar)
{
    CAxis::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << AxisPartVersion << static_cast<std::int32_t>(m_owner ? 1 : 0);
        if (m_owner)
            ar.WriteObject(m_owner);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != AxisPartVersion)
        ar.ThrowError(CArchiveException::badSchema, "graph axis version " + std::to_string(version));
    std::int32_t hasOwner = 0;
    ar >> hasOwner;
    m_owner = nullptr;
    if (hasOwner)
    {
        // The owner is the set or subset being read around the axis.
        if (ar.PeekObjectReference() == CArchive::RefKind::NewObject)
            ar.ThrowError(CArchiveException::badSchema, "axis owner stored as a new object");
        m_owner = ar.ReadObject(nullptr);
    }
}
