#include "contour/model/fieldstore.h"

#include "platform/archive.h"

#include <cstdint>

namespace ContourSpace
{

void SerializeInt(CArchive& ar, int& aValue)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(aValue);
        return;
    }
    std::int32_t value = 0;
    ar >> value;
    aValue = value;
}

void SerializeBool(CArchive& ar, bool& aValue)
{
    int value = aValue ? 1 : 0;
    SerializeInt(ar, value);
    aValue = value != 0;
}

void SerializeColour(CArchive& ar, COLORREF& aColour)
{
    if (ar.IsStoring())
        ar << static_cast<std::uint32_t>(aColour);
    else
    {
        std::uint32_t colour = 0;
        ar >> colour;
        aColour = colour;
    }
}

void SerializeFont(CArchive& ar, LOGFONT& aFont)
{
    if (ar.IsStoring())
    {
        ar.Write(&aFont, sizeof aFont);
        return;
    }
    ar.Read(&aFont, sizeof aFont);
    aFont.lfFaceName[31] = 0;
}

} // namespace ContourSpace
