// Relative URLs of file names, as a page refers to the files beside it. A name is data: every
// character that a URL reads as syntax ("/", "#", "?", "%", a blank, any byte beyond ASCII) is
// written as "%XX", so that the reference names the file and nothing else.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

/// aSegment (UTF-8) as one segment of a URL's path: every byte but the letters, digits and
/// "-", ".", "_", "~" written as "%XX" (upper-case hexadecimal).
std::string EncodeUrlSegment(std::string_view aSegment);
/// The relative URL of the path segments aSegments (UTF-8), each encoded, joined by "/".
std::string RelativeUrl(std::initializer_list<std::string_view> aSegments);
/// aText with every "%XX" (two hexadecimal digits) decoded to its byte. A "%" without two
/// such digits stays as it stands, as in references written before names were encoded.
std::string DecodeUrlText(std::string_view aText);
