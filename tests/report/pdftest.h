// Shared pieces of the PDF suites: report pages written as the HTML writer writes them, PNG
// pictures of a given size, and poppler's tools run on a PDF.
#pragma once

#include "platform/unicode.h"
#include "reporttest.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

/// A page with aRules in its style block and aBody between "<body>" and "</body>", lines as the
/// HTML writer ends them.
inline std::string ReportPage(const std::string& aRules, const std::string& aBody)
{
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>\n<head>\n<title>p</title>"
           "<style type=\"text/css\">\n" + aRules + "</style>\n</head>\n<body>\n" + aBody + "</body>\n</html>\n";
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

/// The standard output of a shell command, its errors dropped (or redirected as
/// aRedirection says).
inline std::string CommandOutput(const std::string& aCommand, const char* aRedirection = " 2>/dev/null")
{
    std::string out;
    FILE* pipe = ::popen((aCommand + aRedirection).c_str(), "r");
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

/// What a shell command writes to its error stream (its output dropped): poppler's warnings.
inline std::string CommandErrors(const std::string& aCommand)
{
    return CommandOutput(aCommand, " 2>&1 >/dev/null");
}

/// A rectangle on a PDF page in points, y growing downwards as poppler's tools give it.
struct SPdfBox
{
    double      x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text;  ///< a word's text; empty for a line
    int         page = 0;
};

/// The words of aPdf with their boxes, as pdftotext finds them.
inline std::vector<SPdfBox> PdfWords(const std::filesystem::path& aPdf)
{
    const std::string xml = CommandOutput("pdftotext -bbox " + Quoted(aPdf) + " -");
    std::vector<SPdfBox> words;
    int page = 0;
    const std::regex item("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                          "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it)
    {
        if ((*it)[1].length() == 0)
        {
            ++page;
            continue;
        }
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]),
                         (*it)[5], page});
    }
    return words;
}

/// The straight stroked segments (table borders, underlines) of page aPage of aPdf, as
/// pdftocairo draws them; each box runs from one end of its segment to the other.
inline std::vector<SPdfBox> PdfStrokes(const std::filesystem::path& aPdf, int aPage)
{
    const std::string page = std::to_string(aPage);
    const std::string svg = CommandOutput("pdftocairo -svg -f " + page + " -l " + page + " " + Quoted(aPdf) + " -");
    std::vector<SPdfBox> segments;
    const std::regex path("<path style=\"([^\"]*)\" d=\"([^\"]*)\"(?: transform=\"matrix\\(([^)]*)\\)\")?");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), path); it != std::sregex_iterator(); ++it)
    {
        if ((*it)[1].str().find("fill:none") == std::string::npos)
            continue;  // a filled area: a row's background
        double m[6] = {1, 0, 0, 1, 0, 0};
        if ((*it)[3].matched)
        {
            std::string numbers = (*it)[3];
            std::replace(numbers.begin(), numbers.end(), ',', ' ');
            std::istringstream(numbers) >> m[0] >> m[1] >> m[2] >> m[3] >> m[4] >> m[5];
        }
        std::istringstream d((*it)[2]);
        std::string        token;
        double             startX = 0, startY = 0, lastX = 0, lastY = 0;
        auto add = [&](double aX, double aY) {
            const double x = m[0] * aX + m[2] * aY + m[4];
            const double y = m[1] * aX + m[3] * aY + m[5];
            segments.push_back({lastX, lastY, x, y, std::string(), aPage});
            lastX = x;
            lastY = y;
        };
        while (d >> token)
        {
            double x = 0, y = 0;
            if (token == "M" && d >> x >> y)
            {
                startX = lastX = m[0] * x + m[2] * y + m[4];
                startY = lastY = m[1] * x + m[3] * y + m[5];
            }
            else if (token == "L" && d >> x >> y)
                add(x, y);
            else if (token == "Z")
            {
                segments.push_back({lastX, lastY, startX, startY, std::string(), aPage});
                lastX = startX;
                lastY = startY;
            }
        }
    }
    return segments;
}

/// The words of aPdf that a straight stroke runs through (a border across a line of text),
/// each as "word (page n, y)"; a stroke along a word's edge does not count.
inline std::vector<std::string> CrossedWords(const std::filesystem::path& aPdf)
{
    constexpr double kEdge = 0.3;  // points
    std::vector<std::string> crossed;
    std::vector<SPdfBox> words = PdfWords(aPdf);
    const int pages = words.empty() ? 0 : words.back().page;
    for (int page = 1; page <= pages; ++page)
        for (const SPdfBox& s : PdfStrokes(aPdf, page))
            for (const SPdfBox& w : words)
            {
                if (w.page != page)
                    continue;
                const double left = std::min(s.x0, s.x1), right = std::max(s.x0, s.x1);
                const double top = std::min(s.y0, s.y1), bottom = std::max(s.y0, s.y1);
                const bool across = top > w.y0 + kEdge && bottom < w.y1 - kEdge && left < w.x1 - kEdge &&
                                    right > w.x0 + kEdge;
                const bool down = left > w.x0 + kEdge && right < w.x1 - kEdge && top < w.y1 - kEdge &&
                                  bottom > w.y0 + kEdge;
                if (across || down)
                    crossed.push_back(w.text + " (page " + std::to_string(page) + ", y " + std::to_string(w.y1) + ")");
            }
    return crossed;
}

/// The width in points at which each picture of aPdf is drawn, from its pixels and the
/// resolution pdfimages gives; with aHeights, their heights likewise; with aPages, the page
/// (from 1) each stands on.
inline std::vector<double> PdfPictureWidths(const std::filesystem::path& aPdf, std::vector<double>* aHeights = nullptr,
                                            std::vector<int>* aPages = nullptr)
{
    const std::string list = CommandOutput("pdfimages -list " + Quoted(aPdf));
    std::vector<double> widths;
    const std::regex image("\\n\\s*(\\d+)\\s+\\d+\\s+image\\s+(\\d+)\\s+(\\d+)\\s+\\S+\\s+\\d+\\s+\\d+\\s+\\S+\\s+\\S+\\s+"
                           "\\d+\\s+\\d+\\s+(\\d+)\\s+(\\d+)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), image); it != std::sregex_iterator(); ++it)
    {
        widths.push_back(std::stod((*it)[2]) * 72.0 / std::stod((*it)[4]));
        if (aHeights)
            aHeights->push_back(std::stod((*it)[3]) * 72.0 / std::stod((*it)[5]));
        if (aPages)
            aPages->push_back(std::stoi((*it)[1]));
    }
    return widths;
}
