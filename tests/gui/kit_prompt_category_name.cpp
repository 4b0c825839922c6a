// The category-name prompt: what it asks, and what it returns for what the user typed.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textdlg.h>

#include "appdlg_modal.h"
#include "core/wx_text.h"
#include "ui/kit/prompt_category_name.h"

namespace {

// Checks the prompt's texts, then answers it with the typed text and the button.
class AnswerPrompt : public wxExpectModalBase<wxTextEntryDialog, AnswerPrompt> {
public:
    AnswerPrompt(wxString typed, int button) : typed_(std::move(typed)), button_(button) {}

protected:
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
        wxString result = "unchanged";
        bool confirmed = false;
        wxTEST_DIALOG(confirmed = PromptCategoryName(nullptr, U("重命名分类"), U("旧名"), result),
                      AnswerPrompt(U(c.typed), c.button));
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(result, U(c.result));
    }
}
