// Shows one of the app dialogs with sample data, for looking at it (and taking screenshots) on each
// build. The Start-menu import scans this machine's real Start menu. Not shipped.
//
//   appdlg_showcase add|edit|batch|import|prompt [--quit-after=MS]
#include <optional>
#include <string>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "store/database.h"
#include "ui/kit/prompt_category_name.h"
#include "ui/main/app_batch_dialog.h"
#include "ui/main/app_dialog.h"
#include "ui/main/start_menu_import_dialog.h"
#include "helper_main.h"

namespace {

AppEntry Sample(const char* name, const std::string& target, int64_t category, bool pinned, bool admin) {
    AppEntry e;
    e.name = name;
    e.target = target;
    e.category_id = category;
    e.pinned = pinned;
    e.run_as_admin = admin;
    return e;
}

// OnInit fills a scratch database and queues Show, which runs one modal dialog and then ends the
// main loop, after which OnExit removes the database. The database, its folder and the timer are
// members because they are still needed after OnInit has returned.
class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        // Without a kind after the program name this is false, and returning false from OnInit
        // ends the program before any folder is made.
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        const wxString& kind = args.kind;
        const long quitAfter = args.quitAfter;
        folder = MakeScratchFolder("appdlg-showcase");
        std::string error;
        if (!db.Open((folder + "/launcher.db").utf8_string(), error)) return false;
        CategoryRepository categories(db);
        AppRepository apps(db);
        const int64_t tools = categories.Add("开发工具").Value();
        const int64_t office = categories.Add("办公").Value();
        const wxString exe = wxStandardPaths::Get().GetExecutablePath();
        apps.Add(Sample("Visual Studio Code", "C:\\Program Files\\Microsoft VS Code\\Code.exe", tools, true, false));
        apps.Add(Sample("命令提示符", "C:\\Windows\\System32\\cmd.exe", tools, false, true));
        apps.Add(Sample("Git Bash", "C:\\Program Files\\Git\\git-bash.exe", tools, false, false));
        apps.Add(Sample("WPS 文字", "C:\\Users\\me\\AppData\\Local\\Kingsoft\\WPS Office\\wps.exe", office, false, false));
        apps.Add(Sample("记事本", "C:\\Windows\\notepad.exe", 1, false, false));
        apps.Add(Sample("下载", "C:\\Users\\me\\Downloads\\", 1, true, false));

        // Left at 0, its default, the timer never starts and the dialog stays until someone closes
        // it.
        if (quitAfter > 0) {
            // Ending the modal loop makes ShowModal return, so Show carries on to ExitMainLoop and
            // the normal clean-up in OnExit still runs.
            quit.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
                if (auto* dlg = dynamic_cast<wxDialog*>(wxGetActiveWindow())) dlg->EndModal(wxID_CANCEL);
                for (wxWindow* w : wxTopLevelWindows)
                    if (auto* dlg = dynamic_cast<wxDialog*>(w); dlg && dlg->IsModal()) dlg->EndModal(wxID_CANCEL);
            });
            quit.StartOnce(static_cast<int>(quitAfter));
        }
        // ShowModal blocks, so it has to wait until OnInit has returned and the main loop runs.
        // The lambda copies kind, which here is only a reference into the local args.
        CallAfter([this, kind, tools, exe] { Show(kind, tools, exe); });
        return true;
    }

    int OnExit() override {
        // Closed before the folder goes, since Windows does not delete a file that is still open.
        db.Close();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        return wxApp::OnExit();
    }

private:
    // Builds its own repositories over the shared db, as those in OnInit were locals. An unknown
    // kind matches no branch and the program just ends.
    void Show(const wxString& kind, int64_t tools, const wxString& exe) {
        CategoryRepository categories(db);
        AppRepository apps(db);
        const std::vector<Category> list = categories.List().Value();
        if (kind == "add") {
            AppDialog dlg(nullptr, nullptr, list, tools, nullptr);
            dlg.ShowModal();
        } else if (kind == "edit") {
            // This entry is never added to the database. Its target is the running helper itself,
            // so the path exists on either build.
            AppEntry entry = Sample("Zendrik", exe.utf8_string(), tools, true, false);
            entry.arguments = "--autostart";
            entry.working_dir = wxFileName(exe).GetPath().utf8_string();
            entry.hotkey = {3, 'Z'};
            AppDialog dlg(nullptr, &entry, list, tools, nullptr);
            dlg.ShowModal();
        } else if (kind == "batch") {
            AppBatchDialog dlg(nullptr, apps, list, apps.List().Value());
            dlg.ShowModal();
        } else if (kind == "import") {
            StartMenuImportDialog dlg(nullptr, list, tools, apps.List().Value());
            dlg.ShowModal();
        } else if (kind == "prompt") {
            // The callback returns an empty optional whatever the text, and the prompt's result is
            // dropped, so no category is renamed.
            PromptCategoryName(nullptr, U("重命名分类"), U("开发工具"),
                               [](const wxString&) { return std::optional<CategoryNameRefusal>(); });
        }
        // No frame is created whose closing could end the loop, so it is ended here once the
        // dialog is done.
        ExitMainLoop();
    }

    wxString folder;
    Database db;
    wxTimer quit;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
