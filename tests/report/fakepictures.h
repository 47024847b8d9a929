// Report pictures without windows: each call writes a tiny PNG where it is asked to and records
// what it was asked; kinds can be told to fail. Used by the builder's suite and its benchmark.
// Result windows without windows that keep the runs they were handed for those pictures, as
// the program's windows do.
#pragma once

#include "project/projectreport.h"
#include "tests/project/quietresultwindows.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

class CFakeReportPictures : public IReportPictures
{
public:
    /// A 1 × 1 green PNG.
    static void WritePng(const std::filesystem::path& aPath)
    {
        static const unsigned char png[] = {
            0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
            0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
            0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
            0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
        std::ofstream(aPath, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    }

    bool SaveSingleCurveGraph(const std::filesystem::path& aPath) override { return save("single", aPath); }
    bool SaveAllCurvesGraph(const std::filesystem::path& aPath) override { return save("all", aPath); }
    bool SaveCutGraph(bool aTemperature, const std::filesystem::path& aPath) override
    {
        return save(aTemperature ? "tempcut" : "cut", aPath);
    }
    bool SaveCutPicture(bool aTemperature, const std::filesystem::path& aPath) override
    {
        return save(aTemperature ? "tempcutpicture" : "cutpicture", aPath);
    }
    std::vector<int> MechanicalPanes() override { return panes; }
    bool SaveMechanicalPane(int aPane, const std::filesystem::path& aPath) override
    {
        return save("pane" + std::to_string(aPane), aPath);
    }
    std::vector<int> StructureViews() override { return structureViews; }
    bool SaveStructureView(int aView, const std::filesystem::path& aPath) override
    {
        return save("structure" + std::to_string(aView), aPath);
    }
    bool SaveCoolingCurvesGraph(const std::filesystem::path& aPath, int aCurve) override
    {
        curveAsked = aCurve;
        return save("cooling", aPath);
    }
    bool SaveActualTemperatures(const std::filesystem::path& aPath) override { return save("actual", aPath); }
    bool SaveShapePicture(const CShape3153&, const std::filesystem::path& aPath) override { return save("shape", aPath); }
    std::optional<SReportRun> RunOf(ReportSection aSection) override
    {
        const auto run = runs.find(aSection);
        return run == runs.end() ? std::nullopt : std::optional<SReportRun>(run->second);
    }

    std::vector<int>      panes;           ///< quantity codes of the mechanical frame's panes
    std::vector<int>      structureViews;  ///< phase codes of the structure views
    std::set<std::string> failing;         ///< kinds that write nothing and answer false
    std::vector<std::string> calls;        ///< kinds asked, in order
    std::vector<std::filesystem::path> paths;  ///< paths asked, in order
    int                   curveAsked = -2;
    std::map<ReportSection, SReportRun> runs;  ///< what RunOf answers per section; none without

private:
    bool save(const std::string& aKind, const std::filesystem::path& aPath)
    {
        calls.push_back(aKind);
        paths.push_back(aPath);
        if (failing.contains(aKind))
            return false;
        WritePng(aPath);
        return true;
    }
};

/// Result windows that keep what each shows for the report: the run a window keeps is what the
/// pictures of its entry describe (aPictures' runs), as the program's windows do.
class CRunKeepingWindows : public QuietResultWindows
{
public:
    /// aPictures (not owned) must outlive the windows.
    explicit CRunKeepingWindows(CFakeReportPictures& aPictures) : m_pictures(aPictures) {}

    void ShowCurveResult(const SCurveResultData& aData) override
    {
        if (aData.run)
            m_pictures.runs[ReportSection::SingleCurveGraph] = aData.run->ReportRun();
    }
    void ShowCycleResults(const SCycleResultData& aData) override
    {
        SReportRun run;
        run.steel = aData.steel;
        m_pictures.runs[ReportSection::AllCurvesGraph] = run;
    }

private:
    CFakeReportPictures& m_pictures;
};
