// The stored entries of a technical report, its ".rep" file beside the page: which sections the
// report holds, what each entry says of the run its pictures show and which pictures fill which
// placeholders, enough for the report builder to write the page with them, and whether the page
// was written from them. The builder writes the file with every page it writes and whenever an
// entry is added or removed; the document reads it when the report's own project opens, so that
// a report is added to from one opening of the project to the next, shown or not. The file is
// UTF-8 text:
//
//     Kalorix report entries 5
//     sections 1 1 0 0 1 0 0 0
//     page 0
//     tempering 1 2 550
//     regime
//     note
//     numbers 1 0 0 20.1 79.9 0 845 727 0 0 610 574 56 -1 1210 1450 310 295 31 -1 880 1010 64
//     curve 1 KruhTyč - střed
//     curvenote jádro tyče
//     entry 0 0 0
//     steel 17 0.42 0 0.2 0.75 0 0 0.25 0 0 1.05 0 0.1 0 0 0.15 0 0 30 850 30 -
//     entry 1 0 0
//     steel 17 0.42 0 0.2 0.75 0 0 0.25 0 0 1.05 0 0.1 0 0 0.15 0 0 30 850 30 -
//     entry 4 1 0
//     body KruhTyč
//     bodynote
//     steel 17 0.42 0 0.2 0.75 0 0 0.25 0 0 1.05 0 0.25 0 - - - - 30 850 30 -
//     shape 1 Válec
//     dimensions 1
//     dimension 60 Průměr D
//     initial 850
//     cooling 2 1
//     time 600
//     time 1200
//     side Povrch
//     medium olej 20°C klid
//     medium vzduch 20°C klid
//     bodytempering 1 2 550 1
//     bodyregime
//     bodyregimenote
//     pictures 3
//     ID_COOLING_CURVES_GRAPH CoolingCurves
//     ID_MECH_SINGLE_CURVE_GRAPH MechSingleCurve
//     ID_2D_BODY_HARDNESS Hardness
//
// the section flags in the order of ReportSection; "page 1" when the page was written from
// these entries, "page 0" when they changed since; the tempering the single curve's result was
// computed with when its entry was added (mode, hours, temperature in °C, -1 for none known),
// its regime's name and note ("\\", "\n", "\r" for a backslash and line ends) and its
// numbers then (whether tempered, then SCurveResultNumbers in order, each read back exactly,
// the five shares adding up to 100 %; "-" for none known); the name and note of the curve the
// result was computed for ("curve 0" and an empty note when none is known, escaped as the
// regime's). Then, for each entry that holds one, in the order of the sections, its description
// (SEntryDescription): "entry", the section, the temperature unit (0 °C, 1 °F) and the stress
// unit (0 MPa, 1 kpsi) of its pictures; for an entry of the steel section its steel (the group,
// then the 17 contents in mass % in the order of the report's table, the grain size, the
// austenitizing temperature in °C, the soaking time and the residual strain, "-" for each the
// record does not hold); for an entry of the body section its body: name, note, the model's
// steel, the shape's picture ("shape 0" for none), the dimensions (value in mm or "-", name),
// the initial temperature in °C ("-" for an imported run), the cooling sections' times in s,
// the sides' names, each side's media, and the tempering (as the single curve's, then 1 when
// its regime was known) with its regime's name and note. Numbers are in °C, MPa and s, whatever
// the units of the pictures. An entry without a description (one added before they were kept,
// or without a run on record) has no lines: the page shows "-" for it. Last, each picture's
// placeholder id and the name of its file in the pictures folder (without extension).
//
// Earlier versions: the fourth has no descriptions, the third no curve lines either, the
// second no tempering or numbers lines either, the first, written only with a page, no "page"
// line either: their page holds them. A ".rep" of another program, or one damaged, or anything
// the writer does not write (a number out of its range, shares of no one run, a count past its
// limit, lines out of their order) is no entries of ours: the report then behaves as one
// without the file.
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

/// Writes the section flags, descriptions and pictures of aEntries as the ".rep" file aFile,
/// replacing it safely and never through a link in its place (WriteFileInPlace), with
/// aPageWritten: whether the page was just written from them. What the reader would refuse is
/// not written: a picture that could not be read back is left out, a number no record or run
/// gives is written as none, a body of more lists than the file holds leaves its entry without
/// it.
/// Raises CFileException naming aFile when it cannot be written.
void WriteReportEntries(const std::filesystem::path& aFile, const CReportSettings& aEntries, bool aPageWritten);

/// Reads the ".rep" file aFile into the section flags, descriptions and pictures of aEntries,
/// which count as changed (CReportSettings::changed) unless the page was written from them; a
/// file of an earlier version holds no descriptions. False, aEntries untouched, when there is no
/// such file, or it is not one this program wrote (a link, a FIFO, too long, another format, a
/// count or a field out of place or out of its range, shares of no one run).
bool ReadReportEntries(const std::filesystem::path& aFile, CReportSettings& aEntries);
