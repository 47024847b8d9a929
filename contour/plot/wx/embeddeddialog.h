// CEmbeddedDialog: the 3D part of the sheet's "Rozšířený styl" page, a panel that takes the
// place of a hidden placeholder window of the page: the rotation values (CDlgAxiSym) or the
// extrusion depths (CDlgPlane). It works on the sheet's 3D view steps. Enter anywhere in the
// panel ends the sheet as its OK does (the page writes what the panel shows first), Escape as
// its Cancel.
#pragma once

#include <cstdint>

#include <wx/event.h>
#include <wx/panel.h>

namespace ContourSpace
{

class CDlgBodySheet;

class CEmbeddedDialog : public wxPanel
{
public:
    explicit CEmbeddedDialog(CDlgBodySheet& aSheet) : m_sheet(aSheet) {}

    /// Builds the panel and puts it where the window aPlaceholderId of aHost stands in a sizer
    /// (see TakePlaceholdersPlace), then lays aHost out again. False (nothing made) when aHost
    /// has no such placeholder in a sizer.
    bool CreateEmbedded(int aPlaceholderId, wxWindow* aHost);
    /// Fills the controls from the sheet; the page calls it when it is first shown.
    virtual void Load() = 0;

    /// Enables the controls or greys them; a disabled dialog removes the 3D steps when applied.
    virtual void          SetEnabled(bool aEnabled) = 0;
    /// Writes the controls into the sheet's 3D view steps: 0, or the number of the message that
    /// refuses the values (nothing written then).
    virtual std::uint32_t Apply() = 0;

protected:
    /// The controls, made once the panel exists.
    virtual void BuildControls() = 0;
    /// Enter was pressed: takes an entry still being typed; false when it was refused (the
    /// sheet stays open).
    virtual bool TakePendingEntry() { return true; }

    CDlgBodySheet& m_sheet;  ///< Not owned; the sheet outlives its pages

private:
    void onCharHook(wxKeyEvent& aEvent);
};

} // namespace ContourSpace
