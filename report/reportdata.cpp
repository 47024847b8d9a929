#include "report/reportdata.h"

#include "report/reporttext.h"

#include <algorithm>

namespace ZEBReports::XmlParser
{
void CReportData::AddLanguage(const CString& aLanguage)
{
    m_values.try_emplace(aLanguage);
    m_pictures.try_emplace(aLanguage);
}

bool CReportData::HasLanguage(const CString& aLanguage) const
{
    return m_values.contains(aLanguage);
}

void CReportData::HideId(const CString& aId)
{
    if (!aId.IsEmpty())
        m_hidden.push_back(aId);
}

bool CReportData::IsVisible(const CString& aId) const
{
    return !aId.IsEmpty() && std::find(m_hidden.begin(), m_hidden.end(), aId) == m_hidden.end();
}

void CReportData::addValue(const CString& aLanguage, const CString& aId, const CString& aValue)
{
    const auto language = m_values.find(aLanguage);
    if (language != m_values.end())
        language->second[aId].push_back(aValue);
}

void CReportData::SetText(const CString& aId, const CString& aText)
{
    for (auto& [language, values] : m_values)
        addValue(language, aId, aText);
}

void CReportData::SetNumber(const CString& aId, double aValue, int aIntDigits, int aDecimals)
{
    SetText(aId, CFormatStringEx(L"%*.*f", aIntDigits + aDecimals + 1, aDecimals, aValue));
}

void CReportData::SetList(const CString& aLanguage, const CString& aId, const std::vector<CString>& aList)
{
    const auto language = m_values.find(aLanguage);
    if (language == m_values.end())
        return;
    std::vector<CString>& values = language->second[aId];
    values.insert(values.end(), aList.begin(), aList.end());
}

void CReportData::SetImage(const CString& aLanguage, const CString& aId, const CString& aPath)
{
    if (aLanguage.IsEmpty() || aId.IsEmpty() || aPath.IsEmpty())
        return;
    const auto language = m_pictures.find(aLanguage);
    if (language != m_pictures.end())
        language->second[aId] = aPath;
}

CReportData& CReportData::AddInstance(const CString& aBlockId)
{
    auto instance = std::make_unique<CReportData>();
    for (const auto& [language, values] : m_values)
        instance->AddLanguage(language);
    return *m_instances[aBlockId].emplace_back(std::move(instance));
}

std::vector<const CReportData*> CReportData::GetInstances(const CString& aBlockId) const
{
    std::vector<const CReportData*> instances;
    if (const auto found = m_instances.find(aBlockId); found != m_instances.end())
        for (const std::unique_ptr<CReportData>& instance : found->second)
            instances.push_back(instance.get());
    return instances;
}

CString CReportData::GetImage(const CString& aLanguage, const CString& aId) const
{
    const auto language = m_pictures.find(aLanguage);
    if (language == m_pictures.end())
        return {};
    const auto picture = language->second.find(aId);
    return picture == language->second.end() ? CString() : picture->second;
}

int CReportData::GetValueCount(const CString& aLanguage, const CString& aId) const
{
    const auto language = m_values.find(aLanguage);
    if (language == m_values.end())
        return 0;
    const auto values = language->second.find(aId);
    return values == language->second.end() ? 0 : static_cast<int>(values->second.size());
}

CString CReportData::GetValue(const CString& aLanguage, const CString& aId, int aIndex) const
{
    const auto language = m_values.find(aLanguage);
    if (language == m_values.end())
        return aId;
    const auto values = language->second.find(aId);
    if (values == language->second.end())
        return aId;
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= values->second.size())
        return {};
    return values->second[static_cast<std::size_t>(aIndex)];
}
} // namespace ZEBReports::XmlParser
