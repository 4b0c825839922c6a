// A file that outside hands offer (a backup to restore, a configuration to import): checked on a
// copy in the data folder exactly as the next start will use it, and that checked copy staged to
// replace the database at the next start. The chosen file itself is only read.
#pragma once

#include <optional>
#include <vector>

#include <wx/string.h>

#include "store/automation_rule.h"

// Whether the file is a complete, healthy configuration that this program migrates to exactly its
// own schema.
bool ValidateConfigFile(const wxString& path, wxString& error);
// Stage a file to replace the database at the next start (replacing one staged before). What is
// staged is the copy that passed the checks (for a backup the same as for an import, except that
// an older backup may lack tables its migration adds), so the next start opens what was checked.
bool ScheduleImport(const wxString& path, wxString& error);
bool ScheduleRestore(const wxString& path, wxString& error);

// What this run staged for the next start, as long as it is still staged: nothing else tells the
// user that the program runs on the data that the next start replaces.
enum class StagedKind { Restore, Import };
struct StagedChange {
    StagedKind kind = StagedKind::Restore;
    wxString source;  // the file chosen
};
std::optional<StagedChange> StagedThisRun();

// A configuration file checked for import and held as its checked copy, so that what the user is
// asked about is what gets staged. A copy that was not staged goes with the object. One at a time:
// every check uses the same scratch file.
class CheckedImport {
public:
    CheckedImport() = default;
    CheckedImport(const CheckedImport&) = delete;
    CheckedImport& operator=(const CheckedImport&) = delete;
    ~CheckedImport();

    // The checks of ValidateConfigFile; on success the checked copy is held.
    bool Check(const wxString& path, wxString& error);
    // The automation rules of the checked copy (with what the file's "-wal" held); none when no
    // copy is held.
    std::vector<AutomationRule> Rules() const;
    // Stages the checked copy, as ScheduleImport does.
    bool Stage(wxString& error);

private:
    bool holding_ = false;
    wxString path_;  // the file the held copy was made from
};
