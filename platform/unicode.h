// Conversions between the in-memory wide text (UTF-32) and UTF-8 / UTF-16.
//
// UTF-16 is what the project file stores. A lone surrogate read from a file is kept as its own
// code point, so that a text read and written again gives back the same code units.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::wstring   Utf8ToWide(std::string_view aUtf8);
std::string    WideToUtf8(std::wstring_view aWide);
std::u16string WideToUtf16(std::wstring_view aWide);
std::wstring   Utf16ToWide(std::u16string_view aUtf16);
/// UTF-16LE bytes, with or without the byte-order mark, as code units; nullopt for an odd
/// number of bytes.
std::optional<std::u16string> Utf16LeBytesToUnits(const std::vector<std::uint8_t>& aBytes);
/// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(wchar_t aChar);
