// Text decisions of the drawing layer that need no device: which installed font family stands
// for a Windows face name, what the letters of the Symbol font are in Unicode, and how
// DrawText cuts a text into lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The installed family that draws a face name of the stored fonts: "Arial" and
/// "MS Sans Serif" become "Liberation Sans", "Times New Roman" "Liberation Serif", "Courier New"
/// "Liberation Mono", "Symbol" a serif family with Greek letters; an empty name is the sans
/// family; any other name stays as it is (fontconfig finds it or a substitute). Case is ignored.
std::wstring InstalledFamily(std::wstring_view aFaceName);

/// True for the face name "Symbol" (any case): its text shows the Symbol font's letters.
bool IsSymbolFace(std::wstring_view aFaceName);

/// The Unicode character that the Symbol font shows for a character code: its Latin letters
/// are Greek letters (a → α, b → β, q → θ, … A → Α, D → Δ, …) and a few codes above 0x7F are
/// mathematical signs (0xB0 °, 0xB1 ±, 0xA3 ≤, 0xB3 ≥, …). Other characters stay.
wchar_t SymbolToUnicode(wchar_t aCode);
std::wstring SymbolToUnicode(std::wstring_view aText);

/// DrawText's mnemonic marks removed: "&&" becomes "&", a single "&" disappears.
std::wstring RemovePrefixMarks(std::wstring_view aText);

struct STextLine
{
    std::wstring text;
    double       width = 0.0;  ///< device pixels
};

/// The lines DrawText shows for aText with the format flags aFormat (DT_SINGLELINE,
/// DT_WORDBREAK) in a box aMaxWidth pixels wide; aWidth measures a text in pixels.
/// - DT_SINGLELINE: one line; line breaks in the text are dropped.
/// - otherwise the text breaks at "\r\n", "\n" and "\r"; with DT_WORDBREAK each of its lines
///   breaks further between words so that a line fits aMaxWidth, a word that does not fit on
///   a line of its own stays whole; blanks at a break vanish.
/// The text is taken as it is: mnemonic marks and symbol codes are the caller's business.
std::vector<STextLine> BreakTextLines(std::wstring_view aText, unsigned aFormat, double aMaxWidth,
                                      const std::function<double(const std::wstring&)>& aWidth);
