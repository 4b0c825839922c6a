// StatusLine: as tall as the toolkit's label of the tallest text it has shown, whether the layout
// asks for its size before its first text or after.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "core/wx_text.h"
#include "kit_fixture.h"
#include "ui/kit/status_line.h"

namespace {

using KitStatusLine = kittest::KitFrame;

int LabelHeight(wxWindow* parent, const wxFont& font, const wxString& text) {
    auto* label = new wxStaticText(parent, wxID_ANY, wxString());
    label->SetFont(font);
    label->SetLabelText(text);
    const int height = label->GetBestSize().y;
    label->Destroy();
    return height;
}

TEST_F(KitStatusLine, IsAsTallAsTheLabelOfItsTallestText) {
    struct Case {
        const char* what;
        bool sizeAskedFirst;  // the layout asks for the size before the first text
        std::vector<wxString> texts;
    };
    const std::vector<Case> cases = {
        {"no text", true, {}},
        {"ascii after the size", true, {"ready"}},
        {"chinese before the size", false, {U("设置已保存")}},
        {"chinese after the size", true, {U("程序已在系统托盘运行")}},
        {"a shorter text after a taller one", false, {U("应用批量操作已完成。"), "ok", wxString()}},
        {"an empty text first", false, {wxString(), U("分类顺序已调整")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* line = new StatusLine(host);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(line, 0, wxEXPAND);
        host->SetSizer(sizer);
        if (c.sizeAskedFirst) host->Layout();
        int expected = LabelHeight(line, line->GetFont(), wxString());
        for (const wxString& text : c.texts) {
            line->SetText(text);
            expected = std::max(expected, LabelHeight(line, line->GetFont(), text));
        }
        host->Layout();
        EXPECT_EQ(line->GetMinSize().y, expected);
        EXPECT_EQ(line->GetSize().y, expected);
        for (const wxWindow* child : line->GetChildren())
            EXPECT_FALSE(child->IsShown());  // nothing drawn over the line
        host->SetSizer(nullptr);
        line->Destroy();
    }
}

}  // namespace
