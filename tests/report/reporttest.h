// Shared pieces of the report suites: a fresh temporary folder per test and file helpers.
#pragma once

#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

/// A fresh folder under the temporary folder, removed at the end of the test.
class ReportFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path() /
                 ("kalorix_report_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_root, error);
    }
    std::filesystem::path write(const std::string& aName, const std::string& aText) const
    {
        const std::filesystem::path path = m_root / aName;
        std::ofstream(path, std::ios::binary) << aText;
        return path;
    }
    std::filesystem::path m_root;
};

inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Every file under aFolder, by its path relative to aFolder, with its bytes.
inline std::map<std::string, std::vector<unsigned char>> FilesUnder(const std::filesystem::path& aFolder)
{
    std::map<std::string, std::vector<unsigned char>> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(aFolder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), aFolder).string()] = ReadBytes(entry.path());
    return files;
}

/// The text of a UTF-16LE file after its byte-order mark, as UTF-8; empty without the mark.
inline std::string ReadUtf16File(const std::filesystem::path& aPath)
{
    const std::vector<unsigned char> bytes = ReadBytes(aPath);
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)
        return {};
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return WideToUtf8(Utf16ToWide(units));
}

/// aText written as UTF-16LE with its byte-order mark.
inline void WriteUtf16(const std::filesystem::path& aPath, const std::string& aText)
{
    std::ofstream out(aPath, std::ios::binary);
    out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    for (const char16_t unit : WideToUtf16(Utf8ToWide(aText)))
        out.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
}

/// aText (UTF-8) as a segment of a URL's path, written here as a browser expects it: every
/// byte but the letters, digits and "-._~" as "%XX".
inline std::string UrlSegment(const std::string& aText)
{
    std::string url;
    for (const unsigned char c : aText)
    {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            url += static_cast<char>(c);
        else
        {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            url += escape;
        }
    }
    return url;
}

/// The references (every src and href) of the page aPage (UTF-16LE), each resolved as a
/// browser resolves a relative URL: its character references read, what follows a "#" (a
/// fragment) or a "?" (a query) dropped, its "%XX" decoded, relative to the page's folder.
inline std::vector<std::pair<std::string, std::filesystem::path>> ResolvedReferences(const std::filesystem::path& aPage)
{
    static const std::regex reference("(src|href)=\"([^\"]*)\"");
    const std::string       html = ReadUtf16File(aPage);
    std::vector<std::pair<std::string, std::filesystem::path>> resolved;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), reference); it != std::sregex_iterator(); ++it)
    {
        std::string url = (*it)[2].str();
        for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
            url = std::regex_replace(url, std::regex(entity), c);
        url = url.substr(0, url.find_first_of("#?"));
        std::string path;
        for (std::size_t i = 0; i < url.size(); ++i)
        {
            if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(url[i + 2])))
            {
                path += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
                i += 2;
            }
            else
                path += url[i];
        }
        resolved.emplace_back((*it)[2].str(),
                              aPage.parent_path() / std::filesystem::path(std::u8string(path.begin(), path.end())));
    }
    return resolved;
}
