// The small project that the report's suite and benchmark build their reports from: "tyč" with
// steel 31, its default cooling curve and regime, and one 2D calculation "Hřídel" of a
// cylinder; its report goes to aReports, its pictures come from aPictures. Two curves of one
// bar for the suites that tell one curve's entry from another's.
#pragma once

#include "fakepictures.h"
#include "platform/prompt.h"
#include "project/document.h"

#include <filesystem>
#include <memory>

inline void SetUpReportProject(CDurenoxDoc& aDoc, IReportPictures& aPictures, const std::filesystem::path& aReports,
                               IPrompt& aPrompt)
{
    aDoc.SetPrompt(&aPrompt);
    aDoc.SetReportsFolder(aReports);
    aDoc.SetReportPictures(&aPictures);
    aDoc.SetTitle(L"tyč.dxs");
    aDoc.config.currentSteel = 2;
    aDoc.metalurg.Copy(*aDoc.computedMetalurgs[2]);
    aDoc.steels[2]->SetToMetal(aDoc.metalurg);
    aDoc.CreateDefaultCurve();
    aDoc.CreateDefaultRegime();
    aDoc.config.currentCoolingCurve = 0;

    auto record = std::make_unique<C2DFEMProject25>();
    record->name = L"Hřídel";
    record->shape.BuildDefault(kShapeCylinder, 1);
    aDoc.projects.Add(std::move(record));
    aDoc.config.currentBody = 0;
}

/// aDoc's first cooling curve named "KruhTyč - střed" with the note "jádro tyče", and after it a
/// copy "KruhTyč - povrch" without a note that cools four times as fast: two curves of one bar
/// with results of their own.
inline void MakeCentreAndSurfaceCurves(CDurenoxDoc& aDoc)
{
    CCoolingCurve25& centre = *aDoc.curves[0];
    centre.name = L"KruhTyč - střed";
    centre.note = L"jádro tyče";
    auto surface = std::make_unique<CCoolingCurve25>(centre);
    surface->name = L"KruhTyč - povrch";
    surface->note = L"";
    for (int i = 1; i < surface->GetPointCount(); ++i)
        surface->times[i] /= 4.0;
    aDoc.curves.Add(std::move(surface));
}

/// The windows of aDoc show it as it is now: the hardening page its current steel, the body page
/// and every window of the body its first 2D calculation, with its shape.
inline void ShowInFakeWindows(const CDurenoxDoc& aDoc, CFakeReportPictures& aPictures)
{
    const CChem25& steel = *aDoc.steels[aDoc.config.currentSteel];
    SReportRun     steelRun;
    steelRun.steel = DescribeSteel(steel, steel.steelGroup);
    aPictures.runs[ReportSection::CoolingCurves] = steelRun;
    SReportRun bodyRun;
    bodyRun.body = DescribeBody(*aDoc.projects[0], aDoc.regimes);
    bodyRun.shape = std::make_shared<const CShape3153>(aDoc.projects[0]->shape);
    for (const ReportSection section : {ReportSection::ActualTemperature, ReportSection::MechanicalProperties,
                                        ReportSection::Structure, ReportSection::Cut, ReportSection::TemperatureCut})
        aPictures.runs[section] = bodyRun;
}
