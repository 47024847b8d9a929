// Text, file and folder helpers of the shell and the input pages. They report failure by their
// result and never show anything to the user.
#pragma once

#include "platform/cstr.h"

#include <filesystem>
#include <vector>

/// The pieces of aText between occurrences of aSeparator (which may be longer than one
/// character), left to right; empty pieces are kept, so "a;" gives "a" and "".
std::vector<CString> SplitText(const CString& aText, const CString& aSeparator);

/// The file or folder exists and can be opened for reading.
bool PathExists(const CString& aPath);
/// Creates one folder; true only when it was created.
bool CreateSingleDirectory(const CString& aPath);
/// Creates every missing level of aPath, outermost first; true when every level exists at the end.
bool CreateDirectoryTree(const CString& aPath);
/// True when aPath exists, else the result of CreateDirectoryTree.
bool EnsureDirectoryExists(const CString& aPath);
/// True when a search for aPattern (wildcards * ? [..] in the last part) finds an entry.
bool FileExists(const CString& aPattern);
/// Copies aExisting to aNew; fails (and leaves the target alone) when aNew exists.
bool CopyFileNoOverwrite(const CString& aNew, const CString& aExisting);
/// aFolder = folder part (ending with "/" when the path has one), aName = name with extension.
void SplitPathToFolderAndName(const CString& aPath, CString& aFolder, CString& aName);
/// As SplitPathToFolderAndName with the extension apart (it keeps its dot).
void SplitPathParts(const CString& aPath, CString& aFolder, CString& aName, CString& aExtension);
/// Full paths of every entry a search for aPattern finds, sorted.
std::vector<CString> ListFiles(const CString& aPattern);

/// Empties and removes the calculation folder aFolder: every file in it is deleted; folders
/// inside it stay, and then so does aFolder. Failures are ignored.
void CleanCalcFolder(const CString& aFolder);
/// True when the databases folder holds the data files the program needs (each with its older
/// alternative): CrStainless.MPR, CrTool.MPR, media_cz.xmed|media.med,
/// RegimeCurves_cz.xdxc|RegimeCurves.dxc, CoolingCurves_cz.xdxc|CoolingCurves.dxc.
bool CheckDataFiles(const CString& aFolder);

/// Prepares the workspace of a first start: aWorkspace with Projects, Database, Reports and
/// Imports, the shipped databases of aShippedDatabases copied into Database (existing files
/// are kept). True when the four folders exist at the end; else aFailure, when given, names the
/// first folder that could not be made and why.
bool PrepareWorkspace(const CString& aWorkspace, const CString& aShippedDatabases, CString* aFailure = nullptr);
