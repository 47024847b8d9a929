// The wx side of a plot's pictures: a picture as a wxImage, picture files through the drawing
// layer's saver, the clipboard as a bitmap (a GL plot has no vector form to offer beside it).
#pragma once

#include "contour/plot/plotpicture.h"

#include <wx/image.h>

namespace ContourSpace
{

/// The picture as an RGB image of its size.
wxImage PictureImage(const CPlotPicture& aPicture);

class CWxPlotPictureOutput : public IPlotPictureOutput
{
public:
    bool SavePicture(const CPlotPicture& aPicture, const std::filesystem::path& aPath, EPlotFileType aType,
                     int aJpegQuality) override;
    bool CopyPicture(const CPlotPicture& aPicture) override;
};

/// Installs the wx output once, unless another one is installed already (tests install their
/// own).
void UseWxPlotPictureOutput();

} // namespace ContourSpace
