// Frames for the player's tests: solid pictures whose red tells their number.
#pragma once

#include "contour/plot/frameplayer.h"

#include <cstdint>
#include <string>

/// aCount frames of aWidth × aHeight from aFirst on, frame n a solid (n, 200, 50); with
/// aTexts the text of frame n is "snímek <n>".
class SyntheticFrames : public ContourSpace::IFrameSource
{
public:
    SyntheticFrames(int aFirst, int aCount, int aWidth = 8, int aHeight = 6, bool aTexts = false)
        : m_first(aFirst), m_count(aCount), m_width(aWidth), m_height(aHeight), m_texts(aTexts)
    {
    }
    int  GetFirstFrame() const override { return m_first; }
    int  GetFrameCount() const override { return m_count; }
    bool GetFrame(int aFrame, ContourSpace::CFramePicture& aPicture) const override
    {
        if (aFrame < m_first || aFrame >= m_first + m_count)
            return false;
        aPicture.width = m_width;
        aPicture.height = m_height;
        aPicture.rgb.clear();
        for (int i = 0; i < m_width * m_height; ++i)
            aPicture.rgb.insert(aPicture.rgb.end(), {std::uint8_t(aFrame), 200, 50});
        return true;
    }
    bool    HasFrameTexts() const override { return m_texts; }
    CString GetFrameText(int aFrame) const override { return CString::FromUtf8(("snímek " + std::to_string(aFrame)).c_str()); }

private:
    int  m_first, m_count, m_width, m_height;
    bool m_texts;
};
