// The result windows of the property and structure contours.
#include "results/resultwindows.h"

void CResultWindows::OpenStructureFrame(const SStructureFrameData&) {}
void CResultWindows::OpenMechanicalFrame(const SMechanicalFrameData&) {}
std::optional<std::array<bool, 5>> CResultWindows::AskStructureOptions(const std::array<bool, 5>&) { return std::nullopt; }
std::optional<SMechanicalOptions> CResultWindows::AskMechanicalOptions(bool, bool) { return std::nullopt; }
void CResultWindows::SetHardnessScale(int) {}
