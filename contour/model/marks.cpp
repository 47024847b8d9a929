#include "contour/model/marks.h"

#include "platform/exceptions.h"

#include <string>

namespace ContourSpace
{

void CMarkManager::SetViewport(const CWin& aWin)
{
    m_win = aWin;
    for (const auto& mark : m_marks)
        mark->SetViewport(m_win);
}

CBaseMark* CMarkManager::AddMark(std::unique_ptr<CBaseMark> aMark)
{
    aMark->SetViewport(m_win);
    m_marks.push_back(std::move(aMark));
    return m_marks.back().get();
}

CBaseMark* CMarkManager::GetMark(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetCount())
        throw CInvalidArgException("mark index " + std::to_string(aIndex) + " of " + std::to_string(GetCount()));
    return m_marks[size_t(aIndex)].get();
}

CBaseMark* CMarkManager::FindMark(const void* aMark) const
{
    for (const auto& mark : m_marks)
        if (mark.get() == aMark)
            return mark.get();
    return nullptr;
}

} // namespace ContourSpace
