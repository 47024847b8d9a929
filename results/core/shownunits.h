// The display units a result page was built in, decided without windows. A result window keeps
// copies of its values in °C and MPa and converts them only while it builds its page; when the
// settings' units change, a page that shows a unit of that kind is built again, and one that
// shows none keeps what the user made of it (zoom, moved labels).
#pragma once

/// Kinds of display unit a page shows, as bits.
enum DisplayUnitUse : unsigned
{
    kShowsNoUnit = 0,
    kShowsTemperature = 1,  ///< temperatures (°C or °F)
    kShowsStress = 2,       ///< stresses (MPa or kpsi)
};

/// The display units: temperature 0 °C, 1 °F; stress 0 MPa, 1 kpsi.
struct SDisplayUnits
{
    int temperature = 0;
    int stress = 0;

    bool operator==(const SDisplayUnits&) const = default;
};

/// The units of the running program's settings; °C and MPa without settings.
SDisplayUnits CurrentDisplayUnits();

/// The units a page was last built in.
class CShownUnits
{
public:
    /// The page has just been built in the settings' units.
    void Built() { m_units = CurrentDisplayUnits(); m_built = true; }
    /// The kinds among aUses whose unit differs between the last build and the settings now;
    /// kShowsNoUnit for a page never built.
    unsigned Changed(unsigned aUses) const;

private:
    SDisplayUnits m_units;
    bool          m_built = false;
};
