// Window-side helpers of the input pages and dialogs: number checks with the program's
// messages, showing a control with a text, the folder picker and PNG pictures.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstdint>

class wxTextCtrl;
class wxWindow;

/// The text of aControl must be empty or a number in the user's notation; otherwise message
/// 38132 and the focus goes back to the control. For TransferDataFromWindow.
bool DDV_ValidNumber(wxTextCtrl* aControl);
/// aValue within the bounds (see CheckDoubleBounds); otherwise aMessage and the focus back.
bool DDV_DoubleBounds(wxWindow* aControl, double aValue, double aMin, bool aMinInclusive, double aMax,
                      bool aMaxInclusive, std::uint32_t aMessageId);
/// aMin < aValue <= aMax; otherwise message 3464 with the value.
bool DDV_DoubleAboveMin(wxWindow* aControl, double aValue, double aMin, double aMax);
/// aMin <= aValue <= aMax; otherwise message 3464 with the value.
bool DDV_DoubleInRange(wxWindow* aControl, double aValue, double aMin, double aMax);

/// Shows or hides child aId of aDialog and sets its label.
void ShowDlgItemText(wxWindow* aDialog, int aId, const wxString& aText, bool aShow);

/// The folder picker: starts in the initial folder, GetFolderPath gives the choice.
class CFolderDialog
{
public:
    CFolderDialog(const CString& aInitialFolder, const CString& aTitle);
    /// wxID_OK when a folder was chosen, wxID_CANCEL otherwise.
    int     DoModal();
    CString GetFolderPath() const { return m_folder; }

private:
    CString m_initial;
    CString m_title;
    CString m_folder;  ///< empty before DoModal
};

/// A bitmap that can save itself as PNG.
class CBitmapEx : public wxBitmap
{
public:
    CBitmapEx() = default;
    explicit CBitmapEx(const wxBitmap& aBitmap) : wxBitmap(aBitmap) {}
    /// True when the PNG file was written; the bitmap stays usable.
    bool SaveAsPng(const wxString& aPath) const;
};

/// The plain font of the contour previews on the input pages and dialogs: Arial, central
/// European, aPoints high at the screen's resolution, of weight aWeight.
LOGFONT PreviewFont(int aPoints, int aWeight);
