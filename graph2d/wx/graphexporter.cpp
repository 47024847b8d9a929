#include "graph2d/wx/graphexporter.h"

#include "graph2d/graphfile.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/graphwindows.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "ui/draw/wxdraw.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstring>

namespace
{
/// The picture commands: type, file filter and default extension (catalogue texts).
struct SPictureCommand
{
    int           command;
    int           type;
    std::uint32_t filter;
    std::uint32_t extension;
};
constexpr SPictureCommand PictureCommands[] = {
    {ID_EXPORT_BMP, 0, 40148, 40152},
    {ID_EXPORT_JPEG, 1, 40149, 40153},
    {ID_EXPORT_GIF, 2, 40150, 40154},
    {ID_EXPORT_PNG, 3, 40151, 40155},
};
constexpr std::uint32_t ExportFailed = 40147;

bool RunPageCommand(CLabelManager& aManager, int aCommand)
{
    ILabelHost* host = aManager.GetHost();
    if (!host)
        return false;
    const CRect client = host->GetClientRect();
    if (aCommand == ID_LABEL_COPY_METAFILE)
    {
        aManager.CopyMetafile(CSize(0, 0));
        return true;
    }
    for (const SPictureCommand& c : PictureCommands)
    {
        if (c.command != aCommand)
            continue;
        SFileRequest request;
        request.filters = FiltersFromText(LoadCatalogueText(c.filter));
        const std::optional<std::filesystem::path> path =
            PickSaveFileFor(FileDialogKind::Reports, request, LoadCatalogueText(c.extension).ToUtf8());
        if (!path)
            return true;
        C2DGraphExporter exporter;
        exporter.SetSize(client.Width(), client.Height());
        exporter.SetType(c.type);
        if (!exporter.Export(*path, &aManager))
            Prompts().Prompt(ExportFailed, PromptButtons::Ok, PromptIcon::Warning);
        return true;
    }
    return false;
}

bool CopyHook(CLabelManager& aManager, CSize aSizePx)
{
    return CopyPageToClipboard(aManager, aSizePx.cx, aSizePx.cy);
}
} // namespace

std::wstring PictureMimeType(int aType)
{
    switch (aType)
    {
    case 0: return L"image/bmp";
    case 1: return L"image/jpeg";
    case 2: return L"image/gif";
    case 3: return L"image/png";
    default: return {};
    }
}

int GetEncoderClsid(const std::wstring& aMime, wxImageHandler** aHandler)
{
    if (wxImage::GetHandlers().GetCount() < 2)
        wxInitAllImageHandlers();
    int index = 0;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext(), ++index)
    {
        auto* handler = static_cast<wxImageHandler*>(node->GetData());
        const std::wstring mime = handler->GetMimeType().ToStdWstring();
        // wx names the BMP type by its older unregistered name.
        if (mime == aMime || (aMime == L"image/bmp" && mime == L"image/x-bmp"))
        {
            if (aHandler)
                *aHandler = handler;
            return index;
        }
    }
    return -1;
}

bool ExportReportGraph(const std::filesystem::path& aPath, CLabelManager* aManager, int aClientWidth,
                       int aClientHeight)
{
    C2DGraphExporter exporter;
    exporter.SetType(3);
    exporter.SetSize(static_cast<int>(aClientWidth * 0.8), static_cast<int>(aClientHeight * 0.8));
    std::error_code error;
    if (aPath.has_parent_path())
        std::filesystem::create_directories(aPath.parent_path(), error);
    return exporter.Export(aPath, aManager);
}

bool C2DGraphExporter::Export(const std::filesystem::path& aPath, CLabelManager* aManager)
{
    const std::wstring mime = PictureMimeType(m_type);
    if (!aManager || m_width <= 0 || m_height <= 0 || mime.empty())
        return false;
    wxImageHandler* handler = nullptr;
    if (GetEncoderClsid(mime, &handler) < 0)
        return false;

    CImageCanvas canvas(m_width, m_height, RGB(255, 255, 255));
    CDC&         dc = canvas.DC();
    // No selection handles in a picture; the whole page is painted white and drawn.
    aManager->Deactivate();
    aManager->Invalidate(true);
    const CRect viewport(0, 0, m_width, m_height);
    aManager->Draw(&dc, &viewport);
    const wxImage image = canvas.Finish();
    return image.IsOk() && SavePicture(image, aPath, static_cast<EPictureType>(m_type));
}

std::string RenderPageSvg(CLabelManager& aManager, int aWidthPx, int aHeightPx)
{
    if (aWidthPx <= 0 || aHeightPx <= 0)
        return {};
    CSvgCanvas canvas(aWidthPx, aHeightPx);
    aManager.DrawPicture(&canvas.DC(), CSize(aWidthPx, aHeightPx));
    std::optional<std::string> document = canvas.FinishDocument();
    if (!document)
        return {};
    std::string svg = std::move(*document);
    // The picture's size in whole pixels (96 per inch): centimetres rounded to two places
    // would make a reader's picture a pixel larger.
    const std::size_t tag = svg.find("<svg ");
    if (tag != std::string::npos)
    {
        const std::size_t end = svg.find('>', tag);
        for (const char* attribute : {" width=\"", " height=\""})
        {
            const std::size_t at = svg.find(attribute, tag);
            if (at == std::string::npos || at > end)
                continue;
            const std::size_t valueStart = at + std::strlen(attribute);
            const std::size_t valueEnd = svg.find('"', valueStart);
            if (valueEnd == std::string::npos || valueEnd > end)
                continue;
            const int pixels = attribute[1] == 'w' ? aWidthPx : aHeightPx;
            svg.replace(valueStart, valueEnd - valueStart, std::to_string(pixels) + "px");
        }
    }
    return svg;
}

bool CopyPageToClipboard(CLabelManager& aManager, int aWidthPx, int aHeightPx,
                         const std::vector<std::uint8_t>* aStoredPage)
{
    const std::string svg = RenderPageSvg(aManager, aWidthPx, aHeightPx);
    if (svg.empty())
        return false;
    CImageCanvas canvas(aWidthPx, aHeightPx, RGB(255, 255, 255));
    aManager.DrawPicture(&canvas.DC(), CSize(aWidthPx, aHeightPx));
    const wxImage image = canvas.Finish();
    if (!image.IsOk())
        return false;

    wxClipboardLocker locker;
    if (!locker)
        return false;
    auto* both = new wxDataObjectComposite;
    auto* svgData = new wxCustomDataObject(wxDataFormat("image/svg+xml"));
    svgData->SetData(svg.size(), svg.data());
    both->Add(svgData, true);
    both->Add(new wxBitmapDataObject(wxBitmap(image)));
    if (aStoredPage && !aStoredPage->empty())
    {
        auto* page = new wxCustomDataObject(wxDataFormat(LabelPageClipboardFormat));
        page->SetData(aStoredPage->size(), aStoredPage->data());
        both->Add(page);
    }
    return wxTheClipboard->SetData(both);
}

void InstallPageCommands()
{
    CLabelManager::SetCommandHook(&RunPageCommand);
    CLabelManager::SetCopyHook(&CopyHook);
}
