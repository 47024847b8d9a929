// Text helpers of the 8-bit formats: lines of code-page text inside an archive, and the
// multi-line texts of the database text files.
#pragma once

#include "platform/archive.h"
#include "platform/cstr.h"

#include <ostream>

/// Reads one line of 8-bit code-page text from an archive, byte by byte. LF ends the line and
/// is dropped; CR ends it and takes exactly one further byte with it, whatever that byte is;
/// at most 128 bytes are collected, so a longer line comes back in pieces of 128 bytes; the end
/// of the data ends the line (empty when nothing was read). Other archive errors pass on.
CString ReadArchiveTextLine(CArchive& ar);

/// Writes the number of lines of aText (line feeds plus one) on a line of its own, then each
/// line on a line of its own in the code page. The CR of a CR LF pair is not written. The
/// database text forms read it back whole.
void WriteMultilineText(std::ostream& aOut, const CString& aText);
