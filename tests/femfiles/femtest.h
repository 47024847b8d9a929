// Helpers of the finite-element file tests: the fixture folder, a scratch folder per test,
// and writing a text file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace femtest
{
/// A fixture file of tests/femfiles/data.
inline std::filesystem::path Data(const std::string& aName)
{
    return std::filesystem::path(FEMFILES_TEST_DATA) / aName;
}

/// A folder of its own under the system's temporary folder, removed with everything in it.
class ScratchDir
{
public:
    ScratchDir()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("kalorix-fem-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path operator/(const std::string& aName) const { return m_path / aName; }
    const std::filesystem::path& Path() const { return m_path; }

    /// Writes aText as it stands (no line-end conversion) to a file of this folder.
    std::filesystem::path Write(const std::string& aName, const std::string& aText) const
    {
        const std::filesystem::path path = m_path / aName;
        std::ofstream(path, std::ios::binary) << aText;
        return path;
    }

private:
    std::filesystem::path m_path;
};

/// aText with the first occurrence of aOld replaced by aNew; fails the test when aOld is absent.
inline std::string Replace(std::string aText, const std::string& aOld, const std::string& aNew)
{
    const std::size_t at = aText.find(aOld);
    EXPECT_NE(at, std::string::npos) << "\"" << aOld << "\" not in the fixture";
    if (at != std::string::npos)
        aText.replace(at, aOld.size(), aNew);
    return aText;
}

/// The whole text of a file.
inline std::string ReadText(const std::filesystem::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace femtest
