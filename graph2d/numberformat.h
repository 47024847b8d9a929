// Numbers of axis labels in printf-style formats that come from files and property pages.
//
// A format is trusted only as far as it is checked: literal text, "%%", and exactly one
// conversion of a double (flags, width and precision below 100, an optional l or L, one of
// e E f F g G a A). Anything else formats the number with "%.4g". The decimal point of the
// number becomes the graph's decimal separator.
#pragma once

#include "platform/cstr.h"

#include <cstddef>
#include <optional>
#include <string>

/// aValue formatted by aFormat under the rules above.
CString FormatGraphNumber(const CString& aFormat, double aValue);
/// Whether aFormat is one that FormatGraphNumber applies as it is.
bool IsValidGraphNumberFormat(const CString& aFormat);

/// The decimal separator of graph labels ('.' until the program sets the user's).
wchar_t GetGraphDecimalSeparator();
void    SetGraphDecimalSeparator(wchar_t aSeparator);

/// One number as the graph's texts write it, from aPos on: blanks, a sign, digits with the
/// separator aSeparator, an exponent. False for anything else and for values that are not
/// finite numbers; on success aPos stands after the number.
bool ScanGraphNumber(const std::wstring& aLine, std::size_t& aPos, double& aValue, wchar_t aSeparator);
/// A whole text typed as one number with the graph's decimal separator (blanks around it
/// allowed); nullopt when it is no number.
std::optional<double> ParseGraphNumber(const CString& aText);
