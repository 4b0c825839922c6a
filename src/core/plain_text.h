// Small forms of plain text that the pages share: one line for drawing, lower case for searching.
#pragma once

#include <string>

#include <wx/string.h>

// Line breaks and tabs as spaces, for texts drawn on one line.
wxString OneLine(const wxString& text);

// The UTF-8 text with each unit of the toolkit's string (UTF-16 on Windows, a code point
// elsewhere) through the C runtime's wide lower-case mapping; no locale-aware folding. Stays
// UTF-8, so that a search scans a quarter of the bytes.
std::string LowerText(const std::string& text);
// Appends LowerText of the bytes from to to of text (to where no UTF-8 sequence goes on) to out
// when they are UTF-8 and returns true; false when they are not (out then holds a part of them).
bool AppendLowerText(const std::string& text, size_t from, size_t to, std::string& out);

// The toolkit's string as UTF-8, as wxString::utf8_string makes it but without its slow way over
// each unit, for the megabyte a note can hold. A unit that is no character (a lone surrogate,
// which a Windows edit control can hold) becomes U+FFFD: the toolkit would give nothing at all
// for the whole text, and a note saved so would lose its content.
std::string Utf8Text(const wxString& text);

// Appends the code point in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// The length of the UTF-8 sequence at text[i] with its code point in cp, or 0 where none starts:
// a stray or missing continuation byte, an overlong form, a surrogate or a code point past
// U+10FFFF.
size_t DecodeUtf8(const std::string& text, size_t i, char32_t& cp);
// Well-formed UTF-8: no stray or missing continuation bytes, overlong forms or surrogates.
bool IsValidUtf8(const std::string& text);
