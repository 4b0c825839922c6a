// The category-name prompt: what it asks, and what it returns for what the user typed.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include <optional>

#include <wx/textctrl.h>

#include "appdlg_modal.h"
#include "core/wx_text.h"
#include "ui/kit/prompt_category_name.h"

namespace {

// Checks the prompt's texts, then answers it with the typed text and the button.
class AnswerPrompt : public wxExpectModalBase<wxTextEntryDialog, AnswerPrompt> {
public:
    AnswerPrompt(wxString typed, int button) : typed_(std::move(typed)), button_(button) {}

protected:
    // The value returned here becomes the result of ShowModal without the prompt ever being shown,
    // so no button is really pressed. The text must be set before returning, because the caller
    // reads it from the dialog afterwards.
    int OnInvoked(wxTextEntryDialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), U("重命名分类"));
        EXPECT_EQ(dlg->GetValue(), U("旧名"));
        EXPECT_EQ(dlg->FindWindow(wxID_OK)->GetLabel(), U("确定"));
        EXPECT_EQ(dlg->FindWindow(wxID_CANCEL)->GetLabel(), U("取消"));
        dlg->SetValue(typed_);
        return button_;
    }

private:
    wxString typed_;
    int button_;
};

}  // namespace

TEST(AppDlgPromptCategory, ReturnsTheTrimmedNameOnlyWhenConfirmed) {
    const struct {
        const char* typed;
        int button;
        bool confirmed;
        const char* result;
    } cases[] = {
        {"  工具 \t\r\n", wxID_OK, true, "工具"},
        {"   ", wxID_OK, true, ""},
        {"\xE3\x80\x80名称\xE3\x80\x80", wxID_OK, true, "\xE3\x80\x80名称\xE3\x80\x80"},  // ideographic spaces stay
        {"新名", wxID_CANCEL, false, "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A marker that no row types: if it is still there at the end, the callback was not
        // called, which is what the cancelled row expects. The row of blanks does reach the
        // callback, with an empty name, so refusing one is the callback's business.
        wxString result = "unchanged";
        bool confirmed = false;
        // An empty optional accepts the name; a CategoryNameRefusal would keep the prompt open.
        const auto take = [&](const wxString& name) -> std::optional<CategoryNameRefusal> {
            result = name;
            return std::nullopt;
        };
        wxTEST_DIALOG(confirmed = PromptCategoryName(nullptr, U("重命名分类"), U("旧名"), take),
                      AnswerPrompt(U(c.typed), c.button));
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(result, U(c.result));
    }
}

// A refused name is shown over the prompt, which stays open with the text selected in its field
// and the focus there; the corrected name is taken.
TEST(AppDlgPromptCategory, ARefusedNameStaysInTheOpenPromptToBeCorrected) {
    // Keeps each name the callback is offered, in order, so that the end of the test can tell both
    // the trimming and the number of attempts.
    std::vector<wxString> offered;
    const auto take = [&](const wxString& name) -> std::optional<CategoryNameRefusal> {
        offered.push_back(name);
        if (name == U("工具"))
            return CategoryNameRefusal{U("添加分类失败：\n分类名称已存在。"), U("错误"), wxICON_ERROR};
        return std::nullopt;
    };
    bool checked = false;
    // The hook is told of each modal dialog about to open. It returns wxID_NONE throughout, so the
    // prompt is really shown and runs its own loop, unlike in the test above.
    struct Driver : wxModalDialogHook {
        std::function<void(wxTextEntryDialog&)> steps;
        bool driven = false;
        int Enter(wxDialog* dialog) override {
            auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
            if (!prompt || driven) return wxID_NONE;  // the box is answered by wxTEST_DIALOG
            driven = true;
            // Enter runs before the prompt is shown, so the steps are queued and run inside its
            // modal loop, where a click on OK has its normal effect.
            prompt->CallAfter([this, prompt] { steps(*prompt); });
            return wxID_NONE;
        }
    } driver;
    driver.steps = [&](wxTextEntryDialog& prompt) {
        guitest::ModalGuard guard(prompt, 10000);
        wxTextCtrl* field = nullptr;
        for (wxWindow* child : prompt.GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child)) field = text;
        ASSERT_NE(field, nullptr);
        // The spaces are there on purpose: the callback gets the trimmed name, while the field
        // must keep exactly what was typed.
        field->ChangeValue(U(" 工具 "));
        wxTEST_DIALOG(appdlg::Click(prompt.FindWindow(wxID_OK)),
                      appdlg::ExpectBox(wxID_OK, U("添加分类失败：\n分类名称已存在。"), U("错误")));
        EXPECT_TRUE(prompt.IsModal() && prompt.IsShown()) << "the prompt closed";
        EXPECT_EQ(field->GetValue(), U(" 工具 "));
        EXPECT_EQ(wxWindow::FindFocus(), field);
        long from = 0, to = 0;
        field->GetSelection(&from, &to);
        // All four characters are selected, the spaces included, so typing replaces the whole
        // refused text.
        EXPECT_EQ(to - from, static_cast<long>(field->GetValue().length())) << "the text is selected";
        field->ChangeValue(U("工具箱"));
        appdlg::Click(prompt.FindWindow(wxID_OK));
        // A failed ASSERT leaves only this lambda, not the test, so the flag proves that the steps
        // ran to their end.
        checked = true;
    };
    driver.Register();
    EXPECT_TRUE(PromptCategoryName(nullptr, U("添加分类"), wxString(), take));
    EXPECT_TRUE(checked);
    EXPECT_EQ(offered, (std::vector<wxString>{U("工具"), U("工具箱")}));
    driver.Unregister();
}
