// The showcase programs' data: a scratch program folder with a fresh database and the five
// repositories the main window takes, and the way they end their modal dialogs before quitting.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/toplevel.h>

#include "core/paths.h"
#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/database.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "ui/main/main_frame.h"
#include "helper_main.h"

class ShowcaseStore {
public:
    // A new folder named after prefix becomes the program folder, with "launcher.db" in it.
    bool Open(const wxString& prefix) {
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
    MainFrame* NewFrame() { return new MainFrame(*apps, *categories, *notes, *automations, *settings, db, false); }
    // The repositories, the database, then the folder with everything in it.
    void Close() {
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

// Ends every dialog that is shown modally, so that the program can quit.
inline void EndShownModals() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* dlg = dynamic_cast<wxDialog*>(w); dlg && dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
}
