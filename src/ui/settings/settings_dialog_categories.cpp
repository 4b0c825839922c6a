// The apps page's category section: the list with app counts, add, rename, delete, and
// reordering by buttons and by dragging a row. Every change reaches the store at once.
#include <cstdlib>
#include <map>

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
#include "ui/settings/settings_dialog.h"
#include "ui/settings/settings_logic.h"
#include "ui/settings/settings_page_parts.h"

namespace {

// Number of apps per category id; empty when the apps can't be read.
std::map<int64_t, int> AppCounts(const AppRepository& apps) {
    std::map<int64_t, int> counts;
    if (auto list = apps.List()) {
        // A missing id starts at 0 in the map, so three apps with category_id 5 give counts[5] =
        // 3. A category without apps gets no entry, which is why callers turn a failed find into
        // 0.
        for (const AppEntry& app : list.Value()) ++counts[app.category_id];
    }
    return counts;
}

}  // namespace

// Creates the controls and binds their handlers but puts no rows in the list; ReloadCategories
// does that. It has to run first, because ReloadCategories and UpdateCategoryButtons use the list
// and button pointers set here without checking them.
void SettingsDialog::AddCategorySection(wxWindow* page, wxSizer* pageSizer) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, U("分类管理"));
    box->Add(MakeHint(page, U("管理应用分类。分类修改会立即保存，不需要点击“确定”。")), 0, wxLEFT | wxRIGHT | wxTOP,
             FromDIP(6));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    categoryList =
        new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxBORDER_SIMPLE);
    categoryList->SetMinSize(FromDIP(wxSize(360, 170)));
    row->Add(categoryList, 1, wxEXPAND | wxRIGHT, FromDIP(12));

    auto* column = new wxBoxSizer(wxVERTICAL);
    // Captures by reference, which is fine because it is only called inside this function. The
    // order of the calls is the order of the buttons from top to bottom.
    const auto addButton = [&](const char* label, int bottom) {
        auto* button = new wxButton(page, wxID_ANY, U(label));
        button->SetMinSize(wxSize(FromDIP(110), -1));
        column->Add(button, 0, wxBOTTOM, FromDIP(bottom));
        return button;
    };
    addCategoryButton = addButton("添加分类", 8);
    moveUpButton = addButton("↑ 上移", 6);
    moveDownButton = addButton("↓ 下移", 8);
    renameCategoryButton = addButton("重命名", 8);
    deleteCategoryButton = addButton("删除分类", 0);
    row->Add(column, 0);
    box->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    box->Add(MakeHint(page, U("「未分类」是默认分类，不能删除；删除其他分类时，其中的应用会移动到默认分类。")), 0,
             wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    pageSizer->Add(box, 0, wxEXPAND | wxBOTTOM, FromDIP(4));

    categoryList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateCategoryButtons(); });
    categoryList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnRenameCategory(); });
    categoryList->Bind(wxEVT_LEFT_DOWN, &SettingsDialog::OnCategoryLeftDown, this);
    categoryList->Bind(wxEVT_MOTION, &SettingsDialog::OnCategoryMotion, this);
    categoryList->Bind(wxEVT_LEFT_UP, &SettingsDialog::OnCategoryLeftUp, this);
    categoryList->Bind(wxEVT_MOUSE_CAPTURE_LOST, &SettingsDialog::OnCategoryCaptureLost, this);
    categoryList->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        // Skipping passes the key on to the list's own handling, and CallAfter puts the update off
        // until the current event is done. Read right here, the selection could still be the one
        // from before the key.
        event.Skip();
        CallAfter([this] { UpdateCategoryButtons(); });
    });
    addCategoryButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddCategory(); });
    moveUpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveCategoryBy(-1); });
    moveDownButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveCategoryBy(1); });
    renameCategoryButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRenameCategory(); });
    deleteCategoryButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteCategory(); });
}

// Reads the categories again and rebuilds the rows. A selectId of 0 means "keep the selection":
// the current row is turned into its id through the old vector, before that is replaced. If row 2
// held id 7 and id 7 now comes back at row 1, row 1 is selected. An id that is no longer listed
// selects row 0. When reading fails, the old rows and the old vector both stay, so they still
// match.
void SettingsDialog::ReloadCategories(int64_t selectId) {
    const int current = categoryList->GetSelection();
    if (selectId == 0 && current != wxNOT_FOUND && current < static_cast<int>(categories.size())) {
        selectId = categories[current].id;
    }
    auto listed = categoryRepository.List();
    if (!listed) {
        wxMessageBox(U("读取分类失败：\n") + U(listed.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    categories = std::move(listed).Value();
    const std::map<int64_t, int> counts = AppCounts(appRepository);

    // Rows are appended in the order of the vector, so a row number is also an index into
    // categories. SelectedCategory, the moves and the button states all depend on that.
    categoryList->Clear();
    int select = 0;
    for (size_t i = 0; i < categories.size(); ++i) {
        const auto found = counts.find(categories[i].id);
        categoryList->Append(CategoryRowText(categories[i], found == counts.end() ? 0 : found->second));
        if (categories[i].id == selectId) select = static_cast<int>(i);
    }
    // SetSelection sends no wxEVT_LISTBOX, so the buttons have to be updated by hand afterwards.
    if (!categories.empty()) categoryList->SetSelection(select);
    UpdateCategoryButtons();
}

// The pointer leads into categories and is valid only until ReloadCategories replaces the vector.
// It is null when no row is selected.
const Category* SettingsDialog::SelectedCategory() const {
    const int row = categoryList->GetSelection();
    if (row == wxNOT_FOUND || row >= static_cast<int>(categories.size())) return nullptr;
    return &categories[row];
}

void SettingsDialog::UpdateCategoryButtons() {
    const int row = categoryList->GetSelection();
    const CategoryButtonStates states = CategoryButtonsFor(row == wxNOT_FOUND ? -1 : row, categories);
    addCategoryButton->Enable(states.add);
    moveUpButton->Enable(states.moveUp);
    moveDownButton->Enable(states.moveDown);
    renameCategoryButton->Enable(states.rename);
    deleteCategoryButton->Enable(states.remove);
    deleteCategoryButton->SetToolTip(states.removeTooltip);
}

void SettingsDialog::OnAddCategory() {
    wxString name;
    if (!PromptCategoryName(this, U("添加分类"), wxString(), name)) return;
    if (name.empty()) {
        wxMessageBox(U("分类名称不能为空。"), U("添加分类"), wxOK | wxICON_WARNING, this);
        return;
    }
    const auto added = categoryRepository.Add(name.utf8_string());
    if (!added) {
        wxMessageBox(U("添加分类失败：\n") + U(added.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    // Set once the store has accepted the change and before the reload, so the caller still learns
    // of the change when reading the list back fails.
    CategoriesChanged = true;
    ReloadCategories(added.Value());
}

void SettingsDialog::OnRenameCategory() {
    const Category* selected = SelectedCategory();
    if (!selected) return;
    // A copy, so that the id and the old name don't depend on the vector staying as it is while
    // the prompt is open.
    const Category category = *selected;
    wxString name;
    if (!PromptCategoryName(this, U("重命名分类"), U(category.name), name)) return;
    if (name.empty()) {
        wxMessageBox(U("分类名称不能为空。"), U("重命名分类"), wxOK | wxICON_WARNING, this);
        return;
    }
    // An unchanged name writes nothing and leaves CategoriesChanged as it was.
    if (name.utf8_string() == category.name) return;
    if (const auto renamed = categoryRepository.Rename(category.id, name.utf8_string()); !renamed) {
        wxMessageBox(U("重命名分类失败：\n") + U(renamed.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    CategoriesChanged = true;
    ReloadCategories(category.id);
}

void SettingsDialog::OnDeleteCategory() {
    const Category* selected = SelectedCategory();
    if (!selected) return;
    const Category category = *selected;
    // The delete button is already disabled for the default category; this check keeps the rule
    // for a call that comes another way.
    if (category.id == kDefaultCategoryId) {
        wxMessageBox(U("默认分类不能删除。"), U("删除分类"), wxOK | wxICON_WARNING, this);
        return;
    }
    // The constant is only the fallback. When the default category is in the list, the question
    // shows the name it has there.
    wxString defaultName = U(kDefaultCategoryName);
    for (const Category& c : categories) {
        if (c.id == kDefaultCategoryId) defaultName = U(c.name);
    }
    // Counted again instead of taken from the row text, so the question gives the number the store
    // holds now.
    const std::map<int64_t, int> counts = AppCounts(appRepository);
    const auto found = counts.find(category.id);
    const wxString question =
        DeleteCategoryQuestion(U(category.name), found == counts.end() ? 0 : found->second, defaultName);
    // No is the preselected answer, and only an explicit Yes goes on to the store.
    if (wxMessageBox(question, U("删除分类"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES) return;
    if (const auto removed = categoryRepository.Remove(category.id, kDefaultCategoryId); !removed) {
        wxMessageBox(U("删除分类失败：\n") + U(removed.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    CategoriesChanged = true;
    ReloadCategories(kDefaultCategoryId);
}

void SettingsDialog::MoveCategoryBy(int delta) {
    const int row = categoryList->GetSelection();
    const int count = static_cast<int>(categories.size());
    // Moving past either end does nothing: with 4 rows, row 3 and delta 1 give 4, which is not
    // below the count, and row 0 with delta -1 gives -1.
    if (row == wxNOT_FOUND || delta == 0 || row + delta < 0 || row >= count || row + delta >= count) return;
    MoveCategoryTo(row, row + delta);
}

void SettingsDialog::MoveCategoryTo(int from, int to) {
    const int count = static_cast<int>(categories.size());
    if (from == to || from < 0 || to < 0 || from >= count || to >= count) return;
    // The id is kept because the row number stops identifying the category once the list is
    // reloaded; the reload uses it to select the moved row again.
    const int64_t id = categories[from].id;
    // The last argument tells the store the direction: moving from row 1 to row 3 passes true,
    // from row 3 to row 1 false.
    if (const auto moved = categoryRepository.Move(id, categories[to].id, from < to); !moved) {
        wxMessageBox(U("调整分类顺序失败：\n") + U(moved.ErrorText()), U("错误"), wxOK | wxICON_ERROR, this);
        return;
    }
    CategoriesChanged = true;
    ReloadCategories(id);
}

// Starts a possible drag by noting the pressed row and the point. Nothing is dragged until
// OnCategoryMotion sees the pointer go far enough, and OnCategoryLeftUp then either moves the row
// or treats it all as a click. A press beside the rows leaves dragRow at wxNOT_FOUND, which keeps
// a drag from starting.
void SettingsDialog::OnCategoryLeftDown(wxMouseEvent& event) {
    dragRow = categoryList->HitTest(event.GetPosition());
    dragStart = event.GetPosition();
    dragging = false;
    if (dragRow != wxNOT_FOUND) {
        categoryList->SetSelection(dragRow);
        UpdateCategoryButtons();
    }
    event.Skip();
}

void SettingsDialog::OnCategoryMotion(wxMouseEvent& event) {
    if (dragRow == wxNOT_FOUND || !event.LeftIsDown()) {
        event.Skip();
        return;
    }
    const wxPoint p = event.GetPosition();
    if (!dragging) {
        // The horizontal and vertical distances are added, so a shaky click is no drag. At 100%
        // scaling, 4 across and 2 down make 6 and still count as a click; 4 and 3 make 7 and start
        // the drag.
        if (std::abs(p.x - dragStart.x) + std::abs(p.y - dragStart.y) <= FromDIP(6)) {
            event.Skip();
            return;
        }
        dragging = true;
        // With the capture the list keeps getting the motion and the release when the pointer
        // leaves it. The check avoids capturing twice.
        if (!categoryList->HasCapture()) categoryList->CaptureMouse();
        categoryList->SetCursor(wxCursor(wxCURSOR_SIZING));
    }
    // While dragging, the selection only marks the row under the pointer as the target. The source
    // stays in dragRow, and the order of the rows doesn't change before the release.
    const int row = categoryList->HitTest(p);
    if (row != wxNOT_FOUND && row != categoryList->GetSelection()) {
        categoryList->SetSelection(row);
        UpdateCategoryButtons();
    }
}

void SettingsDialog::OnCategoryLeftUp(wxMouseEvent& event) {
    // The state is copied and then cleared before anything else, so each way out below leaves no
    // drag behind.
    const bool wasDragging = dragging;
    const int source = dragRow;
    dragging = false;
    dragRow = -1;
    if (categoryList->HasCapture()) categoryList->ReleaseMouse();
    categoryList->SetCursor(wxNullCursor);
    if (!wasDragging) {
        event.Skip();
        CallAfter([this] { UpdateCategoryButtons(); });
        return;
    }
    const int target = categoryList->HitTest(event.GetPosition());
    if (target == wxNOT_FOUND || target == source) {
        UpdateCategoryButtons();
        return;
    }
    MoveCategoryTo(source, target);
}

// wxWidgets requires a window that captures the mouse to handle this event. The capture is already
// gone here, so it must not be released again; the drag is dropped without a move.
void SettingsDialog::OnCategoryCaptureLost(wxMouseCaptureLostEvent&) {
    dragging = false;
    dragRow = -1;
    categoryList->SetCursor(wxNullCursor);
}
