// The stores a showcase's main window works on: a database in a new scratch folder, which becomes
// the program folder. A showcase app derives from it beside wxApp, opens them in OnInit and closes
// them (which removes the folder) in OnExit.
#pragma once

#include <memory>
#include <string>

#include <wx/filename.h>

#include "core/paths.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/database.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "helper_main.h"

struct ShowcaseStores {
    // False when the database cannot be opened.
    bool OpenStores(const wxString& prefix) {
        folder = MakeScratchFolder(prefix);
        SetAppDirectoryForTesting(folder);
        std::string error;
        if (!db.Open((folder + "/launcher.db").utf8_string(), error)) return false;
        categories = std::make_unique<CategoryRepository>(db);
        apps = std::make_unique<AppRepository>(db);
        notes = std::make_unique<NoteRepository>(db);
        automations = std::make_unique<AutomationRepository>(db);
        settings = std::make_unique<SettingsRepository>(db);
        return true;
    }
    void CloseStores() {
        settings.reset();
        automations.reset();
        notes.reset();
        apps.reset();
        categories.reset();
        db.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    wxString folder;
    Database db;
    std::unique_ptr<CategoryRepository> categories;
    std::unique_ptr<AppRepository> apps;
    std::unique_ptr<NoteRepository> notes;
    std::unique_ptr<AutomationRepository> automations;
    std::unique_ptr<SettingsRepository> settings;
};
