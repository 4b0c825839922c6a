// The apps workspace's editing flows: a script that answers, in order, the modal dialogs a flow
// opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "main_frame_fixture.h"
#include "ui/main/app_dialog.h"

namespace edit {

// Each answer gets the dialog and returns the code it ends with without being shown; wxID_NONE
// shows it for real (the answer then drives it from inside its loop, see Drive).
class ModalScript : public wxModalDialogHook {
public:
    using Answer = std::function<int(wxDialog*)>;
    explicit ModalScript(std::vector<Answer> answers) : answers(std::move(answers)) { Register(); }
    ~ModalScript() override {
        Unregister();
        EXPECT_EQ(next, answers.size()) << "fewer dialogs were shown than expected";
    }

protected:
    int Enter(wxDialog* dlg) override {
        if (next >= answers.size()) {
            ADD_FAILURE() << "unexpected dialog \"" << dlg->GetTitle().utf8_string() << "\"";
            return static_cast<int>(wxID_CANCEL);
        }
        return answers[next++](dlg);
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<Answer> answers;
    size_t next = 0;
};

struct SeenBox {
    wxString message;
    wxString caption;
    long style = 0;
};

// A message box answered with answer (wxID_OK, wxID_YES, wxID_NO); what it showed goes to seen.
inline ModalScript::Answer Box(int answer, SeenBox* seen = nullptr) {
    return [answer, seen](wxDialog* dlg) {
        auto* box = dynamic_cast<wxMessageDialog*>(dlg);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got \"" << dlg->GetTitle().utf8_string() << "\"";
            return static_cast<int>(wxID_CANCEL);
        }
        if (seen) *seen = {box->GetMessage(), box->GetCaption(), box->GetMessageDialogStyle()};
        return answer;
    };
}

// The category-name prompt, answered with value and id; its caption and initial text go to seen.
inline ModalScript::Answer Prompt(wxString value, int id, SeenBox* seen = nullptr) {
    return [value, id, seen](wxDialog* dlg) {
        auto* prompt = dynamic_cast<wxTextEntryDialog*>(dlg);
        if (!prompt) {
            ADD_FAILURE() << "expected the name prompt";
            return static_cast<int>(wxID_CANCEL);
        }
        if (seen) *seen = {prompt->GetValue(), prompt->GetTitle(), 0};
        prompt->SetValue(value);
        return id;
    };
}

// A dialog of type T shown for real; steps run inside its loop, and it is cancelled afterwards when
// the steps left it open.
template <typename T>
ModalScript::Answer Drive(std::function<void(T&)> steps) {
    return [steps](wxDialog* dlg) {
        T* typed = dynamic_cast<T*>(dlg);
        if (!typed) {
            ADD_FAILURE() << "unexpected dialog \"" << dlg->GetTitle().utf8_string() << "\"";
            return static_cast<int>(wxID_CANCEL);
        }
        dlg->CallAfter([typed, steps] {
            steps(*typed);
            if (typed->IsModal() && typed->IsShown()) typed->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    };
}

}  // namespace edit

class EditTest : public MainFrameTest {
protected:
    std::vector<AppEntry> Stored() {
        Result<std::vector<AppEntry>> listed = apps.List();
        EXPECT_TRUE(listed.Ok()) << listed.ErrorText();
        return listed.Ok() ? listed.Value() : std::vector<AppEntry>{};
    }
    std::vector<std::string> StoredNames(int64_t category) {
        std::vector<std::string> names;
        for (const AppEntry& e : Stored())
            if (e.category_id == category) names.push_back(e.name);
        return names;
    }
    AppEntry StoredApp(int64_t id) {
        for (const AppEntry& e : Stored())
            if (e.id == id) return e;
        ADD_FAILURE() << "no app " << id;
        return {};
    }
};
