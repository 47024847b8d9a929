// The views of a cut of a body, each a graph view in a project window of its own:
// CBodyCutResultView shows hardness and strengths along the cut (title "Mechanické vlastnosti
// napříč tělesem"), CBodyTempCutResultView the temperatures at one stored step ("Teplota pod
// povrchem" and the body's name). Each keeps a copy of what the document handed it, so the
// hardness combo and a change of the display units can show it again after the document moved
// on; what a page shows is built by core/cutgraphs.h.
#pragma once

#include "app/durenoxwxdoc.h"
#include "graph2d/wx/labelview.h"
#include "results/core/resultlabels.h"
#include "results/core/shownunits.h"
#include "results/graphresultview.h"
#include "platform/cstr.h"
#include "project/resultwindows.h"

#include <memory>

class CDurenoxWxDoc;
class CShape3153;

/// Hardness of the chosen scale, tensile and yield strength along a cut.
class CBodyCutResultView : public CGraphResultView
{
public:
    CBodyCutResultView();
    ~CBodyCutResultView() override;
    ResultViewKind ResultKind() const override { return ResultViewKind::BodyCut; }

    /// Takes a copy of aData and of the tempering its record's results were made with (the
    /// record pointer is not kept); the previous values go.
    void Fill(const SCutPropertiesData& aData);
    /// Builds the graphs of quantity aQuantity (0 HV … 3 HSH; any other: strengths only) and
    /// brings the window to the front.
    void ShowQuantity(int aQuantity);
    /// A validity question is not the view's; after any other update the page is built again
    /// when the display units changed, in the same quantity, without coming to the front.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;
    /// Lets go of the values: the view shows nothing until the next fill.
    void FreeData();
    int  GetQuantity() const { return m_quantity; }
    bool IsFilled() const { return m_filled; }
    const SCutPropertiesData& Data() const { return m_data; }
    bool SaveCutPicture(const std::filesystem::path& aPath) override;
    /// The body of the kept values, with its shape.
    std::optional<SReportRun> ReportRun() const override;

protected:
    void CreateLabels() override {}

private:
    /// The page of the kept values in the display units now.
    void build();

    SCutPropertiesData                m_data;
    std::shared_ptr<const CShape3153> m_shape;  ///< Owned copy of the body's shape, for its picture
    SResultTempering            m_tempering;
    CShownUnits                 m_units;
    int                m_quantity = 0;
    bool               m_filled = false;

    wxDECLARE_DYNAMIC_CLASS(CBodyCutResultView);
};

/// The temperature profile along a cut at one step.
class CBodyTempCutResultView : public CGraphResultView
{
public:
    CBodyTempCutResultView();
    ~CBodyTempCutResultView() override;
    ResultViewKind ResultKind() const override { return ResultViewKind::BodyTempCut; }

    /// Takes a copy of aData; the next ShowTemperatures draws the mean and the step time, later
    /// ones the profile alone.
    void Fill(const SCutTemperaturesData& aData);
    /// Builds the graph and brings the window to the front.
    void ShowTemperatures();
    /// A validity question is not the view's; after any other update the page is built again
    /// when the temperature unit changed, with the mean if it showed it, without coming to the
    /// front.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;
    void FreeData();
    const SCutTemperaturesData& Data() const { return m_data; }
    bool SaveCutPicture(const std::filesystem::path& aPath) override;
    /// The body of the kept values, with its shape.
    std::optional<SReportRun> ReportRun() const override;

protected:
    void CreateLabels() override {}

private:
    /// The page of the kept values in the display units now, with the mean when aShowMean.
    void build(bool aShowMean);

    SCutTemperaturesData              m_data;
    std::shared_ptr<const CShape3153> m_shape;  ///< Owned copy of the body's shape, for its picture
    CShownUnits                 m_units;
    bool                 m_showMean = false;  ///< set by Fill, cleared by each ShowTemperatures
    bool                 m_meanShown = false;  ///< the page shows the mean
    bool                 m_filled = false;

    wxDECLARE_DYNAMIC_CLASS(CBodyTempCutResultView);
};

/// Brings the project window of aView to the front and redraws its page.
void ActivateResultWindow(CLabelView& aView);

/// Whether the result windows of points, cuts and the cycle window (and their dialogs) show
/// windows of aKind.
bool IsCutResultKind(ResultViewKind aKind);
/// Closes every cycle window of aDoc when aKind is one of its panes' kinds; false for other kinds.
bool CloseCycleFrames(CDurenoxWxDoc& aDoc, ResultViewKind aKind);
/// The hardness combo changed: the cut views and the cycle window show scale aScale (the
/// temperature cut draws its profile again, without the mean).
void ShowHardnessScaleInCutViews(CDurenoxWxDoc& aDoc, int aScale);
