// Material XML file and material set: a fixture of three materials read whole, then one item
// of a small material changed at a time; object groups; tag names; a material built in code.
#include "femfiles/xml/material.h"
#include "femtest.h"
#include "femfiles/xml/xmldocument.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"

#include <gtest/gtest.h>

using namespace FileLib;
using femtest::Replace;

namespace
{
/// A material file of one material whose group elements are aGroups.
std::string materialFile(const std::string& aGroups, const std::string& aHeader = "")
{
    return "<M><Object><FFLMaterial Order=\"1\" MarkColor=\"0\" UnitSystem=\"0\" Type=\"1\" SubType=\"0\"" + aHeader +
           "><Description>d</Description><State>s</State><SubTypeName>t</SubTypeName><DefaultName>n</DefaultName>"
           "<ChemicalComposition><C>0.4</C></ChemicalComposition>" +
           aGroups + "</FFLMaterial></Object></M>";
}

std::string value(const std::string& aName, const std::string& aCode, const std::string& aContent)
{
    return "<" + aName + " DependencyCode=\"" + aCode + "\">" + aContent + "</" + aName + ">";
}

std::string row(const std::string& aName, const std::string& aTemp, const std::string& aValue)
{
    return "<Row><Temp>" + aTemp + "</Temp><" + aName + ">" + aValue + "</" + aName + "></Row>";
}

/// A thermal group with density, conductivity and expansion of kind 20 and the given specific heat.
std::string thermal(const std::string& aSpecHeat, const std::string& aExpansion = "")
{
    return "<ThermalProperties>" + aSpecHeat +
           value("MassDesity", "20", "<Temp>20</Temp><MassDesity>7800</MassDesity>") +
           value("Conductivity", "20", "<Temp>20</Temp><Conductivity>40</Conductivity>") +
           (aExpansion.empty() ? value("Expansion", "20", "<Temp>20</Temp><ReferTemp>0</ReferTemp><Expansion>1e-5</Expansion>")
                               : aExpansion) +
           "</ThermalProperties>";
}

std::string specHeatTable(const std::string& aCount, const std::string& aRows)
{
    return value("SpecHeat", "21", "<Count>" + aCount + "</Count>" + aRows);
}
} // namespace

TEST(FemMaterialFile, FixtureLoadsEveryMaterialWithItsRecords)
{
    CMaterialManager manager;
    ASSERT_EQ(manager.Load(femtest::Data("steels.MPR")), 1);
    ASSERT_EQ(manager.GetMaterialCount(), 3);  // under the second Object and outside any Object too

    const CFFLMaterial& m = manager.GetMaterial(0);
    EXPECT_EQ(m.Order, 8);  // "010"
    EXPECT_EQ(m.MarkColor, 0xFF00u);
    EXPECT_EQ(m.Type, 1);
    EXPECT_EQ(m.SubType, 2);
    EXPECT_EQ(m.Description, CString::FromUtf8("Nerezová ocel"));
    EXPECT_EQ(m.State, CString::FromUtf8("žíhaný"));
    EXPECT_EQ(m.DefaultName, L"X20Cr13");
    ASSERT_EQ(m.GetMaterialEqCount(), 2);
    EXPECT_EQ(m.GetMaterialEq(1).Code, 7);
    EXPECT_EQ(m.GetMaterialEq(1).Name, CString::FromUtf8("ČSN 17022"));
    ASSERT_EQ(m.GetChemicalElementCount(), 3);  // the comment is no element
    EXPECT_EQ(m.GetChemicalElement(1).Name, L"Cr");
    EXPECT_EQ(m.GetChemicalElement(1).Value, 13.0);
    EXPECT_EQ(m.GetChemicalElement(2).Value, 0.0);  // "0,5": the point is the separator
    EXPECT_EQ(m.SoakTime, 30.0);
    EXPECT_EQ(m.ActiveFlag, 1);

    ASSERT_EQ(m.GetThermalPropertiesCount(), 1);
    const thermalProperties& t = m.GetThermalProperties(0);
    EXPECT_EQ(t.specHeat->kind, kValueAtOneTemperature);
    EXPECT_EQ(t.specHeat->Temp, 20.0);
    EXPECT_EQ(t.specHeat->value, 460.0);
    EXPECT_EQ(t.density->kind, kValueTable);
    EXPECT_EQ(t.density->values, (std::vector<double>{7750, 7600}));
    EXPECT_EQ(t.conductivity->Count, 3);
    EXPECT_EQ(t.conductivity->temperatures, (std::vector<double>{20, 400, 800}));
    EXPECT_EQ(t.conductivity->values, (std::vector<double>{24, 26.5, 28}));
    EXPECT_EQ(t.expansion->ReferTemp, 20.0);
    EXPECT_EQ(t.expansion->value, 1.1e-5);
    // The elastic group after the thermal one is read too.
    ASSERT_EQ(m.GetElasticPropertiesCount(), 1);
    EXPECT_EQ(m.GetElasticProperties(0).Poiss, 0.3);
    EXPECT_EQ(m.GetElasticProperties(0).moduli, (std::vector<double>{210000, 150000}));
    EXPECT_THROW(m.GetThermalProperties(1), CInvalidArgException);

    const CFFLMaterial& tool = manager.GetMaterial(1);
    EXPECT_EQ(tool.Order, 16);  // "0x10"
    EXPECT_EQ(tool.MarkColor, 0xFFu);
    EXPECT_EQ(tool.GetChemicalElementCount(), 0);
    EXPECT_EQ(tool.GrainSize, 0.0);  // no SoakTime: the block is left as it was
    EXPECT_EQ(tool.ActiveFlag, 0);
    EXPECT_EQ(tool.GetElasticProperties(0).ElastModulus, 200000.0);
    EXPECT_EQ(tool.GetThermalPropertiesCount(), 0);

    // Materials of one Type share an object group.
    EXPECT_EQ(manager.GetObjectCount(), 5u);
    EXPECT_EQ(manager.GetObjectGroups()[0], (std::vector<int>{0, 2}));
    EXPECT_EQ(manager.GetObjectGroups()[1], (std::vector<int>{1}));
    EXPECT_THROW(manager.GetMaterial(3), CInvalidArgException);
}

TEST(FemMaterialFile, OneItemChangedAtATime)
{
    const femtest::ScratchDir dir;
    const std::string         goodThermal = thermal(value("SpecHeat", "20", "<Temp>20</Temp><SpecHeat>460</SpecHeat>"));
    const std::string         rows3 = row("SpecHeat", "20", "450") + row("SpecHeat", "500", "600") + row("SpecHeat", "700", "700");
    struct Case
    {
        const char* name;
        std::string text;
        int         result;
        int         materials;
    };
    const Case cases[] = {
        {"no Object", "<M><FFLMaterial/></M>", 0, 0},
        {"Object without materials", "<M><Object/></M>", 1, 0},
        {"not XML", "<M>", 0, 0},
        {"good thermal group", materialFile(goodThermal), 1, 1},
        {"no ChemicalComposition", Replace(materialFile(""), "<ChemicalComposition><C>0.4</C></ChemicalComposition>", ""),
         0, 0},
        {"no SubType", Replace(materialFile(""), " SubType=\"0\"", ""), 0, 0},
        {"no DefaultName", Replace(materialFile(""), "<DefaultName>n</DefaultName>", ""), 0, 0},
        {"MaterialEq without Code", materialFile("<MaterialEq><IdNumber>1</IdNumber><Name>a</Name></MaterialEq>"), 0, 0},
        {"MaterialEq without Name", materialFile("<MaterialEq Code=\"1\"><IdNumber>1</IdNumber></MaterialEq>"), 0, 0},
        {"Expansion of kind 20 without ReferTemp",
         materialFile(thermal(value("SpecHeat", "20", "<Temp>20</Temp><SpecHeat>460</SpecHeat>"),
                              value("Expansion", "20", "<Temp>20</Temp><Expansion>1e-5</Expansion>"))),
         0, 0},
        {"no Conductivity",
         materialFile("<ThermalProperties>" + value("SpecHeat", "20", "<Temp>20</Temp><SpecHeat>460</SpecHeat>") +
                      value("MassDesity", "20", "<Temp>20</Temp><MassDesity>7800</MassDesity>") +
                      value("Expansion", "20", "<Temp>20</Temp><ReferTemp>0</ReferTemp><Expansion>1</Expansion>") +
                      "</ThermalProperties>"),
         0, 0},
        {"comment among the rows",
         materialFile(thermal(specHeatTable("2", row("SpecHeat", "20", "450") + "<!-- x -->" + row("SpecHeat", "500", "600")))),
         0, 0},
        {"row without Temp", materialFile(thermal(specHeatTable("1", "<Row><SpecHeat>1</SpecHeat></Row>"))), 0, 0},
        {"fewer rows than Count", materialFile(thermal(specHeatTable("4", rows3))), 0, 0},
        {"Count 0", materialFile(thermal(specHeatTable("0", ""))), 1, 1},
        {"DependencyCode of letters", materialFile(thermal(value("SpecHeat", "abc", "<Temp>1</Temp><SpecHeat>1</SpecHeat>"))),
         0, 0},
        {"DependencyCode 25", materialFile(thermal(value("SpecHeat", "25", "<Temp>1</Temp><SpecHeat>1</SpecHeat>"))), 0, 0},
        {"elastic table of Count 0 without Poiss",
         materialFile("<ElasticProperties DependencyCode=\"21\"><Count>0</Count></ElasticProperties>"), 0, 0},
        {"elastic group without DependencyCode", materialFile("<ElasticProperties><Poiss>0.3</Poiss></ElasticProperties>"),
         0, 0},
        {"unknown group and comment", materialFile("<Other/><!-- c --><thermalProperties/>"), 1, 1},
    };
    for (const Case& c : cases)
    {
        CMaterialManager manager;
        EXPECT_EQ(manager.Load(dir.Write("case.MPR", c.text)), c.result) << c.name;
        EXPECT_EQ(manager.GetMaterialCount(), c.materials) << c.name;
    }
}

TEST(FemMaterialFile, ValuesOfChangedItems)
{
    const femtest::ScratchDir dir;
    const auto                load = [&](const std::string& aText) {
        auto manager = std::make_unique<CMaterialManager>();
        EXPECT_EQ(manager->Load(dir.Write("case.MPR", aText)), 1);
        return manager;
    };
    const std::string rows3 = row("SpecHeat", "20", "450") + row("SpecHeat", "500", "600") + row("SpecHeat", "700", "700");

    // Count 2 followed by three rows: the third is not read.
    auto m = load(materialFile(thermal(specHeatTable("2", rows3))));
    EXPECT_EQ(m->GetMaterial(0).GetThermalProperties(0).specHeat->values, (std::vector<double>{450, 600}));
    // "21" followed by letters is 21; a kind-20 specific heat needs no ReferTemp.
    m = load(materialFile(thermal(value("SpecHeat", "21x", "<Count>1</Count>" + row("SpecHeat", "20", "5")))));
    EXPECT_EQ(m->GetMaterial(0).GetThermalProperties(0).specHeat->kind, 21);
    // A second thermal group replaces the first.
    m = load(materialFile(thermal(value("SpecHeat", "20", "<Temp>1</Temp><SpecHeat>1</SpecHeat>")) +
                          thermal(value("SpecHeat", "20", "<Temp>2</Temp><SpecHeat>2</SpecHeat>"))));
    ASSERT_EQ(m->GetMaterial(0).GetThermalPropertiesCount(), 1);
    EXPECT_EQ(m->GetMaterial(0).GetThermalProperties(0).specHeat->value, 2.0);
    // Values that do not convert: the header keeps its defaults.
    m = load(Replace(Replace(materialFile(""), "Order=\"1\"", "Order=\"abc\""), "MarkColor=\"0\"", "MarkColor=\"zz\""));
    EXPECT_EQ(m->GetMaterial(0).Order, -1);
    EXPECT_EQ(m->GetMaterial(0).MarkColor, 0xFFFFFFu);
    // An elastic table of Count 0 is an empty table.
    m = load(materialFile("<ElasticProperties DependencyCode=\"21\"><Poiss>0.25</Poiss><Count>0</Count></ElasticProperties>"));
    EXPECT_EQ(m->GetMaterial(0).GetElasticProperties(0).Count, 0);
    EXPECT_TRUE(m->GetMaterial(0).GetElasticProperties(0).moduli.empty());
}

TEST(FemMaterialSet, FailedMaterialEndsTheLoadAndGroupsFollowTheType)
{
    const femtest::ScratchDir dir;
    const std::string         one = materialFile("");
    const std::string         material = one.substr(one.find("<FFLMaterial"), one.find("</Object>") - one.find("<FFLMaterial"));
    const std::string         bad = Replace(material, "<DefaultName>n</DefaultName>", "");
    CMaterialManager          manager;
    EXPECT_EQ(manager.Load(dir.Write("a.MPR", "<M><Object>" + material + material + bad + material + "</Object></M>")), 0);
    EXPECT_EQ(manager.GetMaterialCount(), 2);

    // Six kinds: five groups, and the sixth kind gets one of its own; every material is kept.
    std::string six;
    for (int type = 1; type <= 6; ++type)
        six += Replace(material, "Type=\"1\"", "Type=\"" + std::to_string(type) + "\"");
    CMaterialManager many;
    ASSERT_EQ(many.Load(dir.Write("b.MPR", "<M><Object>" + six + material + "</Object></M>")), 1);
    EXPECT_EQ(many.GetMaterialCount(), 7);
    ASSERT_EQ(many.GetObjectGroups().size(), 6u);
    EXPECT_EQ(many.GetObjectGroups()[0], (std::vector<int>{0, 6}));
    EXPECT_EQ(many.GetObjectGroups()[5], (std::vector<int>{5}));
}

TEST(FemMaterialSet, TagNamesByIdentifier)
{
    struct Case
    {
        CString name, expected;
    };
    const Case cases[] = {
        {CFFLMaterial::GetHeaderTagName(180), L"Order"},
        {CFFLMaterial::GetHeaderTagName(194), L"FFLMaterial"},
        {CFFLMaterial::GetHeaderTagName(196), L"Unknown"},
        {CFFLMaterial::GetHeaderTagName(179), L"Unknown"},
        {CFFLMaterial::GetGroupTagName(33), L"ThermalProperties"},
        {CFFLMaterial::GetMicrostructureTagName(164), L"ActiveFlag"},
        {CFFLMaterial::GetPropertyTagName(143, kGroupThermal), L"MassDesity"},
        {CFFLMaterial::GetPropertyTagName(44, kGroupElastic), L"Row"},
        {CFFLMaterial::GetPropertyTagName(75, kGroupHot), L"Sig"},
        {CFFLMaterial::GetPropertyTagName(119, kGroupCold), L"n"},
        {CFFLMaterial::GetPropertyTagName(143, kGroupMicrostructure), L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.name, c.expected);
    EXPECT_EQ(CFFLMaterial::GetGroupId(L"ElasticProperties"), kGroupElastic);
    EXPECT_EQ(CFFLMaterial::GetGroupId(L"thermalProperties"), -1);
    EXPECT_EQ(CFFLMaterial::GetGroupId(L"Microstructure"), -1);
}

TEST(FemMaterialSet, ParserErrorInAChildReaderIsShownByNameAndDescription)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<M><Description>d</Description></M>"));
    const CXmlNode  root = doc.GetDocumentElement();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    CString         text = L"kept";
    double          number = 7;
    int             whole = 3;
    CXmlNode        found = root;
    // A name the parser cannot take: a message, then the reader fails as on a missing value.
    EXPECT_EQ(ReadChildText("Bad[", text, found, root), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(ReadChildDouble("Bad[", number, found, root), 0);
    EXPECT_EQ(ReadChildInt("Bad[", whole, found, root), 0);
    EXPECT_EQ(text, CString(L"kept"));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(whole, 3);
    ASSERT_EQ(prompt.m_shown.size(), 3u);
    const CString shown = FormatPromptText(prompt.m_shown[0].id, prompt.m_shown[0].args);
    EXPECT_EQ(shown.Left(5), CString(L"Bad[ ")) << shown.ToUtf8();
    EXPECT_GT(shown.GetLength(), 5) << "the error's description follows the blank";
    EXPECT_EQ(prompt.m_shown[0].buttons, PromptButtons::Ok);

    // A child that is not there is no parser error: no message.
    EXPECT_EQ(ReadChildText("Missing", text, found, root), 0);
    EXPECT_EQ(ReadChildText("Description", text, found, root), 1);
    EXPECT_EQ(text, CString(L"d"));
    EXPECT_EQ(prompt.m_shown.size(), 3u);
}

TEST(FemMaterialSet, MaterialBuiltInCode)
{
    CMaterialManager manager;
    manager.SetObjectCount(5);
    manager.SetFlags(CMaterialManager::kFilledInCode);
    auto material = std::make_unique<CFFLMaterial>();
    EXPECT_EQ(material->Order, -1);
    EXPECT_EQ(material->MarkColor, 0xFFFFFFu);
    thermalProperties& t = material->AddThermalProperties();
    EXPECT_FALSE(t.specHeat || t.density || t.conductivity || t.expansion);
    t.specHeat = std::make_unique<thermalValue>();
    t.specHeat->value = 470;
    material->Order = 1;
    manager.AddMaterial(std::move(material));
    EXPECT_EQ(manager.GetMaterial(0).GetThermalProperties(0).specHeat->value, 470.0);
    EXPECT_EQ(manager.GetFlags(), 0x1000000u);
    manager.GetMaterial(0).Reset();
    EXPECT_EQ(manager.GetMaterial(0).GetThermalPropertiesCount(), 0);
    EXPECT_TRUE(manager.GetMaterial(0).IsKindOf(CFFLMaterial::GetThisClass()));
}
