// The multi-line field's text read from the native control: the same bytes as the toolkit's own
// reading turned into UTF-8, for every kind of text a note field can hold.
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "core/plain_text.h"
#include "core/wx_text.h"
#include "platform/text_field.h"
#include "ui/notes/note_text.h"

#ifdef __WXMSW__
#include <windows.h>
#endif

namespace {

class PlatformTextField : public ::testing::Test {
protected:
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "fields"); }
    void TearDown() override { frame->Destroy(); }

    wxTextCtrl* Field(long style) {
        return new wxTextCtrl(frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style);
    }
    static std::optional<std::string> Native(wxTextCtrl* field) {
        return platform::MultiLineFieldText(reinterpret_cast<uintptr_t>(field->GetHandle()));
    }

    wxFrame* frame = nullptr;
};

TEST_F(PlatformTextField, GivesTheToolkitsTextAsUtf8) {
    struct Case {
        const char* name;
        wxString value;
        std::string utf8;
    };
    // clang-format off
    const Case cases[] = {
        {"empty", wxString(), ""},
        {"ascii lines", "first\nsecond\n\nlast", "first\nsecond\n\nlast"},
#ifdef __WXMSW__
        {"line ends, which the control keeps as \\r\\n", "a\r\nb\rc\r", "a\nb\nc\n"},
#else
        {"line ends, which the buffer keeps as they are", "a\r\nb\rc\r", "a\r\nb\rc\r"},
#endif
        {"chinese", U("会议记录\n第二行"), "会议记录\n第二行"},
        {"outside the basic plane", U("😀 𠀀\n\U0001F680"), "😀 𠀀\n\U0001F680"},
        {"bytes a field cannot hold, as shown", ShownText(std::string("a\xFF\0b\xC3", 5)), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"tabs, spaces and controls", U(" \t x\x01\x7F "), " \t x\x01\x7F "},
    };
    // clang-format on
    for (const long style : {long(wxTE_MULTILINE), long(wxTE_MULTILINE | wxBORDER_NONE)}) {
        wxTextCtrl* field = Field(style);
        for (const Case& c : cases) {
            field->ChangeValue(c.value);
            const std::optional<std::string> native = Native(field);
            ASSERT_TRUE(native.has_value()) << c.name;
            EXPECT_EQ(*native, c.utf8) << c.name;
            EXPECT_EQ(*native, Utf8Text(field->GetValue())) << c.name;
        }
        // A megabyte typed and edited as a note is.
        std::string big;
        while (big.size() < 1024 * 1024) big += "第" + std::to_string(big.size()) + "行 text 😀\n";
        field->ChangeValue(U(big));
        field->AppendText(U("末尾"));
        EXPECT_EQ(Native(field), big + "末尾");
        field->Destroy();
    }
}

// A single-line field and a window that is no text field are read through the toolkit; a rich
// field, where it is read natively, gives the toolkit's text too.
TEST_F(PlatformTextField, OtherWindowsAreLeftToTheToolkit) {
    wxTextCtrl* single = Field(0);
    single->ChangeValue("one line");
    EXPECT_EQ(Native(single), std::nullopt);
    EXPECT_EQ(platform::MultiLineFieldText(reinterpret_cast<uintptr_t>(frame->GetHandle())), std::nullopt);
    EXPECT_EQ(platform::MultiLineFieldText(0), std::nullopt);

    wxTextCtrl* rich = Field(wxTE_MULTILINE | wxTE_RICH2);
    rich->ChangeValue(U("富文本\n第二行 😀"));
    if (const std::optional<std::string> native = Native(rich)) {
        EXPECT_EQ(*native, Utf8Text(rich->GetValue()));
    }
}

#ifdef __WXMSW__
// What the edit control can hold that the toolkit never puts there: its line ends in every mix,
// and lone surrogates, which are left to the toolkit.
TEST_F(PlatformTextField, EditControlLineEndsAndSurrogates) {
    struct Case {
        const char* name;
        const wchar_t* control;
        std::optional<std::string> utf8;
    };
    // clang-format off
    const Case cases[] = {
        {"\\r\\n", L"a\r\nb", "a\nb"},
        {"lone \\r inside and at the end", L"a\rb\r", "a\nb\n"},
        {"\\r\\r\\n is two", L"a\r\r\nb", "a\n\nb"},
        {"\\n\\r is two", L"a\n\rb", "a\n\nb"},
        {"\\r before a pair", L"a\r\xD83D\xDE00", "a\n\xF0\x9F\x98\x80"},
        {"pair", L"\xD83D\xDE00\x4E2D", "\xF0\x9F\x98\x80\xE4\xB8\xAD"},
        {"lone high surrogate", L"a\xD83D" L"b", std::nullopt},
        {"high surrogate at the end", L"a\xD83D", std::nullopt},
        {"lone low surrogate", L"\xDE00", std::nullopt},
        {"pair the wrong way round", L"\xDE00\xD83D", std::nullopt},
    };
    // clang-format on
    wxTextCtrl* field = Field(wxTE_MULTILINE);
    for (const Case& c : cases) {
        SetWindowTextW(static_cast<HWND>(field->GetHandle()), c.control);
        const std::optional<std::string> native = Native(field);
        EXPECT_EQ(native, c.utf8) << c.name;
        if (native) {
            EXPECT_EQ(*native, Utf8Text(field->GetValue())) << c.name;
        }
    }
}
#endif

}  // namespace
