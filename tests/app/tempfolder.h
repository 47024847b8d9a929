// A temporary folder for the shell's window-free tests, removed at the end of each test.
#pragma once

#include "platform/cstr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

/// A fresh folder under the temporary folder, removed at the end of the test.
class TempFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = std::filesystem::temp_directory_path() / ("kalorix_app_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }
    CString at(const std::string& aRelative) const { return CString::FromUtf8((m_root / aRelative).string()); }
    void    touch(const std::string& aRelative, const std::string& aText = "x") const
    {
        std::ofstream(m_root / aRelative) << aText;
    }
    std::filesystem::path m_root;
};
