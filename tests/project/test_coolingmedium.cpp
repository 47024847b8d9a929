// Cooling media and sections: the version-gated layout of the current medium, the older
// layouts, the three media of a stored section, copying between the generations, the
// generated names and the 8-bit text form.
#include "project/records/coolingmedium.h"
#include "project/records/coolingsection.h"
#include "project/records/textform.h"
#include "recordbytes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
/// Which optional rows a file version carries.
struct Gates
{
    bool direction, position, dependence, adaptive, length, massFlow, fromPrevious;
};

constexpr Gates kNone = {false, false, false, false, false, false, false};
constexpr Gates kAll = {true, true, true, true, true, true, true};

/// A medium of the current layout whose every value differs from its default.
Bytes medium22Bytes(const Gates& g)
{
    Bytes b;
    b.line(L"voda").counted(L"n1\r\nn2").line(L"tab").i32(3).i32(5).f64s({2.5, 0.5, 60, 0.7, 40});
    if (g.direction)
        b.i32(1);
    if (g.position)
        b.i32(1);
    if (g.dependence)
    {
        b.i32(1).i32(1).f64(25).f64s({200, 3, 30, 5000, 0.9, 4000});
        if (g.massFlow)
            b.i32(1);
        if (g.fromPrevious)
            b.i32(1);
    }
    if (g.adaptive)
        b.f64(1.2);
    if (g.length)
        b.f64(2.5);
    return b.doubles({100, 500}).doubles({1000, 3000});
}

CCoolingMedium22 sampleMedium()
{
    CCoolingMedium22 m;
    LoadInto(m, medium22Bytes(kAll), kCurrentFileVersion);
    return m;
}

Bytes defaultOldestMedium()
{
    return Bytes().line(L"vzduch 20°C klid").i32(1).i32(0).f64s({1.0, 0.0, 20.0, 0.8}).doubles({}).doubles({});
}

Bytes defaultMedium20()
{
    return Bytes().line(L"vzduch 20°C klid").counted(L"").line(L"").i32(1).i32(0).f64s({1.0, 0.0, 20.0, 0.8})
        .doubles({}).doubles({});
}
} // namespace

TEST(CoolingMedium22, ReadsTheRowsItsVersionCarries)
{
    struct Case
    {
        int   version;
        Gates gates;
    };
    const Case cases[] = {
        {kDurenox_2_0, kNone},
        {kKalorix_3_1_5_3, kNone},
        {kKalorix_3_1_5_4, {true, false, true, false, false, false, false}},
        {kKalorix_3_1_5_5, {true, false, true, true, false, false, false}},
        {kKalorix_3_2_0, {true, false, true, true, false, false, false}},
        {kKalorix_3_2_0_1, {true, false, true, true, false, true, false}},
        {kKalorix_3_2_0_4, {true, false, true, true, true, true, true}},
        {kKalorix_3_2_0_5, kAll},
        {kCurrentFileVersion, kAll},
        {-1, kNone},
        {25, kNone},
    };
    const CCoolingMedium22 defaults;
    for (const Case& c : cases)
    {
        const auto m = Load<CCoolingMedium22>(medium22Bytes(c.gates), c.version);
        const Gates& g = c.gates;
        SCOPED_TRACE(c.version);
        EXPECT_EQ(m->name, L"voda");
        EXPECT_EQ(m->note, L"n1\r\nn2");
        EXPECT_EQ(m->tableName, L"tab");
        EXPECT_EQ(m->heatTransferModel, 3);
        EXPECT_EQ(m->reservedInt, 5);
        EXPECT_EQ(m->flowSpeed, 2.5);
        EXPECT_EQ(m->reservedReal, 0.5);
        EXPECT_EQ(m->startTemperature, 60.0);
        EXPECT_EQ(m->emissivity, 0.7);
        EXPECT_EQ(m->endTemperature, 40.0);
        EXPECT_EQ(m->flowDirection, g.direction ? 1 : defaults.flowDirection);
        EXPECT_EQ(m->bodyPosition, g.position ? 1 : defaults.bodyPosition);
        EXPECT_EQ(m->specialDependence, g.dependence ? 1 : defaults.specialDependence);
        EXPECT_EQ(m->mediumTemperatureKind, g.dependence ? 1 : defaults.mediumTemperatureKind);
        EXPECT_EQ(m->airTemperature, g.dependence ? 25.0 : defaults.airTemperature);
        EXPECT_EQ(m->heatEnergy.mass, g.dependence ? 200.0 : 100.0);
        EXPECT_EQ(m->heatEnergy.specificHeat, g.dependence ? 4000.0 : 4180.0);
        EXPECT_EQ(m->heatEnergy.useMassFlow, g.massFlow ? 1 : 0);
        EXPECT_EQ(m->heatEnergy.fromPreviousSection, g.fromPrevious ? 1 : 0);
        EXPECT_EQ(m->adaptiveCoefficient, g.adaptive ? 1.2 : 1.0);
        EXPECT_EQ(m->activeLength, g.length ? 2.5 : 1.0);
        EXPECT_EQ(m->alphaTemperatures[1], 500.0);
        EXPECT_EQ(m->alphas[1], 3000.0);
    }
}

TEST(CoolingMedium22, GoldenBytesOfTheCurrentLayout)
{
    CCoolingMedium22 fresh;
    const Bytes defaults = Bytes().line(L"vzduch 20°C klid").counted(L"").line(L"").i32(1).i32(0)
                               .f64s({1.0, 0.0, 20.0, 0.8, 20.0}).i32(0).i32(0).i32(0).i32(0).f64(20.0)
                               .f64s({100, 100, 20, 0, 1, 4180}).i32(0).i32(0).f64(1.0).f64(1.0)
                               .doubles({}).doubles({});
    EXPECT_EQ(Store(fresh), defaults);

    CCoolingMedium22 m = sampleMedium();
    EXPECT_EQ(Store(m), medium22Bytes(kAll));
}

TEST(TransferedHeatEnergy, SwitchesOnlyFromTheirVersions)
{
    const Bytes six = Bytes().f64s({200, 3, 30, 5000, 0.9, 4000});
    struct Case
    {
        int   version;
        Bytes data;
        int   useMassFlow, fromPrevious;
    };
    const Case cases[] = {
        {kKalorix_3_2_0, six, 0, 0},
        {kKalorix_3_2_0_1, Bytes(six).i32(1), 1, 0},
        {kKalorix_3_2_0_3, Bytes(six).i32(1), 1, 0},
        {kKalorix_3_2_0_4, Bytes(six).i32(1).i32(1), 1, 1},
        {kCurrentFileVersion, Bytes(six).i32(1).i32(1), 1, 1},
    };
    for (const Case& c : cases)
    {
        const auto e = Load<CTransferedHeatEnergy>(c.data, c.version);
        EXPECT_EQ(e->useMassFlow, c.useMassFlow) << c.version;
        EXPECT_EQ(e->fromPreviousSection, c.fromPrevious) << c.version;
        EXPECT_EQ(e->heatPower, 5000.0);
        CTransferedHeatEnergy copy;
        copy.Copy(*e);
        EXPECT_EQ(Store(copy), Bytes(six).i32(c.useMassFlow).i32(c.fromPrevious));
    }
}

TEST(CoolingMedium, OlderLayouts)
{
    const Bytes oldest = Bytes().line(L"olej").i32(3).i32(0).f64s({1.0, 0.0, 50.0, 0.8}).doubles({100, 600})
                             .doubles({800, 2500});
    const Bytes old20 = Bytes().line(L"olej").counted(L"pozn").line(L"Olej A").i32(3).i32(0)
                            .f64s({1.0, 0.0, 50.0, 0.8}).doubles({100, 600}).doubles({800, 2500});
    for (int version : {int(kDurenox_2_0), int(kCurrentFileVersion)})
    {
        const auto m = Load<CCoolingMedium>(oldest, version);
        EXPECT_EQ(m->name, L"olej");
        EXPECT_EQ(m->tableName, L"");
        EXPECT_EQ(m->startTemperature, 50.0);
        EXPECT_EQ(m->alphas[1], 2500.0);
        EXPECT_EQ(Store(*m), oldest);
        const auto m20 = Load<CCoolingMedium20>(old20, version);
        EXPECT_EQ(m20->note, L"pozn");
        EXPECT_EQ(m20->tableName, L"Olej A");
        EXPECT_EQ(Store(*m20), old20);
    }
    // The coefficients and their temperatures belong together.
    EXPECT_EQ(LoadFailure<CCoolingMedium>(Bytes().line(L"x").i32(3).i32(0).f64s({1, 0, 50, 0.8}).doubles({100})
                                              .doubles({})),
              CArchiveException::badIndex);
    Bytes cut = medium22Bytes(kAll);
    cut.resize(cut.size() - 1);
    EXPECT_EQ(LoadFailure<CCoolingMedium22>(cut), CArchiveException::endOfFile);
}

TEST(CoolingSection22, StoresThreeMediaAndKeepsTheLastTiming)
{
    CCoolingSection22 s;
    s.active = 1;
    s.duration = 30.0;
    s.stepCount = 25;
    s.medium = sampleMedium();
    const Bytes golden = Bytes().i32(1).f64(30).append(defaultOldestMedium())
                             .i32(1).f64(30).append(defaultMedium20())
                             .i32(1).f64(30).i32(25).append(medium22Bytes(kAll));
    EXPECT_EQ(Store(s), golden);

    CTypedPtrArray<CCoolingSection22> sections;
    sections.Add(new CCoolingSection22(s));
    CArchive st;
    sections.Serialize(st);
    const Bytes tagged = Bytes().u16(1).newClass(2, "CCoolingSection22").append(golden);
    EXPECT_EQ(st.Buffer(), static_cast<const std::vector<std::uint8_t>&>(tagged));

    // Each copy of the timing differs; the last one counts. An older file gates the medium.
    const Bytes older = Bytes().i32(0).f64(10).append(defaultOldestMedium())
                            .i32(0).f64(20).append(defaultMedium20())
                            .i32(1).f64(30).i32(12).append(medium22Bytes({true, false, true, false, false, false, false}));
    const auto loaded = Load<CCoolingSection22>(older, kKalorix_3_1_5_4);
    EXPECT_EQ(loaded->active, 1);
    EXPECT_EQ(loaded->duration, 30.0);
    EXPECT_EQ(loaded->stepCount, 12);
    EXPECT_EQ(loaded->medium.flowDirection, 1);
    EXPECT_EQ(loaded->medium.adaptiveCoefficient, 1.0);
    EXPECT_EQ(loaded->oldMedium.name, L"vzduch 20°C klid");

    const Bytes section20 = Bytes().i32(0).f64(10).append(defaultOldestMedium())
                                .i32(1).f64(20).append(defaultMedium20());
    const auto s20 = Load<CCoolingSection20>(section20, kDurenox_2_5);
    EXPECT_EQ(s20->active, 1);
    EXPECT_EQ(s20->duration, 20.0);
    EXPECT_EQ(Store(*s20), Bytes().i32(1).f64(20).append(defaultOldestMedium()).i32(1).f64(20)
                               .append(defaultMedium20()));
    const auto s0 = Load<CCoolingSection>(Bytes().i32(1).f64(5).append(defaultOldestMedium()), -1);
    EXPECT_EQ(s0->duration, 5.0);
}

TEST(CoolingMedium22, AssignFromEveryGeneration)
{
    CCoolingMedium oldest;
    oldest.name = L"olej";
    oldest.tableName = L"O";
    oldest.heatTransferModel = 3;
    oldest.startTemperature = 70.0;
    oldest.alphas.Add(900.0);
    oldest.alphaTemperatures.Add(300.0);

    CCoolingMedium22 target = sampleMedium();
    target.heatEnergy.mass = 321.0;
    target.Assign(oldest);
    EXPECT_EQ(target.name, L"olej");
    EXPECT_EQ(target.tableName, L"O");
    EXPECT_EQ(target.note, L"");  // the source has none
    EXPECT_EQ(target.alphas, oldest.alphas);
    EXPECT_EQ(target.alphaTemperatures, oldest.alphaTemperatures);
    EXPECT_EQ(target.endTemperature, 70.0);
    EXPECT_EQ(target.flowDirection, 0);
    EXPECT_EQ(target.bodyPosition, 0);
    EXPECT_EQ(target.activeLength, 1.0);
    EXPECT_EQ(target.specialDependence, 0);
    EXPECT_EQ(target.mediumTemperatureKind, 0);
    EXPECT_EQ(target.airTemperature, 20.0);
    EXPECT_EQ(target.adaptiveCoefficient, 1.0);
    EXPECT_EQ(target.heatEnergy.mass, 321.0);  // kept

    CCoolingMedium20 withNote;
    withNote.note = L"pozn";
    target.Assign(withNote);
    EXPECT_EQ(target.note, L"pozn");

    const CCoolingMedium22 source = sampleMedium();
    target.Assign(source);
    EXPECT_EQ(Store(target), Store(const_cast<CCoolingMedium22&>(source)));
    CCoolingMedium22 copy(source);
    EXPECT_EQ(Store(copy), medium22Bytes(kAll));
}

TEST(CoolingSection22, CopiesAndConversions)
{
    CCoolingSection22 source;
    source.active = 1;
    source.duration = 45.0;
    source.stepCount = 7;
    source.medium = sampleMedium();
    source.oldMedium.name = L"changed";
    const CCoolingSection22 copy(source);
    EXPECT_EQ(copy.active, 1);
    EXPECT_EQ(copy.duration, 45.0);
    EXPECT_EQ(copy.stepCount, 7);
    EXPECT_EQ(copy.medium.heatEnergy.mass, 200.0);
    EXPECT_EQ(copy.oldMedium.name, L"vzduch 20°C klid");

    CCoolingSection20 old;
    old.active = 1;
    old.duration = 12.0;
    old.oldMedium20.name = L"voda";
    old.oldMedium20.note = L"n";
    old.oldMedium20.startTemperature = 30.0;
    const CCoolingSection22 converted(old);
    EXPECT_EQ(converted.active, 1);
    EXPECT_EQ(converted.duration, 12.0);
    EXPECT_EQ(converted.stepCount, 10);
    EXPECT_EQ(converted.medium.name, L"voda");
    EXPECT_EQ(converted.medium.note, L"n");
    EXPECT_EQ(converted.medium.endTemperature, 30.0);
}

TEST(CoolingMedium22, GeneratedNames)
{
    struct Case
    {
        int            model;
        double         start, speed;
        int            unit;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0, 20.0, 1.0, 0, L"žádný přestup tepla"},
        {1, 20.0, 1.0, 0, L"vzduch 20 °C klid"},
        {1, 20.5, 1.0, 0, L"vzduch 20.5 °C klid"},
        {2, 20.5, 2.0, 0, L"vzduch 20.5 °C 2 m/s"},
        {2, 20.0, 2.5, 0, L"vzduch 20 °C 2.5 m/s"},
        {1, 20.0, 1.0, 1, L"vzduch 68 °F klid"},
        {1, 20.5, 1.0, 1, L"vzduch 68.9 °F klid"},
        {3, 20.0, 1.0, 0, L"Olej"},
        {7, 20.0, 1.0, 0, L"Olej"},
    };
    for (const Case& c : cases)
    {
        CCoolingMedium22 m;
        m.name = L"Olej";
        m.heatTransferModel = c.model;
        m.startTemperature = c.start;
        m.flowSpeed = c.speed;
        m.FormatDescription(c.unit);
        EXPECT_EQ(m.name, c.name);
    }
}

TEST(CoolingMedium22, AdaptiveCoefficient)
{
    for (auto [factor, scale] : {std::pair{0.0, 1.0}, std::pair{1.0, 1.0}, std::pair{1.2, 1.2}})
    {
        CCoolingMedium22 m;
        m.alphas.Add(1000.0);
        m.alphas.Add(250.0);
        m.adaptiveCoefficient = factor;
        m.ApplyAdaptiveCoefficient();
        EXPECT_EQ(m.alphas[0], 1000.0 * scale);
        EXPECT_EQ(m.alphas[1], 250.0 * scale);
        EXPECT_EQ(m.adaptiveCoefficient, 1.0);
    }
}

// ---- text form ---------------------------------------------------------------------------------

TEST(CoolingMediumText, WritesAndReadsTheTable)
{
    CCoolingMedium22 m;
    m.name = L"voda 40°C";
    m.note = L"pozn";
    m.startTemperature = 40.0;
    m.alphaTemperatures.Add(100.0);
    m.alphaTemperatures.Add(500.5);
    m.alphas.Add(1000.0);
    m.alphas.Add(3000.0);
    std::ostringstream out;
    m.WriteText(out);
    EXPECT_EQ(out.str(), "#HEAT TRANSFER COEFFICIENT\r\nvoda 40\xB0" "C\r\n1\r\npozn\r\n40\r\n2\r\n100 1000\r\n"
                         "500.5 3000\r\n");

    CCoolingMedium22 second;
    second.name = std::wstring(120, L'š');
    second.note = L"řádek 1\r\n" + CString(std::wstring(85, L'a')) + L"\r\nřádek 3";
    second.startTemperature = 25.5;
    std::stringstream stream;
    m.WriteText(stream);
    second.WriteText(stream);

    CTextFormReader  reader(stream);
    CCoolingMedium22 a, b;
    a.heatTransferModel = 3;
    a.endTemperature = 99.0;
    a.adaptiveCoefficient = 2.0;
    a.ReadText(reader);
    EXPECT_EQ(a.name, m.name);
    EXPECT_EQ(a.note, L"pozn");
    EXPECT_EQ(a.alphaTemperatures, m.alphaTemperatures);
    EXPECT_EQ(a.alphas, m.alphas);
    EXPECT_EQ(a.heatTransferModel, 1);
    EXPECT_EQ(a.endTemperature, 40.0);
    EXPECT_EQ(a.adaptiveCoefficient, 1.0);
    b.ReadText(reader);
    EXPECT_EQ(b.name, second.name);
    EXPECT_EQ(b.note, second.note);
    EXPECT_EQ(b.startTemperature, 25.5);
    EXPECT_EQ(b.alphas.GetSize(), 0);
    EXPECT_TRUE(reader.AtEnd());
}

// A medium reads whole or not at all: cut anywhere, or another text in its place, it stays as
// it was and the refusal says which line holds what instead of what.
TEST(CoolingMediumText, AMediumReadsWholeOrNotAtAll)
{
    const std::string whole = "#HEAT TRANSFER COEFFICIENT\r\nolej\r\n1\r\npozn\r\n40\r\n2\r\n100 1000\r\n500.5 3000\r\n";
    // Cut after any byte: each cut is refused, also one inside the last number.
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
    {
        std::istringstream in(whole.substr(0, cut));
        CTextFormReader    reader(in);
        CCoolingMedium22   unchanged;
        unchanged.startTemperature = 55.0;
        EXPECT_THROW(unchanged.ReadText(reader), CTextFormError) << cut;
        EXPECT_EQ(unchanged.startTemperature, 55.0);
        EXPECT_EQ(unchanged.name, L"vzduch 20°C klid");
    }
    const std::pair<const char*, const char*> refused[] = {
        {"#HEAT TRANSFER COEFFICIENT\r\nolej\r\n1\r\npozn\r\n40\r\n2\r\n100 1000\r\n",
         "Soubor končí po řádku 7, uprostřed 1. záznamu („olej“): chybí 2. řádek tabulky, teplota a součinitel "
         "(počet řádků: 2)."},
        {"#HEAT TRANSFER COEFFICIENT\r\nolej\r\n1\r\npozn\r\n40\r\n2\r\n100 1000\r\n500.5 300",
         "Soubor končí uprostřed řádku 8, v 1. záznamu („olej“): na řádku má být 2. řádek tabulky, teplota a "
         "součinitel (počet řádků: 2), je tam jen „500.5 300“."},
        {"#HEAT TRANSFER COEFFICIENT\r\nolej\r\n1\r\npozn\r\ntepla\r\n",
         "Na řádku 5, v 1. záznamu („olej“), má být teplota média, je tam „tepla“: „tepla“ není číslo."},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?kalorix-database CoolingCurves?>\n",
         "Soubor není databáze staršího formátu: na řádku 1 má být „#HEAT TRANSFER COEFFICIENT“, je tam „<?xml "
         "version=\"1.0\" encoding=\"UTF-8\"?>“."},
        {"#CURVE 0\r\nA\r\n", "na řádku 1 má být „#HEAT TRANSFER COEFFICIENT“, je tam „#CURVE 0“"},
        {"\x01\x02\xff\xfe junk\n", "je tam „??˙ţ junk“"},
    };
    for (const auto& [text, refusal] : refused)
    {
        std::istringstream in(text);
        CTextFormReader    reader(in);
        CCoolingMedium22   medium;
        try
        {
            medium.ReadText(reader);
            ADD_FAILURE() << "read: " << text;
        }
        catch (const CTextFormError& e)
        {
            EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
        }
    }
}
