// Putting a staged copy (see chosen_file_check.h) in place of "launcher.db" at start-up, before
// anything opens the database, and putting the former database back when the new one fails to open.
#pragma once

#include <wx/string.h>

// Puts a staged file in place of the database and keeps the replaced database (with its log) as
// "launcher.db.before-restore", the latest one only. applied tells whether a staged file was put
// in place.
bool ApplyPendingRestore(wxString& error, bool* applied = nullptr);
// When the database put in place by ApplyPendingRestore fails to open: removes it and puts the
// kept database back.
bool RevertAppliedRestore(wxString& error);
