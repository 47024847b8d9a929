// What the project window asks of an input page that shows one of the program's databases
// (cooling curves, tempering regimes): the database, whose changes it writes when it closes, and
// the name being typed into its box.
#pragma once

class ICurveDatabase;

class IDatabasePage
{
public:
    virtual ~IDatabasePage() = default;

    /// The program's database that the page shows (not owned).
    virtual ICurveDatabase& Database() = 0;
    /// A name still being typed into the page's database box, taken as leaving the box takes
    /// it; false when it was refused, the text left in the box.
    virtual bool TakeTypedName() = 0;
};
