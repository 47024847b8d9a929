// The report library's two small text classes: a catalogue text, and a text formatted
// printf-style from a format or from a catalogue text.
#pragma once

#include "platform/cstr.h"

#include <cstdint>

namespace ZEBReports
{
/// Catalogue text 20008: the "#RRGGBB" form of a colour, read and written.
constexpr std::uint32_t kColourFormatId = 20008;

/// A catalogue text by its number. A number the catalogue lacks raises CInvalidArgException:
/// the report library asks only for its own texts, so a missing one is a build fault.
class CStringEx
{
public:
    CStringEx() = default;
    explicit CStringEx(std::uint32_t aId);
    virtual ~CStringEx() = default;

    const CString& Text() const { return m_text; }
    operator const CString&() const { return m_text; }

protected:
    CString m_text;
};

/// A text formatted from a format (or catalogue text) and its arguments, as CString::Format
/// does; "%%" stands for one percent sign.
class CFormatStringEx : public CStringEx
{
public:
    explicit CFormatStringEx(const wchar_t* aFormat, ...);
    explicit CFormatStringEx(std::uint32_t aId, ...);
};
} // namespace ZEBReports
