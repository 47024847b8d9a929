// Stored fields of the viewer's records: ints, flags and colours as 32-bit ints, fonts as
// their raw records. Each call stores or loads, as the archive does.
#pragma once

#include "platform/gditypes.h"

class CArchive;

namespace ContourSpace
{

void SerializeInt(CArchive& ar, int& aValue);
void SerializeBool(CArchive& ar, bool& aValue);
void SerializeColour(CArchive& ar, COLORREF& aColour);
/// The font as its raw 92 bytes; a loaded face name is cut to 31 units and terminated.
void SerializeFont(CArchive& ar, LOGFONT& aFont);

} // namespace ContourSpace
