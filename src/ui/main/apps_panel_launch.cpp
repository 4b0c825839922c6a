// AppsPanel: every launch of the window, with its reporting, and the relocation of an entry whose
// target has gone.
#include "ui/main/apps_panel.h"

#include <algorithm>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "core/error_log.h"
#include "core/launch.h"
#include "core/path_text.h"
#include "core/wx_text.h"
#include "store/app_repository.h"
#include "ui/kit/file_chooser.h"
#include "ui/main/main_frame_logic.h"

namespace {

// "All files" in this platform's pattern: "*.*" would hide the files without a dot on Linux.
wxString AllFilesWildcard() {
    const wxString filter = U("所有文件 (*.*)|*.*");
    return filter.BeforeFirst('|') + "|" + wxALL_FILES_PATTERN;
}

}  // namespace

void AppsPanel::LaunchEntry(const AppEntry& entry) {
    // A target that is no file-system path (a bare program name, a web address) counts as
    // missing, so it always leads to the relocation chooser.
    const LaunchResult launched = LaunchApp({entry.target, entry.arguments, entry.working_dir, entry.run_as_admin});
    if (launched.status == LaunchStatus::MissingTarget) {
        // The tile shows the mark behind the chooser, and keeps it when the chooser is cancelled.
        if (entry.id > 0 && !catalog.TargetMissing(entry.id)) {
            catalog.MarkTargetMissing(entry.id);
            ShowMissingMarks();
        }
        return RelocateApp(entry);
    }
    if (!launched.Started()) {
        LogError(U("启动应用失败：") + U(entry.name) + U("：") + launched.text);
        wxMessageBox(launched.text, U("启动失败"), wxOK | wxICON_ERROR, Owner());
        return;
    }
    if (entry.id > 0) {
        if (const Result<std::string> stored = appRepository.RecordLaunch(entry.id)) {
            catalog.NoteLaunch(entry.id, stored.Value());
        }
    }
    SetStatusLine(wxString::Format(U("已启动：%s"), U(entry.name)));
}

void AppsPanel::RelocateApp(const AppEntry& entry) {
    const wxString old = U(entry.target);
    const wxString base = StripTrailingSeparators(old);
    const bool folderMode = wxDirExists(base) || (!old.empty() && IsPathSeparator(old.Last()));
    wxString newPath;
    if (folderMode) {
        const std::optional<wxString> folder = ChooseFolder(Owner(), U("重新定位文件夹"), base);
        if (!folder) return;
        newPath = AddTrailingSeparatorIfDir(*folder);
    } else {
        const wxFileName oldFile(base);
        const std::optional<wxString> chosen =
            ChooseFile(Owner(), {U("重新定位文件"), oldFile.GetPath(wxPATH_GET_VOLUME), oldFile.GetFullName(),
                                 AllFilesWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST});
        if (!chosen) return;
        newPath = *chosen;
    }

    AppEntry updated = entry;
    updated.target = newPath.utf8_string();
    updated.working_dir = RelocatedWorkingDirectory(old, newPath, U(entry.working_dir)).utf8_string();
    if (const Status stored = appRepository.Update(updated); !stored) {
        const wxString text = U("更新应用路径失败：\n") + U(stored.ErrorText());
        LogError(text);
        wxMessageBox(text, U("错误"), wxOK | wxICON_ERROR, Owner());
        return;
    }
    icons.Forget(old);
    // The reload refills every page, and this mostly runs inside a tile's activation handler:
    // reload and relaunch once that handler has returned.
    CallAfter([this, updated] {
        LoadApps();
        LaunchEntry(updated);
    });
}
