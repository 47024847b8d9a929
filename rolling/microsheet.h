// What the microstructure sheet holds and does without its windows: the start state and the
// last results, the two pages' copies of the schedules, the calculation of the active page's
// schedule and the exchange with the project's record. The sheet's windows show and edit this
// object; the record changes only through StoreToRecord.
#pragma once

#include "rolling/passcalc.h"
#include "rolling/schedule.h"

#include <vector>

class CMicrostructure;

class CMicrostructureSheet
{
public:
    /// Pages of the sheet.
    static constexpr int kDeformationPage = 0;
    static constexpr int kRollingPage = 1;

    /// The sheet values from the record (start state, results, schedules, entry stock).
    void LoadFromRecord(const CMicrostructure& aRecord);
    /// Writes the sheet values, the deformation table and every rolling table back; each list
    /// of the record is replaced whole.
    void StoreToRecord(CMicrostructure& aRecord) const;

    /// Runs the schedule of page aPage from the start state. On success the results and the
    /// list are replaced; on failure they stay as they were and the run carries the message.
    SPassRun Calculate(int aPage);

    const std::vector<SPassResult>& Results() const { return m_results; }

    // Sheet values (defaults of a new sheet).
    double startTemperature = 1180.0;    ///< °C
    double initialGrainSize = 400.0;     ///< µm
    double initialResidualStrain = 1.0;
    double resultGrainSize = 0.0;        ///< µm
    double resultResidualStrain = 0.0;
    int    takeOver = 0;                 ///< 1: the steel page takes the results over

    // Deformation page.
    SDeformationTable deformations;
    double            lastTemperature = 200.0;  ///< °C before the next deformation, last row
    double            lastTime = 400.0;         ///< s till the next deformation, last row

    // Rolling page.
    SRollingBlock      block;
    SRollingPageValues page;

private:
    std::vector<SPassResult> m_results;
};
