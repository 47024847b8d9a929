// Material XML file (".MPR") of the external forming program, the materials read from it and
// the material set (CMaterialManager) that a temperature calculation hands to its solver.
//
//   <... any root ...>
//     <Object>
//       <FFLMaterial Order="1" MarkColor="ff00" UnitSystem="0" Type="1" SubType="0">
//         <Description>..</Description> <State>..</State> <SubTypeName>..</SubTypeName>
//         <DefaultName>..</DefaultName>
//         <MaterialEq Code="1"><IdNumber>..</IdNumber><Name>..</Name></MaterialEq>
//         <ChemicalComposition><C>0.4</C><Cr>13</Cr></ChemicalComposition>
//         <Microstructure GrainSize=".." ResidualStrain=".." AustenitizingTemperature=".."
//                         SoakTime=".." ActiveFlag=".."/>
//         <ThermalProperties> <SpecHeat DependencyCode="21"><Count>2</Count><Row>..</Row>..
//
// Every "FFLMaterial" anywhere in the document is a material, in document order. Element and
// attribute names are found by tag identifiers: the base of a name list plus the position in it.
// The temperature calculation reads each material's Order and its thermal records; the rest is
// kept as read.
#pragma once

#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class CXmlNode;

namespace FileLib
{
/// Value kinds of a property element ("DependencyCode").
enum : int
{
    kValueAtOneTemperature = 20,  ///< one value at one temperature
    kValueTable = 21              ///< a table of values against temperature
};

/// Tag identifiers of the property groups.
enum : int
{
    kGroupElastic = 30,
    kGroupHot = 31,
    kGroupCold = 32,
    kGroupThermal = 33,
    kGroupMicrostructure = 34
};

/// Tag identifiers of the thermal properties.
enum : int
{
    kThermalSpecHeat = 142,
    kThermalMassDensity = 143,
    kThermalConductivity = 144,
    kThermalExpansion = 145
};

/// One element of a chemical composition.
struct chemicalElement
{
    CString Name;         ///< the symbol: the local name of its XML element
    double  Value = 0.0;  ///< the amount as written
};

/// One equivalent designation of a material.
struct materEq
{
    int     Code = -1;
    CString IdNumber;
    CString Name;
    CString Note;  ///< never filled by the reader
};

/// Elastic properties: Poisson's ratio and the modulus at one temperature or as a table.
struct elasticProperties
{
    int                 kind = kValueAtOneTemperature;
    double              Poiss = 0.0;
    double              Temp = 0.0;          ///< kind 20, deg C
    double              ElastModulus = 0.0;  ///< kind 20
    int                 Count = 0;           ///< kind 21: rows as written; no rows when 0 or less
    std::vector<double> temperatures;        ///< kind 21, Count entries, deg C
    std::vector<double> moduli;              ///< kind 21, Count entries
};

/// One thermal property: a value at one temperature or a table against temperature.
/// Specific heat in J kg-1 K-1, density in kg m-3, conductivity in W m-1 K-1, against deg C.
struct thermalValue
{
    int                 kind = kValueAtOneTemperature;
    double              Temp = 0.0;       ///< kind 20, deg C; not used by the calculation
    double              value = 0.0;      ///< kind 20
    double              ReferTemp = 0.0;  ///< kind 20 of the expansion only, deg C
    int                 Count = 0;        ///< kind 21: rows as written; no rows when 0 or less
    std::vector<double> temperatures;     ///< kind 21, Count entries, deg C
    std::vector<double> values;           ///< kind 21, Count entries
};

/// The thermal record of a material: four owned value records, null until created.
struct thermalProperties
{
    std::unique_ptr<thermalValue> specHeat;
    std::unique_ptr<thermalValue> density;
    std::unique_ptr<thermalValue> conductivity;
    std::unique_ptr<thermalValue> expansion;
};

/// Flow-stress model kinds ("DependencyCode" of a model of the hot or cold group).
enum : int
{
    kFlowSpittelLaw = 22,    ///< coefficients A1, M1 to M5, M7 to M9 of the Hensel-Spittel law
    kFlowCurveTable = 23,    ///< measured curves by strain rate and temperature, optional fitted law
    kFlowPolynomials = 24,   ///< cold: polynomial coefficients by temperature
    kFlowColdCoefficients = 26,  ///< cold: K, A, b, n
    kFlowShortLaw = 27       ///< hot: A1, M1, M2, M3
};

/// One measured flow-stress curve: strain and flow stress (MPa), Count points.
struct flowCurve
{
    int                 Count = 0;
    std::vector<double> Eps;
    std::vector<double> Sig;
};

/// One row of a curve table: the strain rate (1/s) and temperature (deg C) of its curve.
struct flowCurveRow
{
    double                     EpsRate = 0.0;
    double                     Temp = 0.0;
    std::unique_ptr<flowCurve> curve;  ///< null when the row had none
};

/// One flow-stress model of the hot or the cold group. Kind 22 and 27 use coefficients in the
/// order A1, M1, M2, M3, M4, M5, M7, M8, M9; kind 26 stores K, A, b, n there.
struct HOT_PROPERTIES
{
    int     kind = kFlowSpittelLaw;
    CString name;
    double  Tmin = 900.0;   ///< deg C
    double  Tmax = 1100.0;  ///< deg C
    double  EpsMin = 0.01;
    double  EpsMax = 1.0;
    double  EpsDotMin = 0.5;  ///< 1/s
    double  EpsDotMax = 50.0; ///< 1/s
    int     YesNoEpsSS = 0;
    double  EpsSS = 0.1;
    double  coefficients[9] = {};

    // kind 23
    int                             Count = 0;  ///< rows read (a shorter table corrects it)
    std::unique_ptr<HOT_PROPERTIES> regression;  ///< the fitted law, when the file has one
    std::vector<flowCurveRow>       rows;

    // kind 24
    int                 Degree = 0;
    std::vector<double> T, A, B, C, D, E, F;  ///< E and F only for degree 5
};
using COLD_PROPERTIES = HOT_PROPERTIES;

/// Name at position aIdentifier - aBase of a "|"-terminated name list; "Unknown" outside it.
CString GetTagName(int aIdentifier, int aBase, const char* aList);

/// Child-value readers of every material reader: the first child element named aName (a
/// bare-name selection) gives the value; aFound receives it so that a table reader can go on
/// with the elements after it. 1 when the child was there, else 0 (aDestination unchanged).
/// A parser error is shown in a message box (message 20107: aName, a blank and the error's
/// description) and gives 0. Texts pass through the ANSI code page; numbers convert as atof and
/// atoi (an empty text is 0).
int ReadChildText(const char* aName, CString& aDestination, CXmlNode& aFound, const CXmlNode& aParent);
int ReadChildDouble(const char* aName, double& aDestination, CXmlNode& aFound, const CXmlNode& aParent);
int ReadChildInt(const char* aName, int& aDestination, CXmlNode& aFound, const CXmlNode& aParent);

/// One material of a material file, or one that the temperature calculation builds in code.
class CFFLMaterial : public CObject
{
    KX_DECLARE_RUNTIME(CFFLMaterial)

public:
    /// An empty material: no records, zero microstructure, then Reset.
    CFFLMaterial();
    /// Reads an "FFLMaterial" element; aOk is 1 when the material was read, else 0.
    CFFLMaterial(const CXmlNode& aElement, int& aOk);
    ~CFFLMaterial() override = default;

    /// Order and UnitSystem -1, Description and State emptied, both model indexes -1,
    /// MarkColor 0xFFFFFF, every record released.
    void Reset();
    /// Releases every record of every list.
    void RemoveAllProperties();

    /// Appends a thermal record whose four value references are empty, and returns it.
    thermalProperties& AddThermalProperties();
    int                GetThermalPropertiesCount() const { return m_thermal.GetSize(); }
    /// Thermal record i; an index outside raises CInvalidArgException.
    thermalProperties& GetThermalProperties(int aIndex) const { return *m_thermal.GetAt(aIndex); }

    elasticProperties& AddElasticProperties();
    int                GetElasticPropertiesCount() const { return m_elastic.GetSize(); }
    elasticProperties& GetElasticProperties(int aIndex) const { return *m_elastic.GetAt(aIndex); }

    chemicalElement& AddChemicalElement();
    int              GetChemicalElementCount() const { return m_composition.GetSize(); }
    chemicalElement& GetChemicalElement(int aIndex) const { return *m_composition.GetAt(aIndex); }

    materEq& AddMaterialEq();
    int      GetMaterialEqCount() const { return m_equivalents.GetSize(); }
    materEq& GetMaterialEq(int aIndex) const { return *m_equivalents.GetAt(aIndex); }

    static CString GetGroupTagName(int aIdentifier);
    static CString GetHeaderTagName(int aIdentifier);
    static CString GetMicrostructureTagName(int aIdentifier);
    /// Over the property list of group aGroup (30 to 33); the empty name for another group.
    static CString GetPropertyTagName(int aIdentifier, int aGroup);
    /// The group identifier (30 to 33) of a group element's local name, -1 for any other name.
    static int GetGroupId(const CString& aLocalName);

    int ReadHeader(const CXmlNode& aElement);
    int ReadMaterialEquivalents(const CXmlNode& aElement);
    int ReadChemicalComposition(const CXmlNode& aElement);
    /// Never fails: a missing or incomplete block leaves the values as they are.
    void ReadMicrostructure(const CXmlNode& aElement);
    int  ReadElasticProperties(const CXmlNode& aGroup);
    int  ReadElasticValues(const CXmlNode& aGroup, elasticProperties& aRecord);
    int  ReadThermalProperties(const CXmlNode& aGroup);
    int  ReadThermalValue(const CXmlNode& aProperty, thermalValue& aRecord, int aPropertyId);
    /// The hot and cold flow-stress groups: UsedModelIdx into the model index, then one record
    /// per model element. 0 when a required attribute or value is missing (the records read
    /// so far stay), or a count is negative.
    int  ReadHotProperties(const CXmlNode& aGroup);
    int  ReadColdProperties(const CXmlNode& aGroup);

    HOT_PROPERTIES& AddHotProperties();
    COLD_PROPERTIES& AddColdProperties();
    int             GetHotPropertiesCount() const { return m_hot.GetSize(); }
    int             GetColdPropertiesCount() const { return m_cold.GetSize(); }
    /// Record i; an index outside raises CInvalidArgException.
    HOT_PROPERTIES&  GetHotProperties(int aIndex) const { return *m_hot.GetAt(aIndex); }
    COLD_PROPERTIES& GetColdProperties(int aIndex) const { return *m_cold.GetAt(aIndex); }

    // Header. Type and SubType have no value in the file's sense until read: -1 here.
    int           Order = -1;
    int           UnitSystem = -1;
    CString       Description;
    CString       State;
    std::uint32_t MarkColor = 0xFFFFFF;
    int           Type = -1;
    int           SubType = -1;
    CString       SubTypeName;
    int           HotModelIndex = -1;   ///< "UsedModelIdx" of the hot flow-stress group
    int           ColdModelIndex = -1;  ///< "UsedModelIdx" of the cold flow-stress group
    CString       DefaultName;

    // Microstructure block.
    double GrainSize = 0.0;
    double ResidualStrain = 0.0;
    double AustenitizingTemperature = 0.0;
    double SoakTime = 0.0;
    int    ActiveFlag = 0;

private:
    void read(const CXmlNode& aElement, int& aOk);

    CTypedPtrArray<chemicalElement>   m_composition;
    CTypedPtrArray<materEq>           m_equivalents;
    CTypedPtrArray<elasticProperties> m_elastic;
    CTypedPtrArray<thermalProperties> m_thermal;
    CTypedPtrArray<HOT_PROPERTIES>    m_hot;
    CTypedPtrArray<COLD_PROPERTIES>   m_cold;
};

/// Readers of the flow-stress models, each (model element, record) -> 1 or 0; aGroup is
/// kGroupHot or kGroupCold and selects the names.
int ReadValidityRanges(const CXmlNode& aModel, HOT_PROPERTIES& aRecord);
int ReadSpittelLaw(const CXmlNode& aModel, HOT_PROPERTIES& aRecord, int aGroup);
int ReadShortLaw(const CXmlNode& aModel, HOT_PROPERTIES& aRecord);
int ReadColdCoefficients(const CXmlNode& aModel, COLD_PROPERTIES& aRecord);
int ReadPolynomialTable(const CXmlNode& aModel, COLD_PROPERTIES& aRecord);
int ReadFlowCurveTable(const CXmlNode& aModel, HOT_PROPERTIES& aRecord, int aGroup);

/// The material set of one temperature calculation. Owns its materials.
class CMaterialManager : public CObject
{
public:
    /// The flag word with which the calculation marks a set it filled or reset in code.
    static constexpr std::uint32_t kFilledInCode = 0x1000000;

    CMaterialManager() = default;
    ~CMaterialManager() override = default;
    CMaterialManager(const CMaterialManager&) = delete;
    CMaterialManager& operator=(const CMaterialManager&) = delete;

    /// Reads a material file and appends its materials; the set is not emptied first.
    /// 1 when every material was read (also when there is none), 0 when the file cannot be
    /// read, has no "Object" element, or a material fails (the materials before it stay).
    int Load(const std::filesystem::path& aPath);
    /// Appends a material (owned from now on) and records it in the object group of its Type.
    void AddMaterial(std::unique_ptr<CFFLMaterial> aMaterial);
    /// Deletes all object groups and creates aCount empty ones.
    void SetObjectCount(unsigned aCount);

    int           GetMaterialCount() const { return m_materials.GetSize(); }
    /// Material i; an index outside raises CInvalidArgException.
    CFFLMaterial& GetMaterial(int aIndex) const { return *m_materials.GetAt(aIndex); }

    unsigned                             GetObjectCount() const { return m_objectCount; }
    const std::vector<std::vector<int>>& GetObjectGroups() const { return m_groups; }
    std::uint32_t                        GetFlags() const { return m_flags; }
    void                                 SetFlags(std::uint32_t aFlags) { m_flags = aFlags; }
    const CString&                       GetName() const { return m_name; }

private:
    CString                      m_name;
    CTypedPtrArray<CFFLMaterial> m_materials;
    /// Indexes into the materials; all members of a group share one Type.
    std::vector<std::vector<int>> m_groups;
    std::uint32_t                 m_flags = 0;
    unsigned                      m_objectCount = 0;
};
} // namespace FileLib
