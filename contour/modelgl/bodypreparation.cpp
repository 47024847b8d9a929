#include "contour/modelgl/bodypreparation.h"

#include <cstdio>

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

} // namespace ContourSpace
