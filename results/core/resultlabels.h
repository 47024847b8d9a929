// The text rows of the result panels: headings in navy, values in black, both in "Arial" of
// the central European set, every row a centred line of its own.
#pragma once

#include "graph2d/graph.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <cstdint>

class C2DFEMProject25;
class C2DGraphSet;
class CTextLabel;
struct SResultTempering;

/// The character set of the result views' fonts.
constexpr std::uint8_t kResultCharset = 238;

/// The font of a heading row (8 points) or of a value row (7 points).
LOGFONT ResultRowFont(bool aHeading);
/// Appends aText as one row.
void AddTextRow(CTextLabel& aLabel, const CString& aText, bool aHeading = false);
/// Appends a value row: the catalogue format aFormatId filled with aValue.
void AddValueRow(CTextLabel& aLabel, std::uint32_t aFormatId, double aValue);
/// Appends a value row: aFormat filled with aValue.
void AddFormattedValueRow(CTextLabel& aLabel, const CString& aFormat, double aValue);

/// The graph's title in bold dark red, aTitlePoints high, and its subtitle in 8 points, both in
/// the central European set.
void SetResultTitles(C2DGraphSet& aSet, const CString& aTitle, const CString& aSubtitle, int aTitlePoints);

/// A connected curve without marks that owns aPoints, named aName with the tooltip aTip.
_2D_GRAPH_DATA ResultLineData(const CString& aName, const CString& aTip, CObArray* aPoints, COLORREF aColour,
                              int aWidth);

/// The tempering as the result titles and tooltips name it: "<min> min / <T> <unit>"
/// (temperature in aTemperatureUnit, 0 °C, 1 °F) for a tempering by time and temperature, the
/// regime's name for a regime, empty without tempering.
CString ResultTemperingText(const SResultTempering& aTempering, int aTemperatureUnit);
/// The same of aRecord's results.
CString ResultTemperingText(const C2DFEMProject25& aRecord, int aTemperatureUnit);
