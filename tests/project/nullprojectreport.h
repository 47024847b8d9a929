// A report builder that does nothing, for test doubles that override only the calls they watch.
#pragma once

#include "project/projectreport.h"

class CNullProjectReport : public IProjectReport
{
public:
    void SetFilesFolderName(const CString&) override {}
    void SetProjectName(const CString&) override {}
    void SetReportFolder(const std::filesystem::path&) override {}
    void CreateFilesFolder() override {}
    void CarryPage(const std::filesystem::path&, const CString&) override {}
    void AddMechSingleCurveGraph() override {}
    void AddMechAllCurvesGraph() override {}
    void AddCutGraphs() override {}
    void AddTempCutGraphs() override {}
    void AddMechanicalContours() override {}
    void AddStructureContours() override {}
    void AddActualTempContours() override {}
    void AddCoolingCurvesGraph() override {}
    void RemoveEntryPictures(ReportSection) override {}
    void RemoveUnknownPictures() override {}
    bool Generate() override { return true; }
    bool StoreEntries() override { return true; }
    bool Open() override { return true; }
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool SaveAsPdf(const std::filesystem::path&) override { return false; }
};
