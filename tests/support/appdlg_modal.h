// Answers for the modal dialogs of the app dialogs' tests: a message box whose text, caption and
// icon are checked and recorded, folder and text-entry dialogs filled with a given value, and a
// helper that runs a dialog modally while a test drives it from inside the modal loop.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

#include "gui_test.h"

// Readable wxString values in test failure messages.
inline void PrintTo(const wxString& s, std::ostream* os) { *os << '"' << s.utf8_string() << '"'; }

namespace appdlg {

struct SeenBox {
    wxString message;
    wxString caption;
    long style = 0;
};

// A message box: checks the text and caption when given (non-empty), records what was shown.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
    ExpectBox(int answer, wxString message = wxString(), wxString caption = wxString(), SeenBox* seen = nullptr)
        : answer_(answer), message_(std::move(message)), caption_(std::move(caption)), seen_(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        if (!message_.empty()) {
            EXPECT_EQ(dlg->GetMessage(), message_);
        }
        if (!caption_.empty()) {
            EXPECT_EQ(dlg->GetCaption(), caption_);
        }
        if (seen_) *seen_ = {dlg->GetMessage(), dlg->GetCaption(), dlg->GetMessageDialogStyle()};
        return answer_;
    }

private:
    int answer_;
    wxString message_;
    wxString caption_;
    SeenBox* seen_;
};

class ExpectDir : public wxExpectModalBase<wxDirDialog, ExpectDir> {
public:
    explicit ExpectDir(wxString path, int id = wxID_OK, wxString* startSeen = nullptr)
        : path_(std::move(path)), id_(id), startSeen_(startSeen) {}

protected:
    int OnInvoked(wxDirDialog* dlg) const override {
        if (startSeen_) *startSeen_ = dlg->GetPath();
        dlg->SetPath(path_);
        // GTK's own SetPath only moves the chooser; the answer is what the base class keeps.
        dlg->wxDirDialogBase::SetPath(path_);
        return id_;
    }

private:
    wxString path_;
    int id_;
    wxString* startSeen_;
};

class ExpectText : public wxExpectModalBase<wxTextEntryDialog, ExpectText> {
public:
    ExpectText(wxString value, int id) : value_(std::move(value)), id_(id) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override {
        dlg->SetValue(value_);
        return id_;
    }

private:
    wxString value_;
    int id_;
};

// Shows dlg modally and runs steps inside its modal loop; ends it with wxID_CANCEL afterwards when
// the steps did not end it. Returns what ShowModal returned.
inline int RunModal(wxDialog& dlg, const std::function<void()>& steps) {
    guitest::ModalGuard guard(dlg, 10000);
    dlg.CallAfter([&] {
        steps();
        // On MSW a dialog stays "modal" until its loop has returned; an ended one is hidden.
        if (dlg.IsModal() && dlg.IsShown()) dlg.EndModal(wxID_CANCEL);
    });
    return dlg.ShowModal();
}

// Sends a button click as the button itself would.
inline void Click(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

template <typename T>
T* Child(wxWindow* parent, const char* name) {
    T* found = dynamic_cast<T*>(parent->FindWindow(name));
    EXPECT_NE(found, nullptr) << "no child named " << name;
    return found;
}

}  // namespace appdlg
