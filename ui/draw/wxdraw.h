// The wx backends of the drawing layer: a canvas owns a device and the CDC on it; draw through
// DC(), then finish. Windows, printers and images draw anti-aliased through wxGraphicsContext;
// the SVG file (our picture in place of a metafile) through wxSVGFileDC. All of them get
// device-pixel geometry from CDC, so a picture, its SVG and the screen agree.
//
// Everything here needs a display (GTK), including the image and SVG canvases.
#pragma once

#include "ui/draw/dc.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class wxDC;
class wxImage;
class wxMemoryDC;
class wxBitmap;
class wxBitmapBundle;
class wxSize;
class wxPrintout;
class wxWindow;
class CGraphicsDevice;
class CSvgDevice;

/// Picture file types, numbered as the export commands number them.
enum class EPictureType { Bmp = 0, Jpeg = 1, Gif = 2, Png = 3, Tiff = 4 };

/// Saves an image as a picture file, replacing an existing file only once the new one is
/// complete. GIF takes at most 256 colours: a picture with more is reduced first. JPEG is
/// written at aJpegQuality (0 to 100). False when the image cannot be encoded or the file not
/// written.
bool SavePicture(const wxImage& aImage, const std::filesystem::path& aPath, EPictureType aType,
                 int aJpegQuality = 90);

/// The SVG picture file aPath as a bundle of default size aSize, read through the program's file
/// reader (a regular file of at most 4 MiB, never waited on); an empty bundle when it does not
/// read.
wxBitmapBundle LoadSvgPicture(const std::filesystem::path& aPath, const wxSize& aSize);

/// A CDC on a window's device context (wxPaintDC, wxClientDC) or any other wxDC, in its pixels.
class CWindowCanvas
{
public:
    explicit CWindowCanvas(wxDC& aDc);  ///< aDc not owned; must outlive the canvas
    ~CWindowCanvas();
    CDC& DC() { return *m_dc; }

private:
    std::unique_ptr<CGraphicsDevice> m_device;
    std::unique_ptr<CDC>             m_dc;
};

/// Opens a print preview ("Náhled") of a page over aParent's top window: aPreview is shown,
/// aPrinting prints from the preview; the preview owns both. Nothing when it cannot be made.
void ShowPrintPreview(wxPrintout* aPreview, wxPrintout* aPrinting, wxWindow* aParent);

/// A CDC on a printed page, inside wxPrintout::OnPrintPage: device pixels are the printer's
/// (GetPageSizePixels, GetPPIPrinter), IsPrinting() is true, and in a print preview
/// IsPrintPreview() too.
class CPrintoutCanvas
{
public:
    explicit CPrintoutCanvas(wxPrintout& aPrintout);  ///< not owned; its DC must outlive the canvas
    ~CPrintoutCanvas();
    CDC& DC() { return *m_dc; }

private:
    std::unique_ptr<CGraphicsDevice> m_device;
    std::unique_ptr<CDC>             m_dc;
};

/// A CDC on a new picture of aWidth × aHeight pixels at 96 pixels per inch, filled with
/// aBackground.
class CImageCanvas
{
public:
    CImageCanvas(int aWidth, int aHeight, COLORREF aBackground = RGB(255, 255, 255));
    ~CImageCanvas();
    CDC& DC() { return *m_dc; }
    /// Ends the drawing and returns the picture; the canvas is finished afterwards.
    wxImage Finish();

private:
    std::unique_ptr<wxBitmap>        m_bitmap;
    std::unique_ptr<wxMemoryDC>      m_memoryDc;
    std::unique_ptr<CGraphicsDevice> m_device;
    std::unique_ptr<CDC>             m_dc;
};

/// A CDC on an SVG document of aWidth × aHeight pixels at 96 pixels per inch; IsMetafile() is
/// true. Nothing is painted before the caller draws. The document is drawn into a private
/// folder of the temporary folder (made by mkdtemp, removed with the canvas), never through a
/// name another user could predict; Finish writes it to the canvas's file (replacing an
/// existing one only when complete), FinishDocument hands it to the caller.
class CSvgCanvas
{
public:
    /// A document for FinishDocument only.
    CSvgCanvas(int aWidth, int aHeight);
    /// A document for the file aPath.
    CSvgCanvas(const std::filesystem::path& aPath, int aWidth, int aHeight);
    ~CSvgCanvas();
    CDC& DC() { return *m_dc; }
    /// Ends the drawing and writes the file; false when it could not be written.
    bool Finish();
    /// Ends the drawing and returns the document; nullopt when it could not be made.
    std::optional<std::string> FinishDocument();

private:
    void removeFolder();

    std::filesystem::path       m_path;    ///< the file Finish writes; empty: none
    std::filesystem::path       m_folder;  ///< the private folder wxSVGFileDC writes in
    std::unique_ptr<CSvgDevice> m_device;
    std::unique_ptr<CDC>        m_dc;
};
