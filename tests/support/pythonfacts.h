// Files read back by another program: a Python script run by Debian's own python3 prints
// "key=value" lines about a file, and the test compares the values.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using PythonFacts = std::map<std::string, std::string>;

/// Writes aScript to aScriptPath and runs it on aFile; a failing run fails the test with the
/// script's output. Lines without "=" are left out.
inline PythonFacts ReadPythonFacts(const char* aScript, const std::filesystem::path& aScriptPath,
                                   const std::filesystem::path& aFile)
{
    std::ofstream(aScriptPath) << aScript;
    // Debian's own python3: another one earlier on PATH may lack the packages the script uses.
    const std::string command = "/usr/bin/python3 '" + aScriptPath.string() + "' '" + aFile.string() + "' 2>&1";
    PythonFacts facts;
    FILE*       pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return facts;
    std::string out;
    char        buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    std::size_t start = 0;
    while (start < out.size())
    {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            facts[line.substr(0, eq)] = line.substr(eq + 1);
        start = end + 1;
    }
    return facts;
}
