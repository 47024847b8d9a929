// CRichEditCtrlEx: the rich text field of the text-window style dialog. Each paragraph is one
// row of a text window with one font and colour; tab stops are set per paragraph from its own
// font's average character width, so a tab spans the same number of characters on every row.
// Fonts are given and read as the viewer's character format (contour/model/charformat.h); the
// field draws a stored face name through its installed family (textlayout.h) and gives the
// stored name back.
#pragma once

#include "contour/model/charformat.h"
#include "contour/plot/textwindow.h"

#include <wx/richtext/richtextctrl.h>

#include <map>

namespace ContourSpace
{

class CRichEditCtrlEx : public wxRichTextCtrl
{
public:
    CRichEditCtrlEx(wxWindow* aParent, wxWindowID aId, const wxPoint& aPos = wxDefaultPosition,
                    const wxSize& aSize = wxDefaultSize);

    /// Characters per tab stop; applies the stops to every paragraph and puts the caret at the
    /// start.
    void SetTabSize(int aCharacters);
    int  GetTabSize() const { return m_tabSize; }
    /// Extends the selection (or the caret) to the whole paragraphs it touches.
    void SelectWholeLines();
    /// Offers the selection's font and colour in the font picker and gives the choice to the
    /// whole selection; false and nothing changed when the picker is cancelled.
    bool ChooseSelectionFont();

    /// Replaces the text by one paragraph per row in the row's font and colour, each ended by
    /// a line break.
    void SetRows(const CRowArray& aRows);
    /// One row per paragraph, up to an empty last one: its text and the format at its start.
    CRowArray GetRows() const;

    /// The text attributes of a character format, and back; the screen's pixels per inch turn
    /// font heights into points.
    wxRichTextAttr AttrFromCharFormat(const CHARFORMAT& aFormat);
    CHARFORMAT     CharFormatFromAttr(const wxTextAttr& aAttr) const;

private:
    void applyTabStops();
    void onKeyDown(wxKeyEvent& aEvent);

    /// What a stored face name brings that the field's font has no place for, by the name.
    struct SStoredFace
    {
        std::uint8_t charSet = 0;
        std::uint8_t pitchAndFamily = 0;
    };
    std::map<wxString, SStoredFace> m_storedFaces;
    int                             m_tabSize = 4;
};

} // namespace ContourSpace
