// A file that outside hands offer (a backup to restore, a configuration to import): checked on a
// copy in the data folder exactly as the next start will use it, and that checked copy staged to
// replace the database at the next start. The chosen file itself is only read.
#pragma once

#include <wx/string.h>

// Whether the file is a complete, healthy configuration that this program migrates to exactly its
// own schema.
bool ValidateConfigFile(const wxString& path, wxString& error);
// Stage a file to replace the database at the next start (replacing one staged before). What is
// staged is the copy that passed the checks (for a backup the same as for an import, except that
// an older backup may lack tables its migration adds), so the next start opens what was checked.
bool ScheduleImport(const wxString& path, wxString& error);
bool ScheduleRestore(const wxString& path, wxString& error);
