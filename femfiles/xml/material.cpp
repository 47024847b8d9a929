#include "femfiles/xml/material.h"

#include "femfiles/numtext.h"
#include "femfiles/xml/textvalue.h"
#include "femfiles/xml/xmldocument.h"
#include "platform/codepage.h"
#include "platform/prompt.h"

#include <string_view>

namespace FileLib
{
KX_IMPLEMENT_ABSTRACT(CFFLMaterial, CObject)

namespace
{
constexpr const char* kHeaderList = "Order|MarkColor|UnitSystem|Type|SubType|Description|State|SubTypeName|MaterialEq|"
                                    "Code|IdNumber|Name|ChemicalComposition|DependencyCode|FFLMaterial|UsedModelIdx|";
constexpr const char* kGroupList = "ElasticProperties|HotProperties|ColdProperties|ThermalProperties|Microstructure|";
constexpr const char* kMicrostructureList = "GrainSize|ResidualStrain|AustenitizingTemperature|SoakTime|ActiveFlag|";
constexpr const char* kElasticList = "Temp|ElastModulus|Poiss|Count|Row|";
constexpr const char* kThermalList = "Temp|ReferTemp|SpecHeat|MassDesity|Conductivity|Expansion|Count|Row|";
constexpr const char* kHotList = "Tmin|Tmax|EpsMin|EpsMax|EpsDotMin|EpsDotMax|YesNoEpsSS|EpsSS|A1|M1|M2|M3|M4|M5|M7|"
                                 "M8|M9|Count|Row|EpsRate|Temp|SlaveTable|Count|Row|Eps|Sig|RegresFlag|A1|M1|M2|M3|";
constexpr const char* kColdList = "Tmin|Tmax|EpsMin|EpsMax|EpsDotMin|EpsDotMax|YesNoEpsSS|EpsSS|A1|M1|M2|M3|M4|M5|M7|"
                                  "M8|M9|T|A|B|C|D|E|F|Count|Row|Degree|K|A|n|b|Count|Row|EpsRate|Temp|SlaveTable|"
                                  "Count|Row|Eps|Sig|RegresFlag|";

constexpr int kHeaderBase = 180, kGroupBase = 30, kMicrostructureBase = 160;
/// "%s %s": the child's name and the parser's description of the error.
constexpr std::uint32_t kParserErrorMessage = 20107;
constexpr int kElasticBase = 40, kThermalBase = 140, kHotBase = 50, kColdBase = 90;

/// A tag name as the narrow text that the XML layer looks names up with.
std::string tag(const CString& aName)
{
    return aName.ToUtf8();
}

std::string header(int aIdentifier)
{
    return tag(CFFLMaterial::GetHeaderTagName(aIdentifier));
}

/// Text through the ANSI code page, as the file's strings reach the program: a character that
/// the code page lacks becomes '?'.
CString throughCodePage(const CString& aText)
{
    return AnsiToWide(WideToAnsi(aText));
}

/// The rows of a table: the aCount nodes after aCountNode, by position. Empty when there are
/// fewer: a short table is refused rather than left with entries that hold nothing.
std::vector<CXmlNode> tableRows(const CXmlNode& aCountNode, int aCount)
{
    std::vector<CXmlNode> rows;
    for (CXmlNode row = aCountNode.GetNextSibling(); row && static_cast<int>(rows.size()) < aCount;
         row = row.GetNextSibling())
        rows.push_back(row);
    if (static_cast<int>(rows.size()) < aCount)
        rows.clear();
    return rows;
}
} // namespace

CString GetTagName(int aIdentifier, int aBase, const char* aList)
{
    const int        position = aIdentifier - aBase;
    std::string_view list(aList);
    for (int i = 0; position >= 0 && !list.empty(); ++i)
    {
        const std::size_t bar = list.find('|');
        if (bar == std::string_view::npos)
            break;
        if (i == position)
            return CString::FromUtf8(list.substr(0, bar));
        list.remove_prefix(bar + 1);
    }
    return L"Unknown";
}

namespace
{
/// The first child element aName of aParent. A parser error is told to the user, by the name
/// and the error's description, and gives a null node: the reader then fails as on a missing
/// value.
CXmlNode selectChild(const char* aName, const CXmlNode& aParent)
{
    try
    {
        return aParent.SelectSingleNode(aName);
    }
    catch (const CXmlException& e)
    {
        Prompts().Prompt(kParserErrorMessage, PromptButtons::Ok, PromptIcon::Warning,
                         {CString::FromUtf8(aName), CString::FromUtf8(e.what())});
        return CXmlNode();
    }
}
} // namespace

int ReadChildText(const char* aName, CString& aDestination, CXmlNode& aFound, const CXmlNode& aParent)
{
    aFound = selectChild(aName, aParent);
    if (!aFound)
        return 0;
    aDestination = throughCodePage(aFound.GetText());
    return 1;
}

int ReadChildDouble(const char* aName, double& aDestination, CXmlNode& aFound, const CXmlNode& aParent)
{
    aFound = selectChild(aName, aParent);
    if (!aFound)
        return 0;
    aDestination = _bstr_t_ex(aFound.GetText()).ToDouble();
    return 1;
}

int ReadChildInt(const char* aName, int& aDestination, CXmlNode& aFound, const CXmlNode& aParent)
{
    aFound = selectChild(aName, aParent);
    if (!aFound)
        return 0;
    aDestination = _bstr_t_ex(aFound.GetText()).ToInt();
    return 1;
}

// --- CFFLMaterial ---------------------------------------------------------------------------

CFFLMaterial::CFFLMaterial()
{
    Reset();
}

CFFLMaterial::CFFLMaterial(const CXmlNode& aElement, int& aOk)
{
    Reset();
    try
    {
        read(aElement, aOk);
    }
    catch (const CXmlException&)
    {
        aOk = 0;
    }
}

void CFFLMaterial::Reset()
{
    Order = -1;
    UnitSystem = -1;
    Description.Empty();
    State.Empty();
    HotModelIndex = -1;
    ColdModelIndex = -1;
    MarkColor = 0xFFFFFF;
    RemoveAllProperties();
}

void CFFLMaterial::RemoveAllProperties()
{
    m_composition.RemoveAll();
    m_equivalents.RemoveAll();
    m_elastic.RemoveAll();
    m_thermal.RemoveAll();
    m_hot.RemoveAll();
    m_cold.RemoveAll();
}

HOT_PROPERTIES& CFFLMaterial::AddHotProperties()
{
    return *m_hot.GetAt(m_hot.Add(std::make_unique<HOT_PROPERTIES>()));
}

COLD_PROPERTIES& CFFLMaterial::AddColdProperties()
{
    return *m_cold.GetAt(m_cold.Add(std::make_unique<COLD_PROPERTIES>()));
}

thermalProperties& CFFLMaterial::AddThermalProperties()
{
    return *m_thermal.GetAt(m_thermal.Add(std::make_unique<thermalProperties>()));
}

elasticProperties& CFFLMaterial::AddElasticProperties()
{
    return *m_elastic.GetAt(m_elastic.Add(std::make_unique<elasticProperties>()));
}

chemicalElement& CFFLMaterial::AddChemicalElement()
{
    return *m_composition.GetAt(m_composition.Add(std::make_unique<chemicalElement>()));
}

materEq& CFFLMaterial::AddMaterialEq()
{
    return *m_equivalents.GetAt(m_equivalents.Add(std::make_unique<materEq>()));
}

CString CFFLMaterial::GetGroupTagName(int aIdentifier)
{
    return GetTagName(aIdentifier, kGroupBase, kGroupList);
}

CString CFFLMaterial::GetHeaderTagName(int aIdentifier)
{
    return GetTagName(aIdentifier, kHeaderBase, kHeaderList);
}

CString CFFLMaterial::GetMicrostructureTagName(int aIdentifier)
{
    return GetTagName(aIdentifier, kMicrostructureBase, kMicrostructureList);
}

CString CFFLMaterial::GetPropertyTagName(int aIdentifier, int aGroup)
{
    switch (aGroup)
    {
    case kGroupElastic: return GetTagName(aIdentifier, kElasticBase, kElasticList);
    case kGroupHot: return GetTagName(aIdentifier, kHotBase, kHotList);
    case kGroupCold: return GetTagName(aIdentifier, kColdBase, kColdList);
    case kGroupThermal: return GetTagName(aIdentifier, kThermalBase, kThermalList);
    default: return {};
    }
}

int CFFLMaterial::GetGroupId(const CString& aLocalName)
{
    for (int id = kGroupElastic; id <= kGroupThermal; ++id)
        if (aLocalName == GetGroupTagName(id))
            return id;
    return -1;
}

void CFFLMaterial::read(const CXmlNode& aElement, int& aOk)
{
    aOk = 0;
    if (!aElement.IsElement() || !ReadHeader(aElement) || !ReadMaterialEquivalents(aElement) ||
        !ReadChemicalComposition(aElement))
        return;
    ReadMicrostructure(aElement);
    for (CXmlNode child = aElement.GetFirstChild(); child; child = child.GetNextSibling())
    {
        switch (GetGroupId(child.GetLocalName()))
        {
        case kGroupElastic:
            if (!ReadElasticProperties(child))
                return;
            break;
        case kGroupThermal:
            if (!ReadThermalProperties(child))
                return;
            break;
        case kGroupHot:
            if (!ReadHotProperties(child))
                return;
            break;
        case kGroupCold:
            if (!ReadColdProperties(child))
                return;
            break;
        default: break;
        }
    }
    aOk = 1;
}

int CFFLMaterial::ReadHeader(const CXmlNode& aElement)
{
    // Header identifiers: 180 Order, 181 MarkColor, 182 UnitSystem, 183 Type, 184 SubType,
    // 185 Description, 186 State, 187 SubTypeName, 188 MaterialEq, 189 Code, 190 IdNumber,
    // 191 Name, 192 ChemicalComposition, 193 DependencyCode.
    const std::optional<CString> order = aElement.GetAttribute(header(180));
    const std::optional<CString> markColor = aElement.GetAttribute(header(181));
    const std::optional<CString> unitSystem = aElement.GetAttribute(header(182));
    const std::optional<CString> type = aElement.GetAttribute(header(183));
    const std::optional<CString> subType = aElement.GetAttribute(header(184));
    if (!order || !markColor || !unitSystem || !type || !subType)
        return 0;
    // A value that does not convert leaves the field as it was.
    Order = ScanInt(order->ToUtf8()).value_or(Order);
    MarkColor = ScanHex(markColor->ToUtf8()).value_or(MarkColor);
    UnitSystem = ScanInt(unitSystem->ToUtf8()).value_or(UnitSystem);
    Type = ScanInt(type->ToUtf8()).value_or(Type);
    SubType = ScanInt(subType->ToUtf8()).value_or(SubType);

    CXmlNode found;
    return ReadChildText(header(185).c_str(), Description, found, aElement) &&
           ReadChildText(header(186).c_str(), State, found, aElement) &&
           ReadChildText(header(187).c_str(), SubTypeName, found, aElement) &&
           ReadChildText("DefaultName", DefaultName, found, aElement);
}

int CFFLMaterial::ReadMaterialEquivalents(const CXmlNode& aElement)
{
    const std::vector<CXmlNode> nodes = aElement.SelectNodes(header(188).c_str());
    m_equivalents.RemoveAll();
    for (const CXmlNode& node : nodes)
    {
        materEq&                     eq = AddMaterialEq();
        const std::optional<CString> code = node.GetAttribute(header(189));
        if (!code)
            return 0;
        eq.Code = _bstr_t_ex(*code).ToInt();
        CXmlNode found;
        if (!ReadChildText(header(190).c_str(), eq.IdNumber, found, node) ||
            !ReadChildText(header(191).c_str(), eq.Name, found, node))
            return 0;
    }
    return 1;
}

int CFFLMaterial::ReadChemicalComposition(const CXmlNode& aElement)
{
    const CXmlNode composition = aElement.SelectSingleNode(header(192).c_str());
    if (!composition)
        return 0;
    m_composition.RemoveAll();
    // Element children only: a comment between them is no chemical element.
    for (CXmlNode child = composition.GetFirstChild(); child; child = child.GetNextSibling())
    {
        if (!child.IsElement())
            continue;
        chemicalElement& element = AddChemicalElement();
        element.Value = AtoF(child.GetText().ToUtf8());
        element.Name = child.GetLocalName();
    }
    return 1;
}

void CFFLMaterial::ReadMicrostructure(const CXmlNode& aElement)
{
    const CXmlNode block = aElement.SelectSingleNode(tag(GetGroupTagName(kGroupMicrostructure)).c_str());
    if (!block)
        return;
    std::optional<CString> values[5];
    for (int i = 0; i < 5; ++i)
    {
        values[i] = block.GetAttribute(tag(GetMicrostructureTagName(kMicrostructureBase + i)));
        if (!values[i])
            return;
    }
    GrainSize = ScanDouble(values[0]->ToUtf8()).value_or(GrainSize);
    ResidualStrain = ScanDouble(values[1]->ToUtf8()).value_or(ResidualStrain);
    AustenitizingTemperature = ScanDouble(values[2]->ToUtf8()).value_or(AustenitizingTemperature);
    SoakTime = ScanDouble(values[3]->ToUtf8()).value_or(SoakTime);
    ActiveFlag = ScanDecimal(values[4]->ToUtf8()).value_or(ActiveFlag);
}

int CFFLMaterial::ReadElasticProperties(const CXmlNode& aGroup)
{
    m_elastic.RemoveAll();
    elasticProperties&           record = AddElasticProperties();
    const std::optional<CString> code = aGroup.GetAttribute(header(193));
    if (!code)
        return 0;
    record.kind = _bstr_t_ex(*code).ToInt();
    return ReadElasticValues(aGroup, record);
}

int CFFLMaterial::ReadElasticValues(const CXmlNode& aGroup, elasticProperties& aRecord)
{
    const auto name = [](int aId) { return tag(GetPropertyTagName(aId, kGroupElastic)); };
    CXmlNode   found;
    if (!ReadChildDouble(name(42).c_str(), aRecord.Poiss, found, aGroup))
        return 0;
    switch (aRecord.kind)
    {
    case kValueAtOneTemperature:
        return ReadChildDouble(name(40).c_str(), aRecord.Temp, found, aGroup) &&
               ReadChildDouble(name(41).c_str(), aRecord.ElastModulus, found, aGroup);
    case kValueTable:
    {
        CXmlNode countNode;
        if (!ReadChildInt(name(43).c_str(), aRecord.Count, countNode, aGroup))
            return 0;
        if (aRecord.Count < 1)
            return 1;
        const std::vector<CXmlNode> rows = tableRows(countNode, aRecord.Count);
        if (rows.empty())
            return 0;
        aRecord.temperatures.assign(rows.size(), 0.0);
        aRecord.moduli.assign(rows.size(), 0.0);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!ReadChildDouble(name(40).c_str(), aRecord.temperatures[i], found, rows[i]) ||
                !ReadChildDouble(name(41).c_str(), aRecord.moduli[i], found, rows[i]))
                return 0;
        return 1;
    }
    default: return 0;
    }
}

int CFFLMaterial::ReadThermalProperties(const CXmlNode& aGroup)
{
    m_thermal.RemoveAll();
    const auto     name = [](int aId) { return tag(GetPropertyTagName(aId, kGroupThermal)); };
    const CXmlNode specHeat = aGroup.SelectSingleNode(name(kThermalSpecHeat).c_str());
    const CXmlNode expansion = aGroup.SelectSingleNode(name(kThermalExpansion).c_str());
    const CXmlNode density = aGroup.SelectSingleNode(name(kThermalMassDensity).c_str());
    const CXmlNode conductivity = aGroup.SelectSingleNode(name(kThermalConductivity).c_str());
    if (!specHeat || !expansion || !density || !conductivity)
        return 0;
    thermalProperties& record = AddThermalProperties();
    record.specHeat = std::make_unique<thermalValue>();
    record.density = std::make_unique<thermalValue>();
    record.conductivity = std::make_unique<thermalValue>();
    record.expansion = std::make_unique<thermalValue>();
    return ReadThermalValue(specHeat, *record.specHeat, kThermalSpecHeat) &&
           ReadThermalValue(density, *record.density, kThermalMassDensity) &&
           ReadThermalValue(conductivity, *record.conductivity, kThermalConductivity) &&
           ReadThermalValue(expansion, *record.expansion, kThermalExpansion);
}

int CFFLMaterial::ReadThermalValue(const CXmlNode& aProperty, thermalValue& aRecord, int aPropertyId)
{
    const auto                   name = [](int aId) { return tag(GetPropertyTagName(aId, kGroupThermal)); };
    const std::optional<CString> code = aProperty.GetAttribute(header(193));
    if (!code)
        return 0;
    aRecord.kind = _bstr_t_ex(*code).ToInt();
    const std::string temp = name(140), valueName = name(aPropertyId);
    CXmlNode          found;
    switch (aRecord.kind)
    {
    case kValueAtOneTemperature:
        if (!ReadChildDouble(temp.c_str(), aRecord.Temp, found, aProperty))
            return 0;
        if (aPropertyId == kThermalExpansion && !ReadChildDouble(name(141).c_str(), aRecord.ReferTemp, found, aProperty))
            return 0;
        return ReadChildDouble(valueName.c_str(), aRecord.value, found, aProperty);
    case kValueTable:
    {
        CXmlNode countNode;
        if (!ReadChildInt(name(146).c_str(), aRecord.Count, countNode, aProperty))
            return 0;
        if (aRecord.Count <= 0)
            return 1;
        const std::vector<CXmlNode> rows = tableRows(countNode, aRecord.Count);
        if (rows.empty())
            return 0;
        aRecord.temperatures.assign(rows.size(), 0.0);
        aRecord.values.assign(rows.size(), 0.0);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!ReadChildDouble(temp.c_str(), aRecord.temperatures[i], found, rows[i]) ||
                !ReadChildDouble(valueName.c_str(), aRecord.values[i], found, rows[i]))
                return 0;
        return 1;
    }
    default: return 0;
    }
}

// --- flow-stress groups ---------------------------------------------------------------------

namespace
{
std::string hotName(int aId)
{
    return tag(CFFLMaterial::GetPropertyTagName(aId, kGroupHot));
}

std::string coldName(int aId)
{
    return tag(CFFLMaterial::GetPropertyTagName(aId, kGroupCold));
}

std::string groupName(int aGroup, int aHotId, int aColdId)
{
    return aGroup == kGroupHot ? hotName(aHotId) : coldName(aColdId);
}

/// The next element after aNode; comments between rows are no rows.
CXmlNode nextElement(CXmlNode aNode)
{
    for (aNode = aNode.GetNextSibling(); aNode && !aNode.IsElement(); aNode = aNode.GetNextSibling())
    {
    }
    return aNode;
}

CXmlNode firstElement(const CXmlNode& aParent)
{
    CXmlNode node = aParent.GetFirstChild();
    return node && !node.IsElement() ? nextElement(node) : node;
}

/// The group reader shared by the hot and the cold group.
int readFlowStressGroup(CFFLMaterial& aMaterial, const CXmlNode& aGroup, int aGroupId)
{
    const bool hot = aGroupId == kGroupHot;
    const std::optional<CString> used = aGroup.GetAttribute(header(195));
    if (!used)
        return 0;
    (hot ? aMaterial.HotModelIndex : aMaterial.ColdModelIndex) = _bstr_t_ex(*used).ToInt();
    for (CXmlNode model = firstElement(aGroup); model; model = nextElement(model))
    {
        HOT_PROPERTIES&              record = hot ? aMaterial.AddHotProperties() : aMaterial.AddColdProperties();
        const std::optional<CString> name = model.GetAttribute(header(191));
        const std::optional<CString> kind = model.GetAttribute(header(193));
        if (!name || !kind)
            return 0;
        record.name = throughCodePage(*name);
        record.kind = _bstr_t_ex(*kind).ToInt();
        int ok = 1;
        switch (record.kind)
        {
        case kFlowSpittelLaw: ok = ReadSpittelLaw(model, record, aGroupId); break;
        case kFlowCurveTable: ok = ReadFlowCurveTable(model, record, aGroupId); break;
        case kFlowShortLaw:
            if (hot)
                ok = ReadShortLaw(model, record);
            break;
        case kFlowPolynomials:
            if (!hot)
                ok = ReadPolynomialTable(model, record);
            break;
        case kFlowColdCoefficients:
            if (!hot)
                ok = ReadColdCoefficients(model, record);
            break;
        default: break;  // kept with its kind and the defaults
        }
        if (!ok)
            return 0;
    }
    return 1;
}

/// Reads the coefficient children aNames into the record's coefficients at aSlots.
int readCoefficients(const CXmlNode& aModel, HOT_PROPERTIES& aRecord, const std::vector<std::pair<std::string, int>>& aNames)
{
    CXmlNode found;
    for (const auto& [name, slot] : aNames)
        if (!ReadChildDouble(name.c_str(), aRecord.coefficients[slot], found, aModel))
            return 0;
    return ReadValidityRanges(aModel, aRecord);
}
} // namespace

int CFFLMaterial::ReadHotProperties(const CXmlNode& aGroup)
{
    m_hot.RemoveAll();
    return readFlowStressGroup(*this, aGroup, kGroupHot);
}

int CFFLMaterial::ReadColdProperties(const CXmlNode& aGroup)
{
    m_cold.RemoveAll();
    return readFlowStressGroup(*this, aGroup, kGroupCold);
}

int ReadValidityRanges(const CXmlNode& aModel, HOT_PROPERTIES& aRecord)
{
    // The hot list's identifiers serve both groups: the names are the same.
    CXmlNode found;
    return ReadChildDouble(hotName(50).c_str(), aRecord.Tmin, found, aModel) &&
           ReadChildDouble(hotName(51).c_str(), aRecord.Tmax, found, aModel) &&
           ReadChildDouble(hotName(52).c_str(), aRecord.EpsMin, found, aModel) &&
           ReadChildDouble(hotName(53).c_str(), aRecord.EpsMax, found, aModel) &&
           ReadChildDouble(hotName(54).c_str(), aRecord.EpsDotMin, found, aModel) &&
           ReadChildDouble(hotName(55).c_str(), aRecord.EpsDotMax, found, aModel) &&
           ReadChildInt(hotName(56).c_str(), aRecord.YesNoEpsSS, found, aModel) &&
           ReadChildDouble(hotName(57).c_str(), aRecord.EpsSS, found, aModel);
}

int ReadSpittelLaw(const CXmlNode& aModel, HOT_PROPERTIES& aRecord, int aGroup)
{
    const int                                 base = aGroup == kGroupHot ? 58 : 98;
    std::vector<std::pair<std::string, int>> names;
    for (int i = 0; i < 9; ++i)
        names.emplace_back(aGroup == kGroupHot ? hotName(base + i) : coldName(base + i), i);
    return readCoefficients(aModel, aRecord, names);
}

int ReadShortLaw(const CXmlNode& aModel, HOT_PROPERTIES& aRecord)
{
    return readCoefficients(aModel, aRecord, {{hotName(77), 0}, {hotName(78), 1}, {hotName(79), 2}, {hotName(80), 3}});
}

int ReadColdCoefficients(const CXmlNode& aModel, COLD_PROPERTIES& aRecord)
{
    // Read A, K, b, n; stored K, A, b, n.
    return readCoefficients(aModel, aRecord,
                            {{coldName(118), 1}, {coldName(117), 0}, {coldName(120), 2}, {coldName(119), 3}});
}

int ReadPolynomialTable(const CXmlNode& aModel, COLD_PROPERTIES& aRecord)
{
    const CXmlNode degreeNode = firstElement(aModel);
    if (!degreeNode)
        return 1;
    const CXmlNode countNode = nextElement(degreeNode);
    aRecord.Degree = AtoI(degreeNode.GetText().ToUtf8());
    const int count = countNode ? AtoI(countNode.GetText().ToUtf8()) : 0;
    if (count < 0)
        return 0;
    const bool               five = aRecord.Degree == 5;
    std::vector<double>*     columns[7] = {&aRecord.T, &aRecord.A, &aRecord.B, &aRecord.C,
                                           &aRecord.D, &aRecord.E, &aRecord.F};
    const int                used = five ? 7 : 5;
    for (auto* column : columns)
        column->clear();
    // Rows as they are there: a Count beyond them allocates nothing.
    int      read = 0;
    CXmlNode row = countNode ? nextElement(countNode) : CXmlNode();
    for (; row && read < count; row = nextElement(row), ++read)
        for (int c = 0; c < used; ++c)
        {
            double   value = 0.0;
            CXmlNode found;
            if (!ReadChildDouble(coldName(107 + c).c_str(), value, found, row))
                return 0;
            columns[c]->push_back(value);
        }
    aRecord.Count = read;
    ReadValidityRanges(aModel, aRecord);
    return 1;
}

int ReadFlowCurveTable(const CXmlNode& aModel, HOT_PROPERTIES& aRecord, int aGroup)
{
    const auto name = [aGroup](int aHotId) { return groupName(aGroup, aHotId, aHotId + 54); };
    aRecord.kind = kFlowCurveTable;
    CXmlNode found;
    int      regresFlag = 0;
    if (!ReadChildInt(name(76).c_str(), regresFlag, found, aModel))
        return 0;
    if (regresFlag != 0)
        aRecord.regression = std::make_unique<HOT_PROPERTIES>();
    CXmlNode countNode;
    int      count = 0;
    if (!ReadChildInt(name(67).c_str(), count, countNode, aModel) || count < 0)
        return 0;

    aRecord.rows.clear();
    CXmlNode last = countNode;
    for (CXmlNode row = nextElement(countNode); row && static_cast<int>(aRecord.rows.size()) != count;
         row = nextElement(row))
    {
        flowCurveRow& r = aRecord.rows.emplace_back();
        if (!ReadChildDouble(name(69).c_str(), r.EpsRate, found, row) ||
            !ReadChildDouble(name(70).c_str(), r.Temp, found, row))
            return 0;
        const CXmlNode slave = row.SelectSingleNode(name(71).c_str());
        if (!slave)
            return 0;
        r.curve = std::make_unique<flowCurve>();
        CXmlNode pointsCount;
        int      points = 0;
        if (!ReadChildInt(name(72).c_str(), points, pointsCount, slave) || points < 0)
            return 0;
        for (CXmlNode point = nextElement(pointsCount); point && static_cast<int>(r.curve->Eps.size()) < points;
             point = nextElement(point))
        {
            double eps = 0.0, sig = 0.0;
            if (!ReadChildDouble(name(74).c_str(), eps, found, point) ||
                !ReadChildDouble(name(75).c_str(), sig, found, point))
                return 0;
            r.curve->Eps.push_back(eps);
            r.curve->Sig.push_back(sig);
        }
        r.curve->Count = static_cast<int>(r.curve->Eps.size());
        last = row;
    }
    aRecord.Count = static_cast<int>(aRecord.rows.size());

    if (regresFlag != 0)
    {
        const CXmlNode law = nextElement(last);
        if (!law)
            return 0;
        const std::optional<CString> lawName = law.GetAttribute(header(191));
        const std::optional<CString> lawKind = law.GetAttribute(header(193));
        if (!lawName || !lawKind)
            return 0;
        aRecord.regression->name = throughCodePage(*lawName);
        aRecord.regression->kind = _bstr_t_ex(*lawKind).ToInt();
        return ReadSpittelLaw(law, *aRecord.regression, aGroup);
    }
    return 1;
}

// --- CMaterialManager -----------------------------------------------------------------------

int CMaterialManager::Load(const std::filesystem::path& aPath)
{
    CXmlDocument doc;
    if (!doc.Load(aPath))
        return 0;
    const CXmlNode root = doc.GetDocumentElement();
    if (!root)
        return 0;
    if (m_groups.empty())
        SetObjectCount(5);
    try
    {
        const CXmlNode object = root.SelectSingleNode("//Object");
        if (!object)
            return 0;
        // "//" searches the whole document, not only the first Object.
        for (const CXmlNode& node : object.SelectNodes("//FFLMaterial"))
        {
            int  ok = 0;
            auto material = std::make_unique<CFFLMaterial>(node, ok);
            if (!ok)
                return 0;
            AddMaterial(std::move(material));
        }
    }
    catch (const CXmlException&)
    {
        return 0;
    }
    return 1;
}

void CMaterialManager::AddMaterial(std::unique_ptr<CFFLMaterial> aMaterial)
{
    const int type = aMaterial->Type;
    const int index = m_materials.Add(std::move(aMaterial));
    for (std::vector<int>& group : m_groups)
        if (!group.empty() && m_materials.GetAt(group.front())->Type == type)
        {
            group.push_back(index);
            return;
        }
    for (std::vector<int>& group : m_groups)
        if (group.empty())
        {
            group.push_back(index);
            return;
        }
    // More kinds than groups: a group of its own. Nothing reads the groups but this function.
    m_groups.push_back({index});
}

void CMaterialManager::SetObjectCount(unsigned aCount)
{
    m_objectCount = aCount;
    m_groups.assign(aCount, {});
}
} // namespace FileLib
