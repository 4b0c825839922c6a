/*
 * Stores many apps in one go, from paths dropped on the window or from imported shortcuts. Both
 * run the same kind of loop: build an entry, ask the store whether its target is already listed,
 * add it as an item of a write batch and note the result. The batch is committed after the loop,
 * and only then are the count and the failure lines read, since a failing commit turns earlier
 * successes into failures. The remaining functions word the result for the user.
 */
#include "ui/main/app_imports.h"

#include <algorithm>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "core/path_text.h"
#include "core/wx_text.h"
#include "platform/system_name.h"
#include "store/app_repository.h"
#include "store/write_batch.h"
#include "ui/main/main_frame_logic.h"

namespace {

// The entries of one batch in their order, each stored or with the line that says why not. A
// commit that fails stores none of them: each entry counted as stored becomes a line with its text.
class BatchOutcome {
public:
    void Stored(const wxString& label) { rows_.push_back({label, true}); }
    void Failed(const wxString& line) { rows_.push_back({line, false}); }
    void Commit(WriteBatch& batch) {
        const Status committed = batch.Commit();
        if (committed.Ok()) return;
        for (Row& row : rows_) {
            // An entry that failed earlier keeps its own reason; the commit's text goes only to
            // those counted as stored, after the label: tool becomes tool：disk full.
            if (!row.stored) continue;
            row.stored = false;
            row.text += U("：") + U(committed.ErrorText());
        }
    }
    int StoredCount() const {
        return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.stored; }));
    }
    std::vector<wxString> Failures() const {
        std::vector<wxString> lines;
        for (const Row& row : rows_)
            if (!row.stored) lines.push_back(row.text);
        return lines;
    }

private:
    struct Row {
        wxString text;  // stored: what names the entry; else the whole line
        bool stored;
    };
    std::vector<Row> rows_;
};

}  // namespace

wxString DroppedFullPath(const wxString& path) {
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

AppEntry EntryFromDroppedPath(const wxString& fullPath, int64_t categoryId) {
    // Without its trailing separator /home/u/docs/ gives the name docs and the working directory
    // /home/u; with it the name would be empty and the folder itself the working directory.
    const wxFileName base(StripTrailingSeparators(fullPath));
    AppEntry entry;
    const wxString name = base.GetName();
    entry.name = (name.empty() ? fullPath : name).utf8_string();  // a drive or file-system root
    // AddDroppedPaths looks this same text up in the store, so a folder is compared in the form it
    // is stored in.
    entry.target = AddTrailingSeparatorIfDir(fullPath).utf8_string();
    entry.working_dir = base.GetPath(wxPATH_GET_VOLUME).utf8_string();
    entry.category_id = categoryId;
    return entry;
}

DroppedPathsResult AddDroppedPaths(AppRepository& apps, const wxArrayString& paths, int64_t categoryId) {
    // One drop is one commit, however many paths it brings.
    WriteBatch batch(apps.Storage());
    BatchOutcome outcome;
    for (const wxString& dropped : paths) {
        const wxString fullPath = DroppedFullPath(dropped);
        if (!wxFileExists(fullPath) && !wxDirExists(fullPath)) {
            outcome.Failed(dropped + U("：文件或文件夹不存在"));
            continue;
        }
        const AppEntry entry = EntryFromDroppedPath(fullPath, categoryId);
        const Result<bool> exists = apps.TargetExists(entry.target, 0);
        // A failed lookup is not taken as a free target: the path is reported and left out, and
        // the loop goes on.
        if (!exists.Ok()) {
            outcome.Failed(dropped + U("：") + U(exists.ErrorText()));
            continue;
        }
        if (exists.Value()) {
            outcome.Failed(dropped + U("：已经在列表中了"));
            continue;
        }
        const Result<int64_t> added = batch.Item<int64_t>([&] { return apps.Add(entry); });
        if (added.Ok()) outcome.Stored(dropped);
        else outcome.Failed(dropped + U("：") + U(added.ErrorText()));
    }
    outcome.Commit(batch);
    return {outcome.StoredCount(), outcome.Failures()};
}

wxString DroppedPathsReport(const DroppedPathsResult& result) {
    return wxString::Format(U("已添加 %d 个应用。\n\n以下文件未添加：\n"), result.added) + JoinLines(result.failures);
}

wxString DroppedPathsStatus(const DroppedPathsResult& result) {
    return result.added > 0 ? wxString::Format(U("已添加 %d 个应用"), result.added) : wxString();
}

AppEntry EntryFromShortcut(const StartMenuShortcut& shortcut, int64_t categoryId) {
    AppEntry entry;
    // The texts are copied as the shortcut gives them: unlike a dropped path, nothing is
    // normalized, and ImportShortcuts does not look whether the target exists on disk.
    entry.name = shortcut.name.utf8_string();
    entry.target = shortcut.target.utf8_string();
    entry.arguments = shortcut.arguments.utf8_string();
    entry.working_dir = shortcut.workingDir.utf8_string();
    entry.category_id = categoryId;
    return entry;
}

ShortcutImportResult ImportShortcuts(AppRepository& apps, const std::vector<StartMenuShortcut>& shortcuts,
                                     int64_t categoryId) {
    // One import is one commit, however many shortcuts were ticked.
    WriteBatch batch(apps.Storage());
    BatchOutcome outcome;
    ShortcutImportResult result;
    for (const StartMenuShortcut& shortcut : shortcuts) {
        const AppEntry entry = EntryFromShortcut(shortcut, categoryId);
        const Result<bool> exists = apps.TargetExists(entry.target, 0);
        if (!exists.Ok()) {
            outcome.Failed(shortcut.name + U("：") + U(exists.ErrorText()));
            continue;
        }
        if (exists.Value()) {
            // Counted, but without a line: here a listed target is no failure, while a drop
            // reports it.
            ++result.skipped;
            continue;
        }
        const Result<int64_t> added = batch.Item<int64_t>([&] { return apps.Add(entry); });
        if (added.Ok()) outcome.Stored(shortcut.name);
        else outcome.Failed(shortcut.name + U("：") + U(added.ErrorText()));
    }
    // Of 5 shortcuts, 1 listed and 1 refused by the store, a good commit gives 3 added, 1 skipped,
    // 1 failure; a failed one gives 0 added, 1 skipped, 4 failures. The counts below have to wait
    // for it.
    outcome.Commit(batch);
    result.added = outcome.StoredCount();
    result.failures = outcome.Failures();
    return result;
}

wxString ShortcutImportSummary(const ShortcutImportResult& result) {
    wxString summary = wxString::Format(
        U("已从" + platform::AppMenuName() + "添加 %d 个应用，跳过 %d 个已存在的应用。"), result.added, result.skipped);
    // Without failures the summary stays a single line, which suits the status line.
    if (!result.failures.empty()) {
        summary += wxString::Format(U("\n\n%d 个应用导入失败："), static_cast<int>(result.failures.size()));
        for (const wxString& line : result.failures) summary += "\n- " + line;
    }
    return summary;
}
