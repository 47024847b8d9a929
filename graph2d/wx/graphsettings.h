// The graph library's process-wide set-up: the settings group "2D font" where graph labels
// keep their font, the page commands, and the clipboard that keeps the graph data copied by
// the program after it exits.
#pragma once

#include "graph2d/graphlabel.h"

class wxConfigBase;

/// The font of graph labels in the settings group "2D font", one value per field of the font
/// record: "Height", "Width", "Escapement", "Orientation", "Weight", "Italic", "Underline",
/// "StrikeOut", "CharSet", "OutPrecision", "ClipPrecision", "Quality", "PitchAndFamily" and
/// "FaceName". Missing values read 0 ("CharSet" 1, "FaceName" "Arial"); a height of 0 means no
/// stored font.
class CGraphFontConfig : public IGraphFontStore
{
public:
    /// aConfig: the settings to use (not owned); nullptr: the program's (wxConfigBase::Get).
    explicit CGraphFontConfig(wxConfigBase* aConfig = nullptr) : m_config(aConfig) {}

    std::optional<LOGFONT> LoadFont() override;
    void                   SaveFont(const LOGFONT& aFont) override;

private:
    wxConfigBase* config() const;

    wxConfigBase* m_config;  ///< Not owned
};

/// Start-up of the graph library: page commands hooked, the property sheets shown by
/// C2DSheetRunner, the windows of the graph label's and the legend's commands installed, the
/// font store installed on aConfig
/// (not owned; must stay until UninitializeOle; nullptr: wxConfigBase::Get). Returns 0.
long InitializeOle(wxConfigBase* aConfig = nullptr);
/// Exit: the font store, the sheet runner and the command windows are taken away, and what the
/// program put on the clipboard stays there after it ends.
void UninitializeOle();
