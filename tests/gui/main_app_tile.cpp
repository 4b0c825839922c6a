// The tiles' own shortening of names: the same text and extent as the toolkit's end ellipsizing,
// for every kind of name and width.
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "ui/main/app_tile.h"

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

TEST(AppTileText, ShortensNamesExactlyAsTheToolkitDoes) {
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
            EXPECT_EQ(EllipsizeTileText(dc, text, width, ellipsisWidth, extent), expected);
            EXPECT_EQ(extent, dc.GetTextExtent(expected));
        }
    }

    wxSize extent;
    EXPECT_EQ(EllipsizeTileText(dc, "Visual Studio Code", 1000, ellipsisWidth, extent), "Visual Studio Code");
    EXPECT_TRUE(EllipsizeTileText(dc, "Visual Studio Code", ellipsisWidth * 3, ellipsisWidth, extent).EndsWith("..."));
    // A DC that cannot measure "..." leaves the text as it is.
    EXPECT_EQ(EllipsizeTileText(dc, "Terminal   ", 5, 0, extent), "Terminal   ");
}
