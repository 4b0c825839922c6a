// The dialog that adds one app or edits one: target file or folder (typed or picked), name,
// category, arguments, working directory, hotkey and the two flags. While the user has not
// changed them, the name and the working directory follow the target. OK collects an entry,
// checks it, hands it to the caller's save check and closes only when that check agrees.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/string.h>

#include "store/app_entry.h"
#include "store/category.h"

class HotkeyCtrl;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

class AppDialog : public wxDialog {
public:
    // The save check returns an empty text to accept the entry, else the reason to refuse it.
    using SaveCheck = std::function<wxString(const AppEntry&)>;

    // entry: null to add an app, else the app to edit (copied).
    AppDialog(wxWindow* parent, const AppEntry* entry, std::vector<Category> categories, int64_t defaultCategoryId,
              SaveCheck onSave);
    ~AppDialog() override;

    // After wxID_OK the accepted entry, otherwise the unchanged initial copy.
    const AppEntry& GetEntry() const { return entry; }

private:
    void BuildLayout();
    void SelectInitialCategory();
    void OnChooseFile(wxCommandEvent& event);
    void OnChooseFolder(wxCommandEvent& event);
    void OnChooseWorkingDir(wxCommandEvent& event);
    void OnClearHotkey(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnTargetChanged(wxCommandEvent& event);
    AppEntry CollectEntry() const;
    void SyncFromTarget();
    // Shows a warning box on the dialog and moves the focus (when given) to the field concerned.
    void Refuse(const wxString& message, const wxString& caption, wxWindow* focus);

    AppEntry entry;
    std::vector<Category> categoryList;
    int64_t defaultCategoryId;
    SaveCheck onSave;
    wxTextCtrl* targetText = nullptr;
    wxTextCtrl* nameText = nullptr;
    wxChoice* categoryChoice = nullptr;
    wxTextCtrl* argumentsText = nullptr;
    wxTextCtrl* workingDirText = nullptr;
    HotkeyCtrl* hotkeyField = nullptr;
    wxCheckBox* runAsAdminCheck = nullptr;
    wxCheckBox* pinnedCheck = nullptr;
    wxString lastAutoName;
    wxString lastAutoWorkingDir;
};
