// What the mesh and macro bodies give their snap targets.
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/snapping.h"

namespace ContourSpace
{

void CBodyMesh::FillSnapSource(CSnapSource& aOut) const
{
    // The outline belongs to the preparation thread until it ends.
    if (!IsPrepared())
        return;
    aOut.nodes = m_nodes.get();
    aOut.loops = &m_outline;
    aOut.elements = m_elements.get();
    aOut.showNodes = m_showNodes;
    aOut.showOutline = m_showOutline;
    aOut.showElements = m_showElements;
}

void CBodyMacro::FillSnapSource(CSnapSource& aOut) const
{
    if (!IsPrepared())
        return;
    aOut.nodes = m_nodes.get();
    aOut.loops = &m_outline;
    aOut.elementGroups = m_macroElements.get();
    aOut.macroElements = m_macroElements.get();
    aOut.macroEdges = m_macroEdges.get();
    aOut.geometry = GetSourceGeometry();
    aOut.showNodes = GetShowNodes();
    aOut.showOutline = GetShowOutline();
    aOut.showElements = GetShowElements();
    aOut.showMacroEdges = GetShowMacroEdges();
}

} // namespace ContourSpace
