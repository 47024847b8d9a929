#include "platform/urlpath.h"

#include "platform/unicode.h"

namespace
{
bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
} // namespace

std::string EncodeUrlSegment(std::string_view aSegment)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(aSegment.size());
    for (const char c : aSegment)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte))
            encoded += c;
        else
        {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0x0F];
        }
    }
    return encoded;
}

std::string RelativeUrl(std::initializer_list<std::string_view> aSegments)
{
    std::string url;
    for (const std::string_view segment : aSegments)
    {
        if (!url.empty())
            url += '/';
        url += EncodeUrlSegment(segment);
    }
    return url;
}

std::string DecodeUrlText(std::string_view aText)
{
    std::string decoded;
    decoded.reserve(aText.size());
    auto digit = [&aText](std::size_t aAt) { return HexDigitValue(static_cast<unsigned char>(aText[aAt])); };
    for (std::size_t i = 0; i < aText.size(); ++i)
    {
        const int high = aText[i] == '%' && i + 2 < aText.size() ? digit(i + 1) : -1;
        const int low = high >= 0 ? digit(i + 2) : -1;
        if (low >= 0)
        {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
        else
            decoded += aText[i];
    }
    return decoded;
}
