// The result windows of the point, cut and cycle views.
#include "results/resultwindows.h"

void CResultWindows::ShowBodyPointResult(SBodyPointResultData) {}
void CResultWindows::ShowCycleResults(const SCycleResultData&) {}
void CResultWindows::ShowCutProperties(const SCutPropertiesData&) {}
void CResultWindows::ShowCutTemperatures(const SCutTemperaturesData&) {}
std::optional<SCutPropertiesChoice> CResultWindows::AskCutProperties(const C2DFEMProject25&) { return std::nullopt; }
std::optional<int> CResultWindows::AskTemperatureCut(const C2DFEMProject25&) { return std::nullopt; }
void CResultWindows::DropPickedPoints() {}
std::optional<CCoolingCurve25> CResultWindows::BodyPointCurve() const { return std::nullopt; }
