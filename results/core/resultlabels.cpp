#include "results/core/resultlabels.h"

#include "app/core/appsettings.h"
#include "graph2d/graphset.h"
#include "graph2d/textlabel.h"
#include "platform/stringtable.h"
#include "project/fem2d/femproject.h"
#include "ui/text/numbertext.h"

namespace
{
constexpr unsigned kCentredRow = 6;
}

LOGFONT ResultRowFont(bool aHeading)
{
    LOGFONT font;
    font.lfHeight = aHeading ? 8 : 7;
    font.lfWeight = 400;
    font.lfCharSet = kResultCharset;
    const char16_t face[] = u"Arial";
    for (std::size_t i = 0; i < std::size(face); ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

void AddTextRow(CTextLabel& aLabel, const CString& aText, bool aHeading)
{
    const LOGFONT font = ResultRowFont(aHeading);
    aLabel.AddToken(new CRow(aText, &font, aHeading ? RGB(0, 0, 128) : RGB(0, 0, 0), kCentredRow, true));
}

void AddValueRow(CTextLabel& aLabel, std::uint32_t aFormatId, double aValue)
{
    AddFormattedValueRow(aLabel, CStringEx(aFormatId), aValue);
}

void AddFormattedValueRow(CTextLabel& aLabel, const CString& aFormat, double aValue)
{
    CString text;
    text.Format(aFormat.GetString(), aValue);
    AddTextRow(aLabel, text);
}

_2D_GRAPH_DATA ResultLineData(const CString& aName, const CString& aTip, CObArray* aPoints, COLORREF aColour, int aWidth)
{
    _2D_GRAPH_DATA data;
    data.name = aName;
    data.toolTipText = aTip;
    data.points = aPoints;
    data.ownPoints = true;
    data.connect = true;
    data.colour = aColour;
    data.width = aWidth;
    data.markType = 0;
    return data;
}

void SetResultTitles(C2DGraphSet& aSet, const CString& aTitle, const CString& aSubtitle, int aTitlePoints)
{
    LOGFONT title = aSet.GetTitleFont();
    title.lfHeight = -aTitlePoints;
    title.lfWeight = 700;
    title.lfCharSet = kResultCharset;
    aSet.SetTitleFont(title);
    aSet.SetTitleColor(RGB(128, 0, 0));
    LOGFONT subtitle = aSet.GetSubtitleFont();
    subtitle.lfHeight = -8;
    subtitle.lfWeight = 400;
    subtitle.lfCharSet = kResultCharset;
    aSet.SetSubtitleFont(subtitle);
    aSet.SetTitle(aTitle);
    aSet.SetSubtitle(aSubtitle);
}

CString ResultTemperingText(const SResultTempering& aTempering, int aTemperatureUnit)
{
    CString text;
    switch (aTempering.mode)
    {
    case C2DFEMProject25::kSimpleTempering:
        // The time is kept in hours; the text names minutes.
        text.Format(L"%s min / %s %s", FormatNumberShort(aTempering.hours * 60.0).GetString(),
                    FormatNumberShort(ConvertTemperature(aTempering.temperatureC, true, aTemperatureUnit)).GetString(),
                    GetTemperatureUnitLabel(aTemperatureUnit).GetString());
        break;
    case C2DFEMProject25::kRegimeTempering: text = aTempering.regimeName; break;
    default: break;
    }
    return text;
}

CString ResultTemperingText(const C2DFEMProject25& aRecord, int aTemperatureUnit)
{
    return ResultTemperingText(aRecord.ResultTempering(), aTemperatureUnit);
}
