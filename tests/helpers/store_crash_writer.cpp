// Writes to a database in an endless loop (adds apps, saves note versions, records rule runs)
// and prints one line for every write that reported success, flushed at once. A test kills it at
// random moments and then checks that every printed write is in the file.
//
//   store_crash_writer <database path> <round>
//
// Lines: "app <id> <target>", "note <version> <content>", "run <error text>". Tokens carry the
// round and a counter, zero-padded, so that they sort in the order they were written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/database.h"
#include "store/note_repository.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "store_crash_writer: %s\n", what.c_str());
    std::exit(2);
}

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) Fail("usage: store_crash_writer <database> <round>");
    const int round = std::atoi(argv[2]);

    Database db;
    std::string error;
    if (!db.Open(argv[1], error)) Fail(error);
    AppRepository apps(db);
    NoteRepository notes(db);
    AutomationRepository rules(db);

    // The one note and the one rule that every round writes to, made by the first round.
    int64_t noteId = 0;
    if (auto listed = notes.ListActive(); listed.Ok() && !listed.Value().empty())
        noteId = listed.Value().front().id;
    else if (auto created = notes.Create("crash note", "", "", false); created.Ok())
        noteId = created.Value().id;
    else
        Fail(created.ErrorText());
    int64_t ruleId = 0;
    if (auto listed = rules.List(); listed.Ok() && !listed.Value().empty()) {
        ruleId = listed.Value().front().id;
    } else {
        AutomationRule rule;
        rule.name = "crash rule";
        rule.trigger_type = "startup";
        rule.action_type = "show_main";
        auto added = rules.Add(rule);
        if (!added.Ok()) Fail(added.ErrorText());
        ruleId = added.Value();
    }

    for (long i = 0;; ++i) {
        char token[32];
        std::snprintf(token, sizeof token, "%03d-%09ld", round, i);
        switch (i % 3) {
            case 0: {
                AppEntry entry;
                entry.name = token;
                entry.target = std::string("C:\\crash\\") + token + ".exe";
                auto id = apps.Add(entry);
                if (!id.Ok()) Fail(id.ErrorText());
                Report("app " + std::to_string(id.Value()) + " " + entry.target);
                break;
            }
            case 1: {
                auto saved = notes.Update(noteId, "crash note", token, "", false);
                if (!saved.Ok()) Fail(saved.ErrorText());
                Report("note " + std::to_string(saved.Value().version) + " " + token);
                break;
            }
            default: {
                Status recorded = rules.RecordRun(ruleId, "success", token);
                if (!recorded.Ok()) Fail(recorded.ErrorText());
                Report(std::string("run ") + token);
                break;
            }
        }
    }
}
