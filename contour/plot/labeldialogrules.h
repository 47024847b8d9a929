// What the style dialogs of text windows, value labels and profile labels decide without a
// window: which copy a run starts on, which typed tab sizes count, the tab stops of a line,
// and the edits that reach every copy at once (decimal places) or a label and its profile.
#pragma once

#include "contour/plot/plotdialogs.h"
#include "platform/gditypes.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace ContourSpace
{

/// The copy a dialog starts on: the first whose id is aStartId, else the first (0).
template <class T>
int StartCopyIndex(const std::vector<std::unique_ptr<T>>& aCopies, int aStartId)
{
    for (int i = 0; i < static_cast<int>(aCopies.size()); ++i)
        if (aCopies[i] && aCopies[i]->GetId() == aStartId)
            return i;
    return 0;
}

/// The profile pair a dialog starts on: the first whose label or profile has aStartId, else 0.
int StartProfilePair(const SProfileStyleValues& aValues, int aStartId);

/// The tab size a typed text sets: a clean integer (formatting it gives the text back: only
/// digits, no sign, leading zero or blank) from 1 to 32; nothing for any other text.
std::optional<int> TabSizeFromText(std::wstring_view aText);

/// Number of tab stops a text-window line gets.
inline constexpr int kTabStopCount = 32;
/// The tab stops of a line in aFont with aTabSize characters per tab, in tenths of a
/// millimetre: kTabStopCount stops at 1, 2, … times the width of aTabSize average characters
/// of the font, measured on the screen (96 pixels per inch).
std::vector<int> TabStopsOfLine(const LOGFONT& aFont, int aTabSize);

/// The decimals list of the value-label and profile dialogs: "0" to "15".
inline constexpr int kMaxLabelDecimals = 15;

/// Gives every value label aDecimals decimal places: each reformats its number, in place
/// where its text holds the old number, else as its whole text.
void SetDecimalsOfLabels(std::vector<std::unique_ptr<CLabel>>& aLabels, int aDecimals);

/// Gives every profile aDecimals decimal places and every label its profile's new length
/// text, in place where the label's text holds the old one, else as its whole text.
void SetDecimalsOfProfiles(SProfileStyleValues& aValues, int aDecimals);
/// The label of pair aPair shows its profile's length text alone again.
void RestoreProfileLabelText(SProfileStyleValues& aValues, int aPair);
/// Shows or hides the label of pair aPair together with its profile.
void ShowProfilePair(SProfileStyleValues& aValues, int aPair, bool aVisible);
/// The font bar's style for pair aPair: the label's font, text, background and frame colour;
/// the profile is drawn in the frame colour.
void StyleProfilePair(SProfileStyleValues& aValues, int aPair, const LOGFONT& aFont, COLORREF aText,
                      COLORREF aBackground, COLORREF aFrame);

} // namespace ContourSpace
