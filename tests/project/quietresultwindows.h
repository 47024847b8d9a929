// Result windows that show nothing and answer every question with "cancelled": the base of
// the test doubles that record only what their test looks at.
#pragma once

#include "project/resultwindows.h"

class QuietResultWindows : public IResultWindows
{
public:
    bool Provides(ResultViewKind) const override { return true; }
    bool IsOpen(ResultViewKind) const override { return false; }
    void Close(ResultViewKind) override {}
    void ShowCurveResult(const SCurveResultData&) override {}
    void ShowBodyPointResult(SBodyPointResultData) override {}
    void ShowCycleResults(const SCycleResultData&) override {}
    void ShowCutProperties(const SCutPropertiesData&) override {}
    void ShowCutTemperatures(const SCutTemperaturesData&) override {}
    void OpenStructureFrame(const SStructureFrameData&) override {}
    void OpenMechanicalFrame(const SMechanicalFrameData&) override {}
    void Cascade() override {}
    std::optional<SCutPropertiesChoice> AskCutProperties(const C2DFEMProject25&) override { return std::nullopt; }
    std::optional<int>                  AskTemperatureCut(const C2DFEMProject25&) override { return std::nullopt; }
    std::optional<std::array<bool, 5>>  AskStructureOptions(const std::array<bool, 5>&) override { return std::nullopt; }
    std::optional<SMechanicalOptions>   AskMechanicalOptions(bool, bool) override { return std::nullopt; }
    void SetHardnessScale(int) override {}
    void DropPickedPoints() override {}
    std::optional<CCoolingCurve25> BodyPointCurve() const override { return std::nullopt; }
};
