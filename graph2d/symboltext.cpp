#include "graph2d/symboltext.h"

#include "ui/draw/dc.h"

std::vector<SSymbolRun> SplitSymbolRuns(const CString& aText, wchar_t aOpen, wchar_t aClose)
{
    std::vector<SSymbolRun> runs;
    const std::wstring&     s = aText.str();
    std::wstring            plain;
    std::size_t             i = 0;
    while (i < s.size())
    {
        if (s[i] == aOpen)
        {
            const std::size_t close = s.find(aClose, i + 1);
            if (close != std::wstring::npos)
            {
                if (!plain.empty())
                    runs.push_back({CString(plain), false});
                plain.clear();
                if (close > i + 1)
                    runs.push_back({CString(s.substr(i + 1, close - i - 1)), true});
                i = close + 1;
                continue;
            }
            // No closing delimiter: the rest is plain text, the delimiter included.
            plain += s.substr(i);
            break;
        }
        plain += s[i++];
    }
    if (!plain.empty())
        runs.push_back({CString(plain), false});
    return runs;
}

void DrawSymbolText(CDC* aDC, const CString& aText, int x, int y, const CRect& aClip, bool aFromEnd, wchar_t aOpen,
                    wchar_t aClose, const LOGFONT& aSymbolFont)
{
    std::vector<SSymbolRun> runs = SplitSymbolRuns(aText, aOpen, aClose);
    CFont                   symbol;
    symbol.CreateFontIndirect(aSymbolFont);
    CFont*         plain = aDC->GetCurrentFont();
    const unsigned oldAlign = aDC->SetTextAlign((aFromEnd ? TA_RIGHT : TA_LEFT) | TA_TOP);
    auto           drawRun = [&](const SSymbolRun& aRun) {
        if (aRun.symbol)
            aDC->SelectObject(&symbol);
        const int width = aDC->GetTextExtent(aRun.text).cx;
        aDC->ExtTextOut(x, y, ETO_CLIPPED, &aClip, aRun.text);
        if (aRun.symbol && plain)
            aDC->SelectObject(plain);
        x += aFromEnd ? -width : width;
    };
    if (aFromEnd)
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            drawRun(*it);
    else
        for (const SSymbolRun& run : runs)
            drawRun(run);
    aDC->SetTextAlign(oldAlign);
}
