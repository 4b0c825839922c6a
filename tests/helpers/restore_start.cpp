// The part of a start that applies a staged restore, as the program runs it: apply, open the
// database, and put the former one back when the applied file fails to open. It prints a line
// before every step that changes a file and "done" at the end, then waits until its input closes,
// so that a test can kill it at any step or after the last.
//
//   restore_start <program folder>
#include <cstdio>
#include <string>

#include "core/paths.h"
#include "core/wx_text.h"
#include "store/database.h"
#include "store/pending_restore.h"

namespace {

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: restore_start <program folder>\n", stderr);
        return 2;
    }
    SetAppDirectoryForTesting(U(argv[1]));
    SetRestoreStepHookForTesting([](const char* step) {
        Report(std::string("step ") + step);
        return false;
    });
    wxString error;
    bool applied = false;
    ApplyPendingRestore(error, &applied);
    Database database;
    std::string openError;
    OpenFailure why = OpenFailure::kNone;
    if (database.Open(DatabasePath().utf8_string(), openError, &why)) {
        if (applied) AcceptAppliedRestore();
    } else if (applied && why == OpenFailure::kTheFile && RevertAppliedRestore(error)) {
        database.Open(DatabasePath().utf8_string(), openError);
    }
    database.Close();
    Report("done");
    for (int c; (c = std::getchar()) != EOF;) {
    }
    return 0;
}
