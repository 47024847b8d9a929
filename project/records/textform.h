// The 8-bit text form of cooling curves, tempering regimes and cooling media in the database
// files of the older kind: code-page lines (CP1250) ending in CR LF, numbers in the "C" format.
//
// Lines are read whole, whatever their length, so that a record reads back exactly what was
// written for it, and both CR LF and a bare LF end a line. A file of these records is read whole
// or not at all (CTextFormReader): a file cut short, or something else in its place, would give
// records in part, and the next write would lose the rest.
#pragma once

#include "platform/cstr.h"
#include "platform/exceptions.h"

#include <cstddef>
#include <utility>

#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

/// A buffer in which one record composes its text form with plain LF line ends; numbers get the
/// stream's default formatting in the "C" locale.
std::ostringstream NewTextFormBuffer();

/// Writes aText to aOut with every LF turned into CR LF.
void WriteCrLf(std::ostream& aOut, std::string_view aText);

/// Writes aText as one code-page line (line breaks inside it become blanks) ended by LF.
void WriteTextFormLine(std::ostream& aOut, const CString& aText);


/// A text form that does not read whole: what, and on which line (UTF-8, for the user).
class CTextFormError : public CException
{
public:
    explicit CTextFormError(const std::string& aWhat) : CException(aWhat) {}
};

/// Reads a file of text-form records strictly, line by line: every line is what the record
/// expects there, or CTextFormError says which record, which line, what should be there and
/// what is (or that the file ends). Numbers are in the "C" format and finite.
class CTextFormReader
{
public:
    explicit CTextFormReader(std::istream& aIn) : m_in(aIn) {}

    /// Nothing is left to read.
    bool AtEnd();
    /// The next record begins: the messages name it by its number from here on.
    void StartRecord();
    /// The record's name, for the messages.
    void NameRecord(const CString& aName) { m_recordName = aName; }

    /// The next line, without its line end; raises when the file ends. aWhat: what it holds.
    std::string Line(std::string_view aWhat);
    /// Raises: aLine, just read, is not aWhat (aWhy: why not, where it says more).
    [[noreturn]] void Refuse(const std::string& aLine, std::string_view aWhat, const std::string& aWhy = {}) const;
    /// A line holding one whole number, 0 or more.
    std::size_t Count(std::string_view aWhat);
    /// A line holding one finite number.
    double Number(std::string_view aWhat);
    /// A line holding two finite numbers apart by white space.
    std::pair<double, double> Pair(std::string_view aWhat);
    /// A note as WriteMultilineText writes it: its line count, then its lines, joined by CR LF.
    CString Note();

private:
    /// The record being read as the messages name it: "5. záznamu („olej“)".
    std::string record() const;

    std::istream& m_in;
    int           m_line = 0;    ///< lines read
    int           m_record = 0;  ///< records begun
    CString       m_recordName;
};
