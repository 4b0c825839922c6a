// AppsEditor: the tile, app and category menus, adding, editing and deleting apps, the Start-menu
// import, the category editing and the batch dialog.
#include "ui/main/apps_editor.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "core/hotkey_manager.h"
#include "core/wx_text.h"
#include "platform/system_name.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "ui/kit/owner_drawn.h"
#include "ui/kit/prompt_category_name.h"
#include "ui/main/app_batch_dialog.h"
#include "ui/main/app_catalog.h"
#include "ui/main/app_dialog.h"
#include "ui/main/app_imports.h"
#include "ui/main/containing_folder.h"
#include "ui/main/icon_cache.h"
#include "ui/main/start_menu_import_dialog.h"

namespace {

// Each id joins two steps: a Build method puts it on a menu item, PopupMenuFrom returns the one
// chosen, and the matching Run method switches on it. The three menus use separate ids, and a Run
// method does nothing for an id outside its own menu.
enum MenuId {
    IdLaunch = 6199,
    IdEdit = 6200,
    IdTogglePin = 6201,
    IdOpenFolder = 6202,
    IdDelete = 6203,
    IdAddCategory = 6299,
    IdRenameCategory = 6300,
    IdDeleteCategory = 6301,
    IdAddApp = 6399,
    IdImportStartMenu = 6400,
    IdBatch = 6401,
};

// what ends in its own line break at the call sites here, so the store's error text starts on a
// second line.
void ErrorBox(wxWindow* parent, const char* what, const std::string& error) {
    wxMessageBox(U(what) + U(error), U("错误"), wxOK | wxICON_ERROR, parent);
}

void WarningBox(wxWindow* parent, const char* text, const char* caption) {
    wxMessageBox(U(text), U(caption), wxOK | wxICON_WARNING, parent);
}

// No is the default button, so a stray Enter does not confirm a deletion. Only an explicit Yes
// returns true.
bool Confirm(wxWindow* parent, const wxString& text, const char* caption) {
    return wxMessageBox(text, U(caption), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent) == wxYES;
}

// A screen point as a menu position over owner; wxDefaultPosition stays (at the pointer).
wxPoint MenuPoint(const wxWindow& owner, const wxPoint& screen) {
    // wxDefaultPosition is (-1, -1), a marker and not a place. Converted for a window at screen
    // (300, 200) it would become (-301, -201), an ordinary point far outside the window, so it
    // passes through unchanged.
    return screen == wxDefaultPosition ? screen : owner.ScreenToClient(screen);
}

}  // namespace

// The editor keeps references to everything but host, so those objects must outlive it. Nothing is
// called here, which lets the workspace build its editor before its own controls exist.
AppsEditor::AppsEditor(wxWindow& window, AppCatalog& catalog, IconCache& icons, AppRepository& appRepository,
                       CategoryRepository& categoryRepository, HotkeyManager& hotkeyManager, Host host)
    : window(window),
      catalog(catalog),
      icons(icons),
      appRepository(appRepository),
      categoryRepository(categoryRepository),
      hotkeyManager(hotkeyManager),
      host(std::move(host)) {}

// The main window, the parent of every box and dialog of this workspace.
wxWindow* AppsEditor::Owner() const { return wxGetTopLevelParent(&window); }

// Returns the first reason to refuse the entry, or an empty string when it can be saved. excludeId
// is the app being edited, so that its own stored target and hotkey do not count as conflicts;
// AddApp passes 0 because the new app has no id yet.
wxString AppsEditor::ValidateApp(const AppEntry& entry, int64_t excludeId) const {
    if (entry.name.empty()) return U("请输入应用名称。");
    if (entry.target.empty()) return U("请选择目标文件或文件夹。");
    const wxString target = U(entry.target);
    if (!wxFileExists(target) && !wxDirExists(target)) return U("目标文件或文件夹不存在。");
    if (!catalog.FindCategory(entry.category_id)) return U("请选择有效的分类。");
    // A lookup that fails refuses the entry too, with the store's error, since a duplicate cannot
    // be ruled out then.
    const Result<bool> exists = appRepository.TargetExists(entry.target, excludeId);
    if (!exists.Ok()) return U(exists.ErrorText());
    if (exists.Value()) return U("该应用已经添加过了。");
    // Key 0 means the app has no hotkey, so there is nothing to check. Otherwise the combination
    // itself is checked first, and only a valid one is compared with those in use.
    if (entry.hotkey.key != 0) {
        if (wxString invalid = ValidateHotkey(entry.hotkey); !invalid.empty()) return invalid;
        return host.checkAppHotkey(entry.hotkey, excludeId);
    }
    return wxString();
}

void AppsEditor::AddApp() {
    AppDialog dialog(Owner(), nullptr, catalog.Categories(),
                     catalog.SelectedCategoryId() != 0 ? catalog.SelectedCategoryId() : kDefaultCategoryId,
                     [this](const AppEntry& e) { return ValidateApp(e, 0); });
    if (dialog.ShowModal() != wxID_OK) return;
    AppEntry entry = dialog.GetEntry();
    // The app is stored before its hotkey is registered, because the registration needs the id
    // that the store gives out.
    const Result<int64_t> added = appRepository.Add(entry);
    if (!added.Ok()) {
        ErrorBox(Owner(), "保存应用失败：\n", added.ErrorText());
        return;
    }
    entry.id = added.Value();
    if (entry.hotkey.key != 0 && !hotkeyManager.RegisterAppHotkey(entry.id, entry.hotkey)) {
        WarningBox(Owner(), "快捷键注册失败，可能已被其他程序占用。应用已保存，但没有快捷键。", "快捷键");
        // The stored app still carries the refused hotkey. It is written again without one, so
        // that the store does not list a hotkey that was never registered.
        entry.hotkey = Hotkey{};
        if (const Status cleared = appRepository.Update(entry); !cleared.Ok()) {
            ErrorBox(Owner(), "清除快捷键失败：\n", cleared.ErrorText());
        }
    }
    // The selection is set before the reload, which builds the pages and picks the one to show.
    catalog.SelectCategory(entry.category_id);
    host.loadApps();
}

// Works in the opposite order to AddApp: the id is known, so the new hotkey is registered first
// and a refusal leaves the store untouched. entry must stay valid while the dialog and boxes run,
// since its old values are needed to undo the registration; the tile menu passes a copy for this.
void AppsEditor::EditApp(const AppEntry& entry) {
    AppDialog dialog(Owner(), &entry, catalog.Categories(), entry.category_id,
                     [this, id = entry.id](const AppEntry& e) { return ValidateApp(e, id); });
    if (dialog.ShowModal() != wxID_OK) return;
    const AppEntry updated = dialog.GetEntry();
    const bool hotkeyChanged = updated.hotkey != entry.hotkey;
    if (hotkeyChanged && !hotkeyManager.RegisterAppHotkey(entry.id, updated.hotkey)) {
        // Puts the old hotkey back after the failed attempt. Changing Ctrl+Alt+A to a taken
        // Ctrl+Alt+B thus asks for Ctrl+Alt+A again; an app that had no hotkey has nothing to
        // restore.
        if (entry.hotkey.key != 0) hotkeyManager.RegisterAppHotkey(entry.id, entry.hotkey);
        WarningBox(Owner(), "快捷键注册失败，可能已被其他程序占用。请换一个组合键。", "快捷键");
        return;
    }
    if (const Status saved = appRepository.Update(updated); !saved.Ok()) {
        // The new hotkey is already registered but the store kept the old entry. The old hotkey is
        // registered again, or, if there was none, the new one is removed, to match what is
        // stored.
        if (hotkeyChanged) {
            if (entry.hotkey.key != 0) hotkeyManager.RegisterAppHotkey(entry.id, entry.hotkey);
            else hotkeyManager.UnregisterAppHotkey(entry.id);
        }
        ErrorBox(Owner(), "保存修改失败：\n", saved.ErrorText());
        return;
    }
    if (updated.target != entry.target) icons.Forget(U(entry.target));
    catalog.SelectCategory(updated.category_id);
    host.loadApps();
}

void AppsEditor::DeleteApp(const AppEntry& entry) {
    if (!Confirm(Owner(), wxString::Format(U("确定要删除「%s」吗？"), U(entry.name)), "删除应用")) return;
    // The store goes first: if it refuses, the app stays and so does its hotkey. The hotkey is
    // released only once the app is gone.
    if (const Status removed = appRepository.Remove(entry.id); !removed.Ok()) {
        ErrorBox(Owner(), "删除失败：\n", removed.ErrorText());
        return;
    }
    hotkeyManager.UnregisterAppHotkey(entry.id);
    host.loadApps();
}

void AppsEditor::TogglePinned(const AppEntry& entry) {
    // Update takes a whole entry, so a copy with just the pin flipped is written and the caller's
    // entry stays as it was.
    AppEntry toggled = entry;
    toggled.pinned = !entry.pinned;
    if (appRepository.Update(toggled).Ok()) host.loadApps();  // a refused toggle changes nothing visible
}

void AppsEditor::ImportFromStartMenu() {
    StartMenuImportDialog dialog(Owner(), catalog.Categories(),
                                 catalog.SelectedCategoryId() != 0 ? catalog.SelectedCategoryId() : 1, catalog.Apps());
    if (dialog.ShowModal() != wxID_OK) return;
    const std::vector<StartMenuShortcut> shortcuts = dialog.SelectedShortcuts();
    if (shortcuts.empty()) return;
    const ShortcutImportResult result = ImportShortcuts(appRepository, shortcuts, dialog.TargetCategoryId());
    // Reloads even when some shortcuts failed, as others may have been added.
    host.loadApps();
    const wxString summary = ShortcutImportSummary(result);
    if (!result.failures.empty()) wxMessageBox(summary, U("导入完成"), wxOK | wxICON_WARNING, Owner());
    // Set after the reload, which writes its own text to the status line and would replace the
    // summary. A box appears only for failures; the status line gets the summary either way.
    host.setStatusLine(summary);
}

std::unique_ptr<wxMenu> AppsEditor::BuildTileMenu(const AppEntry& entry) const {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(IdLaunch, U("启动"));
    menu->Append(IdEdit, U("编辑..."));
    // The label names what a click will do, not the present state: a pinned app offers to be
    // unpinned.
    menu->Append(IdTogglePin, U(entry.pinned ? "取消置顶" : "置顶显示"));
    menu->Append(IdOpenFolder, U("打开所在目录"));
    menu->AppendSeparator();
    menu->Append(IdDelete, U("删除"));
    return menu;
}

void AppsEditor::RunTileMenuCommand(int id, const AppEntry& entry) {
    switch (id) {
        case IdLaunch: host.launch(entry); break;
        case IdEdit: EditApp(entry); break;
        case IdTogglePin: TogglePinned(entry); break;
        case IdOpenFolder: OpenContainingFolder(U(entry.target)); break;
        case IdDelete: DeleteApp(entry); break;
        default: break;
    }
}

void AppsEditor::ShowTileMenu(const AppEntry& entry, const wxPoint& at) {
    const AppEntry copy = entry;  // the menu's loop may run a reload that drops the caller's entry
    const std::unique_ptr<wxMenu> menu = BuildTileMenu(copy);
    wxWindow* page = host.shownPage();  // the page on screen, whose tile opened the menu
    // A page that is not visible on screen is not handed over as the menu's source; null is passed
    // instead, while window still serves for the position.
    if (page && !page->IsShownOnScreen()) page = nullptr;
    RunTileMenuCommand(PopupMenuFrom(page, &window, *menu, MenuPoint(window, at)), copy);
}

std::unique_ptr<wxMenu> AppsEditor::BuildAppMenu() const {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(IdAddApp, U("添加应用..."));
    // The label is put together at run time because the name of the system's app menu comes from
    // the platform layer.
    menu->Append(IdImportStartMenu, U("从" + platform::AppMenuName() + "导入..."));
    menu->Append(IdBatch, U("批量管理应用..."));
    return menu;
}

void AppsEditor::RunAppMenuCommand(int id) {
    switch (id) {
        case IdAddApp: AddApp(); break;
        case IdImportStartMenu: ImportFromStartMenu(); break;
        case IdBatch: ShowBatchDialog(); break;
        default: break;
    }
}

void AppsEditor::ShowAppMenu(wxWindow* anchor) {
    if (!anchor) return;
    const std::unique_ptr<wxMenu> menu = BuildAppMenu();
    // Measured from the anchor's own top left corner: an anchor 40 pixels wide at 100% scaling
    // gives (44, 0), just right of it and level with its top.
    const wxPoint beside(anchor->GetSize().x + window.FromDIP(4), 0);
    RunAppMenuCommand(PopupMenuFrom(anchor, anchor, *menu, beside));
}

std::unique_ptr<wxMenu> AppsEditor::BuildCategoryMenu() const {
    const Category* current = catalog.FindCategory(catalog.SelectedCategoryId());
    auto menu = std::make_unique<wxMenu>();
    menu->Append(IdAddCategory, U("添加分类..."));
    menu->AppendSeparator();
    menu->Append(IdRenameCategory, U("重命名当前分类..."));
    menu->Append(IdDeleteCategory, U("删除当前分类..."));
    // Without a selected category both items are greyed. The default category can be renamed but
    // not deleted, because it takes in the apps of deleted ones.
    menu->Enable(IdRenameCategory, current != nullptr);
    menu->Enable(IdDeleteCategory, current != nullptr && current->id != kDefaultCategoryId);
    return menu;
}

void AppsEditor::RunCategoryMenuCommand(int id) {
    switch (id) {
        case IdAddCategory: AddCategory(); break;
        case IdRenameCategory: RenameCategory(); break;
        case IdDeleteCategory: DeleteCategory(); break;
        default: break;
    }
}

void AppsEditor::ShowCategoryMenu(wxWindow* control, const wxPoint& at) {
    const std::unique_ptr<wxMenu> menu = BuildCategoryMenu();
    RunCategoryMenuCommand(PopupMenuFrom(control, &window, *menu, MenuPoint(window, at)));
}

void AppsEditor::AddCategory() {
    int64_t added = 0;
    // The prompt calls this with the typed name. A returned refusal holds the text, caption and
    // icon to show, and nullopt accepts the name. The store is written in here, so its failure
    // reaches the user the same way as an empty name.
    const auto take = [&](const wxString& name) -> std::optional<CategoryNameRefusal> {
        if (name.empty()) return CategoryNameRefusal{U("分类名称不能为空。"), U("添加分类"), wxICON_WARNING};
        const Result<int64_t> stored = categoryRepository.Add(name.utf8_string());
        if (!stored.Ok())
            return CategoryNameRefusal{U("添加分类失败：\n") + U(stored.ErrorText()), U("错误"), wxICON_ERROR};
        added = stored.Value();
        return std::nullopt;
    };
    if (!PromptCategoryName(Owner(), U("添加分类"), wxString(), take)) return;
    catalog.SelectCategory(added);
    // Categories are read before apps: loadCategories only refreshes the list, and loadApps then
    // builds the tabs and pages from it. The other way round the new category would have no tab.
    host.loadCategories();
    host.loadApps();
}

void AppsEditor::RenameCategory() {
    const Category* current = catalog.FindCategory(catalog.SelectedCategoryId());
    if (!current) return;
    const Category category = *current;  // the list is replaced by the reload below
    bool renamed = false;
    const auto take = [&](const wxString& name) -> std::optional<CategoryNameRefusal> {
        if (name.empty()) return CategoryNameRefusal{U("分类名称不能为空。"), U("重命名分类"), wxICON_WARNING};
        const std::string utf8 = name.utf8_string();
        // An unchanged name is accepted without a write. renamed stays false, so the method then
        // leaves without reloading.
        if (utf8 == category.name) return std::nullopt;
        if (const Status stored = categoryRepository.Rename(category.id, utf8); !stored.Ok())
            return CategoryNameRefusal{U("重命名分类失败：\n") + U(stored.ErrorText()), U("错误"), wxICON_ERROR};
        renamed = true;
        return std::nullopt;
    };
    if (!PromptCategoryName(Owner(), U("重命名分类"), U(category.name), take) || !renamed) return;
    catalog.SelectCategory(category.id);
    host.loadCategories();
    host.loadApps();
}

void AppsEditor::DeleteCategory() {
    const Category* current = catalog.FindCategory(catalog.SelectedCategoryId());
    if (!current) return;
    const Category category = *current;
    // The menu greys this item for the default category, but the command can also be run without
    // the menu, so the rule is checked again here.
    if (category.id == kDefaultCategoryId) {
        WarningBox(Owner(), "默认分类不能删除。", "删除分类");
        return;
    }
    // Used only for the question's wording: with 3 apps a second paragraph says they will move,
    // with 0 only the plain question is asked. The move itself belongs to the Remove call below.
    const auto count = std::count_if(catalog.Apps().begin(), catalog.Apps().end(),
                                     [&](const AppEntry& e) { return e.category_id == category.id; });
    // The default category can be renamed, so its current name is shown; the constant name stands
    // in if it is not in the loaded list.
    const Category* fallback = catalog.FindCategory(kDefaultCategoryId);
    const wxString fallbackName = fallback ? U(fallback->name) : U(kDefaultCategoryName);
    wxString text = wxString::Format(U("确定删除分类「%s」吗？"), U(category.name));
    if (count > 0) {
        text += wxString::Format(U("\n\n该分类下的 %d 个应用将移动到「%s」。"), static_cast<int>(count), fallbackName);
    }
    if (!Confirm(Owner(), text, "删除分类")) return;
    if (const Status removed = categoryRepository.Remove(category.id, kDefaultCategoryId); !removed.Ok()) {
        ErrorBox(Owner(), "删除分类失败：\n", removed.ErrorText());
        return;
    }
    // The selected id no longer exists, so the selection is reset to 0, meaning none, before the
    // reload.
    catalog.SelectCategory(0);
    host.loadCategories();
    host.loadApps();
}

// Takes tab positions and turns them into ids, which is what the store works with. With the ids 1,
// 5, 8, dragging position 2 to after position 0 calls Move(8, 1, true). A position outside the
// list, or a tab dropped on itself, changes nothing.
void AppsEditor::ReorderCategories(int fromIndex, int toIndex, bool after) {
    const int count = static_cast<int>(catalog.Categories().size());
    if (fromIndex < 0 || toIndex < 0 || fromIndex >= count || toIndex >= count) return;
    const int64_t moved = catalog.Categories()[static_cast<size_t>(fromIndex)].id;
    const int64_t anchor = catalog.Categories()[static_cast<size_t>(toIndex)].id;
    if (moved == anchor) return;
    if (const Status done = categoryRepository.Move(moved, anchor, after); !done.Ok()) {
        ErrorBox(Owner(), "调整分类顺序失败：\n", done.ErrorText());
        return;
    }
    host.loadCategories();
    host.loadApps();
    host.setStatusLine(U("分类顺序已调整"));
}

void AppsEditor::ShowBatchDialog() {
    // Ids are copied rather than entries, because the reload below replaces the list they come
    // from.
    std::vector<int64_t> before;
    before.reserve(catalog.Apps().size());
    for (const AppEntry& e : catalog.Apps()) before.push_back(e.id);
    AppBatchDialog dialog(Owner(), appRepository, catalog.Categories(), catalog.Apps());
    dialog.ShowModal();
    // The dialog is given the repository and reports its changes itself, so this is asked however
    // it was closed, and the result of ShowModal is not used.
    if (!dialog.HasChanges()) return;
    host.loadApps();
    std::vector<int64_t> after;
    after.reserve(catalog.Apps().size());
    for (const AppEntry& e : catalog.Apps()) after.push_back(e.id);
    // binary_search needs sorted ids, and the catalog's order need not be by id.
    std::sort(after.begin(), after.end());
    for (int64_t id : before) {
        // An id that was there before and is missing now was deleted: from 3, 7, 9 to 3, 9
        // releases the hotkey of 7. This needs the old ids, since the reloaded list no longer
        // mentions the app.
        if (!std::binary_search(after.begin(), after.end(), id)) hotkeyManager.UnregisterAppHotkey(id);
    }
    host.registerAllHotkeys();
    host.setStatusLine(U("应用批量操作已完成。"));
}
