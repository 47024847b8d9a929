#include "results/core/cutgraphs.h"

#include "app/core/appsettings.h"
#include "app/core/pagegraph.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/linestyle.h"
#include "graph2d/syscolor.h"
#include "graph2d/textlabel.h"
#include "platform/stringtable.h"
#include "project/bodies/shape.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "results/core/resultlabels.h"
#include "ui/text/numbertext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr COLORREF      kHardenedColour = RGB(255, 0, 0);
constexpr COLORREF      kTemperedColour = RGB(0, 0, 255);
constexpr std::uint32_t kAfterHardening = 3128;  // "po kalení"
constexpr std::uint32_t kAfterTempering = 3115;  // "po popouštění"

void clearPage(CLabelManager& aPage)
{
    while (aPage.GetLabelCount() > 0)
        aPage.RemoveLabel(0);
}

/// An integer division of the truncated value, as the axis rounding counts.
double roundDown(double aValue, int aUnit)
{
    const double clamped = std::clamp(std::trunc(aValue), -1e15, 1e15);
    return static_cast<double>(static_cast<long long>(clamped) / aUnit * aUnit);
}

CString withStressUnit(std::uint32_t aFormatId)
{
    CString text;
    text.Format(CStringEx(aFormatId).GetString(), GetStressUnitLabel().GetString());
    return text;
}

/// A graph over band aBand of three (0 top … 2 bottom, or the whole page for −1) with one y axis.
C2DGraphSubSet& newBandGraph(CLabelManager& aPage, C2DLabel*& aGraph, int aBand, const CString& aXTitle,
                             const CString& aYTitle, std::uint32_t aYTitleId)
{
    const CSize extent = CLabelManager::GetLogicalExtent();
    aGraph = new C2DLabel(&aPage, nullptr);
    if (aBand < 0)
        aGraph->SetPosition(0, 0, extent.cx, extent.cy);
    else
        aGraph->SetPosition(0, extent.cy * aBand / 3, extent.cx, extent.cy * (aBand + 1) / 3);
    C2DGraphSet& set = *aGraph->GetGraphSet();
    SetPageGraphFont(set);
    set.SetXTitle(aXTitle);
    auto* axis = new C2DGraphSubSet(C2DAxis::GetThisClass());
    axis->SetTitle(aYTitle);
    axis->SetYMin(0.0);
    axis->SetYStep(CutGraphYStep(aYTitleId));
    set.SetLeftTopSubSet(axis);
    ShowMainGrids(set, *axis);
    return *axis;
}

void finishGraph(CLabelManager& aPage, C2DLabel* aGraph)
{
    aGraph->OnInitialUpdate();
    aPage.AddLabel(aGraph, false);
}

_2D_GRAPH_DATA markedLine(const CString& aName, const CString& aTip, COLORREF aColour, int aMarkSize)
{
    _2D_GRAPH_DATA data = ResultLineData(aName, aTip, new CObArray, aColour, 50);
    data.markType = 1;
    data.markColour = aColour;
    data.markWidth = data.markHeight = aMarkSize;
    return data;
}

/// Adds the curve when it has points, else frees them.
void addCurve(C2DGraphSubSet& aAxis, const _2D_GRAPH_DATA& aData)
{
    if (aData.points->GetSize() > 0)
    {
        aAxis.AddGraph(aData);
        return;
    }
    delete aData.points;
}

/// The unit after a mean of a cut graph: the scale name for hardness, the stress unit for strengths.
CString meanUnit(std::uint32_t aYTitleId)
{
    switch (aYTitleId)
    {
    case kTitleHardnessHV: return CString(L" ") + CStringEx(3460);
    case kTitleHardnessHB: return CString(L" ") + CStringEx(3461);
    case kTitleHardnessHRC: return CString(L" ") + CStringEx(3462);
    case kTitleHardnessHSH: return CString(L" ") + CStringEx(3500);
    case kTitleTensile:
    case kTitleYield: return CString(L" ") + GetStressUnitLabel();
    default: return CString();
    }
}

/// One graph of the property cut.
struct SCutGraph
{
    int                        band;
    std::uint32_t              titleId;
    std::uint32_t              yTitleId;
    CString                    yTitle;
    const std::vector<double>* hardened;
    const std::vector<double>* tempered;
    double                     meanHardened;
    double                     meanTempered;
    bool                       stress;  ///< values in MPa, shown in the display unit
};

void showCutGraph(CLabelManager& aPage, const SCutPropertiesData& aData, const CString& aTemperingLabel,
                  const SCutGraph& aGraph)
{
    C2DLabel*       graph = nullptr;
    C2DGraphSubSet& axis = newBandGraph(aPage, graph, aGraph.band, CStringEx(aData.axisTitleId), aGraph.yTitle,
                                        aGraph.yTitleId);
    C2DGraphSet&    set = *graph->GetGraphSet();
    const int       meanMode = aData.side;
    if (meanMode == 2)
    {
        set.AddXCheckPoint(aData.depthFrom * 1000.0);
        set.AddXCheckPoint(aData.depthTo * 1000.0);
    }
    SetResultTitles(set, CStringEx(aGraph.titleId), CString(), 11);

    const auto shown = [&](double aValue) { return aGraph.stress ? ConvertStressToDisplay(aValue) : aValue; };
    const std::size_t nodes = aData.depth.size();
    const bool drawHardened = nodes > 0 && aGraph.hardened->size() >= nodes;
    const bool drawTempered = nodes > 0 && aGraph.tempered->size() >= nodes;
    CString    temperedTip;
    temperedTip.Format(L"%s - %s", CStringEx(kAfterTempering).GetString(), aTemperingLabel.GetString());
    _2D_GRAPH_DATA hardened = markedLine(CStringEx(kAfterHardening), CStringEx(kAfterHardening), kHardenedColour, 50);
    _2D_GRAPH_DATA tempered = markedLine(CStringEx(kAfterTempering), temperedTip, kTemperedColour, 50);
    double smallestDepth = DBL_MAX, largestDepth = -DBL_MAX;
    double smallest = DBL_MAX, largest = -DBL_MAX;
    for (std::size_t i = 0; i < nodes; ++i)
    {
        const double x = aData.depth[i] * 1000.0;
        smallestDepth = std::min(smallestDepth, x);
        largestDepth = std::max(largestDepth, x);
        for (auto [draw, values, curve] : {std::tuple{drawHardened, aGraph.hardened, &hardened},
                                           std::tuple{drawTempered, aGraph.tempered, &tempered}})
        {
            if (!draw)
                continue;
            const double value = shown((*values)[i]);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
            if ((*values)[i] >= 0)
                curve->points->Add(new C2DPoint(x, value));
        }
    }
    addCurve(axis, hardened);
    addCurve(axis, tempered);
    if (smallest > largest)
        smallest = largest = 0.0;
    axis.SetYMax(CutGraphYMaximum(largest, aGraph.yTitleId));
    axis.SetYMin(CutGraphYMinimum(smallest));
    if (smallestDepth <= largestDepth)
    {
        set.SetXMin(smallestDepth);
        set.SetXMax(largestDepth);
    }

    CTextLabel* text = nullptr;
    if (meanMode != 0)
    {
        text = new CTextLabel(&aPage, nullptr);
        text->SetBkColor(GetSysColor(COLOR_INFOBK));
        text->SetBkMode(2);
        text->SetOwner(graph);
        LOGFONT font = ResultRowFont(true);
        font.lfWeight = 700;
        CString first = CStringEx(3000) + CString(L" ");
        if (meanMode == 2)
        {
            CString interval;
            interval.Format(CStringEx(3676).GetString(), aData.depthFrom * 1000.0, aData.depthTo * 1000.0);
            first += interval;
        }
        else
            first += CStringEx(3677);
        text->AddToken(new CRow(first, &font, RGB(0, 0, 0), 0, true));
        const CString unit = meanUnit(aGraph.yTitleId);
        for (auto [draw, nameId, mean] : {std::tuple{drawHardened, kAfterHardening, aGraph.meanHardened},
                                          std::tuple{drawTempered, kAfterTempering, aGraph.meanTempered}})
        {
            if (!draw)
                continue;
            CString row;
            row.Format(L"%s: %.0lf%s", CStringEx(nameId).GetString(), shown(mean), unit.GetString());
            text->AddToken(new CRow(row, &font, RGB(0, 0, 0), 0, true));
        }
        const CSize extent = CLabelManager::GetLogicalExtent();
        text->SetRight(extent.cx);
        text->SetTop(extent.cy * aGraph.band / 3 - 170);
    }
    finishGraph(aPage, graph);
    if (text)
        aPage.AddLabel(text, false);

}

double hardnessOf(const std::array<std::vector<double>, 13>& aValues, int aScale, bool aTempering, std::size_t aCurve)
{
    const std::size_t k = (aTempering ? 7u : 1u) + static_cast<std::size_t>(std::clamp(aScale, 0, 3));
    return aCurve < aValues[k].size() ? aValues[k][aCurve] : 0.0;
}

/// The hardness graph's y-title id by scale.
std::uint32_t hardnessYTitle(int aScale)
{
    constexpr std::uint32_t kTitles[] = {kTitleHardnessHV, kTitleHardnessHB, kTitleHardnessHRC, kTitleHardnessHSH};
    return kTitles[std::clamp(aScale, 0, 3)];
}
} // namespace

double CutGraphYStep(std::uint32_t aYTitleId)
{
    switch (aYTitleId)
    {
    case kTitleHardnessHV:
    case kTitleHardnessHB: return 50.0;
    case kTitleHardnessHSH:
    case kTitleHardnessHRC: return 10.0;
    default: return 100.0;
    }
}

double CutGraphYMaximum(double aLargest, std::uint32_t aYTitleId)
{
    if (aYTitleId == kTitleHardnessHRC)
        return roundDown(aLargest + 19.999, 10);
    return roundDown(aLargest + 199.99, 100);
}

double CutGraphYMinimum(double aSmallest)
{
    return std::max(roundDown(aSmallest, 100) - 300.0, 0.0);
}

void ShowCutQuantity(CLabelManager& aPage, const SCutPropertiesData& aData, const CString& aTemperingLabel,
                     int aQuantity)
{
    clearPage(aPage);
    constexpr std::uint32_t kHardnessTitles[] = {3123, 3124, 3320, 3501};
    const auto&             v = aData.values;
    const auto&             m = aData.means;
    if (aQuantity >= 0 && aQuantity <= 3)
    {
        const auto q = static_cast<std::size_t>(aQuantity);
        const std::uint32_t yTitle = hardnessYTitle(aQuantity);
        showCutGraph(aPage, aData, aTemperingLabel,
                     {0, kHardnessTitles[q], yTitle, CStringEx(yTitle), &v[q], &v[6 + q], m[q], m[6 + q], false});
    }
    showCutGraph(aPage, aData, aTemperingLabel,
                 {1, 3126, kTitleTensile, withStressUnit(kTitleTensile), &v[5], &v[11], m[5], m[11], true});
    showCutGraph(aPage, aData, aTemperingLabel,
                 {2, 3127, kTitleYield, withStressUnit(kTitleYield), &v[4], &v[10], m[4], m[10], true});
    aPage.Invalidate(true);
}

void ShowCutTemperatureGraph(CLabelManager& aPage, const SCutTemperaturesData& aData, bool aShowMean)
{
    clearPage(aPage);
    CString yTitle;
    yTitle.Format(CStringEx(3003).GetString(), GetTemperatureUnitLabel().GetString());
    C2DLabel*       graph = nullptr;
    C2DGraphSubSet& axis = newBandGraph(aPage, graph, -1, CStringEx(aData.axisTitleId), yTitle, 3003);
    C2DGraphSet&    set = *graph->GetGraphSet();
    CString         title = CStringEx(3009);
    if (aShowMean)
    {
        CString time;
        time.Format(CStringEx(3017).GetString(), aData.stepTime);
        title += time;
    }
    SetResultTitles(set, title, CString(), 11);

    _2D_GRAPH_DATA profile = markedLine(CStringEx(kAfterHardening), CStringEx(3042), kHardenedColour, 100);
    double smallestDepth = DBL_MAX, largestDepth = -DBL_MAX;
    double smallest = DBL_MAX, largest = -DBL_MAX;
    const std::size_t nodes = std::min(aData.depth.size(), aData.temperature.size());
    for (std::size_t i = 0; i < nodes; ++i)
    {
        const double x = aData.depth[i] * 1000.0;
        const double t = ConvertTemperature(aData.temperature[i], true);
        smallestDepth = std::min(smallestDepth, x);
        largestDepth = std::max(largestDepth, x);
        smallest = std::min(smallest, t);
        largest = std::max(largest, t);
        profile.points->Add(new C2DPoint(x, t));
    }
    addCurve(axis, profile);
    if (aShowMean && nodes > 0)
    {
        auto* dashed = new CLineStyle;
        dashed->SetPredefined(1);
        set.AddLineStyle(dashed);
        const double   mean = ConvertTemperature(aData.meanTemperature, true);
        _2D_GRAPH_DATA line = markedLine(CStringEx(3466), CStringEx(3466), kTemperedColour, 100);
        line.lineStyle = dashed;
        line.points->Add(new C2DPoint(smallestDepth, mean));
        line.points->Add(new C2DPoint(largestDepth, mean));
        addCurve(axis, line);
    }
    if (smallest > largest)
        smallest = largest = 0.0;
    axis.SetYMax(CutGraphYMaximum(largest, 3003));
    axis.SetYMin(CutGraphYMinimum(smallest));
    // The axis then finds its own range around the profile.
    axis.SetYAuto();
    finishGraph(aPage, graph);
    aPage.Invalidate(true);
}

void ShowCycleQuantity(CLabelManager& aPage, const SCycleResultData& aData, int aScale, bool aShowTempering)
{
    clearPage(aPage);
    const std::size_t n = aData.values[0].size();
    // Curve i + 1 is named under its bar; a name is data, whatever characters it holds.
    std::vector<AXIS_NUMBER_TEXT> ticks;
    for (std::size_t i = 0; i < n; ++i)
        ticks.push_back({static_cast<double>(i + 1), i < aData.names.size() ? aData.names[i] : CString()});
    const int scale = std::clamp(aScale, 0, 3);
    struct SCycleGraph
    {
        std::uint32_t yTitleId;
        CString       yTitle;
        std::size_t   hardened;  ///< index of the values after hardening; +6 after tempering
        bool          stress;
    };
    const std::uint32_t hardnessTitle = hardnessYTitle(scale);
    const SCycleGraph   graphs[] = {
        {hardnessTitle, CStringEx(hardnessTitle), 1 + static_cast<std::size_t>(scale), false},
        {kTitleTensile, withStressUnit(kTitleTensile), 6, true},
        {kTitleYield, withStressUnit(kTitleYield), 5, true},
    };
    for (int band = 0; band < 3; ++band)
    {
        const SCycleGraph& g = graphs[band];
        C2DLabel*          graph = nullptr;
        C2DGraphSubSet&    axis = newBandGraph(aPage, graph, band, CStringEx(3117), g.yTitle, g.yTitleId);
        C2DGraphSet&       set = *graph->GetGraphSet();
        set.SetXMin(0.0);
        set.SetXMax(static_cast<double>(n + 1));
        set.SetXStep(1.0);
        set.AddXNumberFormat(-1000, 1000, CString(L"%.lf"));
        set.GetXAxis()->SetNumberTexts(ticks);
        set.GetXAxis()->SetNumberTextsOn(true);
        SetResultTitles(set, CString(), CString(), 11);
        double largest = 0.0;
        for (auto [tempering, colour, nameId] : {std::tuple{false, kHardenedColour, kAfterHardening},
                                                 std::tuple{true, kTemperedColour, kAfterTempering}})
        {
            const std::vector<double>& values = aData.values[g.hardened + (tempering ? 6 : 0)];
            if (values.empty() || (tempering && !aShowTempering))
                continue;
            _2D_GRAPH_DATA column = markedLine(CStringEx(nameId), CStringEx(nameId), colour, 50);
            column.connect = false;
            column.column = true;
            column.brush = GetGraphBrush(0);
            for (std::size_t i = 0; i < values.size(); ++i)
            {
                const double value = g.stress ? ConvertStressToDisplay(values[i]) : values[i];
                largest = std::max(largest, value);
                column.points->Add(new C2DPoint(static_cast<double>(i + 1), value));
            }
            axis.AddGraph(column);
        }
        axis.SetYMax(CutGraphYMaximum(largest, g.yTitleId));
        finishGraph(aPage, graph);
    }
    aPage.Invalidate(true);
}

SCycleTable CycleTable(const SCycleResultData& aData, int aScale, bool aTempering)
{
    constexpr std::uint32_t kHardnessHeaders[] = {3662, 3663, 3665, 3664};
    const int               scale = std::clamp(aScale, 0, 3);
    SCycleTable             table;
    table.header[1] = CString(L"\n") + CStringEx(aTempering ? kAfterTempering : kAfterHardening);
    table.header[2] = CStringEx(kHardnessHeaders[scale]);
    table.header[3] = withStressUnit(3660);
    table.header[4] = withStressUnit(3661);
    const auto text = [](double aValue) {
        CString t(L"-");
        if (aValue >= kNoValue)
            t.Format(L"%.0lf", aValue);
        return t;
    };
    const std::size_t first = aTempering ? 7 : 1;
    for (std::size_t i = 0; i < aData.values[0].size(); ++i)
    {
        const auto at = [&](std::size_t k) { return i < aData.values[k].size() ? aData.values[k][i] : 0.0; };
        std::array<CString, 5> row;
        row[0].Format(L"%d", static_cast<int>(i + 1));
        row[1] = i < aData.names.size() ? aData.names[i] : CString();
        row[2] = text(hardnessOf(aData.values, scale, aTempering, i));
        // A stage not evaluated stays "-" in any unit: the mark is checked before converting.
        row[3] = at(first + 5) >= kNoValue ? text(ConvertStressToDisplay(at(first + 5))) : CString(L"-");
        row[4] = at(first + 4) >= kNoValue ? text(ConvertStressToDisplay(at(first + 4))) : CString(L"-");
        table.rows.push_back(row);
    }
    return table;
}

bool HasTemperingValues(const SCycleResultData& aData)
{
    for (std::size_t k = 7; k < 13; ++k)
        for (double v : aData.values[k])
            if (v >= kNoValue)
                return true;
    return false;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> CutCaptionIds(int aShapeType)
{
    switch (aShapeType)
    {
    case kShapeBar: return std::pair<std::uint32_t, std::uint32_t>{3304, 3305};
    case kShapeCylinder: return std::pair<std::uint32_t, std::uint32_t>{3307, 3308};
    case kShapeRing: return std::pair<std::uint32_t, std::uint32_t>{3309, 3310};
    default: return std::nullopt;
    }
}

double CutLengthMm(const C2DFEMProject25& aRecord, int aCut)
{
    if (aCut < 0 || aCut >= aRecord.cuts.GetSize())
        return 0.0;
    const double length = CDurenoxDoc::GetCutDepth(aRecord, aCut, aCut != 0);
    if (!std::isfinite(length) || length < 0)
        return 0.0;
    return std::trunc(length * 1000.0 * 100.0 + 0.5) / 100.0;
}

std::optional<SCutPropertiesChoice> AcceptCutDialog(const SCutDialogInput& aInput, SCutRefusal& aRefusal)
{
    SCutPropertiesChoice choice;
    choice.cut = aInput.cut;
    choice.what = aInput.what;
    choice.side = aInput.meanMode;
    choice.depthFromMm = 0.0;
    choice.depthToMm = aInput.cutLengthMm;
    if (aInput.meanMode != 2)
        return choice;
    const std::optional<double> from = ParseUserNumber(aInput.fromText);
    const std::optional<double> to = ParseUserNumber(aInput.toText);
    if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to))
    {
        aRefusal = {38132, {}};
        return std::nullopt;
    }
    if (*from < 0 || *from >= *to || *to > aInput.cutLengthMm)
    {
        aRefusal = {3628, {FormatUserNumber(aInput.cutLengthMm, 2)}};
        return std::nullopt;
    }
    choice.depthFromMm = *from;
    choice.depthToMm = *to;
    return choice;
}
