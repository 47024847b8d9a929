#include "contour/plot/wx/plotpictureoutput.h"

#include "ui/draw/wxdraw.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>

namespace ContourSpace
{

wxImage PictureImage(const CPlotPicture& aPicture)
{
    if (aPicture.width <= 0 || aPicture.height <= 0 ||
        aPicture.rgb.size() != size_t(aPicture.width) * size_t(aPicture.height) * 3)
        return wxImage();
    wxImage image(aPicture.width, aPicture.height, false);
    std::memcpy(image.GetData(), aPicture.rgb.data(), aPicture.rgb.size());
    return image;
}

bool CWxPlotPictureOutput::SavePicture(const CPlotPicture& aPicture, const std::filesystem::path& aPath,
                                       EPlotFileType aType, int aJpegQuality)
{
    EPictureType type = EPictureType::Bmp;
    switch (aType)
    {
    case EPlotFileType::Bmp: type = EPictureType::Bmp; break;
    case EPlotFileType::Jpeg: type = EPictureType::Jpeg; break;
    case EPlotFileType::Png: type = EPictureType::Png; break;
    case EPlotFileType::Tiff: type = EPictureType::Tiff; break;
    case EPlotFileType::Gif: type = EPictureType::Gif; break;
    default: return false;
    }
    const wxImage image = PictureImage(aPicture);
    return image.IsOk() && ::SavePicture(image, aPath, type, aJpegQuality);
}

bool CWxPlotPictureOutput::CopyPicture(const CPlotPicture& aPicture)
{
    const wxImage image = PictureImage(aPicture);
    if (!image.IsOk() || !wxTheClipboard->Open())
        return false;
    // The clipboard owns the data object from here on.
    const bool placed = wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
    wxTheClipboard->Close();
    return placed;
}

void UseWxPlotPictureOutput()
{
    static CWxPlotPictureOutput output;
    if (!GetPlotPictureOutput())
        SetPlotPictureOutput(&output);
}

} // namespace ContourSpace
