// The result windows of one project document, made by the factory that RegisterResultViews
// installs and owned by the document. It opens and finds the result views among the
// document's views and creates their project windows.
#pragma once

#include "platform/cstr.h"
#include "project/resultwindows.h"

#include <cstdint>
#include <vector>

#include <wx/weakref.h>

class CDurenoxWxDoc;
class wxClassInfo;
class wxView;

/// Installs the factory of the result windows; the program calls it once at start-up, before
/// any project document is made.
void RegisterResultViews();

/// A new view of aViewClass over aDoc in a new project window (CChildFrame) titled by aTitleId
/// with aSuffix after it; the view is created, shown and updated. Null when it cannot be made.
wxView* CreateResultFrame(CDurenoxWxDoc& aDoc, const wxClassInfo* aViewClass, std::uint32_t aTitleId,
                          std::uint32_t aSecondId, const CString& aSuffix);

/// Deletes the views of a frame's panes as the frame goes. The frame may go while its document
/// deletes its views one by one (the frame's own view takes it along), and deleting the others
/// then would pull them out of the document's walk over its list: the views still there are
/// deleted once control is back in the event loop, unless the document has deleted them by then.
void DeletePaneViews(const std::vector<wxWeakRef<wxView>>& aViews);

class CResultWindows : public IResultWindows
{
public:
    explicit CResultWindows(CDurenoxWxDoc& aDoc) : m_doc(aDoc) {}

    bool Provides(ResultViewKind aKind) const override;
    bool IsOpen(ResultViewKind aKind) const override;
    void Close(ResultViewKind aKind) override;

    void ShowCurveResult(const SCurveResultData& aData) override;
    void Cascade() override {}

    // point, cut and cycle views (resultwindowscuts.cpp)
    void ShowBodyPointResult(SBodyPointResultData aData) override;
    void ShowCycleResults(const SCycleResultData& aData) override;
    void ShowCutProperties(const SCutPropertiesData& aData) override;
    void ShowCutTemperatures(const SCutTemperaturesData& aData) override;
    std::optional<SCutPropertiesChoice> AskCutProperties(const C2DFEMProject25& aRecord) override;
    std::optional<int>                  AskTemperatureCut(const C2DFEMProject25& aRecord) override;
    void DropPickedPoints() override;
    std::optional<CCoolingCurve25> BodyPointCurve() const override;

    // contour frames (resultwindowscontour.cpp)
    void OpenStructureFrame(const SStructureFrameData& aData) override;
    void OpenMechanicalFrame(const SMechanicalFrameData& aData) override;
    std::optional<std::array<bool, 5>> AskStructureOptions(const std::array<bool, 5>& aInitial) override;
    std::optional<SMechanicalOptions>  AskMechanicalOptions(bool aHasTemperResults, bool aRail) override;
    void SetHardnessScale(int aScale) override;
    void CurveDeleted(int aOldIndex) override;
    /// A new balance window of aRecord; an open one closes first.
    void ShowThermalBalance(const C2DFEMProject25& aRecord) override;

private:
    /// The document's views of aKind, in the document's order.
    std::vector<wxView*> viewsOf(ResultViewKind aKind) const;

    CDurenoxWxDoc& m_doc;  ///< Not owned: the document owns this object
};
