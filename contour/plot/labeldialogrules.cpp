#include "contour/plot/labeldialogrules.h"

#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/fontmetrics.h"
#include "ui/draw/dc.h"

#include <string>

namespace ContourSpace
{

namespace
{
constexpr int kMaxTabSize = 32;
constexpr int kScreenPixelsPerInch = 96;

bool validPair(const SProfileStyleValues& aValues, int aPair)
{
    return aPair >= 0 && aPair < static_cast<int>(aValues.labels.size()) &&
           aPair < static_cast<int>(aValues.profiles.size()) && aValues.labels[aPair] && aValues.profiles[aPair];
}
} // namespace

int StartProfilePair(const SProfileStyleValues& aValues, int aStartId)
{
    for (int i = 0; i < static_cast<int>(aValues.labels.size()); ++i)
        if (validPair(aValues, i) &&
            (aValues.labels[i]->GetId() == aStartId || aValues.profiles[i]->GetId() == aStartId))
            return i;
    return 0;
}

std::optional<int> TabSizeFromText(std::wstring_view aText)
{
    if (aText.empty() || aText.size() > 2 || aText.front() == L'0')
        return std::nullopt;
    int value = 0;
    for (wchar_t c : aText)
    {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    if (value > kMaxTabSize)
        return std::nullopt;
    return value;
}

std::vector<int> TabStopsOfLine(const LOGFONT& aFont, int aTabSize)
{
    CFontMeasureDevice screen;
    CDC                dc(screen);
    const int          interval = GetAverageCharWidth(aFont, dc) * aTabSize;
    std::vector<int>   stops;
    stops.reserve(kTabStopCount);
    for (int i = 1; i <= kTabStopCount; ++i)
        stops.push_back(i * interval * 254 / kScreenPixelsPerInch);
    return stops;
}

void SetDecimalsOfLabels(std::vector<std::unique_ptr<CLabel>>& aLabels, int aDecimals)
{
    for (auto& label : aLabels)
        if (label)
            label->SetDecimals(aDecimals);
}

void SetDecimalsOfProfiles(SProfileStyleValues& aValues, int aDecimals)
{
    for (auto& profile : aValues.profiles)
        if (profile)
            profile->SetDecimals(aDecimals);
    for (int i = 0; i < static_cast<int>(aValues.labels.size()); ++i)
        if (validPair(aValues, i))
            aValues.labels[i]->SetBaseText(aValues.profiles[i]->GetLengthText());
}

void RestoreProfileLabelText(SProfileStyleValues& aValues, int aPair)
{
    if (validPair(aValues, aPair))
        aValues.labels[aPair]->SetText(aValues.profiles[aPair]->GetLengthText());
}

void ShowProfilePair(SProfileStyleValues& aValues, int aPair, bool aVisible)
{
    if (!validPair(aValues, aPair))
        return;
    aValues.labels[aPair]->SetVisible(aVisible);
    aValues.profiles[aPair]->SetVisible(aVisible);
}

void StyleProfilePair(SProfileStyleValues& aValues, int aPair, const LOGFONT& aFont, COLORREF aText,
                      COLORREF aBackground, COLORREF aFrame)
{
    if (!validPair(aValues, aPair))
        return;
    CProfileLabel& label = *aValues.labels[aPair];
    label.SetFont(aFont);
    label.SetTextColor(aText);
    label.SetBackColor(aBackground);
    label.SetFrameColor(aFrame);
    aValues.profiles[aPair]->SetColor(aFrame);
}

} // namespace ContourSpace
