// The error log "logs/error.log" in the data folder. Writing never fails visibly.
#pragma once

#include <wx/string.h>

void LogError(const wxString& message);
