#include "app/core/curvedatabaselist.h"

bool MayCloseDatabases(const std::vector<ICurveDatabase*>& aDatabases)
{
    std::vector<ICurveDatabase*> unwritten;
    for (ICurveDatabase* database : aDatabases)
        if (database && !database->Flush())
            unwritten.push_back(database);
    if (unwritten.empty())
        return true;
    // Enter keeps the windows (a question that destroys, DestroyingQuestion): nothing is lost
    // unless the user says so.
    if (Prompts().Prompt(kDatabaseCloseQuestion, PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes)
        return false;
    for (ICurveDatabase* database : unwritten)
        database->GiveUpAtClose();
    return true;
}

void KeepDatabaseChanges(const std::vector<ICurveDatabase*>& aDatabases)
{
    for (ICurveDatabase* database : aDatabases)
        if (database)
            database->KeepChanges();
}

bool SaveBeforeFolderChange(ICurveDatabase& aDatabase)
{
    if (aDatabase.Save())
        return true;
    Prompts().Prompt(kDatabaseKeptInItsFolder, PromptButtons::Ok, PromptIcon::Warning);
    return false;
}
