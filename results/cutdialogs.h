// The dialogs that choose a cut of a body: "Průběh mechanických vlastností" (the cut, which
// stages and which mean values the property cut shows) and "Průběh teploty" (the cut of the
// temperature profile). Both show the body's picture with the chosen cut marked; bodies with a
// single cut hide the two cut buttons. The checks of OK are core/cutgraphs.h's AcceptCutDialog.
#pragma once

#include "project/resultwindows.h"

#include <wx/dialog.h>

class C2DFEMProject25;
class wxRadioButton;
class wxStaticBitmap;
class wxTextCtrl;

/// The two cut buttons and the body's picture, shared by both dialogs.
class CCutChoice
{
public:
    /// Adds the buttons and the picture of aRecord's body to aSizer of aDialog.
    void Create(wxWindow* aDialog, wxSizer* aSizer, const C2DFEMProject25& aRecord, const wxString& aGroupTitle);
    int  GetCut() const;
    void SetCut(int aCut);
    /// Shows the body's picture with the chosen cut.
    void UpdatePicture();
    wxRadioButton* Button(int aCut) const { return m_buttons[aCut]; }

private:
    const C2DFEMProject25* m_record = nullptr;  ///< Not owned: the dialog's caller keeps it
    wxRadioButton*         m_buttons[2] = {nullptr, nullptr};
    wxStaticBitmap*        m_picture = nullptr;
};

class CDlgBelowSurfaceMech : public wxDialog
{
public:
    /// aTemperingAvailable: the record has results after tempering.
    CDlgBelowSurfaceMech(wxWindow* aParent, const C2DFEMProject25& aRecord, bool aTemperingAvailable);

    /// The choice of the last accepted OK; the interval in mm.
    const SCutPropertiesChoice& Choice() const { return m_choice; }
    /// Reads the controls and checks them as OK does: false (and the message shown) when the
    /// interval is refused; the dialog then stays open.
    bool TransferDataFromWindow() override;

    wxTextCtrl*    FromEdit() const { return m_from; }
    wxTextCtrl*    ToEdit() const { return m_to; }
    wxRadioButton* MeanButton(int aMode) const { return m_mean[aMode]; }
    wxRadioButton* WhatButton(int aWhat) const { return m_what[aWhat]; }
    CCutChoice&    Cut() { return m_cut; }

private:
    /// The interval becomes the whole new cut, the picture follows, the edits' states too.
    void onCutOrMeanChanged();
    void updateStates();

    const C2DFEMProject25& m_record;  ///< Not owned
    bool                   m_temperingAvailable;
    CCutChoice             m_cut;
    wxRadioButton*         m_what[3] = {};  ///< 0 both, 1 after hardening, 2 after tempering
    wxRadioButton*         m_mean[3] = {};  ///< 0 none, 1 the whole cut, 2 from–to
    wxTextCtrl*            m_from = nullptr;
    wxTextCtrl*            m_to = nullptr;
    SCutPropertiesChoice   m_choice;
};

class CDlgBelowSurfaceTemp : public wxDialog
{
public:
    CDlgBelowSurfaceTemp(wxWindow* aParent, const C2DFEMProject25& aRecord);
    int         GetCut() const { return m_cut.GetCut(); }
    CCutChoice& Cut() { return m_cut; }

private:
    CCutChoice m_cut;
};
