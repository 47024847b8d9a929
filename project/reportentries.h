// The stored entries of a technical report, its ".rep" file beside the page: which sections the
// report holds and which pictures fill which placeholders, enough for the report builder to
// write the page with them, and whether the page was written from them. The builder writes the
// file with every page it writes and whenever an entry is added or removed; the document reads
// it when the report's own project opens, so that a report is added to from one opening of the
// project to the next, shown or not. The file is UTF-8 text:
//
//     Kalorix report entries 4
//     sections 1 1 0 0 0 0 0 1
//     page 0
//     tempering 2 0 0
//     regime Šachtová pec
//     note 2 h na 550 °C\nvzduch
//     numbers 1 0 0 12.5 85.5 2 845 727 0 0 412 390 42 -1 1210 1450 310 295 31 -1 880 1010 64
//     curve 1 KruhTyč - střed
//     curvenote jádro tyče
//     pictures 3
//     ID_COOLING_CURVES_GRAPH CoolingCurves
//     ID_MECH_SINGLE_CURVE_GRAPH MechSingleCurve
//     ID_2D_BODY_BMP Válec
//
// the section flags in the order of ReportSection; "page 1" when the page was written from
// these entries, "page 0" when they changed since; the tempering the single curve's result was
// computed with when its entry was added (mode, hours, temperature in °C, -1 for none known),
// its regime's name and note ("\\", "\n", "\r" for a backslash and line ends) and its
// numbers then (whether tempered, then SCurveResultNumbers in order, each read back exactly;
// "-" for none known); the name and note of the curve the result was computed for ("curve 0"
// and an empty note when none is known, escaped as the regime's); then each picture's
// placeholder id and the name of its file in the pictures folder (without extension). The
// files of the third version have no curve lines; those of the second no tempering or numbers
// lines either; those of the first, written only with a page, no "page" line either: their
// page holds them. A ".rep" of another program, or one damaged, is no entries of ours: the
// report then behaves as one without the file.
#pragma once

#include <filesystem>

class CReportSettings;
class CString;

/// Whether aId can be stored as a picture's placeholder id: capitals, digits and "_", at most
/// 64 of them.
bool IsStorablePictureId(const CString& aId);
/// Whether aName can be stored as a picture's name: a file name of the pictures folder itself
/// (no folder separator, not "." or ".."), without control characters, at most 255 bytes.
bool IsStorablePictureName(const CString& aName);

/// Writes the section flags and pictures of aEntries as the ".rep" file aFile, replacing it
/// safely and never through a link in its place (WriteFileInPlace), with aPageWritten: whether
/// the page was just written from them. A picture that could not be read back is left out.
/// Raises CFileException naming aFile when it cannot be written.
void WriteReportEntries(const std::filesystem::path& aFile, const CReportSettings& aEntries, bool aPageWritten);

/// Reads the ".rep" file aFile into the section flags and pictures of aEntries, which count as
/// changed (CReportSettings::changed) unless the page was written from them. False, aEntries
/// untouched, when there is no such file, or it is not one this program wrote (a link, a FIFO,
/// too long, another format, a count or a field out of place).
bool ReadReportEntries(const std::filesystem::path& aFile, CReportSettings& aEntries);
