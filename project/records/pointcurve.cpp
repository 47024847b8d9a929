#include "project/records/pointcurve.h"

#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/textio.h"
#include "project/projecttext.h"
#include "project/records/recordio.h"
#include "project/records/textform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

KX_IMPLEMENT_ABSTRACT(CPointCurve, CObject)

namespace
{
constexpr double kFirstDrawnTime = 0.000001;  // s; the log time axis cannot show 0
constexpr double kZeroDrawnTime = 0.01;       // s
} // namespace

int CountActiveFlags(const CDWordArray& aFlags)
{
    int count = 0;
    for (std::uint32_t flag : aFlags)
        if (flag != 0)
            ++count;
    return count;
}

void SetActiveFlags(CDWordArray& aFlags, int aCount)
{
    aFlags.SetSize(aCount);
    for (std::uint32_t& flag : aFlags)
        flag = 1;
}

bool CPointCurve::IsPointActive(int aIndex) const
{
    times.GetAt(aIndex);  // raises for an index outside the points
    return true;
}

void CPointCurve::WriteText(std::ostream& aOut, int aNumber) const
{
    std::ostringstream buffer = NewTextFormBuffer();
    buffer << "#CURVE " << aNumber << '\n';
    WriteTextFormLine(buffer, name);
    WriteMultilineText(buffer, note);
    buffer << GetPointCount() << '\n';
    for (int i = 0; i < GetPointCount(); ++i)
        buffer << times[i] << '\t' << temperatures[i] << '\n';
    WriteCrLf(aOut, buffer.str());
}

void CPointCurve::ReadText(CTextFormReader& aIn)
{
    aIn.StartRecord();
    constexpr std::string_view kHeader = "#CURVE ";
    const std::string          header = aIn.Line("„#CURVE“ s číslem záznamu");
    long                       number = 0;
    const char*                end = header.data() + header.size();
    const auto                 digits = std::from_chars(header.data() + std::min(header.size(), kHeader.size()), end, number);
    if (header.compare(0, kHeader.size(), kHeader) != 0 || digits.ec != std::errc() ||
        std::string_view(digits.ptr, end).find_first_not_of(" \t") != std::string_view::npos)
        aIn.Refuse(header, "„#CURVE“ s číslem záznamu");
    const CString readName = AnsiToWide(aIn.Line("název křivky"));
    aIn.NameRecord(readName);
    const CString readNote = aIn.Note();

    const std::size_t count = aIn.Count("počet bodů");
    CArray<double>    readTimes, readTemperatures;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto [t, T] =
            aIn.Pair(std::to_string(i + 1) + ". bod, čas a teplota (počet bodů: " + std::to_string(count) + ")");
        readTimes.Add(t);
        readTemperatures.Add(T);
    }
    name = readName;
    note = readNote;
    times = readTimes;
    temperatures = readTemperatures;
    OnPointsRead();
}

bool CPointCurve::CheckTimes() const
{
    bool   first = true;
    double previous = 0;
    for (int i = 0; i < GetPointCount(); ++i)
    {
        if (!IsPointActive(i))
            continue;
        if (!first && !(times[i] > previous))
            return false;
        previous = times[i];
        first = false;
    }
    return true;
}

void CPointCurve::BuildGraphPoints(GraphPoints& aPoints) const
{
    std::vector<int> active;
    for (int i = 0; i < GetPointCount(); ++i)
        if (IsPointActive(i))
            active.push_back(i);
    if (active.empty())
        return;

    auto add = [&aPoints](double t, double T) { aPoints.Add(new C2DPoint(t == 0.0 ? kZeroDrawnTime : t, T)); };
    add(kFirstDrawnTime, temperatures[active.front()]);
    for (std::size_t s = 0; s + 1 < active.size(); ++s)
    {
        const double t1 = times[active[s]], T1 = temperatures[active[s]];
        const double t2 = times[active[s + 1]], T2 = temperatures[active[s + 1]];
        if (T1 == T2 || !std::isfinite(T1) || !std::isfinite(T2) || std::fabs(T2 - T1) > MaxSampledSpan)
        {
            add(t2, T2);
            continue;
        }
        const double step = T2 < T1 ? -1.0 : 1.0;
        for (int k = 1;; ++k)
        {
            const double T = T1 + step * k;
            if (step < 0 ? T <= T2 : T >= T2)
            {
                add(t2, T2);
                break;
            }
            add(t1 + (t2 - t1) * (T - T1) / (T2 - T1), T);
        }
    }
}

double CPointCurve::GetMaxTemperature() const
{
    double highest = std::numeric_limits<double>::lowest();
    for (double T : temperatures)
        if (T > highest)
            highest = T;
    return highest;
}

void CPointCurve::SerializeOldest(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteLineField(ar, name);
        WriteLineField(ar, note);
    }
    else
    {
        name = ReadProjectText(ar);
        note = ReadProjectText(ar);
    }
    SerializePoints(ar);
}

void CPointCurve::SerializePoints(CArchive& ar)
{
    times.Serialize(ar);
    temperatures.Serialize(ar);
    if (ar.IsLoading())
        CheckSameLength(ar, times.GetSize(), temperatures.GetSize(), "times and temperatures");
}
