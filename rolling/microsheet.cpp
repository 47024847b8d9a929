#include "rolling/microsheet.h"

#include "rolling/microstructure.h"

void CMicrostructureSheet::LoadFromRecord(const CMicrostructure& r)
{
    startTemperature = r.startTemperature;
    initialGrainSize = r.initialGrainSize;
    initialResidualStrain = r.initialResidualStrain;
    resultGrainSize = r.resultGrainSize;
    resultResidualStrain = r.resultResidualStrain;
    deformations = DeformationsFromRecord(r.physical);
    block = BlockFromRecord(r.rolling);
}

void CMicrostructureSheet::StoreToRecord(CMicrostructure& r) const
{
    r.startTemperature = startTemperature;
    r.initialGrainSize = initialGrainSize;
    r.initialResidualStrain = initialResidualStrain;
    r.resultGrainSize = resultGrainSize;
    r.resultResidualStrain = resultResidualStrain;
    DeformationsToRecord(deformations, r.physical);
    BlockToRecord(block, r.rolling);
}

SPassRun CMicrostructureSheet::Calculate(int aPage)
{
    const std::vector<SPassInput> passes = aPage == kRollingPage ? RollingPasses(block, page)
                                                                 : DeformationPasses(deformations, lastTemperature, lastTime);
    SPassRun run = CalculatePasses(passes, {startTemperature, initialGrainSize, initialResidualStrain});
    if (run.Failed())
        return run;
    m_results = run.results;
    resultGrainSize = run.grainSize;
    resultResidualStrain = run.residualStrain;
    return run;
}
