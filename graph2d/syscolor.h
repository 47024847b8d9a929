// The system colours the graph library draws with where the user interface would: selected
// curves, hidden curves, window backgrounds. Fixed values, the same on every device.
#pragma once

#include "platform/gditypes.h"

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;

/// The colour of a system colour index; black for an unknown one.
constexpr COLORREF GetSysColor(int aIndex)
{
    switch (aIndex)
    {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return RGB(0, 0, 0);
    }
}
