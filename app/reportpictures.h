// The pictures of the technical report's entries, taken from the project's windows: result
// graphs at 0.8 times their window's client size, the hardening page's graph of the cooling
// curves, and the body pictures of the part shapes. The report builder forms the paths.
#pragma once

#include "project/projectreport.h"
#include "project/resultwindows.h"

class CDurenoxWxDoc;
class IResultView;
class wxView;

class CReportPictures : public IReportPictures
{
public:
    /// aDoc owns this object.
    explicit CReportPictures(CDurenoxWxDoc& aDoc) : m_doc(aDoc) {}

    bool SaveSingleCurveGraph(const std::filesystem::path& aPath) override;
    bool SaveAllCurvesGraph(const std::filesystem::path& aPath) override;
    bool SaveCutGraph(bool aTemperature, const std::filesystem::path& aPath) override;
    /// The active cut view's body picture with its cut marked.
    bool SaveCutPicture(bool aTemperature, const std::filesystem::path& aPath) override;
    std::vector<int> MechanicalPanes() override;
    bool             SaveMechanicalPane(int aPane, const std::filesystem::path& aPath) override;
    std::vector<int> StructureViews() override;
    bool             SaveStructureView(int aView, const std::filesystem::path& aPath) override;
    bool SaveCoolingCurvesGraph(const std::filesystem::path& aPath, int aCurve) override;
    /// The body page's preview of the current body's temperatures.
    bool SaveActualTemperatures(const std::filesystem::path& aPath) override;
    bool SaveShapePicture(const CShape3153& aShape, const std::filesystem::path& aPath) override;
    /// The run of the window the section's pictures come from (IResultView::ReportRun); on the
    /// input pages, the current steel of the hardening page's graph and the current body of
    /// the body page's picture.
    std::optional<SReportRun> RunOf(ReportSection aSection) override;

private:
    /// The view of the main window's active project window when it is this document's.
    wxView* activeView() const;
    /// The contour panes of aKind in the document's order: with aActiveFrame only those of the
    /// main window's active project window.
    std::vector<IResultView*> contourPanes(ResultViewKind aKind, bool aActiveFrame) const;
    /// Their codes, and the picture of the one at aIndex (false outside them).
    std::vector<int> contourCodes(ResultViewKind aKind, bool aActiveFrame) const;
    bool saveContourPane(ResultViewKind aKind, bool aActiveFrame, int aIndex, const std::filesystem::path& aPath) const;
    /// The graph of the active view when it is a graph view of aKind.
    bool saveActiveGraph(ResultViewKind aKind, const std::filesystem::path& aPath) const;

    CDurenoxWxDoc& m_doc;  ///< Not owned
};
