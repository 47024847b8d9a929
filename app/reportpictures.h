// The pictures of the technical report's entries, taken from the project's windows: result
// graphs at 0.8 times their window's client size, the hardening page's graph of the cooling
// curves, and the body pictures of the part shapes. The report builder forms the paths.
#pragma once

#include "project/projectreport.h"
#include "project/resultwindows.h"

class CDurenoxWxDoc;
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
    /// No property-contour frame exists yet: no panes.
    std::vector<int> MechanicalPanes() override { return {}; }
    bool             SaveMechanicalPane(int, const std::filesystem::path&) override { return false; }
    /// No phase-share contour view exists yet: none.
    std::vector<int> StructureViews() override { return {}; }
    bool             SaveStructureView(int, const std::filesystem::path&) override { return false; }
    bool SaveCoolingCurvesGraph(const std::filesystem::path& aPath, int aCurve) override;
    /// The body page's preview of the current body's temperatures.
    bool SaveActualTemperatures(const std::filesystem::path& aPath) override;
    bool SaveShapePicture(const CShape3153& aShape, const std::filesystem::path& aPath) override;

private:
    /// The view of the main window's active project window when it is this document's.
    wxView* activeView() const;
    /// The graph of the active view when it is a graph view of aKind.
    bool saveActiveGraph(ResultViewKind aKind, const std::filesystem::path& aPath) const;

    CDurenoxWxDoc& m_doc;  ///< Not owned
};
