// The plot's pictures: drawn once more off screen for a picture file, the clipboard, the
// printer or the report, and the commands that save and copy them.
#include "contour/modelgl/body.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/dxfexport.h"
#include "contour/plot/plotpicture.h"
#include "contour/plot/plotwindow.h"
#include "contour/plot/scale.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <algorithm>
#include <cctype>

namespace ContourSpace
{

namespace
{
constexpr std::uint32_t kFilterWithDxf = 10340;
constexpr std::uint32_t kPictureName = 10341;
constexpr std::uint32_t kFilterPictures = 10356;

IPlotPictureOutput* g_output = nullptr;

/// Mesh-family and macro bodies own display lists made for one context.
bool HoldsBodyLists(const CBaseObject& aObject)
{
    return aObject.IsType(kKindMesh) || aObject.IsType(kKindMacro);
}

void ShowExportFailure() { Prompts().Prompt(kPictureExportFailed, PromptButtons::Ok, PromptIcon::Error); }
} // namespace

void SetPlotPictureOutput(IPlotPictureOutput* aOutput) { g_output = aOutput; }
IPlotPictureOutput* GetPlotPictureOutput() { return g_output; }

SPlotFileChoice ChoosePlotFile(const std::filesystem::path& aPath)
{
    // The save dialog's own rule over every type a plot is saved as, the bitmap chosen: the
    // name the dialog asked about is the file written, of the type it was asked about as.
    static const struct
    {
        const wchar_t* pattern;  // the other spelling of ".jpg" and ".tif" goes with it
        EPlotFileType  type;
    } kTypes[] = {{L"*.bmp", EPlotFileType::Bmp}, {L"*.jpg", EPlotFileType::Jpeg}, {L"*.png", EPlotFileType::Png},
                  {L"*.tif", EPlotFileType::Tiff}, {L"*.gif", EPlotFileType::Gif}, {L"*.dxf", EPlotFileType::Dxf}};
    std::vector<SFileFilter> filters;
    for (const auto& t : kTypes)
        filters.push_back({CString(), CString(t.pattern)});
    const SSaveTarget target = SaveTargetOf(aPath, filters, 0);
    SPlotFileChoice   choice;
    choice.path = target.path;
    choice.type = kTypes[target.type].type;
    std::string name = choice.path.filename().string();  // UTF-8: only ASCII is folded
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name.ends_with(".jpg"))
        choice.jpegQuality = 100;
    return choice;
}

void CContourManager::SetPrintScale(double aScaleX, double aScaleY)
{
    for (const auto& o : m_objects)
    {
        o->SetPrintScaleX(aScaleX);
        o->SetPrintScaleY(aScaleY);
    }
}

void CContourManager::ReleaseBodyLists()
{
    for (const auto& o : m_objects)
    {
        if (HoldsBodyLists(*o))
        {
            auto* body = static_cast<CBody*>(o.get());
            body->FreeMeshLists();
            body->Free3DLists();
        }
        else if (o->IsType(kKindAnyScale))
            static_cast<CScale*>(o.get())->ReleaseList();
    }
}

void CContourManager::RebuildBodyLists(bool aReset)
{
    for (const auto& o : m_objects)
    {
        if (HoldsBodyLists(*o))
            static_cast<CBody*>(o.get())->Rebuild();
        else if (o->IsType(kKindAnyScale))
        {
            auto* scale = static_cast<CScale*>(o.get());
            if (aReset)
                scale->ResetPosition();
            scale->Layout();
        }
    }
}

bool CContourManager::RenderToBitmap(int aWidth, int aHeight, CPlotPicture& aPicture)
{
    return RenderToDib(aWidth, aHeight, aPicture, 1.0, 1.0);
}

bool CContourManager::RenderToDib(int aWidth, int aHeight, CPlotPicture& aPicture, double aScaleX, double aScaleY)
{
    DeselectAll();
    bool reset = true;
    if (aWidth == 0 && aHeight == 0)
    {
        if (!m_window)
            return false;
        const CSize area = m_window->GetClientSize();
        aWidth = area.cx;
        aHeight = area.cy;
        reset = false;
    }
    if (HasBodies())
        WaitForPreparation();
    aWidth -= aWidth % 4;
    aHeight -= aHeight % 4;
    if (aWidth < 4 || aHeight < 4)
        return false;

    // In the window's context a framebuffer keeps every display list valid; a context of our
    // own needs the bodies' lists made for it and freed again before it goes.
    const bool inWindowContext = m_window && MakeCurrent();
    COffscreenSurface surface;
    if (!(inWindowContext ? surface.OpenFramebuffer(aWidth, aHeight) : surface.OpenContext(aWidth, aHeight)))
    {
        if (inWindowContext)
            ReleaseCurrent();
        return false;
    }

    const CWin windowView = m_win;
    SetPrintScale(aScaleX, aScaleY);
    LayoutViewport();  // the title's band at the print factors
    const int band = std::min(m_win.GetTitleHeight(), aHeight - 1);
    m_win.SetRect(0, 0, aWidth, aHeight);
    m_win.SetTitleHeight(band);
    m_win.SetAspect(double(aWidth) / double(aHeight - band));
    UpdateObjectViewports();
    RebuildBodyLists(reset);
    // Pictures carry the coordinate symbol as it is printed, with its axis letters.
    CCoordinate* symbol = GetCoordinateSymbol();
    if (symbol)
        symbol->SetInPicture(true);
    drawScene(false);
    if (symbol)
        symbol->SetInPicture(false);
    CPlotPicture picture;
    const bool drawn = surface.ReadPicture(picture);
    m_fonts.DeleteAll();
    if (surface.OwnsContext())
        ReleaseBodyLists();
    surface.Close();

    SetPrintScale(1.0, 1.0);
    m_win = windowView;
    LayoutViewport();  // the title's band back at screen size
    UpdateObjectViewports();
    if (inWindowContext)
    {
        RebuildBodyLists(reset);
        ReleaseCurrent();
    }
    else if (CScale* scale = GetScale())
        layoutScale(*scale, false);  // its list went with the picture's own context
    if (drawn)
        aPicture = std::move(picture);
    return drawn;
}

bool CContourManager::CopyToClipboard(int aWidth, int aHeight)
{
    CPlotPicture picture;
    IPlotPictureOutput* output = GetPlotPictureOutput();
    const bool copied = output && RenderToDib(aWidth, aHeight, picture, 1.0, 1.0) && output->CopyPicture(picture);
    Invalidate(true);
    if (!copied)
        ShowExportFailure();
    return copied;
}

void CContourManager::OnSaveToFile()
{
    const CBody* first = GetFirstBody();
    SFileRequest request;
    request.fileName = LoadCatalogueText(kPictureName);
    request.filters = FiltersFromText(LoadCatalogueText(first && first->IsType(kKindMesh) ? kFilterWithDxf : kFilterPictures));
    // A name that ends with an offered type's extension keeps it, any other gets the chosen
    // type's; the question is about that file, and ChoosePlotFile, by the same rule, writes it.
    if (const auto path = PickSaveFileFor(FileDialogKind::Reports, request, {}))
        SaveToFile(*path);
}

bool CContourManager::ExportDxf(const std::filesystem::path& aPath)
{
    return ExportBodyOutlinesDxf(*this, m_userOptions, aPath);
}

bool CContourManager::SaveToFile(const std::filesystem::path& aPath)
{
    const SPlotFileChoice choice = ChoosePlotFile(aPath);
    if (choice.type == EPlotFileType::Dxf)
        return ExportDxf(choice.path);
    CPlotPicture picture;
    IPlotPictureOutput* output = GetPlotPictureOutput();
    if (choice.type != EPlotFileType::Unknown && output && RenderToBitmap(0, 0, picture) &&
        output->SavePicture(picture, choice.path, choice.type, choice.jpegQuality))
        return true;
    ShowExportFailure();
    return false;
}

} // namespace ContourSpace
