#include "platform/textio.h"

#include "platform/codepage.h"

#include <string>

namespace
{
constexpr std::size_t kMaxArchiveLineBytes = 128;
} // namespace

CString ReadArchiveTextLine(CArchive& ar)
{
    std::string bytes;
    while (bytes.size() < kMaxArchiveLineBytes)
    {
        std::uint8_t b = 0;
        if (ar.ReadSome(&b, 1) == 0)
            break;
        if (b == 0x0A)
            break;
        if (b == 0x0D)
        {
            std::uint8_t next = 0;
            ar.ReadSome(&next, 1);
            break;
        }
        bytes += static_cast<char>(b);
    }
    return AnsiToWide(bytes);
}

void WriteMultilineText(std::ostream& aOut, const CString& aText)
{
    const std::wstring& text = aText.str();
    int lines = 1;
    for (wchar_t c : text)
        if (c == L'\n')
            ++lines;
    aOut << lines << "\n";
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t lf = text.find(L'\n', start);
        std::size_t end = lf == std::wstring::npos ? text.size() : lf;
        // Only a CR is dropped: a text with bare line feeds keeps every character.
        if (lf != std::wstring::npos && end > start && text[end - 1] == L'\r')
            --end;
        aOut << WideToAnsi(CString(text.substr(start, end - start))) << "\n";
        if (lf == std::wstring::npos)
            break;
        start = lf + 1;
    }
}
