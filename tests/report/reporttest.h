// Shared pieces of the report suites: a fresh temporary folder per test and file helpers.
#pragma once

#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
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
