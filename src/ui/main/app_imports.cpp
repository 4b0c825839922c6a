#include "ui/main/app_imports.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include "core/path_text.h"
#include "core/wx_text.h"
#include "platform/system_name.h"
#include "store/app_repository.h"
#include "ui/main/main_frame_logic.h"

namespace {
}  // namespace

wxString DroppedFullPath(const wxString& path) {
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

AppEntry EntryFromDroppedPath(const wxString& fullPath, int64_t categoryId) {
    const wxFileName base(StripTrailingSeparators(fullPath));
    AppEntry entry;
    const wxString name = base.GetName();
    entry.name = (name.empty() ? fullPath : name).utf8_string();  // a drive or file-system root
    entry.target = AddTrailingSeparatorIfDir(fullPath).utf8_string();
    entry.working_dir = base.GetPath(wxPATH_GET_VOLUME).utf8_string();
    entry.category_id = categoryId;
    return entry;
}

DroppedPathsResult AddDroppedPaths(AppRepository& apps, const wxArrayString& paths, int64_t categoryId) {
    DroppedPathsResult result;
    for (const wxString& dropped : paths) {
        const wxString fullPath = DroppedFullPath(dropped);
        if (!wxFileExists(fullPath) && !wxDirExists(fullPath)) {
            result.failures.push_back(dropped + U("：文件或文件夹不存在"));
            continue;
        }
        const AppEntry entry = EntryFromDroppedPath(fullPath, categoryId);
        const Result<bool> exists = apps.TargetExists(entry.target, 0);
        if (!exists.Ok()) {
            result.failures.push_back(dropped + U("：") + U(exists.ErrorText()));
            continue;
        }
        if (exists.Value()) {
            result.failures.push_back(dropped + U("：已经在列表中了"));
            continue;
        }
        const Result<int64_t> added = apps.Add(entry);
        if (added.Ok()) ++result.added;
        else result.failures.push_back(dropped + U("：") + U(added.ErrorText()));
    }
    return result;
}

wxString DroppedPathsReport(const DroppedPathsResult& result) {
    return wxString::Format(U("已添加 %d 个应用。\n\n以下文件未添加：\n"), result.added) + JoinLines(result.failures);
}

wxString DroppedPathsStatus(const DroppedPathsResult& result) {
    return result.added > 0 ? wxString::Format(U("已添加 %d 个应用"), result.added) : wxString();
}

AppEntry EntryFromShortcut(const StartMenuShortcut& shortcut, int64_t categoryId) {
    AppEntry entry;
    entry.name = shortcut.name.utf8_string();
    entry.target = shortcut.target.utf8_string();
    entry.arguments = shortcut.arguments.utf8_string();
    entry.working_dir = shortcut.workingDir.utf8_string();
    entry.category_id = categoryId;
    return entry;
}

ShortcutImportResult ImportShortcuts(AppRepository& apps, const std::vector<StartMenuShortcut>& shortcuts,
                                     int64_t categoryId) {
    ShortcutImportResult result;
    for (const StartMenuShortcut& shortcut : shortcuts) {
        const AppEntry entry = EntryFromShortcut(shortcut, categoryId);
        const Result<bool> exists = apps.TargetExists(entry.target, 0);
        if (!exists.Ok()) {
            result.failures.push_back(shortcut.name + U("：") + U(exists.ErrorText()));
            continue;
        }
        if (exists.Value()) {
            ++result.skipped;
            continue;
        }
        const Result<int64_t> added = apps.Add(entry);
        if (added.Ok()) ++result.added;
        else result.failures.push_back(shortcut.name + U("：") + U(added.ErrorText()));
    }
    return result;
}

wxString ShortcutImportSummary(const ShortcutImportResult& result) {
    wxString summary = wxString::Format(
        U("已从" + platform::AppMenuName() + "添加 %d 个应用，跳过 %d 个已存在的应用。"), result.added, result.skipped);
    if (!result.failures.empty()) {
        summary += wxString::Format(U("\n\n%d 个应用导入失败："), static_cast<int>(result.failures.size()));
        for (const wxString& line : result.failures) summary += "\n- " + line;
    }
    return summary;
}
