// A run of an external program, as the readers of femfiles/runfiles.h give it, made into the
// stored 2D calculation record that the project keeps.
#pragma once

#include "femfiles/runfiles.h"
#include "project/fem2d/femproject.h"

#include <cstdint>

/// Puts the run's description into the record: element, node and step counts, end time,
/// short name (the record's name) and run kind (the record's source).
void CopyRunDescription(const FileLib::SRunData& aRun, C2DFEMProject25& aRecord);

/// Empties every list of the record, the time steps included; counts and texts stay.
void EmptyRecordLists(C2DFEMProject25& aRecord);

/// Moves the run's contents into the record (emptied before): elements, nodes with their
/// histories, the thermal-balance time steps, the monitoring points, the temperature range
/// and, for a forming-program run, the geometry kind. aRun's contents are left empty.
void MoveRunContents(FileLib::SRunData& aRun, C2DFEMProject25& aRecord);

/// Readies an imported record for the metallurgical calculation: no results, the steel's
/// metallurgical block copied, the import time as its time stamp, an empty notice.
void PrepareImportedRecord(C2DFEMProject25& aRecord, const CMetalurg& aMetalurg, std::int64_t aNowSeconds);
