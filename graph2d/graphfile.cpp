/*
 * Writes curves or a whole graph set as Windows-1250 text or as a binary archive, and brings
 * curves from either form back into a graph set. Reading takes two stages: ReadGraphArchive or
 * ReadGraphText appends curves, grouped by axis, to a list that owns them, and TakeOverImport
 * later moves chosen curves from a pool of owners into subsets of the set. Until that second stage
 * the set is untouched, so a reader that throws leaves it as it was. Both readers append as they
 * go, so whatever was read before an exception stays in the caller's list.
 */
#include "graph2d/graphfile.h"

#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/numberformat.h"

#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/prompt.h"
#include "platform/unicode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace
{
/// "\n" becomes CR LF and the text Windows-1250.
std::string ToFileText(const CString& aText)
{
    // Converting first means the loop works on single bytes. The input is expected to hold bare
    // line feeds, since each one gets a CR in front.
    std::string bytes = WideToAnsi(aText);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Decides how ReadGraphText decodes a file: a single malformed sequence makes the whole file count
// as ANSI. Plain ASCII passes, and so does empty input.
bool IsValidUtf8(std::span<const std::uint8_t> aData)
{
    std::size_t i = 0;
    while (i < aData.size())
    {
        const std::uint8_t c = aData[i];
        int                extra = 0;
        std::uint32_t      cp = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes and the top bits of the code point.
        // C4 8D, for example, starts with 4 and becomes (4 << 6) | 0x0D = 0x10D. A continuation
        // byte in lead position matches no case and fails.
        if ((c & 0xE0) == 0xC0)
            extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, cp = c & 0x07;
        else
            return false;
        // The last byte of the sequence is at i + extra, so a sequence cut off by the end of the
        // data is refused before it is read.
        if (i + extra >= aData.size())
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            if ((aData[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (aData[i + k] & 0x3F);
        }
        // Smallest code point for each count of extra bytes. It rejects overlong forms: C0 80
        // decodes to 0, which is below 0x80.
        static const std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Also removes the CR that stays at the end of a line when CR LF text is split at the line feed.
CString Trimmed(const std::wstring& aLine)
{
    CString line(aLine);
    line.Trim();
    return line;
}

// ReadGraphText wraps its index into this table with a literal 6, so the two must change together.
constexpr COLORREF kImportColours[] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                       RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 0)};
} // namespace

// Equal names are passed over, so a new one lands behind them and duplicates keep their order.
// With "a", "B" in the list, "A" gets position 1. The list must already be sorted without regard
// to case.
std::size_t SortedInsertPosition(const std::vector<CString>& aNames, const CString& aName)
{
    std::size_t at = 0;
    while (at < aNames.size() && aNames[at].CompareNoCase(aName) <= 0)
        ++at;
    return at;
}

// Subsets keep the set's order and curves are sorted by name within each. The pointers are
// borrowed: the subsets still own the curves.
std::vector<C2DGraph*> CurvesInTreeOrder(const C2DGraphSet& aSet, bool aSelectedOnly)
{
    std::vector<C2DGraph*> out;
    for (int s = 0; s < aSet.GetSubSetCount(); ++s)
    {
        std::vector<C2DGraph*> curves;
        std::vector<CString>   names;
        for (const auto& graph : aSet.GetSubSet(s)->GetGraphs())
        {
            if (aSelectedOnly && !graph->IsSelected())
                continue;
            // The names list runs parallel to the curves, so both insertions must use the same
            // position.
            const std::size_t at = SortedInsertPosition(names, graph->GetName());
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), graph->GetName());
            curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(at), graph.get());
        }
        out.insert(out.end(), curves.begin(), curves.end());
    }
    return out;
}

std::string WriteGraphText(const std::vector<const C2DGraph*>& aGraphs, int aFormat)
{
    CString text;
    if (aFormat == 2)
        text += CString::FromUtf8(std::to_string(aGraphs.size()) + "\n");
    for (const C2DGraph* graph : aGraphs)
    {
        CString block;
        graph->ExportText(block, aFormat);
        text += block;
    }
    return ToFileText(text);
}

std::string WriteGraphSetText(const C2DGraphSet& aSet, int aFormat)
{
    CString text;
    aSet.ExportText(text, aFormat);
    return ToFileText(text);
}

std::vector<std::uint8_t> WriteGraphArchive(const std::vector<const C2DGraph*>& aGraphs)
{
    CArchive ar;
    ar << static_cast<std::int32_t>(aGraphs.size());
    std::vector<std::unique_ptr<C2DGraph>> copies;  // freed once the archive is written
    for (const C2DGraph* graph : aGraphs)
    {
        ar << (graph->GetOwner() ? graph->GetOwner()->GetTitle() : CString());
        const C2DGraph* stored = graph;
        // A class without a creation function could not be built again on reading, so a storable
        // copy goes into the archive in its place.
        if (!graph->GetRuntimeClass()->m_create)
        {
            copies.emplace_back(graph->CreateStored());
            if (!copies.back())
                ar.ThrowError(CArchiveException::badClass,
                              std::string("curve of class ") + graph->GetRuntimeClass()->m_name + " cannot be stored");
            copies.back()->SetOwner(graph->GetOwner());
            stored = copies.back().get();
        }
        ar.WriteObject(stored);
    }
    return ar.TakeBuffer();
}

void ReadGraphArchive(std::span<const std::uint8_t> aData, const std::string& aFileName,
                      std::vector<SImportedAxis>& aOut)
{
    CArchive     ar(aData, aFileName);
    std::int32_t count = 0;
    ar >> count;
    // A curve takes at least a text mark and a class tag.
    if (count < 0)
        ar.ThrowError(CArchiveException::badSchema, "curve count " + std::to_string(count));
    // The negative check has to come first, because the cast would turn -1 into a huge number. A
    // damaged count then fails here instead of partway through the loop; 1000 curves need at least
    // 6000 bytes.
    ar.CheckAvailable(static_cast<std::uint64_t>(count) * 6, "curves");
    bool first = true;
    for (std::int32_t i = 0; i < count; ++i)
    {
        CString title;
        ar >> title;
        std::unique_ptr<C2DGraph> graph = ar.ReadOwned<C2DGraph>();
        if (!graph)
            ar.ThrowError(CArchiveException::badClass, "no curve");
        // Only neighbouring curves with the same title share an axis: titles A, A, B, A give three
        // axes. The first curve opens a new one even if the list already ends with that title, so
        // separate imports do not mix.
        if (first || aOut.empty() || aOut.back().title != title)
            aOut.push_back({title, {}});
        first = false;
        aOut.back().curves.push_back(std::move(graph));
    }
}

// Reads blocks separated by blank lines: a header, then one x y pair per line. All curves of the
// file go into one axis.
void ReadGraphText(std::span<const std::uint8_t> aData, const std::string& aFileName,
                   std::vector<SImportedAxis>& aOut)
{
    const std::string_view bytes(reinterpret_cast<const char*>(aData.data()), aData.size());
    const std::wstring     text = IsValidUtf8(aData) ? Utf8ToWide(bytes) : AnsiToWide(bytes).str();
    std::vector<std::wstring> lines;
    {
        std::size_t start = 0;
        // The <= lets empty text, or text ending in a line feed, yield a final empty line. After
        // the last piece start is size + 1, which ends the loop.
        while (start <= text.size())
        {
            std::size_t end = text.find(L'\n', start);
            if (end == std::wstring::npos)
                end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    auto fail = [&](const std::string& aDetail) {
        throw CArchiveException(CArchiveException::badSchema, aFileName, aDetail);
    };
    const wchar_t separator = GetGraphDecimalSeparator();
    SImportedAxis* root = nullptr;
    int            colour = 0;
    std::size_t    i = 0;
    while (i < lines.size())
    {
        CString header = Trimmed(lines[i]);
        if (header.IsEmpty())
        {
            ++i;
            continue;
        }
        // The name is what follows the first space; a tab counts only in a header without spaces.
        // "1 Pressure" gives "Pressure". As the header is trimmed, something always follows the
        // separator.
        int at = header.Find(L' ');
        if (at < 0)
            at = header.Find(L'\t');
        if (at < 0)
            fail("line " + std::to_string(i + 1) + ": a block header needs a space or a tab");
        CString name = header.Mid(at + 1);
        name.TrimLeft();
        ++i;
        // Checked before the array is allocated, so failing here has nothing to free. It also
        // guarantees that each curve gets at least one point.
        if (i >= lines.size() || Trimmed(lines[i]).IsEmpty())
            fail("line " + std::to_string(i + 1) + ": a block needs points");
        auto* points = new CObArray;
        auto  freePoints = [&] {
            for (int k = 0; k < points->GetSize(); ++k)
                delete points->GetAt(k);
            delete points;
        };
        for (; i < lines.size(); ++i)
        {
            const CString line = Trimmed(lines[i]);
            if (line.IsEmpty())
                break;
            std::size_t pos = 0;
            double      x = 0, y = 0;
            if (!ScanGraphNumber(line.str(), pos, x, separator) || !ScanGraphNumber(line.str(), pos, y, separator))
            {
                // The points still belong to this function, and fail throws, so they must be freed
                // first.
                freePoints();
                fail("line " + std::to_string(i + 1) + ": two numbers expected");
            }
            points->Add(new C2DPoint(x, y));
        }
        // Created only once a block has been read completely, and titled after the first curve.
        // The pointer stays valid because nothing more is added to aOut afterwards.
        if (!root)
        {
            aOut.push_back({name, {}});
            root = &aOut.back();
        }
        _2D_GRAPH_DATA data;
        data.name = name;
        data.points = points;
        data.ownPoints = true;
        data.colour = kImportColours[colour];
        colour = (colour + 1) % 6;
        auto chart = std::make_unique<C2DLineChart>();
        chart->Init(data);
        root->curves.push_back(std::move(chart));
    }
}

void TakeOverImport(C2DGraphSet& aSet, const std::vector<SImportTarget>& aTargets,
                    std::vector<std::unique_ptr<C2DGraph>>& aPool)
{
    std::map<const CLineStyle*, CLineStyle*> pairs;  // imported style -> the set's style
    for (const SImportTarget& target : aTargets)
    {
        // Skipped before a subset is made, so a target without curves adds no empty axis to the
        // set.
        if (target.curves.empty())
            continue;
        C2DGraphSubSet* subset = target.subset;
        if (!subset)
        {
            subset = new C2DGraphSubSet;
            subset->SetTitle(target.title);
            aSet.AddSubSet(subset, true, true);
            // Two separate checks, so one new subset can fill both places when the set has
            // neither.
            if (!aSet.GetLeftTopSubSet())
                aSet.SetLeftTopSubSet(subset, true);
            if (!aSet.GetRightTopSubSet())
                aSet.SetRightTopSubSet(subset, true);
        }
        for (C2DGraph* curve : target.curves)
        {
            auto owned = std::find_if(aPool.begin(), aPool.end(), [&](const auto& p) { return p.get() == curve; });
            if (owned == aPool.end())
                continue;  // not an imported curve, or taken already
            if (CLineStyle* style = curve->GetLineStyle())
            {
                // Each imported style is compared with the set's styles once; later curves sharing
                // it reuse the result, so the set gets at most one copy of it.
                auto pair = pairs.find(style);
                if (pair == pairs.end())
                {
                    CLineStyle* match = nullptr;
                    for (int s = 0; s < aSet.GetLineStyleCount() && !match; ++s)
                        if (aSet.GetLineStyle(s)->IsEqual(*style))
                            match = aSet.GetLineStyle(s);
                    if (!match)
                    {
                        // The set owns its styles: it gets a copy, and the curve's own one is
                        // freed with the last curve that uses it.
                        match = new CLineStyle(*style);
                        aSet.AddLineStyle(match);
                    }
                    pair = pairs.emplace(style, match).first;
                }
                curve->SetLineStyle(pair->second);
            }
            // Ownership passes to the subset before the entry is erased, so erasing destroys an
            // empty pointer and not the curve.
            subset->AttachGraph(owned->release());
            aPool.erase(owned);
        }
    }
}
