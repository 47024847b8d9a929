// Numbers as the user reads and types them. The process keeps the "C" numeric locale from
// start to exit (calculation threads run meanwhile), so texts for the user are formatted and
// parsed here with the user's decimal separator instead of through the runtime's locale.
#pragma once

#include "platform/cstr.h"

#include <optional>

/// The decimal separator of the user's locale (from LC_ALL, LC_NUMERIC or LANG), read once
/// without switching the process locale; "." when the locale is unknown.
wchar_t UserDecimalSeparator();
/// Overrides the separator (tests, and a later settings page).
void    SetUserDecimalSeparator(wchar_t aSeparator);
/// Country part of the user's locale name ("CZ" for cs_CZ.UTF-8), empty when there is none.
CString UserCountryCode();

/// aValue with aDecimals decimals and the user's separator.
CString FormatUserNumber(double aValue, int aDecimals);
/// aValue as a dialog's number field shows it: up to 15 significant digits ("%.15g") with
/// the user's separator; a value typed with fewer digits reads back as typed.
CString FormatNumberField(double aValue);
/// aValue with at most 5 decimals and no trailing zero decimals: 2.5, 3, 0.12346, 1.05.
CString FormatNumberShort(double aValue);

/// Whether a number field filled with the stored value aShown (in the unit the field shows,
/// as FormatNumberShort writes it) now holds something the user typed: aEntered, the field's
/// number, counts when it is neither aShown nor the number the text the page wrote reads as,
/// so that a digit typed past the text's last decimal counts too. A field left as shown gives back its
/// rounded text, never to be stored over the value behind it: pages store a field's number
/// only when this says it was typed.
bool IsTypedOverShown(double aEntered, double aShown);
/// The same for the field's text: a text that is no number was typed.
bool IsTypedOverShown(const CString& aText, double aShown);

/// Reads a whole text as a decimal number with the user's separator: leading blanks, a sign,
/// digits with one separator, an exponent. Anything left over (trailing blanks too), another
/// separator, hexadecimal, "inf" or "nan" makes it no number.
std::optional<double> ParseUserNumber(const CString& aText);
/// The check of a number field: its first 31 characters are empty or a number.
bool IsValidNumberText(const CString& aText);

/// aValue + 0.5·10^-aDecimals, cut toward zero after that decimal; aDecimals may be negative.
double RoundToDecimals(double aValue, int aDecimals);
/// floor(aValue·10^aDecimals + 0.5) / 10^aDecimals; aDecimals may be negative.
double RoundHalfUp(double aValue, int aDecimals);

/// False when aValue lies below aMin (or equals it while aMin is exclusive) or above aMax
/// (or equals it while aMax is exclusive).
bool CheckDoubleBounds(double aValue, double aMin, bool aMinInclusive, double aMax, bool aMaxInclusive);
/// aMin < aValue <= aMax.
bool CheckDoubleAboveMin(double aValue, double aMin, double aMax);
/// aMin <= aValue <= aMax.
bool CheckDoubleInRange(double aValue, double aMin, double aMax);
/// Message 3464 with the value shown with 2 decimals.
CString OutOfRangeMessage(double aValue);
