// What the project window asks of an input page that shows one of the program's databases
// (cooling curves, tempering regimes): the database, whose changes it writes when it closes.
#pragma once

class ICurveDatabase;

class IDatabasePage
{
public:
    virtual ~IDatabasePage() = default;

    /// The program's database that the page shows (not owned).
    virtual ICurveDatabase& Database() = 0;
};
