// What the global-settings command asks of an input page that keeps one of the workspace's
// databases (cooling curves, tempering regimes) loaded: after the folders changed, every such
// page first saves its database, then reads it again from the new databases folder and refills
// its database combo.
#pragma once

class IDatabasePage
{
public:
    virtual ~IDatabasePage() = default;

    /// Writes the loaded database back to where it was read from.
    virtual void SaveDatabase() = 0;
    /// Reads the database from the databases folder of the settings and shows it.
    virtual void LoadDatabase() = 0;
};
