// Shared pieces of the PDF suites: report pages written as the HTML writer writes them, PNG
// pictures of a given size, and poppler's tools run on a PDF.
#pragma once

#include "platform/unicode.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

/// A page with aRules in its style block and aBody between "<body>" and "</body>", lines as the
/// HTML writer ends them.
inline std::string ReportPage(const std::string& aRules, const std::string& aBody)
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>\n<head>\n<title>p</title>"
           "<style type=\"text/css\">\n" + aRules + "</style>\n</head>\n<body>\n" + aBody + "</body>\n</html>\n";
}

/// aText written as UTF-16LE with its byte-order mark.
inline void WriteUtf16(const std::filesystem::path& aPath, const std::string& aText)
{
    std::ofstream out(aPath, std::ios::binary);
    out.put(static_cast<char>(0xFF)).put(static_cast<char>(0xFE));
    for (const char16_t unit : WideToUtf16(Utf8ToWide(aText)))
        out.put(static_cast<char>(unit & 0xFF)).put(static_cast<char>(unit >> 8));
}

/// A grey RGB picture of aWidth × aHeight pixels.
inline void WritePng(const std::filesystem::path& aPath, int aWidth, int aHeight)
{
    FILE* file = std::fopen(aPath.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, aWidth, aHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(aWidth) * 3, 0xA0);
    for (int y = 0; y < aHeight; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

/// The standard output of a shell command (its errors dropped: poppler warns about the
/// ToUnicode maps of libharu's fonts).
inline std::string CommandOutput(const std::string& aCommand)
{
    std::string out;
    FILE* pipe = ::popen((aCommand + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

inline std::string Quoted(const std::filesystem::path& aPath)
{
    return "'" + aPath.string() + "'";
}
