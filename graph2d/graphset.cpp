#include "graph2d/graphset.h"

#include "graph2d/labelpage.h"

#include "graph2d/columnchart.h"
#include "graph2d/linechart.h"
#include "graph2d/polygonchart.h"
#include "graph2d/syscolor.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

KX_IMPLEMENT_SERIAL(C2DGraphSubSet, CObject, "C2DGraphSubSet", 1)
KX_IMPLEMENT_SERIAL(C2DGraphSet, CLabelData, "C2DGraphSet", 1)

namespace
{
constexpr std::uint8_t SetVersion = 1;
constexpr std::uint8_t SubSetVersion = 1;
/// Font heights (points) beyond this come from damaged files only.
constexpr long long kMaxFontPoints = 1000;
/// Zoom levels closer than this collapse to one value.
constexpr double kZoomEpsilon = 2.220446049250313e-12;

LOGFONT MakeFont(int aHeight, std::uint8_t aCharSet, const char16_t* aFace)
{
    LOGFONT font{};
    font.lfHeight = aHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = aCharSet;
    SetFaceName(font, aFace);
    return font;
}

void WriteFont(CArchive& ar, const LOGFONT& aFont)
{
    ar << aFont.lfHeight << aFont.lfWidth << aFont.lfEscapement << aFont.lfOrientation << aFont.lfWeight;
    ar << aFont.lfItalic << aFont.lfUnderline << aFont.lfStrikeOut << aFont.lfCharSet << aFont.lfOutPrecision
       << aFont.lfClipPrecision << aFont.lfQuality << aFont.lfPitchAndFamily;
    std::wstring face;
    for (int i = 0; i < 32 && aFont.lfFaceName[i]; ++i)
        face += static_cast<wchar_t>(aFont.lfFaceName[i]);
    ar << CString(face);
}

void ReadFont(CArchive& ar, LOGFONT& aFont)
{
    aFont = LOGFONT{};
    ar >> aFont.lfHeight >> aFont.lfWidth >> aFont.lfEscapement >> aFont.lfOrientation >> aFont.lfWeight;
    ar >> aFont.lfItalic >> aFont.lfUnderline >> aFont.lfStrikeOut >> aFont.lfCharSet >> aFont.lfOutPrecision >>
        aFont.lfClipPrecision >> aFont.lfQuality >> aFont.lfPitchAndFamily;
    CString face;
    ar >> face;
    std::u16string units;
    for (wchar_t c : face.str())
    {
        if (units.size() >= 31)
            break;
        units += c < 0x10000 ? static_cast<char16_t>(c) : u'?';
    }
    SetFaceName(aFont, units.c_str());
}

std::int32_t B32(bool v)
{
    return v ? 1 : 0;
}

/// Reads an int32 flag.
bool ReadBool(CArchive& ar)
{
    std::int32_t v = 0;
    ar >> v;
    return v != 0;
}

/// "text|units" split at the first '|'.
void SplitTitle(const CString& aText, CString& aTitle, CString& aUnits)
{
    const int bar = aText.Find(L'|');
    if (bar < 0)
    {
        aTitle = aText;
        aUnits.Empty();
        return;
    }
    aTitle = aText.Left(bar);
    aUnits = aText.Mid(bar + 1);
}

std::unique_ptr<CAxis> CreateAxis(const CRuntimeClass* aClass)
{
    if (aClass && aClass->IsDerivedFrom(CAxis::GetThisClass()))
        if (CObject* axis = aClass->CreateObject())
            return std::unique_ptr<CAxis>(static_cast<CAxis*>(axis));
    return std::make_unique<C2DAxis>();
}

void SetAxisOwner(CAxis& aAxis, CObject* aOwner)
{
    if (aAxis.IsKindOf(C2DAxis::GetThisClass()))
        static_cast<C2DAxis&>(aAxis).SetOwner(aOwner);
}

/// The fraction of a zoom, held to a range whose thousandths an int can count.
int Thousandths(double aFraction)
{
    if (!std::isfinite(aFraction))
        return 0;
    return static_cast<int>(std::clamp(aFraction, -1e6, 1e6) * 1000.0);
}
} // namespace

// --- C2DAxis font ----------------------------------------------------------------------------

const LOGFONT* C2DAxis::GetFont(CDC* aDC)
{
    if (m_owner && m_owner->IsKindOf(C2DGraphSubSet::GetThisClass()))
        return static_cast<C2DGraphSubSet*>(m_owner)->GetDCFont(aDC);
    if (m_owner && m_owner->IsKindOf(C2DGraphSet::GetThisClass()))
        return static_cast<C2DGraphSet*>(m_owner)->GetDCFont(aDC);
    return nullptr;
}

// --- C2DGraphSubSet --------------------------------------------------------------------------

C2DGraphSubSet::C2DGraphSubSet(const CRuntimeClass* aAxisClass)
    : m_yAxis(CreateAxis(aAxisClass)), m_symbolFont(MakeFont(0, SYMBOL_CHARSET, u"Symbol")), m_zoom(1)
{
    SetAxisOwner(*m_yAxis, this);
}

C2DGraphSubSet::C2DGraphSubSet(const C2DGraphSubSet& aOther) : CObject()
{
    copyFrom(aOther);
}

C2DGraphSubSet::~C2DGraphSubSet() = default;

void C2DGraphSubSet::copyFrom(const C2DGraphSubSet& aSource)
{
    for (const auto& graph : aSource.m_graphs)
    {
        std::unique_ptr<C2DGraph> copy(graph->Clone());
        copy->SetOwner(this);
        m_graphs.push_back(std::move(copy));
    }
    m_yAxis.reset(aSource.m_yAxis->Clone());
    SetAxisOwner(*m_yAxis, this);
    m_yMinFixed = aSource.m_yMinFixed;
    m_yMaxFixed = aSource.m_yMaxFixed;
    m_innerMargin = aSource.m_innerMargin;
    m_outerMargin = aSource.m_outerMargin;
    m_numberTextToolTips = aSource.m_numberTextToolTips;
    m_axisVisible = aSource.m_axisVisible;
    m_title = aSource.m_title;
    m_symbolOpen = aSource.m_symbolOpen;
    m_symbolClose = aSource.m_symbolClose;
    m_symbolFont = aSource.m_symbolFont;
    m_units = aSource.m_units;
    m_upperArea = aSource.m_upperArea;
    m_hidden = aSource.m_hidden;
    m_zoom = aSource.m_zoom;
    setAxisRangeFromZoom();
}

void C2DGraphSubSet::setAxisRangeFromZoom()
{
    m_yAxis->SetRange(m_zoom.back().yMin, m_zoom.back().yMax);
}

void C2DGraphSubSet::Assign(const C2DGraphSubSet& aSource)
{
    if (&aSource == this)
        return;
    RemoveAllGraphs();
    m_yAxis.reset();
    m_zoom.clear();
    copyFrom(aSource);
}

const LOGFONT* C2DGraphSubSet::GetDCFont(CDC* aDC)
{
    return m_owner ? m_owner->GetDCFont(aDC) : nullptr;
}

C2DGraph* C2DGraphSubSet::AddGraph(const _2D_GRAPH_DATA& aData)
{
    std::unique_ptr<C2DPointSkeleton> graph;
    if (aData.polygon)
        graph = aData.red ? std::unique_ptr<C2DPointSkeleton>(new C2DRedPolygonChart)
                          : std::unique_ptr<C2DPointSkeleton>(new C2DPolygonChart);
    else if (aData.column)
        graph = std::make_unique<C2DColumnChart>();
    else
        graph = std::make_unique<C2DLineChart>();
    graph->Init(aData);
    graph->SetOwner(this);
    m_graphs.push_back(std::move(graph));
    return m_graphs.back().get();
}

void C2DGraphSubSet::AttachGraph(C2DGraph* aGraph)
{
    if (!aGraph)
        return;
    aGraph->SetOwner(this);
    m_graphs.emplace_back(aGraph);
}

C2DGraph* C2DGraphSubSet::GetGraph(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetGraphCount())
        throw CInvalidArgException("curve " + std::to_string(aIndex) + " of " + std::to_string(GetGraphCount()));
    return std::next(m_graphs.begin(), aIndex)->get();
}

void C2DGraphSubSet::RemoveGraph(int aIndex)
{
    if (aIndex < 0 || aIndex >= GetGraphCount())
        throw CInvalidArgException("curve " + std::to_string(aIndex) + " of " + std::to_string(GetGraphCount()));
    m_graphs.erase(std::next(m_graphs.begin(), aIndex));
}

void C2DGraphSubSet::RemoveAllGraphs()
{
    m_graphs.clear();
    if (m_owner)
        m_owner->ZoomReset();
    m_yMinFixed = m_yMaxFixed = false;
}

void C2DGraphSubSet::GetSelectedGraphs(CObArray& aGraphs) const
{
    for (const auto& graph : m_graphs)
        if (graph->IsSelected())
            aGraphs.Add(graph.get());
}

int C2DGraphSubSet::GetSelectedCount() const
{
    return static_cast<int>(std::count_if(m_graphs.begin(), m_graphs.end(), [](const auto& g) { return g->IsSelected(); }));
}

void C2DGraphSubSet::DeselectAll()
{
    for (const auto& graph : m_graphs)
        graph->SetSelected(false);
}

void C2DGraphSubSet::SetTitle(const CString& aText)
{
    SplitTitle(aText, m_title, m_units);
}

bool C2DGraphSubSet::IsHidden() const
{
    if (m_hidden)
        return true;
    return std::none_of(m_graphs.begin(), m_graphs.end(), [](const auto& g) { return !g->IsHidden(); });
}

bool C2DGraphSubSet::IsRangeInvalid() const
{
    const _2D_GRAPHSUBSET_ZOOM_DATA& current = m_zoom.back();
    return m_graphs.empty() || current.yMin == DBL_MAX || current.yMax == -DBL_MAX || current.yMax < current.yMin;
}

bool C2DGraphSubSet::IsDrawable() const
{
    return !IsRangeInvalid() && (!IsHidden() || (m_owner && m_owner->GetShowHidden()));
}

int C2DGraphSubSet::SetYMin(double aMin)
{
    m_zoom.back().yMin = aMin;
    m_yAxis->SetMin(aMin);
    m_yMinFixed = true;
    return GetZoomLevel();
}

int C2DGraphSubSet::SetYMax(double aMax)
{
    m_zoom.back().yMax = aMax;
    m_yAxis->SetMax(aMax);
    m_yMaxFixed = true;
    return GetZoomLevel();
}

void C2DGraphSubSet::SetYRange(double aMin, double aMax)
{
    m_zoom.back() = {aMin, aMax};
    m_yAxis->SetRange(aMin, aMax);
}

_2D_GRAPHSUBSET_ZOOM_DATA* C2DGraphSubSet::SetYOriginalRange(double aMin, double aMax)
{
    m_zoom.front() = {aMin, aMax};
    return &m_zoom.front();
}

void C2DGraphSubSet::GetYRange(double* aMin, double* aMax) const
{
    if (aMin)
        *aMin = m_zoom.back().yMin;
    if (aMax)
        *aMax = m_zoom.back().yMax;
}

bool C2DGraphSubSet::ZoomIn(double aLowerFraction, double aUpperFraction)
{
    const auto                before = m_yAxis->SetDeviceRange(0, 1000);
    _2D_GRAPHSUBSET_ZOOM_DATA entry{m_yAxis->DeviceToValue(Thousandths(aLowerFraction)),
                                    m_yAxis->DeviceToValue(Thousandths(aUpperFraction))};
    if (std::fabs(entry.yMax - entry.yMin) < kZoomEpsilon)
        entry.yMax = entry.yMin;
    m_zoom.push_back(entry);
    m_yAxis->RestoreDeviceRange(before);
    setAxisRangeFromZoom();
    return true;
}

bool C2DGraphSubSet::ZoomOut()
{
    if (m_zoom.size() <= 1)
        return false;
    m_zoom.pop_back();
    setAxisRangeFromZoom();
    return true;
}

bool C2DGraphSubSet::ZoomReset()
{
    if (m_zoom.size() <= 1)
        return false;
    m_zoom.resize(1);
    setAxisRangeFromZoom();
    return true;
}

const _2D_GRAPHSUBSET_ZOOM_DATA& C2DGraphSubSet::GetZoomEntry(int aIndex) const
{
    if (aIndex < 0 || aIndex > GetZoomLevel())
        throw CInvalidArgException("y zoom level " + std::to_string(aIndex));
    return m_zoom[static_cast<std::size_t>(aIndex)];
}

bool C2DGraphSubSet::CanLogY() const
{
    return std::all_of(m_zoom.begin(), m_zoom.end(), [](const auto& z) { return z.yMin > 0; });
}

void C2DGraphSubSet::ExportText(CString& aOut, int aFormat) const
{
    for (const auto& graph : m_graphs)
        graph->ExportText(aOut, aFormat);
}

void C2DGraphSubSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << SubSetVersion << B32(m_owner != nullptr);
        if (m_owner)
            ar.WriteObject(m_owner);
        ar << static_cast<std::int32_t>(m_graphs.size());
        for (const auto& graph : m_graphs)
        {
            const C2DGraph* stored = graph.get();
            if (!graph->GetRuntimeClass()->m_create)
            {
                // A curve class that cannot be stored goes out as its stored copy.
                std::unique_ptr<C2DGraph> copy(graph->CreateStored());
                if (!copy)
                    ar.ThrowError(CArchiveException::badClass,
                                  std::string("curve of class ") + graph->GetRuntimeClass()->m_name + " cannot be stored");
                copy->SetOwner(this);
                stored = copy.get();
                m_archiveCopies.push_back(std::move(copy));
            }
            ar.WriteObject(stored);
        }
        ar.WriteObject(m_yAxis.get());
        ar << B32(m_yMinFixed) << B32(m_yMaxFixed) << m_innerMargin << m_outerMargin;
        ar << B32(m_numberTextToolTips) << B32(m_axisVisible) << m_title;
        ar << static_cast<std::uint16_t>(m_symbolOpen) << static_cast<std::uint16_t>(m_symbolClose);
        WriteFont(ar, m_symbolFont);
        ar << m_units << B32(m_upperArea) << B32(m_hidden);
        ar << static_cast<std::int32_t>(m_zoom.size());
        for (const auto& z : m_zoom)
            ar << z.yMin << z.yMax;
        return;
    }

    try
    {
        load(ar);
    }
    catch (...)
    {
        // Whoever keeps the subset after a failed read finds it empty but whole.
        m_graphs.clear();
        m_yAxis = std::make_unique<C2DAxis>();
        SetAxisOwner(*m_yAxis, this);
        m_zoom.assign(1, _2D_GRAPHSUBSET_ZOOM_DATA{});
        throw;
    }
}

void C2DGraphSubSet::load(CArchive& ar)
{
    std::uint8_t version = 0;
    ar >> version;
    if (version != SubSetVersion)
        ar.ThrowError(CArchiveException::badSchema, "subset version " + std::to_string(version));
    m_graphs.clear();
    m_yAxis.reset();
    m_zoom.clear();

    m_owner = nullptr;
    if (ReadBool(ar))
    {
        if (ar.PeekObjectReference() == CArchive::RefKind::NewObject)
            ar.ThrowError(CArchiveException::badSchema, "subset owner stored as a new object");
        CObject* owner = ar.ReadObject(nullptr);
        if (!owner || !owner->IsKindOf(C2DGraphSet::GetThisClass()))
            ar.ThrowError(CArchiveException::badSchema, "subset owner that is not a graph set");
        m_owner = static_cast<C2DGraphSet*>(owner);
    }

    std::int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowError(CArchiveException::badSchema, "negative curve count");
    ar.CheckAvailable(std::uint64_t(count) * 2, "curves");
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<C2DGraph> graph;
        switch (ar.PeekObjectReference())
        {
        case CArchive::RefKind::NewObject: graph = ar.ReadOwned<C2DGraph>(); break;
        case CArchive::RefKind::Reference:
            // Only a column chart's partner, read inside that chart's record, comes back here.
            graph = C2DColumnChartSkeleton::ClaimLoadedPartner(static_cast<C2DGraph*>(ar.ReadObject(C2DGraph::GetThisClass())));
            if (!graph)
                ar.ThrowError(CArchiveException::badIndex, "curve " + std::to_string(i) + " listed twice");
            break;
        case CArchive::RefKind::Null: ar.ThrowError(CArchiveException::badSchema, "missing curve");
        }
        graph->SetOwner(this);
        m_graphs.push_back(std::move(graph));
    }

    m_yAxis = ar.ReadOwned<C2DAxis>();
    if (!m_yAxis)
        ar.ThrowError(CArchiveException::badSchema, "subset without its axis");
    SetAxisOwner(*m_yAxis, this);
    m_yMinFixed = ReadBool(ar);
    m_yMaxFixed = ReadBool(ar);
    ar >> m_innerMargin >> m_outerMargin;
    m_numberTextToolTips = ReadBool(ar);
    m_axisVisible = ReadBool(ar);
    ar >> m_title;
    std::uint16_t open = 0, close = 0;
    ar >> open >> close;
    m_symbolOpen = open;
    m_symbolClose = close;
    ReadFont(ar, m_symbolFont);
    ar >> m_units;
    m_upperArea = ReadBool(ar);
    m_hidden = ReadBool(ar);
    std::int32_t levels = 0;
    ar >> levels;
    if (levels < 1)
        ar.ThrowError(CArchiveException::badSchema, "y zoom without a level");
    ar.CheckAvailable(std::uint64_t(levels) * 16, "y zoom levels");
    m_zoom.resize(static_cast<std::size_t>(levels));
    for (auto& z : m_zoom)
        ar >> z.yMin >> z.yMax;
}

// --- C2DGraphSet -----------------------------------------------------------------------------

C2DGraphSet::C2DGraphSet(const CRuntimeClass* aAxisClass)
    : m_titleFont(MakeFont(16, DEFAULT_CHARSET, u"Arial")),
      m_subtitleFont(MakeFont(11, DEFAULT_CHARSET, u"Arial")),
      m_font(MakeFont(10, DEFAULT_CHARSET, u"Arial")),
      m_xAxis(CreateAxis(aAxisClass)),
      m_symbolFont(MakeFont(0, SYMBOL_CHARSET, u"Symbol")),
      m_hiddenColour(GetSysColor(COLOR_GRAYTEXT)),
      m_zoom(1)
{
    for (int i = 0; i < 4; ++i)
        m_lineStyles.push_back(GetStandardLineStyle(i));
    GetGraphBrushCount();  // the shared brushes exist from the first set on
    SetAxisOwner(*m_xAxis, this);
}

C2DGraphSet::~C2DGraphSet()
{
    RemoveAllSubSets();
}

C2DGraphSet* C2DGraphSet::Clone() const
{
    auto copy = std::make_unique<C2DGraphSet>();
    for (C2DGraphSubSet* subset : m_subsets)
    {
        C2DGraphSubSet* clone = subset->Clone();
        clone->SetAutoDelete(true);
        clone->SetOwner(copy.get());
        copy->m_subsets.push_back(clone);
    }
    for (int place = 0; place < 4; ++place)
    {
        const int index = GetSubSetIndex(m_places[place]);
        copy->m_places[place] = index >= 0 ? copy->m_subsets[static_cast<std::size_t>(index)] : nullptr;
    }
    copy->CopyFrom(*this);
    return copy.release();
}

void C2DGraphSet::Assign(const C2DGraphSet& aSource)
{
    if (&aSource == this)
        return;
    // Labels that keep a subset about to go learn where it stood while the set is whole.
    for (std::size_t i = aSource.m_subsets.size(); i < m_subsets.size(); ++i)
        NotifyLabelsPartRemoving(m_subsets[i]);
    for (auto& place : m_places)
        place = nullptr;
    for (int i = 0; i < aSource.GetSubSetCount(); ++i)
    {
        if (i < GetSubSetCount())
            m_subsets[static_cast<std::size_t>(i)]->Assign(*aSource.m_subsets[static_cast<std::size_t>(i)]);
        else
        {
            C2DGraphSubSet* clone = aSource.m_subsets[static_cast<std::size_t>(i)]->Clone();
            clone->SetAutoDelete(true);
            clone->SetOwner(this);
            m_subsets.push_back(clone);
        }
    }
    while (GetSubSetCount() > aSource.GetSubSetCount())
    {
        C2DGraphSubSet* extra = m_subsets.back();
        m_subsets.pop_back();
        if (extra->GetAutoDelete())
            delete extra;
        else
            extra->SetOwner(nullptr);
    }
    for (int place = 0; place < 4; ++place)
    {
        const int index = aSource.GetSubSetIndex(aSource.m_places[place]);
        m_places[place] = index >= 0 ? m_subsets[static_cast<std::size_t>(index)] : nullptr;
    }
    CopyFrom(aSource);
}

void C2DGraphSet::CopyFrom(const C2DGraphSet& aSource)
{
    if (&aSource == this)
        return;
    m_xAxisStrip = aSource.m_xAxisStrip;
    m_upperUpward = aSource.m_upperUpward;
    m_lowerUpward = aSource.m_lowerUpward;
    m_axesFirst = aSource.m_axesFirst;

    freeOwnLineStyles();
    m_lineStyles.clear();
    for (std::size_t i = 0; i < aSource.m_lineStyles.size(); ++i)
    {
        CLineStyle* style = aSource.m_lineStyles[i];
        if (aSource.m_standardStyles && i < 4)
            m_lineStyles.push_back(style);
        else
        {
            m_ownStyles.push_back(std::make_unique<CLineStyle>(*style));
            m_lineStyles.push_back(m_ownStyles.back().get());
        }
    }
    m_standardStyles = aSource.m_standardStyles;
    remapLineStyles(aSource);

    m_title = aSource.m_title;
    m_titleFont = aSource.m_titleFont;
    m_titleAlign = aSource.m_titleAlign;
    m_titleColour = aSource.m_titleColour;
    m_subtitle = aSource.m_subtitle;
    m_subtitleFont = aSource.m_subtitleFont;
    m_subtitleAlign = aSource.m_subtitleAlign;
    m_subtitleColour = aSource.m_subtitleColour;
    m_font = aSource.m_font;
    m_xAxis.reset(aSource.m_xAxis->Clone());
    SetAxisOwner(*m_xAxis, this);
    m_xMinFixed = aSource.m_xMinFixed;
    m_xMaxFixed = aSource.m_xMaxFixed;
    m_xNumberTextToolTips = aSource.m_xNumberTextToolTips;
    m_xGridUpper = aSource.m_xGridUpper;
    m_xGridLower = aSource.m_xGridLower;
    m_xTitle = aSource.m_xTitle;
    m_symbolOpen = aSource.m_symbolOpen;
    m_symbolClose = aSource.m_symbolClose;
    m_symbolFont = aSource.m_symbolFont;
    m_xUnits = aSource.m_xUnits;
    m_zoom = aSource.m_zoom;
    m_showHidden = aSource.m_showHidden;
    m_hiddenColour = aSource.m_hiddenColour;
    m_xAxis->SetRange(m_zoom.back().xMin, m_zoom.back().xMax);
    resetDrawingState();
}

void C2DGraphSet::remapLineStyles(const C2DGraphSet& aSource)
{
    // The copied curves still name the source's styles; they use the copies here.
    std::map<const CLineStyle*, CLineStyle*> copies;
    for (std::size_t i = 0; i < aSource.m_lineStyles.size() && i < m_lineStyles.size(); ++i)
        copies[aSource.m_lineStyles[i]] = m_lineStyles[i];
    for (C2DGraphSubSet* subset : m_subsets)
        for (const auto& graph : subset->GetGraphs())
            if (auto it = copies.find(graph->GetLineStyle()); it != copies.end())
                graph->SetLineStyle(it->second);
}

void C2DGraphSet::resetDrawingState()
{
    m_noSelectionHighlight = false;
    m_curvesOnly = false;
    m_layoutValid = false;
    m_pointMarkShown = false;
    m_markedArea = 0;
}

bool C2DGraphSet::AddSubSet(C2DGraphSubSet* aSubSet, bool aAutoDelete, bool aUpperArea)
{
    if (!aSubSet || GetSubSetIndex(aSubSet) >= 0)
        return false;
    m_subsets.push_back(aSubSet);
    aSubSet->SetOwner(this);
    aSubSet->SetUpperArea(aUpperArea);
    aSubSet->SetAutoDelete(aAutoDelete);
    return true;
}

bool C2DGraphSet::setPlace(int aPlace, C2DGraphSubSet* aSubSet, bool aAutoDelete, bool aUpperArea)
{
    const bool added = aSubSet ? AddSubSet(aSubSet, aAutoDelete, aUpperArea) : false;
    m_places[aPlace] = aSubSet;
    return added;
}

bool C2DGraphSet::SetLeftTopSubSet(C2DGraphSubSet* aSubSet, bool aAutoDelete)
{
    return setPlace(0, aSubSet, aAutoDelete, true);
}

bool C2DGraphSet::SetRightTopSubSet(C2DGraphSubSet* aSubSet, bool aAutoDelete)
{
    return setPlace(1, aSubSet, aAutoDelete, true);
}

bool C2DGraphSet::SetLeftBottomSubSet(C2DGraphSubSet* aSubSet, bool aAutoDelete)
{
    return setPlace(2, aSubSet, aAutoDelete, false);
}

bool C2DGraphSet::SetRightBottomSubSet(C2DGraphSubSet* aSubSet, bool aAutoDelete)
{
    return setPlace(3, aSubSet, aAutoDelete, false);
}

C2DGraphSubSet* C2DGraphSet::GetSubSet(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetSubSetCount())
        throw CInvalidArgException("subset " + std::to_string(aIndex) + " of " + std::to_string(GetSubSetCount()));
    return m_subsets[static_cast<std::size_t>(aIndex)];
}

int C2DGraphSet::GetSubSetIndex(const C2DGraphSubSet* aSubSet) const
{
    auto it = std::find(m_subsets.begin(), m_subsets.end(), aSubSet);
    return aSubSet && it != m_subsets.end() ? static_cast<int>(it - m_subsets.begin()) : -1;
}

C2DGraphSubSet* C2DGraphSet::GetPlacedSubSet(int aPlace) const
{
    return aPlace >= 0 && aPlace < 4 ? m_places[aPlace] : nullptr;
}

int C2DGraphSet::GetPlaceOf(const C2DGraphSubSet* aSubSet) const
{
    for (int place = 0; place < 4; ++place)
        if (aSubSet && m_places[place] == aSubSet)
            return place;
    return -1;
}

void C2DGraphSet::RemoveAllSubSets()
{
    // Labels that keep a subset learn where it stood while the set is whole; the set is empty
    // before the first subset goes.
    for (C2DGraphSubSet* subset : m_subsets)
        NotifyLabelsPartRemoving(subset);
    const std::vector<C2DGraphSubSet*> subsets = std::move(m_subsets);
    m_subsets.clear();
    for (auto& place : m_places)
        place = nullptr;
    for (C2DGraphSubSet* subset : subsets)
    {
        if (subset->GetAutoDelete())
            delete subset;
        else
            subset->SetOwner(nullptr);
    }
}

C2DGraph* C2DGraphSet::FindGraph(int aSerialId) const
{
    for (C2DGraphSubSet* subset : m_subsets)
        for (const auto& graph : subset->GetGraphs())
            if (graph->GetSerialId() == aSerialId)
                return graph.get();
    return nullptr;
}

void C2DGraphSet::AddLineStyle(CLineStyle* aStyle)
{
    if (!aStyle)
        return;
    m_lineStyles.push_back(aStyle);
    bool standard = false;
    for (int i = 0; i < 4; ++i)
        standard = standard || aStyle == GetStandardLineStyle(i);
    if (!standard)
        m_ownStyles.emplace_back(aStyle);
}

void C2DGraphSet::freeOwnLineStyles()
{
    if (m_ownStyles.empty())
        return;
    for (C2DGraphSubSet* subset : m_subsets)
        for (const auto& graph : subset->GetGraphs())
            for (const auto& own : m_ownStyles)
                if (graph->GetLineStyle() == own.get())
                    graph->SetLineStyle(nullptr);
    m_ownStyles.clear();
}

void C2DGraphSet::RemoveAllLineStyles()
{
    freeOwnLineStyles();
    m_lineStyles.clear();
    m_standardStyles = false;
}

CLineStyle* C2DGraphSet::GetLineStyle(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetLineStyleCount())
        throw CInvalidArgException("line style " + std::to_string(aIndex) + " of " + std::to_string(GetLineStyleCount()));
    return m_lineStyles[static_cast<std::size_t>(aIndex)];
}

const LOGFONT* C2DGraphSet::GetDCFont(CDC* aDC)
{
    m_dcFont = m_font;
    if (!aDC)
        return &m_dcFont;
    // −MulDiv(points, pixels per inch, 72), rounded as MulDiv rounds; a height read from a
    // file is held to what a page can show.
    const long long points = std::clamp<long long>(m_font.lfHeight, -kMaxFontPoints, kMaxFontPoints);
    const long long product = points * aDC->GetDeviceCaps(LOGPIXELSY);
    const long long pixels = product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
    CSize size(0, static_cast<int>(-pixels));
    aDC->DPtoLP(&size);
    m_dcFont.lfHeight = size.cy;
    return &m_dcFont;
}

void C2DGraphSet::SetXTitle(const CString& aText)
{
    SplitTitle(aText, m_xTitle, m_xUnits);
}

void C2DGraphSet::SetXGrid(bool aOn)
{
    m_xAxis->SetGrid(aOn);
    m_xGridUpper = m_xGridLower = aOn;
}

void C2DGraphSet::SetXMainGrid(bool aOn)
{
    m_xAxis->SetMainGrid(aOn);
    m_xGridUpper = m_xGridLower = aOn;
}

void C2DGraphSet::SetXAuxGrid(bool aOn)
{
    m_xAxis->SetAuxGrid(aOn);
    m_xGridUpper = m_xGridLower = aOn;
}

int C2DGraphSet::SetXMin(double aMin)
{
    m_zoom.back().xMin = aMin;
    m_xAxis->SetMin(aMin);
    m_xMinFixed = true;
    return GetZoomLevel();
}

int C2DGraphSet::SetXMax(double aMax)
{
    m_zoom.back().xMax = aMax;
    m_xAxis->SetMax(aMax);
    m_xMaxFixed = true;
    return GetZoomLevel();
}

_2D_GRAPHSET_ZOOM_DATA* C2DGraphSet::SetXMinMax(double aMin, double aMax)
{
    m_zoom.back().xMin = aMin;
    m_zoom.back().xMax = aMax;
    m_xAxis->SetRange(aMin, aMax);
    m_xMinFixed = m_xMaxFixed = true;
    return &m_zoom.back();
}

void C2DGraphSet::SetXRange(double aMin, double aMax)
{
    m_zoom.back() = {aMin, aMax, 1.0};
    m_xAxis->SetRange(aMin, aMax);
}

void C2DGraphSet::SetXOriginalRange(double aMin, double aMax)
{
    m_zoom.front().xMin = aMin;
    m_zoom.front().xMax = aMax;
}

void C2DGraphSet::GetXRange(double* aMin, double* aMax) const
{
    if (aMin)
        *aMin = m_zoom.back().xMin;
    if (aMax)
        *aMax = m_zoom.back().xMax;
}

bool C2DGraphSet::ZoomOut()
{
    if (m_zoom.size() <= 1)
        return false;
    m_zoom.pop_back();
    m_xAxis->SetRange(m_zoom.back().xMin, m_zoom.back().xMax);
    for (C2DGraphSubSet* subset : m_subsets)
        subset->ZoomOut();
    return true;
}

bool C2DGraphSet::ZoomReset()
{
    if (m_zoom.size() <= 1)
        return false;
    m_zoom.resize(1);
    m_xAxis->SetRange(m_zoom.front().xMin, m_zoom.front().xMax);
    for (C2DGraphSubSet* subset : m_subsets)
        subset->ZoomReset();
    return true;
}

const _2D_GRAPHSET_ZOOM_DATA& C2DGraphSet::GetZoomEntry(int aIndex) const
{
    if (aIndex < 0 || aIndex > GetZoomLevel())
        throw CInvalidArgException("x zoom level " + std::to_string(aIndex));
    return m_zoom[static_cast<std::size_t>(aIndex)];
}

void C2DGraphSet::PushXZoom(const _2D_GRAPHSET_ZOOM_DATA& aEntry)
{
    m_zoom.push_back(aEntry);
    m_xAxis->SetRange(aEntry.xMin, aEntry.xMax);
}

bool C2DGraphSet::CanLogX() const
{
    return std::all_of(m_zoom.begin(), m_zoom.end(), [](const auto& z) { return z.xMin > 0; });
}

int C2DGraphSet::GetSelectedCount() const
{
    int count = 0;
    for (C2DGraphSubSet* subset : m_subsets)
        count += subset->GetSelectedCount();
    return count;
}

void C2DGraphSet::DeselectAll()
{
    for (C2DGraphSubSet* subset : m_subsets)
        subset->DeselectAll();
}

void C2DGraphSet::MarkXorGraphsChanged()
{
    for (C2DGraphSubSet* subset : m_subsets)
        for (const auto& graph : subset->GetGraphs())
            if (graph->GetDrawMode() == R2_XORPEN)
                graph->SetSelectionChanged(true);
}

void C2DGraphSet::Serialize(CArchive& ar)
{
    CLabelData::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << SetVersion << B32(m_standardStyles);
        const std::size_t first = m_standardStyles ? std::min<std::size_t>(4, m_lineStyles.size()) : 0;
        ar << static_cast<std::int32_t>(m_lineStyles.size() - first);
        for (std::size_t i = first; i < m_lineStyles.size(); ++i)
            ar.WriteObject(m_lineStyles[i]);
        ar << static_cast<std::int32_t>(m_subsets.size());
        for (C2DGraphSubSet* subset : m_subsets)
            ar.WriteObject(subset);
        for (C2DGraphSubSet* place : m_places)
        {
            ar << B32(place != nullptr);
            if (place)
                ar.WriteObject(place);
        }
        ar << B32(m_xAxisStrip) << B32(m_upperUpward) << B32(m_lowerUpward) << B32(m_axesFirst);
        ar << m_title;
        WriteFont(ar, m_titleFont);
        ar << static_cast<std::int32_t>(m_titleAlign) << static_cast<std::uint32_t>(m_titleColour);
        ar << m_subtitle;
        WriteFont(ar, m_subtitleFont);
        ar << static_cast<std::int32_t>(m_subtitleAlign) << static_cast<std::uint32_t>(m_subtitleColour);
        WriteFont(ar, m_font);
        ar.WriteObject(m_xAxis.get());
        ar << B32(m_xMinFixed) << B32(m_xMaxFixed) << B32(m_xNumberTextToolTips) << B32(m_xGridUpper)
           << B32(m_xGridLower);
        ar << m_xTitle << static_cast<std::uint16_t>(m_symbolOpen) << static_cast<std::uint16_t>(m_symbolClose);
        WriteFont(ar, m_symbolFont);
        ar << m_xUnits << B32(m_showHidden) << static_cast<std::uint32_t>(m_hiddenColour);
        ar << static_cast<std::int32_t>(m_zoom.size());
        for (const auto& z : m_zoom)
            ar << z.xMin << z.xMax << z.ratio;
        return;
    }

    try
    {
        load(ar);
    }
    catch (...)
    {
        // Whoever keeps the set after a failed read finds it empty but whole.
        RemoveAllSubSets();
        freeOwnLineStyles();
        m_lineStyles.clear();
        m_standardStyles = true;
        for (int i = 0; i < 4; ++i)
            m_lineStyles.push_back(GetStandardLineStyle(i));
        m_xAxis = std::make_unique<C2DAxis>();
        SetAxisOwner(*m_xAxis, this);
        m_zoom.assign(1, _2D_GRAPHSET_ZOOM_DATA{});
        throw;
    }
}

void C2DGraphSet::load(CArchive& ar)
{
    std::uint8_t version = 0;
    ar >> version;
    if (version != SetVersion)
        ar.ThrowError(CArchiveException::badSchema, "graph set version " + std::to_string(version));
    RemoveAllSubSets();
    freeOwnLineStyles();
    m_lineStyles.clear();
    m_xAxis.reset();
    m_zoom.clear();

    m_standardStyles = ReadBool(ar);
    if (m_standardStyles)
        for (int i = 0; i < 4; ++i)
            m_lineStyles.push_back(GetStandardLineStyle(i));
    std::int32_t styles = 0;
    ar >> styles;
    if (styles < 0)
        ar.ThrowError(CArchiveException::badSchema, "negative line-style count");
    ar.CheckAvailable(std::uint64_t(styles) * 2, "line styles");
    for (std::int32_t i = 0; i < styles; ++i)
    {
        std::unique_ptr<CLineStyle> style = ar.ReadOwned<CLineStyle>();
        if (!style)
            ar.ThrowError(CArchiveException::badSchema, "missing line style");
        m_lineStyles.push_back(style.get());
        m_ownStyles.push_back(std::move(style));
    }

    std::int32_t subsets = 0;
    ar >> subsets;
    if (subsets < 0)
        ar.ThrowError(CArchiveException::badSchema, "negative subset count");
    ar.CheckAvailable(std::uint64_t(subsets) * 2, "subsets");
    for (std::int32_t i = 0; i < subsets; ++i)
    {
        std::unique_ptr<C2DGraphSubSet> subset;
        if (ar.PeekObjectReference() == CArchive::RefKind::Reference)
        {
            // A legend of this set, stored in its list of labels, may have read the subset first.
            CObject* earlier = ar.ReadObject(C2DGraphSubSet::GetThisClass());
            subset.reset(static_cast<C2DGraphSubSet*>(labelpage::TakeHeld(earlier).release()));
            if (!subset || subset->GetOwner() != this)
                ar.ThrowError(CArchiveException::badIndex, "subset that belongs elsewhere");
        }
        else
            subset = ar.ReadOwned<C2DGraphSubSet>();
        if (!subset)
            ar.ThrowError(CArchiveException::badSchema, "missing subset");
        subset->SetAutoDelete(true);
        subset->SetOwner(this);
        m_subsets.push_back(subset.release());
    }
    for (auto& place : m_places)
    {
        place = nullptr;
        if (!ReadBool(ar))
            continue;
        if (ar.PeekObjectReference() == CArchive::RefKind::NewObject)
            ar.ThrowError(CArchiveException::badSchema, "axis place holding a subset of no list");
        CObject* object = ar.ReadObject(nullptr);
        if (object && object->IsKindOf(C2DGraphSubSet::GetThisClass()))
        {
            place = static_cast<C2DGraphSubSet*>(object);
            if (GetSubSetIndex(place) < 0)
                ar.ThrowError(CArchiveException::badSchema, "axis place naming a subset of another set");
        }
    }
    m_xAxisStrip = ReadBool(ar);
    m_upperUpward = ReadBool(ar);
    m_lowerUpward = ReadBool(ar);
    m_axesFirst = ReadBool(ar);
    std::int32_t  align = 0;
    std::uint32_t colour = 0;
    ar >> m_title;
    ReadFont(ar, m_titleFont);
    ar >> align >> colour;
    m_titleAlign = static_cast<unsigned>(align);
    m_titleColour = colour;
    ar >> m_subtitle;
    ReadFont(ar, m_subtitleFont);
    ar >> align >> colour;
    m_subtitleAlign = static_cast<unsigned>(align);
    m_subtitleColour = colour;
    ReadFont(ar, m_font);
    m_xAxis = ar.ReadOwned<C2DAxis>();
    if (!m_xAxis)
        ar.ThrowError(CArchiveException::badSchema, "graph set without its x axis");
    SetAxisOwner(*m_xAxis, this);
    m_xMinFixed = ReadBool(ar);
    m_xMaxFixed = ReadBool(ar);
    m_xNumberTextToolTips = ReadBool(ar);
    m_xGridUpper = ReadBool(ar);
    m_xGridLower = ReadBool(ar);
    ar >> m_xTitle;
    std::uint16_t open = 0, close = 0;
    ar >> open >> close;
    m_symbolOpen = open;
    m_symbolClose = close;
    ReadFont(ar, m_symbolFont);
    ar >> m_xUnits;
    m_showHidden = ReadBool(ar);
    ar >> colour;
    m_hiddenColour = colour;
    std::int32_t levels = 0;
    ar >> levels;
    if (levels < 1)
        ar.ThrowError(CArchiveException::badSchema, "x zoom without a level");
    ar.CheckAvailable(std::uint64_t(levels) * 24, "x zoom levels");
    m_zoom.resize(static_cast<std::size_t>(levels));
    for (auto& z : m_zoom)
        ar >> z.xMin >> z.xMax >> z.ratio;
    resetDrawingState();
}
