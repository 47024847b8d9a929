#include "app/guihelpers.h"

#include "ui/text/numbertext.h"
#include "platform/prompt.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxtext.h"

#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/textctrl.h>

namespace
{
constexpr std::uint32_t kInvalidNumber = 38132;

bool refuse(wxWindow* aControl, std::uint32_t aId, std::vector<CString> aArgs = {})
{
    SPromptRequest request;
    request.id = aId;
    request.args = std::move(aArgs);
    Prompts().Prompt(request);
    if (aControl)
        aControl->SetFocus();
    return false;
}

bool refuseOutOfRange(wxWindow* aControl, double aValue)
{
    // Message 3464 carries its value already formatted.
    SPromptRequest request;
    request.id = 3464;
    request.args = {FormatUserNumber(aValue, 2)};
    Prompts().Prompt(request);
    if (aControl)
        aControl->SetFocus();
    return false;
}
} // namespace

bool DDV_ValidNumber(wxTextCtrl* aControl)
{
    if (IsValidNumberText(FromWx(aControl->GetValue())))
        return true;
    return refuse(aControl, kInvalidNumber);
}

bool DDV_DoubleBounds(wxWindow* aControl, double aValue, double aMin, bool aMinInclusive, double aMax,
                      bool aMaxInclusive, std::uint32_t aMessageId)
{
    if (CheckDoubleBounds(aValue, aMin, aMinInclusive, aMax, aMaxInclusive))
        return true;
    return refuse(aControl, aMessageId);
}

bool DDV_DoubleAboveMin(wxWindow* aControl, double aValue, double aMin, double aMax)
{
    return CheckDoubleAboveMin(aValue, aMin, aMax) || refuseOutOfRange(aControl, aValue);
}

bool DDV_DoubleInRange(wxWindow* aControl, double aValue, double aMin, double aMax)
{
    return CheckDoubleInRange(aValue, aMin, aMax) || refuseOutOfRange(aControl, aValue);
}

void ShowDlgItemText(wxWindow* aDialog, int aId, const wxString& aText, bool aShow)
{
    if (wxWindow* item = aDialog ? aDialog->FindWindow(aId) : nullptr)
    {
        item->SetLabel(aText);
        item->Show(aShow);
    }
}

CFolderDialog::CFolderDialog(const CString& aInitialFolder, const CString& aTitle)
    : m_initial(aInitialFolder), m_title(aTitle)
{
}

int CFolderDialog::DoModal()
{
    const auto chosen = Prompts().PickFolder(m_title, std::filesystem::path(m_initial.ToUtf8()));
    if (!chosen)
        return wxID_CANCEL;
    m_folder = CString::FromUtf8(chosen->string());
    return wxID_OK;
}

bool CBitmapEx::SaveAsPng(const wxString& aPath) const
{
    if (!IsOk())
        return false;
    // Written beside and put in place whole: a disk that fills up leaves the old picture.
    return SavePicture(ConvertToImage(), std::filesystem::path(aPath.utf8_string()), EPictureType::Png);
}

LOGFONT PreviewFont(int aPoints, int aWeight)
{
    LOGFONT font;
    SetFaceName(font, u"Arial");
    font.lfCharSet = EASTEUROPE_CHARSET;
    font.lfWeight = aWeight;
    const int ppi = std::max(1, wxScreenDC().GetPPI().GetHeight());
    font.lfHeight = -((aPoints * ppi + 36) / 72);  // -MulDiv(points, ppi, 72)
    return font;
}
