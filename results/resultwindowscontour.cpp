// The result windows of the property and structure contours.
#include "results/resultwindows.h"

#include "app/core/appsettings.h"
#include "app/durenoxwxdoc.h"
#include "app/durenoxapp.h"
#include "app/mainframe.h"
#include "results/contourdialogs.h"
#include "results/contourframes.h"
#include "results/cutviews.h"

#include <set>

void CResultWindows::OpenStructureFrame(const SStructureFrameData& aData)
{
    CStructureFrame::Open(m_doc, aData);
}

void CResultWindows::OpenMechanicalFrame(const SMechanicalFrameData& aData)
{
    const CAppSettings* settings = CurrentSettings();
    CMechanicalFrame::Open(m_doc, aData, settings ? settings->GetDataFolder().ToUtf8() : std::string());
}

std::optional<std::array<bool, 5>> CResultWindows::AskStructureOptions(const std::array<bool, 5>& aInitial)
{
    CDlgStructOptions dialog(MainFrame(), aInitial);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.Chosen();
}

std::optional<SMechanicalOptions> CResultWindows::AskMechanicalOptions(bool aHasTemperResults, bool aRail)
{
    CMechanicalFrameDlg dialog(MainFrame(), aHasTemperResults, aRail);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.Chosen();
}

void CResultWindows::SetHardnessScale(int aScale)
{
    std::set<CMechanicalFrame*> frames;
    for (wxView* view : viewsOf(ResultViewKind::Mechanical))
        if (auto* frame = dynamic_cast<CMechanicalFrame*>(CContourPaneFrame::GetOwnerFrame(view->GetFrame())))
            frames.insert(frame);
    for (CMechanicalFrame* frame : frames)
        frame->SetQuantity(aScale);
    ShowHardnessScaleInCutViews(m_doc, aScale);
}
