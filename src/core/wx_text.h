// UTF-8 text as the toolkit's strings: U("…") for literals, U(text) for std::string. The one
// spelling of the conversion in this program, so a literal can never be read in the locale's
// code page by mistake.
#pragma once

#include <string>

#include <wx/string.h>

inline wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }
inline wxString U(const std::string& utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }
