// Where a plot's pictures go: the file types a picture may be saved as, chosen by the save
// path, and the output that writes a picture file or puts a picture on the clipboard (the wx
// one in wx/, a recording one in tests).
#pragma once

#include "contour/plot/offscreensurface.h"

#include <cstdint>
#include <filesystem>

namespace ContourSpace
{

/// "Export do obrázku skončil s chybou.": shown when a picture cannot be rendered or written.
inline constexpr std::uint32_t kPictureExportFailed = 40147;

enum class EPlotFileType
{
    Unknown,
    Bmp,
    Jpeg,
    Png,
    Tiff,
    Gif,
    Dxf,
};

/// What a save path asks for: the type and the path the file is written to.
struct SPlotFileChoice
{
    EPlotFileType         type = EPlotFileType::Unknown;
    std::filesystem::path path;
    int                   jpegQuality = 90;  ///< 100 for ".jpg", 90 for ".jpeg"
};

/// The type by the path's extension (bmp, jpg, jpeg, png, tif, tiff, gif, dxf), in any case;
/// a file name without extension is saved as a bitmap with ".bmp" added. Any
/// other extension gives Unknown.
SPlotFileChoice ChoosePlotFile(const std::filesystem::path& aPath);

class IPlotPictureOutput
{
public:
    virtual ~IPlotPictureOutput() = default;
    /// Writes aPicture as a file of aType (never Unknown or Dxf), replacing an old file only
    /// once the new one is complete; false when it was not written.
    virtual bool SavePicture(const CPlotPicture& aPicture, const std::filesystem::path& aPath, EPlotFileType aType,
                             int aJpegQuality) = 0;
    /// Puts aPicture on the clipboard as a bitmap; false when the clipboard refused it.
    virtual bool CopyPicture(const CPlotPicture& aPicture) = 0;
};

/// Installs aOutput (not owned; null: none, saving and copying then fail with their message).
void                SetPlotPictureOutput(IPlotPictureOutput* aOutput);
IPlotPictureOutput* GetPlotPictureOutput();

} // namespace ContourSpace
