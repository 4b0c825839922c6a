// Shows the settings dialog on one of its pages, or the about box, with sample data, for looking
// at them (and taking screenshots) on each build. Not shipped.
//
//   settings_showcase general|apps|data|data-staged|about [--quit-after=MS]
//
// data-staged: the data page with a restore of the manual backup staged.
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include "core/paths.h"
#include "helper_main.h"
#include "store/app_repository.h"
#include "store/backup_service.h"
#include "store/category_repository.h"
#include "store/chosen_file_check.h"
#include "store/database.h"
#include "ui/settings/about_dialog.h"
#include "ui/settings/settings_dialog.h"

namespace {

// OnInit prepares sample data in a scratch folder and queues Show, which runs one modal dialog and
// then ends the main loop, so that OnExit can remove the folder.
class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        folder = MakeScratchFolder("settings-showcase");
        SetAppDirectoryForTesting(folder);
        // DataDirectory() is asked for only after the program folder was redirected, and the
        // folder must exist before the database file can be created in it.
        wxFileName::Mkdir(DataDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::string error;
        if (!db.Open((DataDirectory() + "/launcher.db").utf8_string(), error)) return false;
        CategoryRepository categories(db);
        AppRepository apps(db);
        const int64_t tools = categories.Add("开发工具").Value();
        categories.Add("办公");
        for (const char* name : {"Visual Studio Code", "Git Bash"}) {
            AppEntry app;
            app.name = name;
            app.target = "C:\\Tools\\app.exe";
            app.category_id = tools;
            apps.Add(app);
        }
        wxString backupError;
        // Made after the sample entries are stored, so that the backups contain them, and before
        // the dialog opens.
        CreateAutoBackup(db, backupError);
        wxString manual;
        CreateBackup(db, "manual", backupError, &manual);
        // Stages the manual backup, whose path the call above has just put into manual.
        if (args.kind == "data-staged") ScheduleRestore(manual, backupError);

        if (args.quitAfter > 0) {
            quit.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
                // Makes ShowModal return in Show, which then leaves the main loop as it does after
                // a user closes the dialog.
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dlg = dynamic_cast<wxDialog*>(w); dlg && dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
            });
            quit.StartOnce(static_cast<int>(args.quitAfter));
        }
        const wxString kind = args.kind;
        CallAfter([this, kind] { Show(kind); });
        return true;
    }

    int OnExit() override {
        // The file must be closed before its folder is deleted; the repositories were locals and
        // are already gone.
        db.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        return wxApp::OnExit();
    }

private:
    void Show(const wxString& kind) {
        if (kind == "about") {
            AboutDialog dlg(nullptr);
            dlg.ShowModal();
        } else {
            // Declared before the dialog, so that they outlive it.
            CategoryRepository categories(db);
            AppRepository apps(db);
            // "apps" gives 1, "data" and "data-staged" both give 2, and "general" or an unknown
            // kind gives 0.
            const int tab = kind == "apps" ? 1 : kind.StartsWith("data") ? 2 : 0;
            SettingsDialog dlg(nullptr, categories, apps, db, Hotkey{3, ' '}, Hotkey{3, 'N'}, 64, true, false, tab);
            dlg.ShowModal();
        }
        // There is no main frame whose closing would end the loop, so it is ended here.
        ExitMainLoop();
    }

    wxString folder;
    Database db;
    wxTimer quit;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
