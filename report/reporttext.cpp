#include "report/reporttext.h"

#include "platform/exceptions.h"
#include "platform/stringtable.h"

#include <cstdarg>
#include <string>

namespace ZEBReports
{
namespace
{
CString catalogueText(std::uint32_t aId)
{
    CString text = LoadCatalogueText(aId);
    if (text.IsEmpty())
        throw CInvalidArgException("the report's catalogue text " + std::to_string(aId) + " is missing");
    return text;
}
} // namespace

CStringEx::CStringEx(std::uint32_t aId) : m_text(catalogueText(aId)) {}

CFormatStringEx::CFormatStringEx(const wchar_t* aFormat, ...)
{
    va_list args;
    va_start(args, aFormat);
    m_text.FormatV(aFormat, args);
    va_end(args);
}

CFormatStringEx::CFormatStringEx(std::uint32_t aId, ...)
{
    const CString format = catalogueText(aId);
    va_list       args;
    va_start(args, aId);
    m_text.FormatV(format.GetString(), args);
    va_end(args);
}
} // namespace ZEBReports
