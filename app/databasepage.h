// What the project window asks of an input page that keeps one of the workspace's databases
// (cooling curves, tempering regimes) loaded: its database, written before the window closes
// and before the global settings change the folders, and reading it again from the databases
// folder of the settings.
#pragma once

class ICurveDatabase;

class IDatabasePage
{
public:
    virtual ~IDatabasePage() = default;

    /// The page's database (the page keeps it).
    virtual ICurveDatabase& Database() = 0;
    /// Reads the database from the databases folder of the settings and shows it.
    virtual void LoadDatabase() = 0;
};
