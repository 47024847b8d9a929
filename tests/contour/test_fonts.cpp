// Font measurements through the drawing layer (fixed metrics of the recording device: advance
// 0.6 em, cell 1.25 em) and the colour and font pickers through a scripted prompt.
#include "contour/model/pickers.h"
#include "contour/modelgl/fontmetrics.h"

#include "platform/prompt.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <gtest/gtest.h>

using namespace ContourSpace;

namespace
{
/// Notes the families the drawing layer asks metrics of.
class FamilyDevice : public CRecordingDevice
{
public:
    SFontMetrics GetFontMetrics(const SDeviceFont& aFont) override
    {
        families.push_back(aFont.family);
        return CRecordingDevice::GetFontMetrics(aFont);
    }
    std::vector<std::wstring> families;
};

LOGFONT Font(int aHeight, const char16_t* aFace)
{
    LOGFONT font{};
    font.lfHeight = aHeight;
    SetFaceName(font, aFace);
    return font;
}
} // namespace

TEST(FontMetrics, HeightsWithAndWithoutLeading)
{
    // Em 20 pixels: cell 25, internal leading 5, no external leading.
    struct Case { int lfHeight; bool withLeading; int expected; };
    const Case cases[] = {
        {-20, false, 20}, {-20, true, 30},  // character height given
        {25, false, 20},  {25, true, 30},   // cell height given
    };
    FamilyDevice device;
    for (const Case& c : cases)
        EXPECT_EQ(GetFontHeight(device, Font(c.lfHeight, u"Arial"), c.withLeading), c.expected) << c.lfHeight;
    ASSERT_FALSE(device.families.empty());
    EXPECT_EQ(device.families.back(), L"Liberation Sans");
}

TEST(FontMetrics, AverageWidthInPixelsLeavesTheContextAsItWas)
{
    CRecordingDevice device;
    CDC dc(device);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(500, -500);
    CFont current;
    current.CreateFontIndirect(Font(-40, u"Courier New"));
    dc.SelectObject(&current);

    EXPECT_EQ(GetAverageCharWidth(Font(-20, u"Times New Roman"), dc), 12);  // 0.6 x 20, in pixels

    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    CPoint p(1000, 1000);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(500, -500));
    EXPECT_EQ(dc.GetCurrentFont(), &current);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAveCharWidth, 24);  // the scale is back: 40 logical units are 20 pixels, 12 wide
}

TEST(Pickers, ChosenValuesComeBackCancelLeavesThem)
{
    CScriptedPrompt prompt;
    CPromptScope scope(prompt);
    const LOGFONT chosenFont = Font(-30, u"Symbol");
    prompt.m_colours = {0x00FF00, std::nullopt};
    prompt.m_fonts = {CScriptedPrompt::SFontChoice{chosenFont, 0x0000FF}, std::nullopt};

    COLORREF colour = 0x123456;
    EXPECT_TRUE(PickColor(&colour));
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_FALSE(PickColor(&colour));
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(prompt.m_colourRequests, (std::vector<std::uint32_t>{0x123456, 0x00FF00}));

    LOGFONT font = Font(-12, u"Arial");
    COLORREF textColour = 0x808080;
    EXPECT_TRUE(PickFont(&font, &textColour));
    EXPECT_EQ(font.lfHeight, -30);
    EXPECT_EQ(font.lfFaceName[0], u'S');
    EXPECT_EQ(textColour, 0x0000FFu);
    EXPECT_FALSE(PickFont(&font, &textColour));
    EXPECT_EQ(font.lfHeight, -30);
    EXPECT_EQ(textColour, 0x0000FFu);
    ASSERT_EQ(prompt.m_fontRequests.size(), 2u);
    EXPECT_EQ(prompt.m_fontRequests[0].lfHeight, -12);
}
