#include "platform/unicode.h"

namespace
{
constexpr wchar_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}
} // namespace

std::wstring Utf8ToWide(std::string_view aUtf8)
{
    std::wstring out;
    out.reserve(aUtf8.size());
    size_t i = 0;
    while (i < aUtf8.size())
    {
        const unsigned char c = static_cast<unsigned char>(aUtf8[i]);
        int      extra = 0;
        char32_t cp = 0;
        if (c < 0x80)
        {
            out += static_cast<wchar_t>(c);
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
        {
            extra = 1;
            cp = c & 0x1F;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            extra = 2;
            cp = c & 0x0F;
        }
        else if ((c & 0xF8) == 0xF0)
        {
            extra = 3;
            cp = c & 0x07;
        }
        else
        {
            out += kReplacement;
            ++i;
            continue;
        }
        if (i + extra >= aUtf8.size())  // sequence cut off by the end
        {
            out += kReplacement;
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
        {
            const unsigned char cc = static_cast<unsigned char>(aUtf8[i + k]);
            if (!isContinuation(cc))
            {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF)
        {
            out += kReplacement;
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += extra + 1;
    }
    return out;
}

std::string WideToUtf8(std::wstring_view aWide)
{
    std::string out;
    out.reserve(aWide.size());
    for (wchar_t w : aWide)
    {
        char32_t cp = static_cast<char32_t>(w);
        if (cp > 0x10FFFF)
            cp = kReplacement;
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp < 0x800)
        {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string WideToUtf16(std::wstring_view aWide)
{
    std::u16string out;
    out.reserve(aWide.size());
    for (wchar_t w : aWide)
    {
        char32_t cp = static_cast<char32_t>(w);
        if (cp > 0x10FFFF)
            cp = kReplacement;
        if (cp < 0x10000)
            out += static_cast<char16_t>(cp);
        else
        {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

std::wstring Utf16ToWide(std::u16string_view aUtf16)
{
    std::wstring out;
    out.reserve(aUtf16.size());
    for (size_t i = 0; i < aUtf16.size(); ++i)
    {
        const char16_t u = aUtf16[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < aUtf16.size() && aUtf16[i + 1] >= 0xDC00 && aUtf16[i + 1] < 0xE000)
        {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (aUtf16[i + 1] - 0xDC00));
            ++i;
        }
        else
            out += static_cast<wchar_t>(u);  // a lone surrogate stays as it is
    }
    return out;
}

std::optional<std::u16string> Utf16LeBytesToUnits(const std::vector<std::uint8_t>& aBytes)
{
    if (aBytes.size() % 2 != 0)
        return std::nullopt;
    const std::size_t start = aBytes.size() >= 2 && aBytes[0] == 0xFF && aBytes[1] == 0xFE ? 2 : 0;
    std::u16string    units;
    units.reserve(aBytes.size() / 2);
    for (std::size_t i = start; i + 1 < aBytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(aBytes[i] | (aBytes[i + 1] << 8)));
    return units;
}

int HexDigitValue(wchar_t aChar)
{
    if (aChar >= L'0' && aChar <= L'9')
        return aChar - L'0';
    if (aChar >= L'a' && aChar <= L'f')
        return aChar - L'a' + 10;
    if (aChar >= L'A' && aChar <= L'F')
        return aChar - L'A' + 10;
    return -1;
}
