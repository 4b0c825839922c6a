// The apps page's category section: the list with app counts, add, rename, delete, and
// reordering by buttons and by dragging a row. Every change reaches the store at once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/gdicmn.h>

#include "store/category.h"

class AppRepository;
class CategoryRepository;
class wxButton;
class wxListBox;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxSizer;
class wxWindow;

class SettingsCategoriesSection {
public:
    // What the section tells the dialog.
    struct Host {
        // A category change reached the store.
        std::function<void()> categoriesChanged;
    };

    // Adds the section's box to pageSizer, its controls children of page, and lists the categories.
    SettingsCategoriesSection(wxWindow* page, wxSizer* pageSizer, CategoryRepository& categoryRepository,
                              AppRepository& appRepository, Host host);

    wxListBox* GetCategoryList() const { return categoryList; }

private:
    wxWindow* Owner() const;
    void ReloadCategories(int64_t selectId);
    const Category* SelectedCategory() const;
    void UpdateCategoryButtons();
    void OnAddCategory();
    void OnRenameCategory();
    void OnDeleteCategory();
    void MoveCategoryBy(int delta);
    void MoveCategoryTo(int from, int to);
    void OnCategoryLeftDown(wxMouseEvent& event);
    void OnCategoryMotion(wxMouseEvent& event);
    void OnCategoryLeftUp(wxMouseEvent& event);
    void OnCategoryCaptureLost(wxMouseCaptureLostEvent& event);

    CategoryRepository& categoryRepository;
    AppRepository& appRepository;
    Host host;
    std::vector<Category> categories;

    wxListBox* categoryList = nullptr;
    wxButton* addCategoryButton = nullptr;
    wxButton* moveUpButton = nullptr;
    wxButton* moveDownButton = nullptr;
    wxButton* renameCategoryButton = nullptr;
    wxButton* deleteCategoryButton = nullptr;
    int dragRow = -1;
    bool dragging = false;
    wxPoint dragStart{0, 0};
};
