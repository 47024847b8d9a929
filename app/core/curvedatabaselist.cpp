/*
 * Carries a window's selection across a list change, and writes databases before the program ends
 * or their folder changes. Ending and moving each take two passes: all databases are written
 * first, then the second pass acts on which writes succeeded. Null pointers in the lists are
 * skipped.
 */
#include "app/core/curvedatabaselist.h"

int SCurveDatabaseChange::SelectionAfter(int aSelection) const
{
    switch (kind)
    {
    case EKind::Entries:
        // With newIndexOf {0, -1, 1}, selection 2 becomes 1 and selection 1 becomes -1; an empty
        // table gives -1 for any selection.
        return aSelection >= 0 && static_cast<std::size_t>(aSelection) < newIndexOf.size()
                   ? newIndexOf[static_cast<std::size_t>(aSelection)]
                   : -1;
    case EKind::Removed:
        if (aSelection == index)
            return -1;
        // With entry 2 removed, selection 4 becomes 3 and selection 1 stays; no selection (-1)
        // stays -1.
        return aSelection > index ? aSelection - 1 : aSelection;
    case EKind::Added:
    case EKind::Edited: return aSelection;
    }
    return aSelection;
}

bool MayCloseDatabases(const std::vector<ICurveDatabase*>& aDatabases)
{
    std::vector<ICurveDatabase*> unwritten;
    // A failure does not stop the loop, so one question covers every unwritten database.
    for (ICurveDatabase* database : aDatabases)
        if (database && !database->Flush())
            unwritten.push_back(database);
    if (unwritten.empty())
        return true;
    // Enter keeps the program (a question that destroys, DestroyingQuestion): nothing is lost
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

void FlushDatabases(const std::vector<ICurveDatabase*>& aDatabases)
{
    // The result can be dropped: a failed Flush has shown its message and kept the changes.
    for (ICurveDatabase* database : aDatabases)
        if (database)
            database->Flush();
}

bool SaveBeforeFolderChange(ICurveDatabase& aDatabase)
{
    if (aDatabase.Save())
        return true;
    Prompts().Prompt(kDatabaseKeptInItsFolder, PromptButtons::Ok, PromptIcon::Warning);
    return false;
}

void MoveDatabasesToFolder(const std::vector<ICurveDatabase*>& aDatabases, const std::filesystem::path& aFolder)
{
    // Every database is written before any is read again; one whose changes cannot be
    // written keeps them, read from the folder it came from.
    std::vector<ICurveDatabase*> written;
    for (ICurveDatabase* database : aDatabases)
        if (database && SaveBeforeFolderChange(*database))
            written.push_back(database);
    // Save emptied these lists, so without this Load they would stay empty.
    for (ICurveDatabase* database : written)
        database->Load(aFolder);
}
