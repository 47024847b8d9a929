// Texts with symbol runs: the characters between an opening and a closing delimiter (by
// default '<' and '>') are Greek letters of the Symbol font; the delimiters are not shown.
// An opening delimiter without a closing one, and a lone closing one, are plain text.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <vector>

class CDC;

struct SSymbolRun
{
    CString text;
    bool    symbol = false;
};

/// The runs of aText in order; empty runs are left out.
std::vector<SSymbolRun> SplitSymbolRuns(const CString& aText, wchar_t aOpen, wchar_t aClose);

/// Draws aText at (x, y) (logical units, text top) in the selected font with its symbol runs in
/// aSymbolFont, each piece clipped to aClip. aFromEnd lays the pieces out leftwards from x, each
/// right-aligned, for right-aligned texts. The DC's font and alignment are put back.
void DrawSymbolText(CDC* aDC, const CString& aText, int x, int y, const CRect& aClip, bool aFromEnd, wchar_t aOpen,
                    wchar_t aClose, const LOGFONT& aSymbolFont);
