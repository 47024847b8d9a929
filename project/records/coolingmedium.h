// Cooling media: how heat leaves the surface of a part during a cooling section, and how the
// medium's own temperature behaves meanwhile. CCoolingMedium22 is the current record;
// CCoolingMedium (the oldest files) and CCoolingMedium20 are its bases and the media of older
// files. CTransferedHeatEnergy holds the data of a medium whose temperature follows the heat it
// takes up.
//
// Temperatures are in °C, coefficients in W m-2 K-1. alphas and alphaTemperatures always have
// the same length.
#pragma once

#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/object.h"

#include <cstdint>
#include <optional>
#include <ostream>

class CArchive;
class CTextFormReader;

/// What a heat balance of aQuantity (a mass in kg, or with aFlow a mass flow in kg/s) and
/// aSpecificHeat (J kg-1 K-1) lacks to give the medium a temperature: the catalogue id of the
/// value's name, 3604 "Hmotnost", 3605 "Hmotnostní tok" or 3608 "Měrné teplo", for the first
/// that is not a number above 0; 0 when it has both.
std::uint32_t HeatBalanceLack(bool aFlow, double aQuantity, double aSpecificHeat);

/// Heat balance of a medium: its mass or mass flow, initial temperature, added power,
/// efficiency and specific heat. Stored inside a medium, without a class tag.
class CTransferedHeatEnergy : public CObject
{
    KX_DECLARE_RUNTIME(CTransferedHeatEnergy)

public:
    CTransferedHeatEnergy() = default;
    CTransferedHeatEnergy(const CTransferedHeatEnergy&) = default;
    CTransferedHeatEnergy& operator=(const CTransferedHeatEnergy&) = default;

    /// Copies all eight fields.
    virtual void Copy(const CTransferedHeatEnergy& aOther) { *this = aOther; }

    /// Six float64, then int32 useMassFlow (read from "Kalorix 3.2.0.1" on) and int32
    /// fromPreviousSection (read from "Kalorix 3.2.0.4" on); fields not read keep their values.
    void Serialize(CArchive& ar) override;

    /// The medium's temperature where its section starts: aPreviousEnd, the temperature at
    /// which the thermal balance shows its side's medium at the end of the previous section
    /// (CCoolingMedium22::ShownEndTemperature), when fromPreviousSection asks for it and there
    /// is one; else the initial temperature.
    double StartTemperature(std::optional<double> aPreviousEnd) const
    {
        return fromPreviousSection && aPreviousEnd ? *aPreviousEnd : initialTemperature;
    }

    /// HeatBalanceLack of the mass or mass flow that applies and the specific heat.
    std::uint32_t Lack() const { return HeatBalanceLack(useMassFlow != 0, useMassFlow ? massFlow : mass, specificHeat); }

    double       mass = 100.0;               ///< kg
    double       massFlow = 100.0;           ///< kg/s
    double       initialTemperature = 20.0;  ///< °C
    double       heatPower = 0.0;            ///< additional heat power, W
    double       efficiency = 1.0;
    double       specificHeat = 4180.0;      ///< J kg-1 K-1
    std::int32_t useMassFlow = 0;            ///< 0: mass applies, 1: massFlow applies
    std::int32_t fromPreviousSection = 0;    ///< 1: the initial temperature comes from the previous section
};

/// The medium of the oldest files.
class CCoolingMedium : public CObject
{
    KX_DECLARE_RUNTIME(CCoolingMedium)

public:
    /// Heat-transfer models.
    enum Model : std::int32_t
    {
        kNoTransfer = 0,    ///< "žádný přestup tepla"
        kFreeAir = 1,       ///< air, free convection and radiation
        kForcedAir = 2,     ///< air, forced convection and radiation
        kCoefficients = 3,  ///< table of heat-transfer coefficients
    };

    /// Free air at 20 °C, named by text 3112 "vzduch 20°C klid".
    CCoolingMedium();
    CCoolingMedium(const CCoolingMedium&) = default;
    CCoolingMedium& operator=(const CCoolingMedium&) = default;

    /// Copies the fields of this base from any medium: names, model, reserved values, flow
    /// speed, start temperature, emissivity and both tables.
    virtual void Assign(const CCoolingMedium& aSource);

    /// Text line name, int32 model and reserved value, float64 flowSpeed, reservedReal,
    /// startTemperature and emissivity, the temperatures, the coefficients; every file version.
    void Serialize(CArchive& ar) override;

    CString        name;                    ///< shown in lists
    CString        tableName;               ///< the user's name of a table medium (model 3)
    std::int32_t   heatTransferModel = kFreeAir;
    std::int32_t   reservedInt = 0;         ///< stored, not used
    double         flowSpeed = 1.0;         ///< air speed of model 2, m/s
    double         reservedReal = 0.0;      ///< stored, not used
    double         startTemperature = 20.0; ///< medium temperature at the start of the section
    double         emissivity = 0.8;        ///< surface emissivity of models 1 and 2
    CArray<double> alphas;                  ///< coefficients of model 3
    CArray<double> alphaTemperatures;       ///< surface temperature of each coefficient

protected:
    /// The two tables in stored order; loading checks that their lengths agree.
    void SerializeTables(CArchive& ar);
};

/// The 2.x medium: adds a note.
class CCoolingMedium20 : public CCoolingMedium
{
    KX_DECLARE_RUNTIME(CCoolingMedium20)

public:
    CCoolingMedium20() = default;
    CCoolingMedium20(const CCoolingMedium20&) = default;
    CCoolingMedium20& operator=(const CCoolingMedium20&) = default;

    /// As the base, and the note when the source has one (else the note is emptied).
    void Assign(const CCoolingMedium& aSource) override;

    /// Text line name, counted text note, text line tableName, then the base's numbers and
    /// tables; every file version.
    void Serialize(CArchive& ar) override;

    CString note;  ///< may hold several lines separated by CR LF

protected:
    /// Name, note, table name and the numbers up to the emissivity: what both stored forms share.
    void serializeHead(CArchive& ar);
};

/// The current medium.
class CCoolingMedium22 : public CCoolingMedium20
{
    KX_DECLARE_RUNTIME(CCoolingMedium22)

public:
    /// A medium with every default (aNumber is not used).
    explicit CCoolingMedium22(int aNumber = 0);
    /// Copies every field, heatEnergy included.
    CCoolingMedium22(const CCoolingMedium22&) = default;
    CCoolingMedium22& operator=(const CCoolingMedium22&) = default;

    /// As CCoolingMedium20; the added fields from a CCoolingMedium22 source. From an older
    /// source: end temperature = its start temperature, the other added fields their defaults,
    /// and heatEnergy stays.
    void Assign(const CCoolingMedium& aSource) override;

    /// Regenerates the name of the air and no-transfer models, e.g. "vzduch 20 °C klid" or
    /// "vzduch 20.5 °C 2 m/s"; the name of a table medium stays.
    /// @param[in] aTemperatureUnit  display unit of the settings: 0 °C, 1 °F (other values show
    ///                              °C values without a unit label)
    void FormatDescription(int aTemperatureUnit);

    /// The medium's temperature follows the heat it takes up from the part (heatEnergy: a mass
    /// or a mass flow of it).
    bool TakesUpHeat() const { return specialDependence && mediumTemperatureKind == 1; }

    /// Where the medium's temperature starts in its section: a medium that takes up heat at
    /// heatEnergy's start (aPreviousShown: where the thermal balance shows its side's medium at
    /// the end of the previous section, CTransferedHeatEnergy::StartTemperature); one that
    /// follows the surface at the air temperature; any other at its start temperature.
    double StartTemperature(std::optional<double> aPreviousShown) const
    {
        if (TakesUpHeat())
            return heatEnergy.StartTemperature(aPreviousShown);
        return specialDependence && mediumTemperatureKind == 0 ? airTemperature : startTemperature;
    }

    /// The medium is drawn in the thermal balance as a line from its start to its end
    /// temperature: it has no special dependence and it transfers heat.
    bool ShownAsRamp() const { return specialDependence == 0 && heatTransferModel != kNoTransfer; }

    /// The last temperature at which the medium graph of the thermal balance shows this medium
    /// of a side over a section of aDuration s, or none where it shows nothing there: a ramp
    /// its end temperature (its start temperature for a section without length); any other
    /// medium aLastStored, the temperature stored for the section's last step (none when the
    /// section stored no step), and a tank (by mass) without such a step its start temperature
    /// aTankStart. A tank that takes its start from the previous section starts here.
    std::optional<double> ShownEndTemperature(double aDuration, std::optional<double> aLastStored,
                                              double aTankStart) const;

    /// This medium, starting at aStart, and aOther, starting at aOtherStart, both on sides of
    /// the part in one section, are one tank or one flow: both follow the heat they take up,
    /// both by mass or both by flow, with equal name, mass or flow, start temperature, added
    /// power, efficiency and specific heat (the starts to rounding). Such sides heat one
    /// medium together.
    bool SameHeatBalance(double aStart, const CCoolingMedium22& aOther, double aOtherStart) const;

    /// Multiplies every coefficient by adaptiveCoefficient unless it is 0 or 1; then sets it
    /// to 1.0 in every case.
    void ApplyAdaptiveCoefficient();

    /// Writes the text form: "#HEAT TRANSFER COEFFICIENT", the name, the note (line count, then
    /// its lines), the start temperature, the number of rows and one "temperature coefficient"
    /// line per row, each line ended by CR LF, texts in the code page.
    virtual void WriteText(std::ostream& aOut) const;

    /// Reads one medium of the text form, whole: it replaces the name, note, start temperature
    /// and both tables by what was read and makes the medium a model-1 medium whose end
    /// temperature is its start temperature and whose adaptive coefficient is 1.0. Raises
    /// CTextFormError, with the medium unchanged, where a line is not what the form has there
    /// (the header, a count, a finite number, a row of two) or the text ends before the medium
    /// does.
    virtual void ReadText(CTextFormReader& aIn);

    /// The layout rows: name, note, tableName, model and reserved value, five float64 (end
    /// temperature last); then, by the file version, flowDirection (from "Kalorix 3.1.5.4"),
    /// bodyPosition (from "Kalorix 3.2.0.5"), the special dependence with airTemperature and
    /// heatEnergy (from "Kalorix 3.1.5.4"), adaptiveCoefficient (from "Kalorix 3.1.5.5"),
    /// activeLength (from "Kalorix 3.2.0.4"); then both tables. Storing writes every row;
    /// a field not read keeps its value.
    void Serialize(CArchive& ar) override;

    double       endTemperature = 20.0;        ///< medium temperature at the end of the section
    std::int32_t flowDirection = 0;            ///< 0 "podélně", 1 "kolmo"
    std::int32_t bodyPosition = 0;             ///< 0 "vodorovně", 1 "svisle"
    double       activeLength = 1.0;           ///< active length of the body, m
    std::int32_t specialDependence = 0;        ///< 1: the medium temperature follows a dependence
    std::int32_t mediumTemperatureKind = 0;    ///< 0 on the surface temperature, 1 on the heat taken up
    double       airTemperature = 20.0;        ///< air temperature of dependence 0
    double       adaptiveCoefficient = 1.0;    ///< factor of the coefficient table
    CTransferedHeatEnergy heatEnergy;          ///< data of dependence 1
};
