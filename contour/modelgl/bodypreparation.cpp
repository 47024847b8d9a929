#include "contour/modelgl/bodypreparation.h"

#include "contour/model/outlineextract.h"

#include <cstdio>
#include <memory>

namespace ContourSpace
{

void CBodyPreparation::Stop()
{
    if (!m_thread.joinable())
        return;
    m_thread.request_stop();
    m_thread.join();
}

void CBodyPreparation::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CBodyPreparation::ReportFailure(const std::string& aWhat)
{
    std::fprintf(stderr, "kalorix: %s\n", aWhat.c_str());
}

void StartOutlinePreparation(CBodyPreparation& aPreparation, std::recursive_mutex& aLock,
                             const CMeshElements& aElements, const CMeshNodes& aNodes,
                             std::function<void(std::vector<tag_EDGES>&&)> aInstall, std::function<void()> aNotify)
{
    auto elements = std::make_shared<const CMeshElements>(aElements);
    auto nodes = std::make_shared<const CMeshNodes>(aNodes);
    aPreparation.Start<std::vector<tag_EDGES>>(
        aLock, [elements, nodes](std::stop_token) { return ExtractOutline(*elements, *nodes); }, std::move(aInstall),
        std::move(aNotify));
}

} // namespace ContourSpace
