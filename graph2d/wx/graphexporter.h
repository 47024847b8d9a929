// Pictures of a label page: files (BMP, JPEG, GIF, PNG) rendered through the image backend,
// and the clipboard copy of the page as SVG with a PNG beside it. The page's commands 40001
// and 40003 to 40009 run here once InstallPageCommands has hooked them into the manager.
#pragma once

#include "platform/gditypes.h"

#include <filesystem>
#include <string>
#include <vector>

class CLabelManager;
class wxImageHandler;

/// The exporter interface: one operation.
class C2DGraphExporterBase
{
public:
    virtual ~C2DGraphExporterBase() = default;
    /// Writes the page aManager to aPath; true when the file was written.
    virtual bool Export(const std::filesystem::path& aPath, CLabelManager* aManager) = 0;
};

/// Renders a whole page into a picture of a chosen pixel size on white and saves it. A short
/// value: construct, set size and type, export.
class C2DGraphExporter : public C2DGraphExporterBase
{
public:
    C2DGraphExporter() = default;

    void SetSize(int aWidth, int aHeight) { m_width = aWidth; m_height = aHeight; }
    /// 0 BMP, 1 JPEG, 2 GIF, 3 PNG; any other type makes Export fail.
    void SetType(int aType) { m_type = aType; }
    int  GetWidth() const { return m_width; }
    int  GetHeight() const { return m_height; }
    int  GetType() const { return m_type; }

    /// False without a page, without a size, for an unknown type, when no image handler
    /// takes the type's MIME type, or when the file cannot be written. The active label is
    /// deactivated so that no handles show, and stays so.
    bool Export(const std::filesystem::path& aPath, CLabelManager* aManager) override;

private:
    int m_width = 0;   ///< pixels
    int m_height = 0;  ///< pixels
    int m_type = 0;
};

/// The page aManager as a PNG file at 0.8 times a window's client size (aClientWidth ×
/// aClientHeight pixels), the picture of a graph that reports take; the file's folder is made
/// first. False when the file was not written.
bool ExportReportGraph(const std::filesystem::path& aPath, CLabelManager* aManager, int aClientWidth,
                       int aClientHeight);

/// The MIME type of a picture type ("image/bmp", …), empty outside 0 to 3.
std::wstring PictureMimeType(int aType);

/// The image handler whose MIME type is exactly aMime (case-sensitive), in the order wx lists
/// its handlers: its index, with the handler in aHandler (may be null); −1 when none.
int GetEncoderClsid(const std::wstring& aMime, wxImageHandler** aHandler);

/// SVG text of the visible labels drawn at aWidthPx × aHeightPx, without a white page: what the
/// clipboard copy carries. Empty when it cannot be made.
std::string RenderPageSvg(CLabelManager& aManager, int aWidthPx, int aHeightPx);

/// Puts the page on the clipboard as SVG ("image/svg+xml") and a PNG bitmap of aWidthPx ×
/// aHeightPx, with aStoredPage (when given) under LabelPageClipboardFormat beside them. False,
/// and the clipboard left as it was, when it cannot be opened or the picture not made.
bool CopyPageToClipboard(CLabelManager& aManager, int aWidthPx, int aHeightPx,
                         const std::vector<std::uint8_t>* aStoredPage = nullptr);

/// Hooks the page commands (copy, picture export) into every label manager.
void InstallPageCommands();
