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

/// The file written for aPath and its type, by the one rule of the save dialogs (SaveTargetOf)
/// over the types bmp, jpg/jpeg, png, tif/tiff, gif and dxf with the bitmap chosen: a name
/// ending in any case with one of their extensions is that type under that name (".png" too),
/// any other name is a bitmap with ".bmp" added.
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
