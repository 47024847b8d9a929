// Fixtures the shell's window-free tests share: settings in memory and a temporary folder.
#pragma once

#include "app/core/appsettings.h"
#include "tempfolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

/// Settings in memory; numbers and texts are distinct kinds as in the real store.
class CMemoryStore : public ISettingsStore
{
public:
    std::optional<CString> ReadText(const CString& aKey, const CString& aName) override
    {
        auto it = m_texts.find((aKey + L"/" + aName).str());
        return it == m_texts.end() ? std::nullopt : std::optional<CString>(it->second);
    }
    std::optional<std::uint32_t> ReadNumber(const CString& aKey, const CString& aName) override
    {
        auto it = m_numbers.find((aKey + L"/" + aName).str());
        return it == m_numbers.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
    }
    void WriteText(const CString& aKey, const CString& aName, const CString& aText) override
    {
        m_texts[(aKey + L"/" + aName).str()] = aText;
    }
    void WriteNumber(const CString& aKey, const CString& aName, std::uint32_t aValue) override
    {
        m_numbers[(aKey + L"/" + aName).str()] = aValue;
    }
    CString text(const wchar_t* aName) { return m_texts[(GetRegistryPathKey() + L"/" + aName).str()]; }
    std::map<std::wstring, CString>       m_texts;
    std::map<std::wstring, std::uint32_t> m_numbers;
};
