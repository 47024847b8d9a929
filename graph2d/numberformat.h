// Numbers of axis labels in printf-style formats that come from files and property pages.
//
// A format is trusted only as far as it is checked: literal text, "%%", and exactly one
// conversion of a double (flags, width and precision below 100, an optional l or L, one of
// e E f F g G a A). Anything else formats the number with "%.4g". The decimal point of the
// number becomes the graph's decimal separator.
#pragma once

#include "platform/cstr.h"

/// aValue formatted by aFormat under the rules above.
CString FormatGraphNumber(const CString& aFormat, double aValue);
/// Whether aFormat is one that FormatGraphNumber applies as it is.
bool IsValidGraphNumberFormat(const CString& aFormat);

/// The decimal separator of graph labels ('.' until the program sets the user's).
wchar_t GetGraphDecimalSeparator();
void    SetGraphDecimalSeparator(wchar_t aSeparator);
