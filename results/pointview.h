// CBodyPointResultView: the heat-treatment results at a point picked in a contour view, in a
// window of its own of normal size over the main window (not a tab), titled "Výsledky tepelného
// zpracování ve vybraném bodě" with the body's name. One per project: a second pick refills it.
// It keeps a copy of the body's record (whose steel block is the point's), of the point's
// cooling curve and the point's calculation, so it never reads the contour view's record.
// Any key pressed in it closes it and ends point picking.
#pragma once

#include "app/durenoxwxdoc.h"
#include "graph2d/wx/labelview.h"
#include "results/graphresultview.h"
#include "project/resultwindows.h"

#include <memory>

class C2DFEMProject25;
class CDurenoxDoc;

class CBodyPointResultView : public CGraphResultView
{
public:
    CBodyPointResultView();
    /// Ends point picking in the document and has the contour views drop their point.
    ~CBodyPointResultView() override;

    ResultViewKind         ResultKind() const override { return ResultViewKind::BodyPoint; }
    std::optional<CString> TitleBodyName() const override;

    /// A new window over the main window with a new view of aDoc; null when it cannot be made.
    static CBodyPointResultView* Open(CDurenoxWxDoc& aDoc);
    /// Takes the point's results: copies of aData's record with the point's steel block, its
    /// curve, its calculation and flags.
    void SetResult(SBodyPointResultData aData);
    /// Builds the panels anew; with aActivate the window comes to the front.
    void Rebuild(bool aActivate);
    /// Rebuilds without flicker and redraws.
    void Refresh();
    /// A validity question (CValidityHint) is not the view's; anything else rebuilds the page
    /// from the point's copies (the display units may have changed) without bringing the
    /// window to the front, and the title follows the project.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;

    const CCoolingCurve25& Curve() const { return m_curve; }
    bool                   HasResult() const { return m_record != nullptr; }

protected:
    void CreateLabels() override {}

private:
    CDurenoxDoc* document() const;
    /// Rebuild without flicker, then paint.
    void         redraw(bool aActivate);

    bool                             m_warning = false;  ///< more than 25 % retained austenite
    bool                             m_quenchDone = false;
    bool                             m_temperDone = false;
    int                              m_hardnessScale = 0;
    std::unique_ptr<C2DFEMProject25> m_record;  ///< Owned copy; its steel block is the point's
    CCoolingCurve25                  m_curve;
    std::unique_ptr<CMetal>          m_metal;   ///< Owned: the point's calculation

    wxDECLARE_DYNAMIC_CLASS(CBodyPointResultView);
};
