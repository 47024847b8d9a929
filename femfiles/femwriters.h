// Writers of the finite-element file formats: each writes what its reader takes, from the
// reader's own records. The profile-template generator and the tests' fixtures use them. The XML ones are built with the XML layer's document model.
#pragma once

#include "femfiles/formingrecords.h"
#include "femfiles/meshfiles.h"
#include "femfiles/sectionfiles.h"
#include "femfiles/xml/analysis.h"
#include "femfiles/xml/edgeconditions.h"
#include "femfiles/xml/inpfile.h"
#include "femfiles/xml/material.h"
#include "femfiles/xml/pointsfile.h"
#include "femfiles/xml/textvalue.h"
#include "femfiles/xml/xmldocument.h"
#include "platform/archive.h"
#include "platform/file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace FileLib
{
inline CString Num(double aValue)
{
    return FileLib::_bstr_t_ex(aValue).GetText();
}

inline CString Num(int aValue)
{
    return CString::FromUtf8(std::to_string(aValue));
}

inline void Child(CXmlNode aParent, const char* aName, const CString& aText)
{
    aParent.AppendElement(aName).SetText(aText);
}

inline void WritePoints(const std::filesystem::path& aPath, const std::vector<std::vector<FileLib::CPoint>>& aObjects)
{
    CXmlDocument doc;
    CXmlNode     root = doc.CreateDocumentElement("Assembly");
    for (const auto& object : aObjects)
    {
        CXmlNode o = root.AppendElement("Object");
        for (const FileLib::CPoint& p : object)
        {
            CXmlNode n = o.AppendElement("Point");
            n.SetAttribute("Name", p.m_name);
            n.SetAttribute("Element", Num(p.m_element));
            n.SetAttribute("Ksi", Num(p.m_ksi));
            n.SetAttribute("Eta", Num(p.m_eta));
            n.SetAttribute("X", Num(p.m_x));
            n.SetAttribute("Y", Num(p.m_y));
        }
    }
    doc.Save(aPath);
}

inline void WriteAssembly(const std::filesystem::path& aPath, int aGeometry, const CString& aName,
                          const CString& aNotice, int aOrigin, const std::vector<FileLib::CINPObject>& aObjects)
{
    CXmlDocument doc;
    CXmlNode     root = doc.CreateDocumentElement("Assembly");
    root.SetAttribute("Geometry", Num(aGeometry));
    root.SetAttribute("Name", aName);
    root.SetAttribute("Notice", aNotice);
    root.SetAttribute("Origin", Num(aOrigin));
    for (const FileLib::CINPObject& object : aObjects)
    {
        CXmlNode o = root.AppendElement("Object");
        o.SetAttribute("Name", object.m_name);
        o.SetAttribute("VirtualName", object.m_virtualName);
        o.SetAttribute("Type", Num(object.m_type));
        o.SetAttribute("ConstitutiveModel", Num(object.m_constitutiveModel));
        o.SetAttribute("ReferenceTempFlag", Num(object.m_referenceTempFlag));
        Child(o, "CountOfNodes", Num(object.m_nodeCount));
        Child(o, "CountOfElements", Num(object.m_elementCount));
        Child(o, "ReferenceTemperature", Num(object.m_referenceTemperature));
        Child(o, "Thickness", Num(object.m_thickness));
        CXmlNode                      t = o.AppendElement("TransformMatrix");
        const FileLib::CTransformMatrix& m = object.m_transform;
        Child(t, "T11", Num(m.m_t11));
        Child(t, "T12", Num(m.m_t12));
        Child(t, "T13", Num(m.m_t13));
        Child(t, "T21", Num(m.m_t21));
        Child(t, "T22", Num(m.m_t22));
        Child(t, "T23", Num(m.m_t23));
    }
    doc.Save(aPath);
}

inline void WriteEdgeConditions(const std::filesystem::path&                    aPath,
                                const std::vector<FileLib::CEdgeObjectConditions>& aObjects)
{
    CXmlDocument doc;
    CXmlNode     objects = doc.CreateDocumentElement("NodeConditions").AppendElement("Objects");
    objects.SetAttribute("Count", Num(static_cast<int>(aObjects.size())));
    for (std::size_t i = 0; i < aObjects.size(); ++i)
    {
        CXmlNode o = objects.AppendElement("Object");
        o.SetAttribute("Order", Num(static_cast<int>(i)));
        CXmlNode list = o.AppendElement("EdgeConditions");
        for (int k = 0; k < aObjects[i].GetConditionCount(); ++k)
        {
            const FileLib::CEdgeCondition& c = aObjects[i].GetCondition(k);
            CXmlNode                       n = list.AppendElement("Condition");
            n.SetAttribute("ElementIndex", Num(c.m_elementIndex));
            n.SetAttribute("LocalEdgeIndex", Num(c.m_localEdgeIndex));
            n.SetAttribute("EdgeNodesCount", Num(c.m_edgeNodesCount));
            n.SetAttribute("HeatCondition", Num(c.m_heatCondition));
            n.SetAttribute("ContactCondition", Num(c.m_contactCondition));
            n.SetAttribute("PressureTensionCondition", Num(c.m_pressureTensionCondition));
            n.SetAttribute("EdgeCode", Num(c.m_edgeCode));
        }
    }
    doc.Save(aPath);
}

inline void WriteAnalysis(const std::filesystem::path& aPath, const FileLib::CAnalysis& aAnalysis)
{
    CXmlDocument                      doc;
    CXmlNode                          root = doc.CreateDocumentElement("Assembly");
    CXmlNode                          a = root.AppendElement("Analysis");
    const FileLib::CAnalysisOptions& o = aAnalysis.m_options;
    a.SetAttribute("Type", Num(o.m_type));
    a.SetAttribute("Dimension", Num(o.m_dimension));
    a.SetAttribute("Heat", Num(o.m_heat));
    a.SetAttribute("AutoClose", Num(o.m_autoClose));
    a.SetAttribute("ElasticDies", Num(o.m_elasticDies));
    a.SetAttribute("Microstructure", Num(o.m_microstructure));
    a.SetAttribute("Stroke", Num(o.m_stroke));
    a.SetAttribute("MeshDensity", Num(o.m_meshDensity));

    const FileLib::CTimeSteps& ts = aAnalysis.m_timeSteps;
    CXmlNode                   t = a.AppendElement("TimeStep");
    t.SetAttribute("Code", Num(ts.m_code));
    if (ts.m_code == 1)
        Child(t, "MaxTimeStep", Num(ts.m_maximal.m_maxTimeStep));
    if (ts.m_code == 4 || ts.m_code == 6)
    {
        CXmlNode   list = t.AppendElement(ts.m_code == 4 ? "StepLengthLinear" : "StepNumberUniform");
        const int  count = ts.m_code == 4 ? ts.m_linear.GetSize() : ts.m_uniform.GetSize();
        list.SetAttribute("Count", Num(count));
        for (int i = 0; i < count; ++i)
        {
            CXmlNode s = list.AppendElement("Step");
            s.SetAttribute("Order", Num(i));
            if (ts.m_code == 4)
            {
                s.SetAttribute("Time", Num(ts.m_linear[i]->m_time));
                s.SetAttribute("StepLength", Num(ts.m_linear[i]->m_stepLength));
            }
            else
            {
                s.SetAttribute("StartTime", Num(ts.m_uniform[i]->m_startTime));
                s.SetAttribute("StopTime", Num(ts.m_uniform[i]->m_stopTime));
                s.SetAttribute("CountSteps", Num(ts.m_uniform[i]->m_stepCount));
            }
        }
    }

    const FileLib::CConvergence& c = aAnalysis.m_convergence;
    CXmlNode                     conv = a.AppendElement("Convergence");
    Child(conv, "MaxIteration", Num(c.m_maxIterations));
    Child(conv, "TemperatureCriterium", Num(c.m_temperatureCriterion));
    CXmlNode d = conv.AppendElement("DiscplacementCriterium");
    d.SetAttribute("Valid", Num(c.m_displacementValid ? 1 : 0));
    d.SetText(Num(c.m_displacementCriterion));
    CXmlNode f = conv.AppendElement("ForceCriterium");
    f.SetAttribute("Valid", Num(c.m_forceValid ? 1 : 0));
    f.SetText(Num(c.m_forceCriterion));

    static const char* const names[7] = {"Contact", "UnionDie",    "DiePenetration", "BilletPenetration",
                                         "Axis",    "SelfContact", "MeshDensityStep"};
    CXmlNode                 tol = a.AppendElement("Tolerance");
    for (int i = 0; i < 7; ++i)
    {
        CXmlNode n = tol.AppendElement(names[i]);
        n.SetAttribute("Automatic", Num(aAnalysis.m_tolerance.m_automatic[i]));
        n.SetText(Num(aAnalysis.m_tolerance.m_values[i]));
    }

    CXmlNode b = root.AppendElement("Breakpoints");
    for (const auto& p : aAnalysis.m_timeBreakpoints)
    {
        CXmlNode n = b.AppendElement("TimeBreakpoint");
        n.SetAttribute("Status", Num(p->m_status));
        n.SetAttribute("TimeEvent", Num(p->m_timeEvent));
    }
    for (const auto& p : aAnalysis.m_distanceBreakpoints)
    {
        CXmlNode n = b.AppendElement("DistanceBreakpoint");
        n.SetAttribute("Event", Num(p->m_event));
        n.SetAttribute("Status", Num(p->m_status));
    }
    if (const auto& r = aAnalysis.m_remeshingBreakpoint)
    {
        CXmlNode n = b.AppendElement("RemeshingBreakpoint");
        n.SetAttribute("Code", Num(r->m_code));
        n.SetAttribute("Status", Num(r->m_status));
        n.SetAttribute("Confirmation", Num(r->m_confirmation ? 1 : 0));
        n.SetAttribute("Step", Num(r->m_step));
        n.SetAttribute("Start", Num(r->m_start));
        n.SetAttribute("Distortion", Num(r->m_distortion));
    }
    if (const auto& s = aAnalysis.m_stepBreakpoint)
    {
        CXmlNode n = b.AppendElement("StepBreakpoint");
        n.SetAttribute("Status", Num(s->m_status));
        n.SetAttribute("Code", Num(s->m_code));
        n.SetAttribute("Start", Num(s->m_start));
        n.SetAttribute("Step", Num(s->m_step));
    }
    doc.Save(aPath);
}

/// A thermal or elastic value element: kind 20 with its children, or kind 21 with rows.
inline void WriteThermalValue(CXmlNode aGroup, const char* aName, const FileLib::thermalValue& aValue)
{
    CXmlNode n = aGroup.AppendElement(aName);
    n.SetAttribute("DependencyCode", Num(aValue.kind));
    if (aValue.kind == FileLib::kValueTable)
    {
        Child(n, "Count", Num(aValue.Count));
        for (std::size_t i = 0; i < aValue.values.size(); ++i)
        {
            CXmlNode row = n.AppendElement("Row");
            Child(row, "Temp", Num(aValue.temperatures[i]));
            Child(row, aName, Num(aValue.values[i]));
        }
        return;
    }
    Child(n, "Temp", Num(aValue.Temp));
    if (std::string(aName) == "Expansion")
        Child(n, "ReferTemp", Num(aValue.ReferTemp));
    Child(n, aName, Num(aValue.value));
}

inline void WriteMaterials(const std::filesystem::path& aPath, const FileLib::CMaterialManager& aMaterials)
{
    CXmlDocument doc;
    CXmlNode     object = doc.CreateDocumentElement("MaterialFile").AppendElement("Object");
    for (int i = 0; i < aMaterials.GetMaterialCount(); ++i)
    {
        const FileLib::CFFLMaterial& m = aMaterials.GetMaterial(i);
        CXmlNode                     n = object.AppendElement("FFLMaterial");
        n.SetAttribute("Order", Num(m.Order));
        n.SetAttribute("MarkColor", CString::FromUtf8([&] {
                           char hex[16];
                           std::snprintf(hex, sizeof hex, "%x", m.MarkColor);
                           return std::string(hex);
                       }()));
        n.SetAttribute("UnitSystem", Num(m.UnitSystem));
        n.SetAttribute("Type", Num(m.Type));
        n.SetAttribute("SubType", Num(m.SubType));
        Child(n, "Description", m.Description);
        Child(n, "State", m.State);
        Child(n, "SubTypeName", m.SubTypeName);
        Child(n, "DefaultName", m.DefaultName);
        for (int k = 0; k < m.GetMaterialEqCount(); ++k)
        {
            CXmlNode eq = n.AppendElement("MaterialEq");
            eq.SetAttribute("Code", Num(m.GetMaterialEq(k).Code));
            Child(eq, "IdNumber", m.GetMaterialEq(k).IdNumber);
            Child(eq, "Name", m.GetMaterialEq(k).Name);
        }
        CXmlNode composition = n.AppendElement("ChemicalComposition");
        for (int k = 0; k < m.GetChemicalElementCount(); ++k)
            Child(composition, m.GetChemicalElement(k).Name.ToUtf8().c_str(), Num(m.GetChemicalElement(k).Value));
        CXmlNode micro = n.AppendElement("Microstructure");
        micro.SetAttribute("GrainSize", Num(m.GrainSize));
        micro.SetAttribute("ResidualStrain", Num(m.ResidualStrain));
        micro.SetAttribute("AustenitizingTemperature", Num(m.AustenitizingTemperature));
        micro.SetAttribute("SoakTime", Num(m.SoakTime));
        micro.SetAttribute("ActiveFlag", Num(m.ActiveFlag));
        for (int k = 0; k < m.GetElasticPropertiesCount(); ++k)
        {
            const FileLib::elasticProperties& e = m.GetElasticProperties(k);
            CXmlNode                          g = n.AppendElement("ElasticProperties");
            g.SetAttribute("DependencyCode", Num(e.kind));
            Child(g, "Poiss", Num(e.Poiss));
            if (e.kind == FileLib::kValueTable)
            {
                Child(g, "Count", Num(e.Count));
                for (std::size_t r = 0; r < e.moduli.size(); ++r)
                {
                    CXmlNode row = g.AppendElement("Row");
                    Child(row, "Temp", Num(e.temperatures[r]));
                    Child(row, "ElastModulus", Num(e.moduli[r]));
                }
            }
            else
            {
                Child(g, "Temp", Num(e.Temp));
                Child(g, "ElastModulus", Num(e.ElastModulus));
            }
        }
        for (int k = 0; k < m.GetThermalPropertiesCount(); ++k)
        {
            const FileLib::thermalProperties& t = m.GetThermalProperties(k);
            CXmlNode                          g = n.AppendElement("ThermalProperties");
            WriteThermalValue(g, "SpecHeat", *t.specHeat);
            WriteThermalValue(g, "MassDesity", *t.density);
            WriteThermalValue(g, "Conductivity", *t.conductivity);
            WriteThermalValue(g, "Expansion", *t.expansion);
        }
    }
    doc.Save(aPath);
}

/// A section file: the five header lines, then the blocks with zeros for the unused numbers.
inline void WriteSectionFile(const std::filesystem::path& aPath, const std::vector<std::vector<FileLib::SectionEdge>>& aBlocks)
{
    std::ofstream out(aPath, std::ios::binary);
    out << "SECTION\n\n\n\n" << aBlocks.size() << "\n";
    for (const auto& block : aBlocks)
    {
        out << "0.0 " << block.size() << " 0.0 0.0 0.0\n";
        for (const FileLib::SectionEdge& edge : block)
        {
            out << edge.code << " " << edge.nodes.size() << " 0 0 0 0 0 0 0 0 0\n";
            for (int node : edge.nodes)
                out << node << " ";
            out << "\n";
        }
    }
}

inline void WriteSampleFile(const std::filesystem::path& aPath, const std::vector<int>& aNodes)
{
    std::ofstream out(aPath, std::ios::binary);
    for (int node : aNodes)
        out << node << "\n";
}
/// A record file: N, then per record a tag, the body's length and the body that the object's
/// own storing writes (no class record).
inline void WriteRecordFile(const std::filesystem::path& aPath, const std::vector<const CObject*>& aRecords,
                            std::int32_t aTag = 7)
{
    CArchive file(aPath.string());
    file << static_cast<std::int32_t>(aRecords.size());
    for (const CObject* record : aRecords)
    {
        CArchive body;
        const_cast<CObject*>(record)->Serialize(body);
        file << aTag << static_cast<std::int32_t>(body.Buffer().size());
        file.Write(body.Buffer().data(), body.Buffer().size());
    }
    WriteFileReplacing(aPath, file.Buffer());
}

/// A step record of class T at aTime with the given bodies (owned by the record).
template <class T> std::unique_ptr<T> MakeStepRecord(int aStep, double aTime, std::vector<std::unique_ptr<CBodyRecord>> aBodies)
{
    auto record = std::make_unique<T>();
    record->m_step = aStep;
    record->m_time = aTime;
    for (auto& body : aBodies)
        record->m_bodies.Add(std::move(body));
    return record;
}

inline std::unique_ptr<CBodyTemperature> MakeBodyTemperature(const std::vector<double>& aValues)
{
    auto body = std::make_unique<CBodyTemperature>();
    body->m_count = static_cast<std::int32_t>(aValues.size());
    body->m_values = aValues;
    for (double v : aValues)
    {
        body->m_largest = std::max(body->m_largest, v);
        body->m_smallest = std::min(body->m_smallest, v);
    }
    return body;
}

/// What a fixture of a forming-program run varies.
struct SFormingFixture
{
    int  steps = 3;            ///< records of the step files
    bool textNodeFile = false; ///< the node file as plain text (another program's)
    bool withPoints = true;    ///< ".PT" and ".RPT"
    bool withPower = true;     ///< ".RTF"
    bool oldPower = false;     ///< ".RTF" records of an older layout (unreadable)
    int  geometry = 2;         ///< of the ".INP" file; 0 writes none
    int  analysisType = 2;
};

/// The nodes of the forming fixture: two quadrilaterals side by side over six nodes.
inline std::vector<std::pair<double, double>> FormingFixtureNodes()
{
    return {{0.0, 0.0}, {0.01, 0.0}, {0.02, 0.0}, {0.0, 0.01}, {0.01, 0.01}, {0.02, 0.01}};
}

/// Temperature of fixture node j at step i (°C).
inline double FormingFixtureTemperature(int aStep, int aNode)
{
    return 1000.0 - 100.0 * aStep - 10.0 * aNode;
}

/// Writes a forming-program run aTitle into aFolder: ".ANO", ".JOI", ".ANA", ".RAN", ".RTE"
/// and, as asked, ".RTF", ".PT", ".RPT", ".INP". Step i lies at time 10 i s.
inline void WriteFormingRunFixture(const std::filesystem::path& aFolder, const std::string& aTitle,
                                   const SFormingFixture& aOptions = {})
{
    const std::filesystem::path base = aFolder / aTitle;
    auto withExt = [&](const char* aExtension) { return std::filesystem::path(base.string() + aExtension); };
    if (aOptions.textNodeFile)
    {
        std::ofstream(withExt(".ANO"), std::ios::binary) << "NODES 6\r\n0.0 0.0\r\n";
    }
    else
    {
        CANOFile nodes;
        auto     body = std::make_unique<CANOObject>();
        for (auto [x, y] : FormingFixtureNodes())
            body->AddNode(std::make_unique<CANONode>(x, y));
        nodes.AddBody(std::move(body));
        nodes.Save(withExt(".ANO"));
    }
    CJOIFile elements;
    auto     body = std::make_unique<CJOIObject>();
    body->AddElement(std::make_unique<CJOIElement>(std::vector<std::uint32_t>{0, 1, 4, 3}, 1));
    body->AddElement(std::make_unique<CJOIElement>(std::vector<std::uint32_t>{1, 2, 5, 4}, 1));
    elements.AddBody(std::move(body));
    elements.Save(withExt(".JOI"));

    CAnalysis analysis;
    analysis.m_options.m_type = aOptions.analysisType;
    analysis.m_options.m_dimension = 2;
    analysis.m_options.m_heat = 1;
    WriteAnalysis(withExt(".ANA"), analysis);

    std::vector<std::unique_ptr<CStepRecord>> ran, rte, rtf;
    std::vector<std::unique_ptr<CValuePoints>> rpt;
    for (int i = 0; i < aOptions.steps; ++i)
    {
        const double time = 10.0 * i;
        auto         bodyElements = std::make_unique<CBodyElements>();
        ran.push_back(MakeStepRecord<CElements>(i, time, {}));
        ran.back()->m_bodies.Add(std::move(bodyElements));
        std::vector<double> temperatures;
        for (int j = 0; j < 6; ++j)
            temperatures.push_back(FormingFixtureTemperature(i, j));
        rte.push_back(MakeStepRecord<CTemperature>(i, time, {}));
        rte.back()->m_bodies.Add(MakeBodyTemperature(temperatures));

        auto power = std::make_unique<CBodyPower>();
        power->m_edges.push_back({1, 2, 3, 0, 100.0 * i, -50.0 * i});
        power->m_macroEdges.push_back({0, 0, 20.0 + i});
        rtf.push_back(MakeStepRecord<CPower>(i, time, {}));
        rtf.back()->m_bodies.Add(std::move(power));

        auto values = std::make_unique<CValuePoints>();
        values->m_step = i;
        values->m_time = time;
        auto points = std::make_unique<CBodyValuePoints>();
        for (int d = 0; d < 2; ++d)
        {
            auto p = std::make_unique<CValuePoint>();
            p->m_index = d;
            p->m_value = 900.0 - 100.0 * i - d;
            p->m_after[18] = -1.0;  // the last double of the file is not the value
            points->m_points.Add(std::move(p));
        }
        values->m_bodies.Add(std::move(points));
        rpt.push_back(std::move(values));
    }
    auto asObjects = [](const auto& aRecords) {
        std::vector<const CObject*> objects;
        for (const auto& r : aRecords)
            objects.push_back(r.get());
        return objects;
    };
    WriteRecordFile(withExt(".RAN"), asObjects(ran));
    WriteRecordFile(withExt(".RTE"), asObjects(rte));
    if (aOptions.withPower)
    {
        if (aOptions.oldPower)
        {
            // An older layout: the body stops after its header.
            std::vector<std::uint8_t> bytes(4 + 8 + 8, 0);
            bytes[0] = 1;
            bytes[8] = 8;
            WriteFileReplacing(withExt(".RTF"), bytes);
        }
        else
            WriteRecordFile(withExt(".RTF"), asObjects(rtf));
    }
    if (aOptions.withPoints)
    {
        FileLib::CPoint a, b;
        a.m_name = L"P1";
        b.m_name = L"P2";
        WritePoints(withExt(".PT"), {{a, b}});
        WriteRecordFile(withExt(".RPT"), asObjects(rpt));
    }
    if (aOptions.geometry != 0)
        WriteAssembly(withExt(".INP"), aOptions.geometry, L"fixture", L"", 0, {});
}

/// Temperatures of the FLUX fixture: node j at step n, in kelvin as the files hold them.
inline double FluxFixtureKelvin(int aStep, int aNode)
{
    return 1173.2 - 100.0 * aStep - aNode;
}

/// Writes a FLUX run aTitle: the run file in aFolder (one 6-node triangle) and the step files
/// 1 .. aSteps in aResFolder, with "D" exponents. Step n lies at time 5 n s.
inline void WriteFluxRunFixture(const std::filesystem::path& aFolder, const std::filesystem::path& aResFolder,
                                const std::string& aTitle, int aSteps = 3)
{
    std::ofstream tra(aFolder / (aTitle + ".TRA"), std::ios::binary);
    tra << "FLUX2D results\n"
        << "6 Number of nodes\n"
        << "1 Number of surface elements\n"
        << "Coordinates of the nodes\n"
        << "1 0.0 0.0\n2 0.01 0.0\n3 0.0 0.01\n4 0.005 0.0\n5 0.005 0.005\n6 0.0 0.005\n"
        << "Description of elements\n"
        << "1 0\n"
        << "1 2 3 4 5 6\n";
    std::filesystem::create_directories(aResFolder);
    for (int n = 1; n <= aSteps; ++n)
    {
        std::ofstream res(aResFolder / (aTitle + ".RES_" + std::to_string(n)), std::ios::binary);
        char          line[128];
        std::snprintf(line, sizeof line, "%.4E Time, time step\n", 5.0 * n);
        std::string text(line);
        std::replace(text.begin(), text.end(), 'E', 'D');
        res << text;
        for (int j = 0; j < 6; ++j)
        {
            std::snprintf(line, sizeof line, "%d %.4E %.4E\n", j + 1, FluxFixtureKelvin(n, j), FluxFixtureKelvin(n - 1, j));
            text = line;
            std::replace(text.begin(), text.end(), 'E', 'D');
            res << text;
        }
    }
}
} // namespace FileLib
