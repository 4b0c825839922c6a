// The start-up steps that come before the main window, and the release of what they created.
// They run without a display: the boxes and the call to the running instance are handed in, so
// tests can watch them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <wx/arrstr.h>
#include <wx/snglinst.h>
#include <wx/string.h>

#include "core/wx_text.h"
#include "platform/exclusive_file_lock.h"
#include "platform/single_instance.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/database.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"

// What the process owns for its whole life, in the order of creation; destroying the struct
// releases it in reverse: the repositories, then the database, then the instance lock.
struct AppServices {
    std::unique_ptr<wxSingleInstanceChecker> instanceChecker;
    // Held by the running instance for its whole life: a later start that can't take it meets a
    // running instance, whatever the toolkit's checker says.
    std::unique_ptr<platform::ExclusiveFileLock> runningLock;
    std::unique_ptr<Database> database;
    std::unique_ptr<AppRepository> apps;
    std::unique_ptr<CategoryRepository> categories;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AutomationRepository> automations;
    std::unique_ptr<SettingsRepository> settings;
};

struct StartupHooks {
    // A start-up box: no parent window, an OK button; style holds the icon flag.
    std::function<void(const wxString& text, const wxString& caption, long style)> messageBox;
    // A second start: ask the running instance to show its window (a hidden start: whether it
    // runs on).
    std::function<platform::RequestAnswer(platform::InstanceRequest)> askRunningInstance;
    // A second start whose request was not taken asks again after this pause, for as long as the
    // other instance holds its lock (it may be starting or ending).
    std::chrono::milliseconds askAgainAfter{100};
    // How long another instance may give no sign of life before the start gives up on it (a
    // normal start with a box): it may be stopped or hung, or wait in a box of its own start. A
    // sign of life is an answer, or the note of a start on its way that moved since the last look.
    std::chrono::milliseconds noAnswerLimit{platform::kInstanceAnswerWaitMs};
    // How often a start that holds the start-up lock renews its note there while it works.
    std::chrono::milliseconds progressEvery{1000};
    // The clock of the waits above.
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
    // How long a lock file that can't be looked into is asked before the start gives up on it
    // with a box: whatever holds it, if anything, may not be an instance that answers.
    std::chrono::milliseconds unseenHolderWait{10000};
    // The single-instance checker's name: on Windows a named mutex of the session, elsewhere the
    // lock file in the data folder.
    wxString instanceName = U(platform::InstanceCheckerName());
    // The running instance's lock file in the data folder; empty: none.
    wxString runningLockName = U(platform::RunningLockName());
};

// The main window's title, by which a second instance finds the first on Windows.
wxString MainWindowTitle();

// True when any argument after the program name is exactly "--autostart".
bool StartHiddenRequested(const wxArrayString& argv);

// From the data folder to the repositories: creates the data folder, takes the instance lock (a
// second instance stops here), applies a staged restore, opens and migrates the database, makes
// the daily backup and creates the repositories. Up to the open database one start runs at a time
// (the others wait for it); meanwhile it keeps a note in the start-up lock that moves as it works
// and says when a box of its start waits for the user. A data folder that can't be written or
// locked ends the start with a box; on a file system without locks the start says so once and goes
// on as the one instance if the database opens there. A second instance asks the running one
// (again and again while that one is starting or ending) until it took the request, or it has
// ended and this start goes on in its place; one that gave no sign of life for noAnswerLimit (no
// answer, and no note of a start on its way that moves) ends the start (a normal one with a box, a
// hidden one in the error log). False: the process ends; services then holds whatever was created
// so far. handedOver (when given) tells a second instance, which did its job and ends without a
// fault, from a start that failed.
bool PrepareServices(bool startHidden, const StartupHooks& hooks, AppServices& services, bool* handedOver = nullptr);

// The shutdown order: the repositories (apps, categories, notes, automations, settings), then
// the database, then the instance lock, so a new instance can start only when every write is
// done.
void ReleaseServices(AppServices& services);
