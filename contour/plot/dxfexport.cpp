#include "contour/plot/dxfexport.h"

#include "contour/model/mesh.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/plothost.h"
#include "contour/plot/dxfwriter.h"
#include "contour/plot/useroptions.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

#include <mutex>

namespace ContourSpace
{

namespace
{
constexpr std::uint32_t kDxfNotWritten = 10460;  // "Výkres DXF %s se nepodařilo zapsat."

bool WriteTables(CDxfWriter& aWriter)
{
    CDxfLineType continuous;
    continuous.name = L"Continuous";
    continuous.description = L"Solid line";
    CDxfLineType dashDot;
    dashDot.name = L"DASHDOT2";
    dashDot.description = L"Dash dot (.5x) _._._._._._._._._._._._._._._.";
    dashDot.totalLength = 0.5;
    dashDot.elements = {0.25, -0.125, 0.0, -0.125};

    CDxfTextStyle style;
    style.name = L"Style1";
    style.fontFile = L"TIMES.TTF";
    style.widthFactor = 1.0;
    style.lastHeight = 0.3;

    CDxfDimStyle dimension;
    dimension.name = L"DIM1";
    dimension.arrowBlock = L"ClosedFilled";
    dimension.textStyle = L"Style1";
    dimension.arrowSize = 0.18;
    dimension.extension = 0.0625;
    dimension.textHeight = 0.09;

    bool ok = aWriter.DxfBeginSection(CDxfWriter::kSectionTables);
    ok = ok && aWriter.DxfBeginTable(CDxfWriter::kTableLineType) && aWriter.DxfLineType(continuous) &&
         aWriter.DxfLineType(dashDot) && aWriter.DxfEndTable();
    ok = ok && aWriter.DxfBeginTable(CDxfWriter::kTableLayer);
    for (int n = 1; ok && n <= 4; ++n)
        ok = aWriter.DxfLayer(CString(L"Layer") + CString(std::to_wstring(n).c_str()), n, L"Continuous");
    ok = ok && aWriter.DxfEndTable();
    ok = ok && aWriter.DxfBeginTable(CDxfWriter::kTableStyle) && aWriter.DxfTextStyle(style) &&
         aWriter.DxfEndTable();
    ok = ok && aWriter.DxfBeginTable(CDxfWriter::kTableDimStyle) && aWriter.DxfDimStyle(dimension) &&
         aWriter.DxfEndTable();
    return ok && aWriter.DxfEndSection();
}

bool WriteLoops(CDxfWriter& aWriter, const CBodyMesh& aBody, double f)
{
    std::lock_guard lock(aBody.GetLock());
    const CMeshNodes* nodes = aBody.GetNodes();
    if (!nodes || !aBody.IsPrepared())
        return true;
    auto line = [&](int a, int b) {
        const CDblPoint p = nodes->GetPoint(a);
        const CDblPoint q = nodes->GetPoint(b);
        return aWriter.DxfLine(p.x * f, p.y * f, q.x * f, q.y * f);
    };
    for (const tag_EDGES& loop : aBody.GetOutline())
    {
        if (loop.edges.empty())
            continue;
        if (!line(loop.edges.front().firstNode, loop.edges.back().secondNode))
            return false;
        for (const tag_SUBEDGE& edge : loop.edges)
            if (!line(edge.firstNode, edge.secondNode))
                return false;
    }
    return true;
}
} // namespace

bool WriteBodyOutlines(CDxfWriter& aWriter, const IPlotHost& aPlot, double aLengthFactor)
{
    bool ok = aWriter.DxfBeginSection(CDxfWriter::kSectionHeader) && aWriter.DxfEndSection();
    ok = ok && WriteTables(aWriter);
    ok = ok && aWriter.DxfBeginSection(CDxfWriter::kSectionEntities) && aWriter.DxfSetLayer(L"Layer2");
    for (int i = 0; ok && i < aPlot.GetBodyCount(); ++i)
    {
        const auto* body = dynamic_cast<const CBodyMesh*>(aPlot.GetBodyAt(i));
        if (body && body->IsVisible())
            ok = WriteLoops(aWriter, *body, aLengthFactor);
    }
    return ok && aWriter.DxfEndSection();
}

bool ExportBodyOutlinesDxf(const IPlotHost& aPlot, const CUserOptions& aOptions, const std::filesystem::path& aPath)
{
    CString reason;
    try
    {
        CDxfWriter writer;
        if (writer.DxfOpen(aPath) && WriteBodyOutlines(writer, aPlot, aOptions.GetLengthFactor()) &&
            writer.DxfClose())
            return true;
        reason = L"the drawing's sections could not be written in order";
    }
    catch (const CFileException& e)
    {
        reason = CString::FromUtf8(e.m_detail.empty() ? std::string(e.what()) : e.m_detail);
    }
    catch (const CException& e)
    {
        reason = CString::FromUtf8(e.what());
    }
    Prompts().PromptFailure(kDxfNotWritten, {CString::FromUtf8(aPath.string())}, reason);
    return false;
}

} // namespace ContourSpace
