// Whole files in one go, for exports and imports: a write replaces the file, and success means
// that every byte was written and the file was closed again; a read takes a file of bounded size.
#pragma once

#include <string>

#include <wx/string.h>

#include "core/result.h"

// Creates or replaces the file at path (permissions 0666 before the umask) with bytes. A failure
// leaves whatever part was written; the error text names the step that failed.
Status WriteWholeFile(const wxString& path, const std::string& bytes);

// Reads the whole file at path when it holds 1 to maxBytes bytes. The error text names the step
// that failed: "open", "size" (empty, too large, or its length unknown; nothing is read) or "read"
// (fewer bytes than its length).
Result<std::string> ReadWholeFile(const wxString& path, size_t maxBytes);
