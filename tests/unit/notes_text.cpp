// The notes page's texts and geometry without a window: list rows, the search filter, the proposed
// export name, the exported text, the whole-file writer, and where the glyph, pills and arrow go.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "core/plain_text.h"
#include "core/whole_file.h"
#include "core/wx_text.h"
#include "temp_dir.h"
#include "ui/kit/row_list_box.h"
#include "ui/notes/note_geometry.h"
#include "ui/notes/note_text.h"

namespace {

const DipFn k100 = [](int d) { return ScaleDip(d, 96); };

Note MakeNote(const std::string& title, const std::string& content, const std::string& tags, bool pinned = false) {
    Note note;
    note.title = title;
    note.content = content;
    note.tags = tags;
    note.pinned = pinned;
    note.updated_at = "2026-12-19 08:30:00";
    return note;
}

TEST(NotesText, RowTitleAndMeta) {
    struct Case {
        Note note;
        const char* title;
        const char* meta;
    };
    const Case cases[] = {
        {MakeNote("周报", "", ""), "周报", "更新 2026-12-19 08:30:00"},
        {MakeNote("", "", "", true), "★ 无标题", "更新 2026-12-19 08:30:00"},
        {MakeNote("", "x", ""), "无标题", "更新 2026-12-19 08:30:00  ·  x"},
        {MakeNote("a\tb\r\nc", " \n\t ", "工作, 项目"), "a b  c", "更新 2026-12-19 08:30:00  ·  #工作, 项目"},
        {MakeNote("置顶", "  第一行\r\n第二行\t尾  ", "", true), "★ 置顶",
         "更新 2026-12-19 08:30:00  ·  第一行  第二行 尾"},
        {MakeNote("t", "body", "tag"), "t", "更新 2026-12-19 08:30:00  ·  #tag  ·  body"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteRowTitle(c.note), U(c.title)) << c.title;
        EXPECT_EQ(NoteRowMeta(c.note), U(c.meta)) << c.title;
    }
}

// A row draws only the start of the preview: cut after whole characters, trimmed as the whole
// content would be, white space inside kept and never last.
TEST(NotesText, PreviewCutAfterCharacters) {
    struct Case {
        const char* content;
        size_t maxChars;
        const char* preview;
    };
    const Case cases[] = {
        {"  第一行\r\n第二行  ", 3, "第一行"},
        {"  第一行\r\n第二行  ", 4, "第一行  第"},
        {"  第一行\r\n第二行  ", 100, "第一行  第二行"},
        {"\v\f\t abc \n", 3, "abc"},
        {"ab   \n\t ", 4, "ab"},
        {"ab   cd", 4, "ab   c"},
        {"\n\n", 1, ""},
        {"é€😀x", 3, "é€😀"},
    };
    for (const Case& c : cases) EXPECT_EQ(NotePreview(c.content, c.maxChars), U(c.preview)) << c.content;
    EXPECT_EQ(NoteRowMeta(MakeNote("t", "正文很长", "tag"), 2), U("更新 2026-12-19 08:30:00  ·  #tag  ·  正文"));
}

// What an edit field is given of a stored text: valid UTF-8 as it is, each byte of a broken
// sequence and each NUL as U+FFFD (a native control ends the text at a NUL), also in the list rows.
TEST(NotesText, ShownTextReplacesWhatAFieldCannotHold) {
    struct Case {
        const char* name;
        std::string text;
        const char* shown;
        bool exact;
    };
    const Case cases[] = {
        {"utf8", "会议 Alpha 😀", "会议 Alpha 😀", true},
        {"empty", "", "", true},
        {"nul", std::string("前\0后", 7), "前\xEF\xBF\xBD后", false},
        {"nul only", std::string(1, '\0'), "\xEF\xBF\xBD", false},
        {"bytes", "ab\xFF\xFExy", "ab\xEF\xBF\xBD\xEF\xBF\xBDxy", false},
        {"overlong", "\xC0\xAF/", "\xEF\xBF\xBD\xEF\xBF\xBD/", false},
        {"cut at end", "记\xE4\xBD", "记\xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"surrogate", "\xED\xA0\x80x", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
        // Long ASCII runs are checked eight bytes at a time: what breaks them is found inside a run too.
        {"nul in a run", std::string("abcdefghij\0klmnopqrst", 21), "abcdefghij\xEF\xBF\xBDklmnopqrst", false},
        {"byte in a run", "abcdefghijk\xFFlmnopqrstu", "abcdefghijk\xEF\xBF\xBDlmnopqrstu", false},
        {"utf8 in a run", "abcdefghij会议klmnopqrst\x7F", "abcdefghij会议klmnopqrst\x7F", true},
    };
    for (const Case& c : cases) {
        bool exact = !c.exact;
        EXPECT_EQ(ShownText(c.text, &exact), U(c.shown)) << c.name;
        EXPECT_EQ(exact, c.exact) << c.name;
        EXPECT_EQ(ShowsExactly(c.text), c.exact) << c.name;
    }
    const Note broken = MakeNote("周\xFF报", std::string("正\0文", 7), "\xC3");
    EXPECT_EQ(NoteRowTitle(broken), U("周\xEF\xBF\xBD报"));
    EXPECT_EQ(NoteRowMeta(broken), U("更新 2026-12-19 08:30:00  ·  #\xEF\xBF\xBD  ·  正\xEF\xBF\xBD文"));
}

TEST(NotesText, FilterMatchesTitleContentOrTagsIgnoringAsciiCase) {
    const std::vector<Note> notes = {MakeNote("Weekly REPORT", "", ""), MakeNote("购物", "牛奶 Milk", ""),
                                     MakeNote("plain", "", "工作, 项目"), MakeNote("其他", "", "")};
    struct Case {
        const char* query;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"", {"Weekly REPORT", "购物", "plain", "其他"}},
        {"   ", {"Weekly REPORT", "购物", "plain", "其他"}},
        {"report", {"Weekly REPORT"}},
        {"  MILK ", {"购物"}},
        {"项目", {"plain"}},
        {"weekly report", {"Weekly REPORT"}},  // not split into words
        {"report weekly", {}},
        {"牛", {"购物"}},
        {"缺失", {}},
    };
    std::vector<NoteSearchText> indexed = MakeSearchTexts(notes);
    for (NoteSearchText& text : indexed) IndexSearchText(text);
    for (const Case& c : cases) {
        std::vector<std::string> titles;
        for (size_t i : MatchingNotes(MakeSearchTexts(notes), U(c.query))) titles.push_back(notes[i].title);
        EXPECT_EQ(titles, c.titles) << c.query;
        titles.clear();
        for (size_t i : MatchingNotes(indexed, U(c.query))) titles.push_back(notes[i].title);
        EXPECT_EQ(titles, c.titles) << c.query << " (indexed)";
    }
}

// The characters a note holds, as the index keeps them: each once, wherever they stand. A text
// with bytes that are not UTF-8 is found by the index exactly where it is found without it.
TEST(NotesText, IndexedTextsKnowTheirCharacters) {
    struct Case {
        const char* name;
        const char* content;
        const char* query;
        bool found;
    };
    const Case cases[] = {
        {"ascii", "Plan b", "b", true},
        {"ascii absent", "plan", "x", false},
        {"ascii case", "PLAN", "l", true},
        {"cjk", "会议会议", "议", true},
        {"cjk absent", "会议", "周", false},
        {"two bytes", "café", "é", true},
        {"outside the basic plane", "note 😀", "😀", true},
        {"every character held, not in a row", "议 会", "会议", false},
        {"several characters in a row", "开会议程", "会议", true},
    };
    const auto matches = [](const std::string& content, const char* query, bool indexed) {
        NoteSearchText text = MakeSearchText(MakeNote("", content, ""));
        if (indexed) IndexSearchText(text);
        return MatchesSearch(text, U(query));
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matches(c.content, c.query, false), c.found) << c.name;
        EXPECT_EQ(matches(c.content, c.query, true), c.found) << c.name << " (indexed)";
    }
    for (const char* broken : {"a\xE4会", "\x80周", "会\xFF", "\xC3"}) {
        for (const char* query : {"会", "周", "a", "\xC3"}) {
            EXPECT_EQ(matches(broken, query, true), matches(broken, query, false)) << broken << " / " << query;
        }
    }
}

// A saved note's text made and indexed in small steps, as the idle steps do it, is the text made
// and indexed at once: steps never split a character, a part that is not UTF-8 lowers the whole
// content as the one-go way does, and each step reads about as much as it is given.
TEST(NotesText, TextsMadeInStepsEqualTextsMadeAtOnce) {
    const std::string contents[] = {"Plain ASCII Text " + std::string(40, 'X'), "会议ÄÖ Über 😀 Straße 周报",
                                    "İ and ẞ grow or shrink when lowered",
                                    "a\xE4会 broken \x80 bytes \xFF and a lead at the end \xC3", ""};
    for (const std::string& content : contents) {
        const Note note = MakeNote("Title 标题", content, "Tag 标签");
        NoteSearchText whole = MakeSearchText(note);
        IndexSearchText(whole);
        for (size_t step : {1, 2, 5, 64}) {
            NoteSearchText text = StartSearchText(note);
            for (int guard = 0; !text.made && guard < 1000; ++guard) {
                const size_t read = MakeSearchTextStep(text, content, step);
                EXPECT_GE(read, 1u);
                if (IsValidUtf8(content)) {
                    EXPECT_LE(read, step + 3) << content;
                }
            }
            EXPECT_EQ(text.content, whole.content) << content << " in steps of " << step;
            for (int guard = 0; !text.indexed && guard < 1000; ++guard) IndexSearchTextStep(text, step);
            EXPECT_TRUE(text.indexed);
            EXPECT_EQ(text.ascii[0], whole.ascii[0]) << content;
            EXPECT_EQ(text.ascii[1], whole.ascii[1]) << content;
            EXPECT_EQ(text.otherChars, whole.otherChars) << content << " in steps of " << step;
        }
    }
    // A text whose content is still being made is not read by a search for nothing.
    EXPECT_TRUE(MatchesSearch(StartSearchText(MakeNote("t", std::string(100, 'x'), "")), U("  ")));
    EXPECT_TRUE(IsEmptySearch(U(" \t")));
    EXPECT_FALSE(IsEmptySearch(U(" a ")));
}

// Typing narrows the search among the last matches and taking a character back finds the earlier
// matches again; every step must still find what a search of all notes finds.
TEST(NotesText, SearchNarrowedStepByStepMatchesAFullSearch) {
    const std::vector<NoteSearchText> texts =
        MakeSearchTexts({MakeNote("Report", "", ""), MakeNote("plan", "report draft", ""), MakeNote("x", "", "rep"),
                         MakeNote("会议", "周报 report", ""), MakeNote("other", "", "")});
    // clang-format off
    const char* const steps[] = {"", "r", "re", "rep", "repo", "report", "repo", "rep", " REPORT ", "eport", "port",
                                 "por", "x", "", "会", "会议", "会", "议", "周报 r", "周报", "", "  "};
    // clang-format on
    NoteSearch search;
    for (const char* step : steps) {
        EXPECT_EQ(search.Match(texts, U(step)), MatchingNotes(texts, U(step))) << step;
    }
}

// After the notes change, the search looks at all of them again, for the last query and the
// earlier ones.
TEST(NotesText, SearchForgetsItsMatchesWhenTheNotesChange) {
    std::vector<NoteSearchText> texts = MakeSearchTexts({MakeNote("alpha", "", ""), MakeNote("beta", "", "")});
    NoteSearch search;
    EXPECT_EQ(search.Match(texts, "al"), (std::vector<size_t>{0}));
    EXPECT_EQ(search.Match(texts, "alp"), (std::vector<size_t>{0}));
    texts = MakeSearchTexts({MakeNote("gamma", "", ""), MakeNote("alpine", "", ""), MakeNote("alps", "", "")});
    search.Forget();
    EXPECT_EQ(search.Match(texts, "alp"), (std::vector<size_t>{1, 2}));
    EXPECT_EQ(search.Match(texts, "al"), (std::vector<size_t>{1, 2}));
}

TEST(NotesText, DefaultExportNameIsOnlyAFileName) {
    struct Case {
        const char* title;
        const char* name;
    };
    const Case cases[] = {
        {"周报", "周报.md"},
        {"", "note.md"},
        {"release.notes", "release.md"},
        {"archive.tar.gz", "archive.tar.md"},
        {".hidden", ".hidden.md"},
        {".md", ".md.md"},
        {"v1.2/plan", "v1.2_plan.md"},
        {"..\\..\\evil", ".._.._evil.md"},
        {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h.md"},
        {"tab\there", "tab_here.md"},
        {"/", "_.md"},
    };
    for (const Case& c : cases) EXPECT_EQ(DefaultExportName(c.title), U(c.name)) << c.title;
}

TEST(NotesText, ExportTextByExtension) {
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"/tmp/a.md", "# 标题\n\n正文\n第二行\n"},   {"/tmp/a.MD", "# 标题\n\n正文\n第二行\n"},
        {"/tmp/a.txt", "标题\n\n正文\n第二行\n"},    {"/tmp/a", "标题\n\n正文\n第二行\n"},
        {"/tmp/a.md.bak", "标题\n\n正文\n第二行\n"}, {"/tmp/x.markdown", "标题\n\n正文\n第二行\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExportText(U(c.path), "标题", "正文\n第二行"), c.text) << c.path;
}

TEST(NotesText, WholeFileWriterReplacesAndReportsFailures) {
    TempDir dir;
    const wxString path = dir.File(U("导出.md"));
    ASSERT_TRUE(WriteWholeFile(path, "old content that is longer").Ok());
    ASSERT_TRUE(WriteWholeFile(path, "# 新\n").Ok());
    wxString read;
    ASSERT_TRUE(wxFFile(path, "rb").ReadAll(&read, wxConvUTF8));
    EXPECT_EQ(read, U("# 新\n"));
    EXPECT_TRUE(WriteWholeFile(dir.File("empty.txt"), "").Ok());
    EXPECT_EQ(wxFileName::GetSize(dir.File("empty.txt")), 0u);
    EXPECT_FALSE(WriteWholeFile(dir.File("missing/folder/x.md"), "x").Ok());
    EXPECT_FALSE(WriteWholeFile(dir.Path(), "x").Ok());  // a folder
}

TEST(NotesGeometry, GlyphAtFullSizeAndOffCentre) {
    const NoteGlyphGeometry g = LayOutNoteGlyph(wxSize(56, 56), k100);
    ASSERT_FALSE(g.empty);
    EXPECT_EQ(g.badge, wxRect(1, 1, 54, 54));
    EXPECT_EQ(g.badgeRadius, 16);
    EXPECT_EQ(g.page, wxRect(15, 11, 26, 34));
    EXPECT_EQ(g.pageRadius, 4);
    EXPECT_EQ(g.fold[0], wxPoint(40 - 7, 11));
    EXPECT_EQ(g.fold[2], wxPoint(40, 11 + 7));
    EXPECT_EQ(g.lineWidth, 3);
    EXPECT_EQ(g.lineStartX, 15 + 6);
    EXPECT_EQ(g.lineEndX[0], 40 - 6);
    EXPECT_EQ(g.lineEndX[2], 21 + 8);
    EXPECT_EQ(g.lineY, (std::array<int, 3>{11 + 15, 11 + 23, 11 + 31}));

    const NoteGlyphGeometry wide = LayOutNoteGlyph(wxSize(100, 56), k100);
    EXPECT_EQ(wide.badge, wxRect(23, 1, 54, 54));
    EXPECT_EQ(wide.lineWidth, 3);
    EXPECT_EQ(LayOutNoteGlyph(wxSize(20, 20), k100).lineWidth, 1);  // 0.9 rounds to 1, below 2
    EXPECT_TRUE(LayOutNoteGlyph(wxSize(0, 56), k100).empty);
    EXPECT_TRUE(LayOutNoteGlyph(wxSize(56, 0), k100).empty);
}

TEST(NotesGeometry, RowPillsTitleWidthAndHighlight) {
    const wxRect row(0, 76, 300, 76);
    const RowPill badge = NoteRowBadge(row, wxSize(14, 12), k100);
    EXPECT_EQ(badge.rect, wxRect(299 - 17 - 30, 76 + 13, 30, 22));
    EXPECT_EQ(badge.text, wxPoint(badge.rect.x + 8, 76 + 13 + 5));
    EXPECT_EQ(NoteRowTitleWidth(row, badge, k100), badge.rect.x - 18 - 8);
    const RowPill wider = NoteRowBadge(row, wxSize(40, 12), k100);
    EXPECT_EQ(wider.rect.GetRight(), badge.rect.GetRight());
    EXPECT_EQ(NoteRowTitleWidth(wxRect(0, 0, 60, 76), NoteRowBadge(wxRect(0, 0, 60, 76), wxSize(40, 12), k100), k100),
              20);

    const RowPill latest = VersionRowPill(wxRect(0, 0, 230, 56), wxSize(24, 12), k100);
    EXPECT_EQ(latest.rect, wxRect(229 - 14 - 38, 8, 38, 18));
    EXPECT_EQ(latest.text, wxPoint(latest.rect.x + 7, 8 + 3));

    const wxRect inner = RowHighlightRect(row, k100);
    EXPECT_EQ(inner, wxRect(7, 80, 286, 68));
    EXPECT_EQ(RowAccentBarRect(inner, k100), wxRect(11, 90, 3, 48));
    EXPECT_EQ(RowHighlightRect(wxRect(0, 0, 10, 6), k100), wxRect(5, 3, 0, 0));
}

TEST(NotesGeometry, ToggleArrowPointsTheWayTheListWillGo) {
    const wxRect r(1, 1, 16, 42);
    EXPECT_EQ(ToggleArrow(r, true, k100), (std::array<wxPoint, 3>{wxPoint(6, 19), wxPoint(12, 22), wxPoint(6, 25)}));
    EXPECT_EQ(ToggleArrow(r, false, k100), (std::array<wxPoint, 3>{wxPoint(12, 19), wxPoint(6, 22), wxPoint(12, 25)}));
}

}  // namespace
