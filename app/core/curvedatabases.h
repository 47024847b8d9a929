// The program's curve databases: one cooling-curve database and one tempering-regime database
// for every open project window, kept by the application from the first window that shows them
// to the program's end.
#pragma once

#include "app/core/curvedatabaselist.h"
#include "project/records/coolingcurve.h"
#include "project/records/temperingcurve.h"

#include <vector>

struct SCurveDatabases
{
    CCurveDatabaseList<CCoolingCurve25>   coolingCurves{kCoolingCurveFiles, kCoolingCurveMessages};
    CCurveDatabaseList<CTemperingCurve20> regimes{kRegimeCurveFiles, kRegimeCurveMessages};

    std::vector<ICurveDatabase*> All() { return {&coolingCurves, &regimes}; }
};
