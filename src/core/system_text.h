// Shared by the two error-text functions: the system's message for a code, or a fallback when the
// system has none, with the given trailing characters removed.
#pragma once

#include <cstdint>

#include <wx/string.h>

wxString SystemTextOr(uint32_t code, const wxString& fallback, const char* trailing);
