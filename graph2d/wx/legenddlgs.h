// The legend's windows: the in-place editor of a curve name and the dialogs that replace text
// in names (1662) or add a prefix (1663) or a suffix (1664) to them. They only show and return
// an SLegendNameRequest; what happens to the names is C2DLegend's.
#pragma once

#include "graph2d/legend.h"

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <functional>

class wxCheckBox;
class wxRadioButton;

/// The editor of a curve name over its row in the legend. Enter or the focus leaving it
/// accept the text (one call of the result function); Escape puts the first text back and
/// ends without a call. It destroys itself when it ends.
class C2DLegendEdit : public wxTextCtrl
{
public:
    /// Over aDeviceRect of aParent (client pixels) with aFont (height in pixels) showing aText,
    /// all of it selected, with the focus.
    C2DLegendEdit(wxWindow* aParent, const CRect& aDeviceRect, const LOGFONT& aFont, const CString& aText,
                  std::function<void(const CString&)> aDone);

    bool IsCancelled() const { return m_cancelled; }

private:
    void onKey(wxKeyEvent& aEvent);
    void onText(wxCommandEvent& aEvent);
    void onKillFocus(wxFocusEvent& aEvent);
    void finish();

    wxString                            m_original;
    std::function<void(const CString&)> m_done;
    bool                                m_cancelled = false;
    bool                                m_finished = false;
};

/// The dialogs of the three name commands: "Nahradit" (1662), "Přidat předponu" (1663) and
/// "Přidat příponu" (1664), by the request's kind.
class C2DNameDlgBase : public wxDialog
{
public:
    C2DNameDlgBase(wxWindow* aParent, SLegendNameRequest& aRequest);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxTextCtrl*    GetTextCtrl() const { return m_text; }
    wxTextCtrl*    GetReplaceCtrl() const { return m_replace; }
    wxCheckBox*    GetMatchCase() const { return m_matchCase; }
    wxRadioButton* GetSelectedRadio() const { return m_selected; }
    wxRadioButton* GetAllRadio() const { return m_all; }

private:
    SLegendNameRequest& m_request;  ///< Not owned
    wxTextCtrl*         m_text = nullptr;
    wxTextCtrl*         m_replace = nullptr;
    wxCheckBox*         m_matchCase = nullptr;
    wxRadioButton*      m_selected = nullptr;
    wxRadioButton*      m_all = nullptr;
};

class C2DReplaceDlg : public C2DNameDlgBase
{
public:
    C2DReplaceDlg(wxWindow* aParent, SLegendNameRequest& aRequest) : C2DNameDlgBase(aParent, aRequest) {}
};

class C2DPrefixDlg : public C2DNameDlgBase
{
public:
    C2DPrefixDlg(wxWindow* aParent, SLegendNameRequest& aRequest) : C2DNameDlgBase(aParent, aRequest) {}
};

class C2DSuffixDlg : public C2DNameDlgBase
{
public:
    C2DSuffixDlg(wxWindow* aParent, SLegendNameRequest& aRequest) : C2DNameDlgBase(aParent, aRequest) {}
};
