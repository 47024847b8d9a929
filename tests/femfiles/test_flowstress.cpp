// Hot and cold flow-stress groups of the material file: the models of every kind, curve
// tables with their fitted law, polynomial tables, and counts that do not match the rows.
#include "femfiles/xml/material.h"
#include "femtest.h"

#include <gtest/gtest.h>

using namespace FileLib;

namespace
{
std::string materialFile(const std::string& aGroups)
{
    return "<M><Object><FFLMaterial Order=\"1\" MarkColor=\"0\" UnitSystem=\"0\" Type=\"1\" SubType=\"0\">"
           "<Description>d</Description><State>s</State><SubTypeName>t</SubTypeName><DefaultName>n</DefaultName>"
           "<ChemicalComposition><C>0.4</C></ChemicalComposition>" +
           aGroups + "</FFLMaterial></Object></M>";
}

std::string ranges(const std::string& aTmin = "800")
{
    return "<Tmin>" + aTmin + "</Tmin><Tmax>1250</Tmax><EpsMin>0.05</EpsMin><EpsMax>2</EpsMax><EpsDotMin>0.01</EpsDotMin>"
           "<EpsDotMax>10</EpsDotMax><YesNoEpsSS>1</YesNoEpsSS><EpsSS>0.4</EpsSS>";
}

std::string spittel(const std::string& aName = "HS", const std::string& aLeaveOut = "")
{
    std::string text = "<Law Name=\"" + aName + "\" DependencyCode=\"22\">";
    const char* names[] = {"A1", "M1", "M2", "M3", "M4", "M5", "M7", "M8", "M9"};
    for (int i = 0; i < 9; ++i)
        if (aLeaveOut != names[i])
            text += std::string("<") + names[i] + ">" + std::to_string(i + 1) + "</" + names[i] + ">";
    return text + ranges() + "</Law>";
}

std::string point(const std::string& aEps, const std::string& aSig)
{
    return "<P><Eps>" + aEps + "</Eps><Sig>" + aSig + "</Sig></P>";
}

std::string curveRow(const std::string& aRate, const std::string& aTemp, const std::string& aCount, const std::string& aPoints)
{
    return "<R><EpsRate>" + aRate + "</EpsRate><Temp>" + aTemp + "</Temp><SlaveTable><Count>" + aCount + "</Count>" +
           aPoints + "</SlaveTable></R>";
}

std::string table(const std::string& aFlag, const std::string& aCount, const std::string& aRows, const std::string& aAfter = "")
{
    return "<Tab Name=\"curves\" DependencyCode=\"23\"><RegresFlag>" + aFlag + "</RegresFlag><Count>" + aCount + "</Count>" +
           aRows + aAfter + "</Tab>";
}

struct Loaded
{
    int              result = 0;
    CMaterialManager manager;
};

std::unique_ptr<Loaded> load(const femtest::ScratchDir& aDir, const std::string& aGroups)
{
    auto loaded = std::make_unique<Loaded>();
    loaded->result = loaded->manager.Load(aDir.Write("m.MPR", materialFile(aGroups)));
    return loaded;
}
} // namespace

TEST(FlowStress, FixtureReadsTheHotLaw)
{
    CMaterialManager manager;
    ASSERT_EQ(manager.Load(femtest::Data("steels.MPR")), 1);
    const CFFLMaterial& m = manager.GetMaterial(0);
    EXPECT_EQ(m.HotModelIndex, 0);
    ASSERT_EQ(m.GetHotPropertiesCount(), 1);
    const HOT_PROPERTIES& law = m.GetHotProperties(0);
    EXPECT_EQ(law.kind, kFlowSpittelLaw);
    EXPECT_EQ(law.name, CString(L"Spittel"));
    EXPECT_EQ(law.coefficients[0], 2500.0);
    EXPECT_EQ(law.coefficients[4], -0.05);
    EXPECT_EQ(law.Tmin, 850.0);
    EXPECT_EQ(law.YesNoEpsSS, 1);
    EXPECT_EQ(law.EpsSS, 0.3);
}

TEST(FlowStress, GroupsAndModels)
{
    const femtest::ScratchDir dir;
    struct Case
    {
        const char* name;
        std::string groups;
        int         result;
    };
    const std::string twoRows = curveRow("1", "900", "2", point("0.1", "100") + point("0.2", "120")) +
                                curveRow("10", "1000", "2", point("0.1", "80") + point("0.2", "95"));
    const std::vector<Case> cases = {
        {"hot group without UsedModelIdx", "<HotProperties/>", 0},
        {"kind-22 law lacking M7", "<HotProperties UsedModelIdx=\"0\">" + spittel("HS", "M7") + "</HotProperties>", 0},
        {"model without DependencyCode", "<HotProperties UsedModelIdx=\"0\"><Law Name=\"x\"/></HotProperties>", 0},
        {"table with RegresFlag 1 and no law after the rows",
         "<HotProperties UsedModelIdx=\"0\">" + table("1", "2", twoRows) + "</HotProperties>", 0},
        {"row without SlaveTable",
         "<HotProperties UsedModelIdx=\"0\">" + table("0", "1", "<R><EpsRate>1</EpsRate><Temp>900</Temp></R>") +
             "</HotProperties>",
         0},
        {"negative Count", "<HotProperties UsedModelIdx=\"0\">" + table("0", "-3", twoRows) + "</HotProperties>", 0},
        {"negative curve Count",
         "<HotProperties UsedModelIdx=\"0\">" + table("0", "1", curveRow("1", "900", "-1", "")) + "</HotProperties>", 0},
        {"cold row without D",
         "<ColdProperties UsedModelIdx=\"0\"><Poly Name=\"p\" DependencyCode=\"24\"><Deg>3</Deg><N>1</N>"
         "<R><T>20</T><A>1</A><B>2</B><C>3</C></R></Poly></ColdProperties>",
         0},
        {"kind 27 in the hot group", "<HotProperties UsedModelIdx=\"0\"><L Name=\"s\" DependencyCode=\"27\">"
                                     "<A1>1</A1><M1>2</M1><M2>3</M2><M3>4</M3>" + ranges() + "</L></HotProperties>", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(dir, c.groups)->result, c.result) << c.name;
}

TEST(FlowStress, HotAndColdRecords)
{
    const femtest::ScratchDir dir;
    const std::string         twoRows = curveRow("1", "900", "2", point("0.1", "100") + point("0.2", "120")) +
                                curveRow("10", "1000", "2", point("0.1", "80") + point("0.2", "95") + point("0.3", "99"));
    const std::string hot = "<HotProperties UsedModelIdx=\"1\">" + spittel("first") + "<!-- a note -->" +
                            table("1", "2", twoRows, spittel("fitted")) + "</HotProperties>";
    const std::string cold =
        "<ColdProperties UsedModelIdx=\"2\">"
        "<X Name=\"other\" DependencyCode=\"25\"/>"
        "<K Name=\"kabn\" DependencyCode=\"26\"><K>700</K><A>0.01</A><n>0.2</n><b>3</b>" + ranges("20") + "</K>"
        "<P3 Name=\"p3\" DependencyCode=\"24\"><Deg>3</Deg><N>2</N>"
        "<R><T>20</T><A>1</A><B>2</B><C>3</C><D>4</D></R><R><T>200</T><A>5</A><B>6</B><C>7</C><D>8</D></R>" +
        ranges() + "</P3>"
        "<P5 Name=\"p5\" DependencyCode=\"24\"><Deg>5</Deg><N>1</N>"
        "<R><T>20</T><A>1</A><B>2</B><C>3</C><D>4</D><E>5</E><F>6</F></R></P5>"
        "<Short Name=\"tab\" DependencyCode=\"23\"><RegresFlag>0</RegresFlag><Count>4</Count>" +
        curveRow("1", "20", "5", point("0.1", "300")) + "</Short>"
        "</ColdProperties>";
    const auto loaded = load(dir, hot + cold);
    ASSERT_EQ(loaded->result, 1);
    const CFFLMaterial& m = loaded->manager.GetMaterial(0);
    EXPECT_EQ(m.HotModelIndex, 1);
    EXPECT_EQ(m.ColdModelIndex, 2);

    ASSERT_EQ(m.GetHotPropertiesCount(), 2);
    const HOT_PROPERTIES& curves = m.GetHotProperties(1);
    EXPECT_EQ(curves.kind, kFlowCurveTable);
    ASSERT_EQ(curves.Count, 2);
    ASSERT_EQ(curves.rows.size(), 2u);
    EXPECT_EQ(curves.rows[1].EpsRate, 10.0);
    EXPECT_EQ(curves.rows[1].curve->Count, 2);  // the third point is not read
    EXPECT_EQ(curves.rows[1].curve->Sig, (std::vector<double>{80, 95}));
    ASSERT_TRUE(curves.regression);
    EXPECT_EQ(curves.regression->name, CString(L"fitted"));
    EXPECT_EQ(curves.regression->coefficients[8], 9.0);
    EXPECT_EQ(curves.regression->Tmin, 800.0);
    EXPECT_EQ(curves.Tmin, 900.0);  // the table keeps the default ranges

    ASSERT_EQ(m.GetColdPropertiesCount(), 5);
    const COLD_PROPERTIES& other = m.GetColdProperties(0);
    EXPECT_EQ(other.kind, 25);
    EXPECT_EQ(other.Tmin, 900.0);
    EXPECT_EQ(other.coefficients[0], 0.0);
    const COLD_PROPERTIES& kabn = m.GetColdProperties(1);
    EXPECT_EQ(kabn.coefficients[0], 700.0);  // K, A, b, n
    EXPECT_EQ(kabn.coefficients[1], 0.01);
    EXPECT_EQ(kabn.coefficients[2], 3.0);
    EXPECT_EQ(kabn.coefficients[3], 0.2);
    EXPECT_EQ(kabn.Tmin, 20.0);
    const COLD_PROPERTIES& p3 = m.GetColdProperties(2);
    EXPECT_EQ(p3.Degree, 3);
    EXPECT_EQ(p3.Count, 2);
    EXPECT_EQ(p3.D, (std::vector<double>{4, 8}));
    EXPECT_TRUE(p3.E.empty());
    EXPECT_TRUE(p3.F.empty());
    const COLD_PROPERTIES& p5 = m.GetColdProperties(3);
    EXPECT_EQ(p5.F, std::vector<double>{6});
    // A Count beyond the rows there keeps the rows read and says how many.
    const COLD_PROPERTIES& shortTable = m.GetColdProperties(4);
    EXPECT_EQ(shortTable.Count, 1);
    EXPECT_EQ(shortTable.rows[0].curve->Count, 1);

    // A second hot group replaces the first one's records.
    const auto again = load(dir, hot + "<HotProperties UsedModelIdx=\"0\"/>");
    ASSERT_EQ(again->result, 1);
    EXPECT_EQ(again->manager.GetMaterial(0).GetHotPropertiesCount(), 0);
    EXPECT_EQ(again->manager.GetMaterial(0).HotModelIndex, 0);

    // A huge Count allocates nothing beyond the rows.
    const auto huge = load(dir, "<HotProperties UsedModelIdx=\"0\">" + table("0", "2000000000", twoRows) + "</HotProperties>");
    ASSERT_EQ(huge->result, 1);
    EXPECT_EQ(huge->manager.GetMaterial(0).GetHotProperties(0).Count, 2);
}
