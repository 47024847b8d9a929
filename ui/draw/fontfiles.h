// Where an installed font family's files are: fontconfig's answer for a family, weight and
// style. The OpenGL glyph fonts and the PDF writer both embed or rasterise the files found here.
#pragma once

#include <string>

struct SFontFile
{
    std::string path;       ///< empty when fontconfig found no file
    int         index = 0;  ///< the face's index inside a collection file
};

/// The file fontconfig picks for aFamily at aWeight (OpenType scale: 400 regular, 700 bold)
/// and style (its best substitute when the family is not installed); a scalable face only.
SFontFile FindFontFile(const std::wstring& aFamily, int aWeight, bool aItalic);
