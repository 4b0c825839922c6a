// Writing a whole file in one go, for exports: the file is replaced, and success means that every
// byte was written and the file was closed again.
#pragma once

#include <string>

#include <wx/string.h>

#include "core/result.h"

// Creates or replaces the file at path (permissions 0666 before the umask) with bytes. A failure
// leaves whatever part was written; the error text names the step that failed.
Status WriteWholeFile(const wxString& path, const std::string& bytes);
