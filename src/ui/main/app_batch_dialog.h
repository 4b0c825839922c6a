// The batch dialog: tick any number of apps in one list, then move them all to one category or
// delete them all. Every batch goes straight to the store and the list is read again after it;
// the dialog only remembers whether anything changed.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/dialog.h>

#include "store/app_entry.h"
#include "store/category.h"

class AppRepository;
class WriteBatch;
class CardButton;
class wxCheckListBox;
class wxChoice;
class wxStaticText;

class AppBatchDialog : public wxDialog {
public:
    AppBatchDialog(wxWindow* parent, AppRepository& appRepository, std::vector<Category> categories,
                   std::vector<AppEntry> apps);
    ~AppBatchDialog() override;

    // At least one move or deletion succeeded.
    bool HasChanges() const { return changed; }

private:
    std::vector<int64_t> GetCheckedEntries() const;
    bool ReloadList();
    void UpdateSummary();
    void SetAllChecks(bool check);
    void OnSelectAll(wxCommandEvent& event);
    void OnSelectNone(wxCommandEvent& event);
    void OnMove(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    // Commits a command's batch; false, after a box that says why, when nothing of it was stored.
    bool CommitBatch(WriteBatch& batch);

    AppRepository& appRepository;
    std::vector<Category> categories;
    std::vector<AppEntry> apps;
    bool changed = false;
    wxCheckListBox* appList = nullptr;
    wxChoice* categoryChoice = nullptr;
    wxStaticText* countLabel = nullptr;
    CardButton* moveButton = nullptr;
    CardButton* deleteButton = nullptr;
};
