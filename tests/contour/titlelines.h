// The underlined title lines of the plot tests: a title of 20 points and a comment of 5
// points, both underlined, and the rows of a picture that such lines make.
#pragma once

#include "contour/plot/contourmanager.h"
#include "contour/plot/pagefonts.h"

#include <algorithm>
#include <cstdint>

/// Gives aPlot an underlined title of 20 points and an underlined comment of 5 points and
/// shows both.
inline void ShowUnderlinedTitleLines(ContourSpace::CContourManager& aPlot)
{
    using namespace ContourSpace;
    LOGFONT large = PageFont(20), small = PageFont(5);
    large.lfUnderline = small.lfUnderline = 1;
    aPlot.SetTitleText(L"Teplota po 120 s");
    aPlot.SetCommentText(L"Kalení do vody, hřídel Ø 60 mm");
    aPlot.SetTitleFont(large);
    aPlot.SetCommentFont(small);
    aPlot.ShowTitle(true);
}

/// How many groups of neighbouring rows among the top aRows of an RGB picture (rows top first)
/// hold an unbroken dark run of at least aRun pixels: one for each line drawn across a text,
/// as no letter is that wide.
inline int LongDarkLines(const std::uint8_t* aRgb, int aWidth, int aRows, int aRun)
{
    int lines = 0, last = -2;
    for (int y = 0; y < aRows; ++y)
    {
        int run = 0, longest = 0;
        for (int x = 0; x < aWidth; ++x)
        {
            const std::uint8_t* p = aRgb + (size_t(y) * aWidth + x) * 3;
            run = p[0] + p[1] + p[2] < 300 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= aRun)
        {
            lines += y > last + 1;
            last = y;
        }
    }
    return lines;
}
