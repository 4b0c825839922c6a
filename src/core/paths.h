// The portable locations: everything the program keeps lives in "data" beside the executable.
// Each function computes its path anew and touches nothing on disk.
#pragma once

#include <wx/string.h>

wxString AppDirectory();
wxString DataDirectory();
wxString DatabasePath();
wxString BackupDirectory();
wxString LogDirectory();
wxString ErrorLogPath();
wxString PendingRestorePath();

// Test hook: makes AppDirectory return the given folder instead of the executable's folder
// (an empty text restores the real one).
void SetAppDirectoryForTesting(const wxString& directory);
