/*
 * Builds the category list with its buttons and turns clicks, keys and row drags into calls on the
 * category repository. A successful add, rename, delete or move takes the same path: the
 * repository stores it, host.categoriesChanged runs, and ReloadCategories reads the list back, so
 * the rows show what was stored and not a local guess. The vector categories and the list box are
 * kept in step, row i showing categories[i], and the handlers rely on that to turn a row into an
 * id. Dragging spans several mouse events that share dragRow, dragStart and dragging.
 */
#include "ui/settings/settings_categories_section.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/wx_text.h"
#include "store/app_repository.h"
#include "store/category_repository.h"
#include "ui/kit/prompt_category_name.h"
#include "ui/settings/settings_logic.h"
#include "ui/settings/settings_page_parts.h"

namespace {

// Number of apps per category id; empty when the apps can't be read.
std::map<int64_t, int> AppCounts(const AppRepository& apps) {
    std::map<int64_t, int> counts;
    if (auto list = apps.List()) {
        // The map's [] starts a new id at 0, so three apps with category id 5 leave counts[5] at
        // 3. A category without apps gets no entry at all, which is why the callers read a missing
        // id as 0.
        for (const AppEntry& app : list.Value()) ++counts[app.category_id];
    }
    return counts;
}

}  // namespace

// In the constructor's body the names host, categoryRepository and appRepository mean the
// parameters, and host has already been moved from. Work that needs the members therefore belongs
// in methods, as the handlers bound here do. Those handlers hold this, and the section is no
// wxWidgets object that unbinds itself, so the controls must be destroyed before the section is.
SettingsCategoriesSection::SettingsCategoriesSection(wxWindow* page, wxSizer* pageSizer,
                                                     CategoryRepository& categoryRepository,
                                                     AppRepository& appRepository, Host host)
    : categoryRepository(categoryRepository), appRepository(appRepository), host(std::move(host)) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, U("分类管理"));
    box->Add(MakeHint(page, U("管理应用分类。分类修改会立即保存，不需要点击“确定”。")), 0, wxLEFT | wxRIGHT | wxTOP,
             page->FromDIP(6));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    categoryList =
        new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxBORDER_SIMPLE);
    categoryList->SetMinSize(page->FromDIP(wxSize(360, 170)));
    row->Add(categoryList, 1, wxEXPAND | wxRIGHT, page->FromDIP(12));

    auto* column = new wxBoxSizer(wxVERTICAL);
    const auto addButton = [&](const char* label, int bottom) {
        auto* button = new wxButton(page, wxID_ANY, U(label));
        button->SetMinSize(wxSize(page->FromDIP(110), -1));
        column->Add(button, 0, wxBOTTOM, page->FromDIP(bottom));
        return button;
    };
    addCategoryButton = addButton("添加分类", 8);
    moveUpButton = addButton("↑ 上移", 6);
    moveDownButton = addButton("↓ 下移", 8);
    renameCategoryButton = addButton("重命名", 8);
    deleteCategoryButton = addButton("删除分类", 0);
    row->Add(column, 0);
    box->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT, page->FromDIP(8));
    box->Add(MakeHint(page, U("「未分类」是默认分类，不能删除；删除其他分类时，其中的应用会移动到默认分类。")), 0,
             wxLEFT | wxRIGHT | wxBOTTOM, page->FromDIP(6));
    pageSizer->Add(box, 0, wxEXPAND | wxBOTTOM, page->FromDIP(4));

    categoryList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateCategoryButtons(); });
    categoryList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnRenameCategory(); });
    categoryList->Bind(wxEVT_LEFT_DOWN, &SettingsCategoriesSection::OnCategoryLeftDown, this);
    categoryList->Bind(wxEVT_MOTION, &SettingsCategoriesSection::OnCategoryMotion, this);
    categoryList->Bind(wxEVT_LEFT_UP, &SettingsCategoriesSection::OnCategoryLeftUp, this);
    categoryList->Bind(wxEVT_MOUSE_CAPTURE_LOST, &SettingsCategoriesSection::OnCategoryCaptureLost, this);
    // The key release is skipped on to the list, and the buttons are updated after the pending
    // event is done, so they follow the row that the key finally selected.
    categoryList->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        event.Skip();
        categoryList->CallAfter([this] { UpdateCategoryButtons(); });
    });
    addCategoryButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddCategory(); });
    moveUpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveCategoryBy(-1); });
    moveDownButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveCategoryBy(1); });
    renameCategoryButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRenameCategory(); });
    deleteCategoryButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteCategory(); });
    // Comes last because the reload ends in UpdateCategoryButtons, which uses all five buttons.
    // With no selection yet, id 0 matches nothing to keep and the first row is selected.
    ReloadCategories(0);
}

wxWindow* SettingsCategoriesSection::Owner() const { return wxGetTopLevelParent(categoryList); }

// A selectId of 0 means "keep the category selected now". Its id is taken from the old vector
// before that is replaced, so the selection follows the category even when its row number changes.
// If the read fails, the old rows and the old vector both stay, still matching each other.
void SettingsCategoriesSection::ReloadCategories(int64_t selectId) {
    const int current = categoryList->GetSelection();
    if (selectId == 0 && current != wxNOT_FOUND && current < static_cast<int>(categories.size())) {
        selectId = categories[current].id;
    }
    auto listed = categoryRepository.List();
    if (!listed) {
        wxMessageBox(U("读取分类失败：\n") + U(listed.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
        return;
    }
    categories = std::move(listed).Value();
    const std::map<int64_t, int> counts = AppCounts(appRepository);

    categoryList->Clear();
    // Row 0 is the fallback when the wanted id is no longer listed. For ids 1, 4, 7 and a selectId
    // of 7 the loop ends with select at 2; for a selectId of 9 it stays 0.
    int select = 0;
    for (size_t i = 0; i < categories.size(); ++i) {
        const auto found = counts.find(categories[i].id);
        categoryList->Append(CategoryRowText(categories[i], found == counts.end() ? 0 : found->second));
        if (categories[i].id == selectId) select = static_cast<int>(i);
    }
    // An empty list has no row 0 to select. SetSelection sends no selection event, so the buttons
    // have to be updated by hand afterwards.
    if (!categories.empty()) categoryList->SetSelection(select);
    UpdateCategoryButtons();
}

// The pointer leads into categories and is dead once ReloadCategories replaces the vector. Callers
// that go on to open a dialog or reload take a copy of the category first. Null means that no row
// is selected.
const Category* SettingsCategoriesSection::SelectedCategory() const {
    const int row = categoryList->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(categories.size())) return nullptr;
    return &categories[row];
}

// Has to be called after each selection change made in code as well as after the user's own, since
// the move buttons depend on the row's place in the list. No selection is passed on as -1.
void SettingsCategoriesSection::UpdateCategoryButtons() {
    const int row = categoryList->GetSelection();
    const CategoryButtonStates states = CategoryButtonsFor(row == wxNOT_FOUND ? -1 : row, categories);
    addCategoryButton->Enable(states.add);
    moveUpButton->Enable(states.moveUp);
    moveDownButton->Enable(states.moveDown);
    renameCategoryButton->Enable(states.rename);
    deleteCategoryButton->Enable(states.remove);
    deleteCategoryButton->SetToolTip(states.removeTooltip);
}

void SettingsCategoriesSection::OnAddCategory() {
    int64_t added = 0;
    // Tries the name against the store while the prompt is still in charge: a returned refusal
    // carries the message to show, and nullopt accepts the name. The new id leaves through added,
    // so the reload can select the new category.
    const auto take = [&](const wxString& name) -> std::optional<CategoryNameRefusal> {
        if (name.empty()) return CategoryNameRefusal{U("分类名称不能为空。"), U("添加分类"), wxICON_WARNING};
        const auto stored = categoryRepository.Add(name.utf8_string());
        if (!stored) return CategoryNameRefusal{U("添加分类失败：\n") + U(stored.ErrorText()), U("错误"), wxICON_ERROR};
        added = stored.Value();
        return std::nullopt;
    };
    if (!PromptCategoryName(Owner(), U("添加分类"), wxString(), take)) return;
    host.categoriesChanged();
    ReloadCategories(added);
}

void SettingsCategoriesSection::OnRenameCategory() {
    const Category* selected = SelectedCategory();
    if (!selected) return;
    // A copy, because the id and old name are needed until after the prompt, and the reload at the
    // end replaces the vector that selected points into.
    const Category category = *selected;
    bool renamed = false;
    const auto take = [&](const wxString& name) -> std::optional<CategoryNameRefusal> {
        if (name.empty()) return CategoryNameRefusal{U("分类名称不能为空。"), U("重命名分类"), wxICON_WARNING};
        // An unchanged name is accepted without a write. The flag renamed stays false, so the host
        // hears nothing and the list isn't reloaded.
        if (name.utf8_string() == category.name) return std::nullopt;
        if (const auto stored = categoryRepository.Rename(category.id, name.utf8_string()); !stored)
            return CategoryNameRefusal{U("重命名分类失败：\n") + U(stored.ErrorText()), U("错误"), wxICON_ERROR};
        renamed = true;
        return std::nullopt;
    };
    if (!PromptCategoryName(Owner(), U("重命名分类"), U(category.name), take) || !renamed) return;
    host.categoriesChanged();
    ReloadCategories(category.id);
}

void SettingsCategoriesSection::OnDeleteCategory() {
    const Category* selected = SelectedCategory();
    if (!selected) return;
    const Category category = *selected;
    if (category.id == kDefaultCategoryId) {
        wxMessageBox(U("默认分类不能删除。"), U("删除分类"), wxOK | wxICON_WARNING, Owner());
        return;
    }
    // The default category's name is taken from the loaded list, so the question shows the name
    // the user sees there. The constant serves only when the list doesn't hold that category.
    wxString defaultName = U(kDefaultCategoryName);
    for (const Category& c : categories) {
        if (c.id == kDefaultCategoryId) defaultName = U(c.name);
    }
    // The apps are counted again for the question instead of reusing the numbers in the rows,
    // which date from the last reload.
    const std::map<int64_t, int> counts = AppCounts(appRepository);
    const auto found = counts.find(category.id);
    const wxString question =
        DeleteCategoryQuestion(U(category.name), found == counts.end() ? 0 : found->second, defaultName);
    if (wxMessageBox(question, U("删除分类"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, Owner()) != wxYES) return;
    if (const auto removed = categoryRepository.Remove(category.id, kDefaultCategoryId); !removed) {
        wxMessageBox(U("删除分类失败：\n") + U(removed.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
        return;
    }
    host.categoriesChanged();
    ReloadCategories(kDefaultCategoryId);
}

void SettingsCategoriesSection::MoveCategoryBy(int delta) {
    const int row = categoryList->GetSelection();
    const int count = static_cast<int>(categories.size());
    // Moving past either end does nothing. With 4 categories, row 3 and delta 1 give 4, which is
    // not below the count; row 0 and delta -1 give -1.
    if (row == wxNOT_FOUND || delta == 0 || row + delta < 0 || row >= count || row + delta >= count) return;
    MoveCategoryTo(row, row + delta);
}

void SettingsCategoriesSection::MoveCategoryTo(int from, int to) {
    const int count = static_cast<int>(categories.size());
    if (from == to || from < 0 || to < 0 || from >= count || to >= count) return;
    const int64_t id = categories[from].id;
    // The place is given by the target's id and a direction, not by row numbers. Dragging row 0
    // onto row 2 passes true, row 2 onto row 0 passes false. The id is read beforehand and kept,
    // so that the reload can select the moved category in its new row.
    if (const auto moved = categoryRepository.Move(id, categories[to].id, from < to); !moved) {
        wxMessageBox(U("调整分类顺序失败：\n") + U(moved.ErrorText()), U("错误"), wxOK | wxICON_ERROR, Owner());
        return;
    }
    host.categoriesChanged();
    ReloadCategories(id);
}

// Only notes where a drag could begin; whether it is one is decided in OnCategoryMotion. A press
// below the last row sets dragRow to wxNOT_FOUND, which keeps later moves from starting a drag.
// The press is skipped on so that the list's own handling still happens.
void SettingsCategoriesSection::OnCategoryLeftDown(wxMouseEvent& event) {
    dragRow = categoryList->HitTest(event.GetPosition());
    dragStart = event.GetPosition();
    dragging = false;
    if (dragRow != wxNOT_FOUND) {
        categoryList->SetSelection(dragRow);
        UpdateCategoryButtons();
    }
    event.Skip();
}

void SettingsCategoriesSection::OnCategoryMotion(wxMouseEvent& event) {
    if (dragRow == wxNOT_FOUND || !event.LeftIsDown()) {
        event.Skip();
        return;
    }
    const wxPoint p = event.GetPosition();
    if (!dragging) {
        // Small movements still count as a click. The two distances are added: at 100% scaling, 4
        // across and 2 down make 6 and start nothing, while 4 across and 3 down make 7 and start
        // the drag.
        if (std::abs(p.x - dragStart.x) + std::abs(p.y - dragStart.y) <= categoryList->FromDIP(6)) {
            event.Skip();
            return;
        }
        dragging = true;
#ifndef __WXGTK__
        // GTK already sends the moves and the release to the list that got the press; a capture
        // of the toolkit's own would take them to the list's outer window, where they are lost.
        if (!categoryList->HasCapture()) categoryList->CaptureMouse();
#endif
        categoryList->SetCursor(wxCursor(wxCURSOR_SIZING));
    }
    const int row = categoryList->HitTest(p);
    // During a drag the selection marks the row under the pointer, not the dragged one. The source
    // row is kept in dragRow, and nothing is reordered until the release.
    if (row != wxNOT_FOUND && row != categoryList->GetSelection()) {
        categoryList->SetSelection(row);
        UpdateCategoryButtons();
    }
}

void SettingsCategoriesSection::OnCategoryLeftUp(wxMouseEvent& event) {
    // The list control sees every release, so it ends the press it began (GTK takes no more
    // clicks otherwise).
    event.Skip();
    // The drag state is copied and cleared before anything else happens, because MoveCategoryTo
    // can open a message box and must not leave a half-finished drag behind it.
    const bool wasDragging = dragging;
    const int source = dragRow;
    dragging = false;
    dragRow = -1;
    if (categoryList->HasCapture()) categoryList->ReleaseMouse();
    categoryList->SetCursor(wxNullCursor);
    if (!wasDragging) {
        // For a plain click the list handles the release after this handler, so the buttons wait
        // until its selection has settled.
        categoryList->CallAfter([this] { UpdateCategoryButtons(); });
        return;
    }
    const int target = categoryList->HitTest(event.GetPosition());
    // A drop outside the rows or back on the source changes no order. The selection stays on the
    // row last marked, and the buttons are matched to it.
    if (target == wxNOT_FOUND || target == source) {
        UpdateCategoryButtons();
        return;
    }
    MoveCategoryTo(source, target);
}

// wxWidgets requires a window that captures the mouse to handle this event. The capture is already
// gone here, so it isn't released again; the drag is dropped without a move.
void SettingsCategoriesSection::OnCategoryCaptureLost(wxMouseCaptureLostEvent&) {
    dragging = false;
    dragRow = -1;
    categoryList->SetCursor(wxNullCursor);
}
