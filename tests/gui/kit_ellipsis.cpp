// Shortening texts with fewer measurings: the same text and extent as the toolkit's end
// ellipsizing, for every kind of text and width.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "ui/kit/ellipsis.h"

namespace {

struct Case {
    const char* name;
    const char* text;
};

// clang-format off
const Case kCases[] = {
    {"latin",          "Visual Studio Code"},
    {"long latin",     "A very long application name indeed"},
    {"chinese",        "音乐播放器"},
    {"mixed",          "★ 浏览器 Browser"},
    {"ampersand",      "Tom & Jerry"},
    {"one character",  "x"},
    {"empty",          ""},
    {"tab",            "Git\tBash"},
    {"trailing blanks", "Terminal   "},
    {"leading blanks", "   Terminal"},
    {"two lines",      "first line\nsecond line"},
};
// clang-format on

}  // namespace

TEST(KitEllipsis, ShortensExactlyAsTheToolkitDoes) {
    wxBitmap bitmap(400, 40);
    wxMemoryDC dc(bitmap);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.MakeBold();
    dc.SetFont(font);
    const int ellipsisWidth = dc.GetTextExtent("...").x;
    ASSERT_GT(ellipsisWidth, 0);
    for (const Case& c : kCases) {
        const wxString text = wxString::FromUTF8(c.text);
        const int full = dc.GetTextExtent(text).x;
        for (int width : {-1, 0, 1, ellipsisWidth, ellipsisWidth + 3, full / 3, full / 2, full - 1, full, full + 20}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            const wxString expected =
                wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_EXPAND_TABS);
            wxSize extent;
            EXPECT_EQ(EllipsizeTextEnd(dc, text, width, ellipsisWidth, extent), expected);
            EXPECT_EQ(extent, dc.GetTextExtent(expected));
            // Told whole from its extent only where the toolkit, mnemonics or not, leaves it whole.
            if (FitsUnshortened(dc, text, width, extent)) {
                EXPECT_EQ(expected, text);
                EXPECT_EQ(wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, wxELLIPSIZE_FLAGS_DEFAULT), text);
                EXPECT_EQ(extent, dc.GetTextExtent(text));
            }
        }
    }
    wxSize unused;
    EXPECT_TRUE(FitsUnshortened(dc, "Terminal", 1000, unused));
    for (const char* text : {"Tom & Jerry", "Terminal   ", "Git\tBash", "two\nlines"}) {
        EXPECT_FALSE(FitsUnshortened(dc, text, 1000, unused)) << text;
    }

    wxSize extent;
    EXPECT_EQ(EllipsizeTextEnd(dc, "Visual Studio Code", 1000, ellipsisWidth, extent), "Visual Studio Code");
    EXPECT_TRUE(EllipsizeTextEnd(dc, "Visual Studio Code", ellipsisWidth * 3, ellipsisWidth, extent).EndsWith("..."));
    // A DC that cannot measure "..." leaves the text as it is.
    EXPECT_EQ(EllipsizeTextEnd(dc, "Terminal   ", 5, 0, extent), "Terminal   ");
}
