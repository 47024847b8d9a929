// A temporary folder for the shell's window-free tests, removed at the end of each test.
#pragma once

#include "platform/cstr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

/// A fresh private folder of a short name, removed at the end of the test: the instance tests
/// make sockets in it, and a socket's path has at most 107 bytes. It lies under the temporary
/// folder, or under /tmp where that folder's path is too long to leave room.
class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        constexpr std::size_t kLongestTemp = 40;  // + "/kx-XXXXXX" + 57 for what the tests make
        std::filesystem::path temp = std::filesystem::temp_directory_path();
        if (temp.native().size() > kLongestTemp)
            temp = "/tmp";
        std::string folder = (temp / "kx-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr) << folder << ": " << std::strerror(errno);
        m_root = folder;
    }
    void TearDown() override
    {
        if (!m_root.empty())
            std::filesystem::remove_all(m_root);
    }
    CString at(const std::string& aRelative) const { return CString::FromUtf8((m_root / aRelative).string()); }
    void    touch(const std::string& aRelative, const std::string& aText = "x") const
    {
        std::ofstream(m_root / aRelative) << aText;
    }
    std::filesystem::path m_root;
};
