// Putting a staged copy (see chosen_file_check.h) in place of "launcher.db" at start-up, before
// anything opens the database, and putting the former database back when the new one fails to open.
// Both can be cut off at any point (a crash, a power cut): the next start finishes or rolls back
// what was begun before it does anything else, and the user's data always has a complete copy.
#pragma once

#include <functional>

#include <wx/string.h>

// Puts a staged file in place of the database and keeps the replaced database (with its log) as
// "launcher.db.before-restore", the latest one only. A staged file that fails a quick integrity
// check is dropped and the database is left as it is. applied tells whether the database in place
// now is a staged file that has not opened yet (also when an earlier start put it there and was
// cut off before it opened). The kept database comes back only for a restore in progress; when it
// does because the restored file is gone, the call fails with a text that says so. A staged file
// that a folder under the name of the marker (or of its temporary file) keeps from applying is
// dropped, and the call fails with a text that names the folder. A marker that is there but can't
// be read may be about a restore half-way: the call changes no file, fails with a text that says
// so and sets mustNotOpen, as the database in place may not be the one that holds the data (it
// may even be missing, and opening it would make an empty one).
bool ApplyPendingRestore(wxString& error, bool* applied = nullptr, bool* mustNotOpen = nullptr);
// After the database put in place by ApplyPendingRestore opened: the restore is complete.
void AcceptAppliedRestore();
// When the database put in place by ApplyPendingRestore fails to open because of what the file
// holds (not because it is busy, locked or can't be written): puts the kept database
// back and drops the one that failed. Fails, leaving the database in place, when nothing is kept.
bool RevertAppliedRestore(wxString& error);

// Test hook: called with a name for each step of the two functions above before it changes a
// file; returning true ends the call there, as if the process had ended. An empty function removes it.
void SetRestoreStepHookForTesting(std::function<bool(const char* step)> stopBefore);
