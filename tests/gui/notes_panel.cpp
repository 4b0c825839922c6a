// The notes page on a real temporary database: the unsaved-changes prompt on every way of leaving
// a note, saving and versions, history restore, the trash dialog and the export to real files.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "chooser_answers.h"
#include "core/wx_text.h"
#include "gui_test.h"
#include "store/note_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"
#include "ui/kit/card_button.h"
#include "ui/kit/theme.h"
#include "ui/notes/note_controls.h"
#include "ui/notes/note_dialogs.h"
#include "ui/notes/note_editor.h"
#include "ui/notes/note_list_box.h"
#include "ui/notes/note_list_pane.h"
#include "ui/notes/note_text.h"
#include "ui/notes/notes_panel.h"
#include "ui/notes/version_list_box.h"
#include "window_capture.h"

struct NoteDialogsProbe {
    static const std::vector<NoteVersion>& Versions(const NoteHistoryDialog& d) { return d.versions_; }
    static void Select(NoteHistoryDialog& d, int row) {
        d.list_->SetSelection(row);
        d.OnVersionSelected();
    }
    static wxString ShownTitle(const NoteHistoryDialog& d) { return d.titleView_->GetValue(); }
    static bool RestoreEnabled(const NoteHistoryDialog& d) { return d.restore_->IsEnabled(); }
    static wxString Saved(const NoteHistoryDialog& d) { return d.savedLabel_->GetLabelText(); }
    static void Restore(NoteHistoryDialog& d) { d.OnRestore(); }

    static void SelectRow(NoteTrashDialog& d, long row) {
        d.list_->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        d.UpdateButtons();
    }
    static int Rows(const NoteTrashDialog& d) { return d.list_->GetItemCount(); }
    static long SelectedRow(const NoteTrashDialog& d) {
        return d.list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }
    static wxWindow* List(const NoteTrashDialog& d) { return d.list_; }
    static wxString Status(const NoteTrashDialog& d) { return d.status_->GetLabelText(); }
    static bool RestoreEnabled(const NoteTrashDialog& d) { return d.restore_->IsEnabled(); }
    static bool EmptyEnabled(const NoteTrashDialog& d) { return d.emptyTrash_->IsEnabled(); }
    static void Restore(NoteTrashDialog& d) { d.OnRestore(); }
    static void DeleteForever(NoteTrashDialog& d) { d.OnDeleteForever(); }
    static void Empty(NoteTrashDialog& d) { d.OnEmptyTrash(); }
};

namespace {

using Box = wxExpectModal<wxMessageDialog>;

class NotesPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "notes", wxDefaultPosition, wxSize(1000, 640));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void TearDown() override {
        frame->Destroy();
        guitest::PumpQueued(*wxTheApp);
    }

    int64_t Add(const std::string& title, const std::string& content, const std::string& tags = "") {
        Result<Note> note = notes.Create(title, content, tags, false);
        EXPECT_TRUE(note.Ok()) << note.ErrorText();
        return note.Ok() ? note.Value().id : 0;
    }
    NotesPanel& Open() {
        Make();
        frame->Show();
        return *page;
    }
    // The page in the frame, not shown yet.
    NotesPanel& Make() {
        page = new NotesPanel(frame, notes);
        frame->GetSizer()->Add(page, 1, wxEXPAND);
        frame->Layout();
        return *page;
    }
    // The program idles until done holds (false after the timeout).
    static bool IdleUntil(const std::function<bool()>& done) {
        return guitest::PumpUntil([&] {
            wxTheApp->ProcessIdle();
            return done();
        });
    }
    static void IdleSteps(int steps) {
        for (int i = 0; i < steps; ++i) wxTheApp->ProcessIdle();
    }
    // Opens the first note matching the query, as Enter in the search field does.
    void SearchEnter(const char* query) {
        page->ListPane()->SearchField()->SetValue(U(query));
        wxCommandEvent enter(wxEVT_SEARCH, page->ListPane()->SearchField()->GetId());
        enter.SetEventObject(page->ListPane()->SearchField());
        page->ListPane()->SearchField()->ProcessWindowEvent(enter);
    }
    void ClickRow(int64_t id) {
        NoteListBox* list = page->ListPane()->List();
        for (size_t i = 0; i < list->GetItemCount(); ++i) {
            if (list->RowNote(i).id != id) continue;
            page->ListPane()->List()->SetSelection(static_cast<int>(i));
            wxCommandEvent selected(wxEVT_LISTBOX, page->ListPane()->List()->GetId());
            selected.SetEventObject(page->ListPane()->List());
            selected.SetInt(static_cast<int>(i));
            page->ListPane()->List()->ProcessWindowEvent(selected);
            return;
        }
        ADD_FAILURE() << "no row for note " << id;
    }
    std::string StoredContent(int64_t id) { return notes.Get(id).Value().content; }
    int StoredVersion(int64_t id) { return notes.Get(id).Value().version; }

    TestDatabase t;
    NoteRepository notes{t.Db()};
    wxFrame* frame = nullptr;
    NotesPanel* page = nullptr;
};

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// A row measures only the start of a long preview; what it draws must be what the whole content
// gives, in the list's own meta font and at widths from narrow to wide, "&" and characters
// narrower than a pixel (zero-width spaces, combining marks) included.
TEST(NoteListRows, FittedMetaEqualsTheWholeContentEllipsized) {
    const std::string zeroWidthSpace = "\xE2\x80\x8B";
    const std::string combiningAcute = "\xCC\x81";
    const std::string contents[] = {std::string(5000, 'x'),
                                    std::string(3000, 'i') + "tail",
                                    "a" + std::string(2000, ' ') + "b",
                                    "多行\n正文" + std::string(900, ' ') + "尾",
                                    std::string(600, '.') + std::string(600, 'W'),
                                    "short",
                                    "",
                                    std::string(29, 'a') + "&" + std::string(200, 'b'),
                                    "a&&b & c&",
                                    Repeated(zeroWidthSpace, 400) + "and then some words",
                                    Repeated(zeroWidthSpace, 3000) + "x",
                                    "e" + Repeated(combiningAcute, 600) + "and then some words"};
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetFont(MakeRowFonts(*wxNORMAL_FONT).meta);
    Note note;
    note.updated_at = "2026-12-19 08:30:00";
    note.tags = "工作";
    for (const std::string& content : contents) {
        note.content = content;
        for (int width : {20, 90, 116, 200, 240, 700, 1600}) {
            EXPECT_EQ(FittedRowMeta(note, dc, width),
                      wxControl::Ellipsize(NoteRowMeta(note), dc, wxELLIPSIZE_END, width, kRowEllipsizeFlags))
                << content.substr(0, 20) << " at " << width;
        }
    }
    // The two rows that showed almost nothing, and no ellipsis although cut.
    note.tags.clear();
    note.content = std::string(29, 'a') + "&" + std::string(200, 'b');
    const wxString amp = FittedRowMeta(note, dc, 116);
    EXPECT_TRUE(amp.StartsWith(U("更新 2026-12-19")) && amp.EndsWith("...")) << amp;
    note.content = Repeated(zeroWidthSpace, 400) + "and then some words";
    EXPECT_TRUE(FittedRowMeta(note, dc, 200).EndsWith("...")) << FittedRowMeta(note, dc, 200);
}

// The list keeps the fitted texts it measured; the same text at another width is measured anew.
TEST(NoteListRows, FittedTextsAreThoseOfTheirWidth) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetFont(MakeRowFonts(*wxNORMAL_FONT).title);
    const wxString text = U("一个很长的标题 with some words & in it&");
    FittedTexts fitted;
    for (int width : {40, 400, 40, 120, 400, 120}) {
        EXPECT_EQ(fitted.Fit(text, dc, width),
                  wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width, kRowEllipsizeFlags))
            << width;
    }
    EXPECT_NE(fitted.Fit(text, dc, 40), fitted.Fit(text, dc, 400));
    EXPECT_EQ(fitted.Fit(text, dc, 400), text);
}

// The selected version's accent bar ends at 14 DIP; the texts start 4 DIP to its right, as in the
// note list, so the bar never touches the first character.
TEST_F(NotesPanelTest, VersionRowTextsStayClearOfTheAccentBar) {
    auto* list = new VersionListBox(frame);
    frame->GetSizer()->Add(list, 1, wxEXPAND);
    frame->Layout();
    frame->Show();
    NoteVersion version;
    version.version = 12;
    version.saved_at = "2026-12-19 08:30:00";
    list->SetVersions({version, version});
    list->SetSelection(0);
    const wxImage shot = guitest::CaptureClient(list);
    const int row = list->FromDIP(56);
    const int clear = list->FromDIP(18);
    EXPECT_EQ(guitest::CountPixelsNear(shot, wxRect(0, 0, clear, row), ThemeText, 40), 0);
    EXPECT_EQ(guitest::CountPixelsNear(shot, wxRect(0, 0, clear, row), ThemeTextMuted, 20), 0);
    EXPECT_GT(guitest::CountPixelsNear(shot, wxRect(clear, 0, list->FromDIP(60), row), ThemeText, 40), 5);
    EXPECT_GT(guitest::CountPixelsNear(shot, wxRect(clear, 0, list->FromDIP(60), row), ThemeTextMuted, 20), 5);
}

// While the shown page is idle, the rows of every note are fitted, so that a search's first
// rows draw without measuring; nothing is fitted while the page is hidden.
TEST_F(NotesPanelTest, TheRowsGetFittedWhileTheShownListIsIdleAndNotWhileHidden) {
    for (int i = 0; i < 30; ++i) Add("note " + std::to_string(i), i % 3 == 0 ? "会议 " + std::to_string(i) : "x");
    Make();
    IdleSteps(5);
    EXPECT_FALSE(page->ListPane()->RowsPrepared());
    page->ToggleList();
    frame->Show();
    ASSERT_TRUE(IdleUntil([&] { return page->ListPane()->RowsPrepared(); }));
    NoteListBox* list = page->ListPane()->List();
    const size_t fitted = list->FittedCount();
    page->ListPane()->SearchField()->SetValue(U("会"));
    ASSERT_EQ(list->GetItemCount(), 10u);
    list->Update();
    EXPECT_EQ(list->FittedCount(), fitted);
}

// A save while a search is shown lists the saved note by what it holds now, though the query
// stayed the same.
TEST_F(NotesPanelTest, TheSearchGetsReadyWhileTheShownPageIsIdleAndNotWhileHidden) {
    Add("Alpha", "a");
    Add("Beta", "会议");
    Make();
    IdleSteps(5);
    EXPECT_FALSE(page->ListPane()->SearchPrepared());
    frame->Show();
    const auto prepared = [&] { return IdleUntil([&] { return page->ListPane()->SearchPrepared(); }); };
    EXPECT_TRUE(prepared());
    // A saved note's text is read again.
    page->Editor()->TitleField()->SetValue(U("会"));
    ASSERT_TRUE(page->SaveNote());
    EXPECT_FALSE(page->ListPane()->SearchPrepared());
    EXPECT_TRUE(prepared());
    page->ToggleList();
    page->ListPane()->SearchField()->SetValue(U("会"));
    std::vector<std::string> titles;
    for (size_t i = 0; i < page->ListPane()->List()->GetItemCount(); ++i)
        titles.push_back(page->ListPane()->List()->RowNote(i).title);
    EXPECT_EQ(titles, (std::vector<std::string>{"会", "Beta"}));
}

// About a megabyte of lines, as a long note holds it (one line of a megabyte takes a text field
// long to lay out).
std::string Megabyte(const std::string& end) {
    std::string text;
    while (text.size() < 1024 * 1024) text += std::string(99, 'x') + "\n";
    return text + end;
}

uint64_t FileSize(const std::string& path) { return wxFileName::GetSize(wxString::FromUTF8(path)).GetValue(); }

// Saves of a megabyte leave the database file as it was while they fill the log past the mark at
// which it is copied (SQLite's own habit copies it inside the commit that gets there): the
// copying waits until the program is idle, and then the file holds every saved page.
TEST_F(NotesPanelTest, SavesLeaveCopyingTheDatabaseLogToIdleTime) {
    const int64_t id = Add("big", "x");
    NotesPanel& p = Open();
    p.ToggleList();
    ClickRow(id);
    ASSERT_TRUE(t.Db().CheckpointWal());
    const uint64_t before = FileSize(t.Path());
    const uint64_t pageSize = static_cast<uint64_t>(t.Int("PRAGMA page_size;"));
    const uint64_t mark = 32 + Database::kIdleCheckpointPages * (pageSize + 24);
    int saves = 0;
    while (FileSize(t.Path() + "-wal") <= mark && saves < 10) {
        p.Editor()->ContentField()->SetValue(U(Megabyte(std::to_string(saves++))));
        ASSERT_TRUE(p.SaveNote());
        EXPECT_EQ(FileSize(t.Path()), before) << "save " << saves;
    }
    EXPECT_EQ(StoredVersion(id), 1 + saves);
    const auto holdsEveryPage = [&] {
        return FileSize(t.Path()) == static_cast<uint64_t>(t.Int("PRAGMA page_count;")) * pageSize;
    };
    EXPECT_FALSE(holdsEveryPage());
    EXPECT_TRUE(guitest::PumpUntil(holdsEveryPage));
}

// After a save of a megabyte, its search text is lowered and indexed over several idle steps,
// not in the save nor in one step; a search that comes first reads the new text at once.
TEST_F(NotesPanelTest, ASavedMegabyteIsReadForTheSearchInIdleStepsNotInTheSave) {
    const int64_t id = Add("big", "x");
    Add("other", "y");
    NotesPanel& p = Open();
    p.ToggleList();
    ClickRow(id);
    const auto prepared = [&] { return p.ListPane()->SearchPrepared(); };
    ASSERT_TRUE(IdleUntil(prepared));
    const auto listed = [&] {
        std::vector<std::string> titles;
        for (size_t i = 0; i < p.ListPane()->List()->GetItemCount(); ++i)
            titles.push_back(p.ListPane()->List()->RowNote(i).title);
        return titles;
    };

    p.Editor()->ContentField()->SetValue(U(Megabyte("新词")));
    ASSERT_TRUE(p.SaveNote());
    EXPECT_FALSE(prepared());
    IdleSteps(2);
    EXPECT_FALSE(prepared());
    ASSERT_TRUE(IdleUntil(prepared));
    p.ListPane()->SearchField()->SetValue(U("新词"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"big"}));

    p.ListPane()->SearchField()->SetValue(wxString());
    p.Editor()->ContentField()->SetValue(U(Megabyte("另一词")));
    ASSERT_TRUE(p.SaveNote());
    p.ListPane()->SearchField()->SetValue(U("另一词"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"big"}));
    p.ListPane()->SearchField()->SetValue(U("新词"));
    EXPECT_EQ(listed(), (std::vector<std::string>{}));
}

TEST_F(NotesPanelTest, SaveDuringASearchListsTheNoteByItsNewText) {
    Add("Alpha", "a");
    const int64_t beta = Add("Beta", "b");
    NotesPanel& p = Open();
    p.ToggleList();
    p.ListPane()->SearchField()->SetValue("beta");
    ClickRow(beta);
    p.ListPane()->SearchField()->SetValue("alp");  // Beta stays shown, though not listed
    ASSERT_EQ(p.ListPane()->List()->GetItemCount(), 1u);
    p.Editor()->ContentField()->SetValue("now alpine");
    ASSERT_TRUE(p.SaveNote());
    std::vector<std::string> titles;
    for (size_t i = 0; i < p.ListPane()->List()->GetItemCount(); ++i)
        titles.push_back(p.ListPane()->List()->RowNote(i).title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Beta", "Alpha"}));
    EXPECT_EQ(p.ListPane()->CountText(), U("2 / 2 条"));
}

// The form is dirty exactly while it differs from the note as loaded or last saved: a change
// taken back (by hand or by an undo) leaves nothing to save and brings back the status before it.
TEST_F(NotesPanelTest, UnsavedStatusFollowsWhatTheFormShows) {
    const int64_t id = Add("Alpha", "first line\nsecond", "work");
    NotesPanel& p = Open();
    p.ToggleList();
    ClickRow(id);
    ASSERT_EQ(p.CurrentId(), id);
    NoteEditor* editor = p.Editor();
    wxTextCtrl* content = editor->ContentField();
    const auto togglePin = [&] {
        editor->PinnedBox()->SetValue(!editor->PinnedBox()->GetValue());
        wxCommandEvent check(wxEVT_CHECKBOX, editor->PinnedBox()->GetId());
        check.SetEventObject(editor->PinnedBox());
        editor->PinnedBox()->ProcessWindowEvent(check);
    };
    struct Case {
        const char* name;
        std::function<void()> change, takeBack;
    };
    const Case cases[] = {
        {"title", [&] { editor->TitleField()->SetValue("Alphabet"); },
         [&] { editor->TitleField()->SetValue("Alpha"); }},
        {"tags", [&] { editor->TagsField()->SetValue(""); }, [&] { editor->TagsField()->SetValue("work"); }},
        {"content, same length", [&] { content->Replace(0, 1, "F"); }, [&] { content->Replace(0, 1, "f"); }},
        {"content, typed and erased", [&] { content->AppendText("!"); },
         [&] { content->Remove(content->GetLastPosition() - 1, content->GetLastPosition()); }},
        {"pin", togglePin, togglePin},
    };
    for (const wxString& clean : {U("当前版本 v1"), U("已保存为版本 v2")}) {
        ASSERT_EQ(editor->StatusText(), clean);
        for (const Case& c : cases) {
            c.change();
            EXPECT_TRUE(p.IsDirty()) << c.name;
            EXPECT_EQ(editor->StatusText(), U("有未保存的修改 · Ctrl+S 保存")) << c.name;
            c.takeBack();
            EXPECT_FALSE(p.IsDirty()) << c.name;
            EXPECT_EQ(editor->StatusText(), clean) << c.name;
        }
        // Two changes, one taken back: still unsaved.
        editor->TitleField()->SetValue("Beta");
        content->AppendText("?");
        content->Remove(content->GetLastPosition() - 1, content->GetLastPosition());
        EXPECT_TRUE(p.IsDirty());
        editor->TitleField()->SetValue("Alpha");
        EXPECT_FALSE(p.IsDirty());
        if (clean == U("当前版本 v1")) {
            content->AppendText(" and more");
            ASSERT_TRUE(p.SaveNote());
        }
    }
    EXPECT_TRUE(p.SaveNote());
    EXPECT_EQ(editor->StatusText(), U("没有需要保存的修改。"));
    EXPECT_EQ(StoredVersion(id), 2);
    EXPECT_EQ(StoredContent(id), "first line\nsecond and more");
}

// Real Tab presses through the notes page with a stored note open and the list collapsed: every
// stop is a control on screen, in the order they are seen, and what is typed after the first Tab
// lands in the tags field.
TEST_F(NotesPanelTest, TabVisitsTheShownControlsInOrder) {
    const int64_t id = Add("Alpha", "body", "work");
    NotesPanel& p = Open();
    p.ToggleList();
    ClickRow(id);
    p.ToggleList();
    ASSERT_TRUE(p.ListCollapsed());
    ASSERT_EQ(p.CurrentId(), id);
    ASSERT_TRUE(guitest::BringToTop(*frame));
    NoteEditor* editor = p.Editor();
    std::vector<wxWindow*> buttons;  // 删除, 导出, 历史, 保存 in the footer
    for (wxWindow* w : editor->TitleField()->GetParent()->GetChildren()) {
        if (dynamic_cast<CardButton*>(w)) buttons.push_back(w);
    }
    ASSERT_EQ(buttons.size(), 4u);
    wxWindow* toggle = nullptr;
    for (wxWindow* w = editor; w && !toggle; w = w->GetParent()) {
        for (wxWindow* sibling : w->GetChildren()) {
            if (dynamic_cast<SidebarToggle*>(sibling)) toggle = sibling;
        }
    }
    ASSERT_NE(toggle, nullptr);
    const std::vector<wxWindow*> order = {editor->TagsField(),
                                          editor->PinnedBox(),
                                          editor->ContentField(),
                                          buttons[0],
                                          buttons[1],
                                          buttons[2],
                                          buttons[3],
                                          toggle,
                                          editor->TitleField()};

    guitest::RealMouse mouse;  // a click gives the frame the keyboard where a window manager would
    ASSERT_TRUE(mouse.MoveTo(editor->TitleField()->GetScreenRect().GetPosition() + wxPoint(30, 10)));
    ASSERT_TRUE(mouse.Click());
    editor->TitleField()->SetFocus();
    ASSERT_TRUE(guitest::PumpUntil([&] { return editor->TitleField()->HasFocus(); }));
    wxUIActionSimulator sim;
    for (size_t i = 0; i < order.size(); ++i) {
        wxWindow* before = wxWindow::FindFocus();
        ASSERT_TRUE(
            guitest::RepeatInputUntil([&] { sim.Char(WXK_TAB); }, [&] { return wxWindow::FindFocus() != before; }))
            << "Tab " << i << (frame->IsActive() ? ", frame active" : ", frame inactive");
        wxWindow* now = wxWindow::FindFocus();
        ASSERT_EQ(now, order[i]) << "Tab " << i << " went to " << (now ? now->GetClassInfo()->GetClassName() : L"none");
        EXPECT_TRUE(now->IsShownOnScreen()) << i;
        if (i == 0) {
            EXPECT_TRUE(guitest::RepeatInputUntil([&] { sim.Char('q'); },
                                                  [&] { return editor->TagsField()->GetValue().Contains("q"); }));
        }
    }
}

// The trash opens on its first row with the keyboard in the list: 恢复 works at once, and Down
// (a real key press) selects the next row.
TEST_F(NotesPanelTest, TrashOpensOnTheFirstRowAndArrowsMoveIt) {
    for (const char* title : {"One", "Two", "Three"}) ASSERT_TRUE(notes.MoveToTrash(Add(title, "x")).Ok());
    NotesPanel& p = Open();
    ASSERT_TRUE(guitest::BringToTop(*frame));
    NoteTrashDialog dialog(&p, notes);
    bool moved = false;
    dialog.CallAfter([&] {
        EXPECT_EQ(NoteDialogsProbe::SelectedRow(dialog), 0);
        EXPECT_TRUE(NoteDialogsProbe::RestoreEnabled(dialog));
        wxWindow* list = NoteDialogsProbe::List(dialog);
        EXPECT_TRUE(guitest::PumpUntil([&] { return dialog.IsShownOnScreen() && list->HasFocus(); }, 10000));
        moved = guitest::RepeatInputUntil([] { wxUIActionSimulator().Char(WXK_DOWN); },
                                          [&] { return NoteDialogsProbe::SelectedRow(dialog) == 1; }, 3000, 20000);
        EXPECT_TRUE(NoteDialogsProbe::RestoreEnabled(dialog));
        dialog.EndModal(wxID_CLOSE);
    });
    // Longer than the waits inside: the guard must not end the dialog from within one of them.
    guitest::ModalGuard guard(dialog, 60000);
    EXPECT_EQ(dialog.ShowModal(), wxID_CLOSE);
    EXPECT_TRUE(moved);
}

TEST_F(NotesPanelTest, OpensCollapsedOnABlankNewNote) {
    Add("Alpha", "a");
    NotesPanel& p = Open();
    EXPECT_TRUE(p.ListCollapsed());
    EXPECT_EQ(p.CurrentId(), 0);
    EXPECT_FALSE(p.IsDirty());
    EXPECT_EQ(p.Editor()->StatusText(), U("填写标题后按 Ctrl+S 保存"));
    EXPECT_EQ(p.ListPane()->CountText(), U("1 条"));
    EXPECT_TRUE(p.Editor()->TitleField()->IsEnabled());
}

TEST_F(NotesPanelTest, EmptyDatabaseAndUnmatchedSearch) {
    NotesPanel& p = Open();
    EXPECT_EQ(p.ListPane()->CountText(), U("0 条"));
    EXPECT_EQ(p.ListPane()->EmptyListText(), U("还没有记事\n点击上方「新建」开始"));
    {
        wxTEST_DIALOG(p.SaveNote(), Box(wxOK));  // no title
    }
    EXPECT_EQ(notes.ListActive().Value().size(), 0u);
    page->Editor()->TitleField()->SetValue("Shopping");
    EXPECT_TRUE(p.SaveNote());
    page->ListPane()->SearchField()->SetValue("zzz");
    EXPECT_EQ(p.ListPane()->CountText(), U("0 / 1 条"));
    EXPECT_EQ(p.ListPane()->EmptyListText(), U("没有匹配的记事\n尝试其他关键词"));
    EXPECT_EQ(p.CurrentId(), notes.ListActive().Value().front().id);  // typing never changes the editor
}

// Every way of leaving a note with unsaved edits, answered Yes, No or Cancel, and Yes with a save
// that fails (the title emptied).
TEST_F(NotesPanelTest, UnsavedChangesPromptOnEveryWayOut) {
    enum class Way { Select, SearchEnter, NewNote, Trash, Exit };
    enum class Answer { Yes, No, Cancel, YesFailing };
    const char* wayNames[] = {"select", "search enter", "new note", "trash", "exit"};
    const char* answerNames[] = {"yes", "no", "cancel", "yes with a failing save"};
    for (Way way : {Way::Select, Way::SearchEnter, Way::NewNote, Way::Trash, Way::Exit}) {
        for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel, Answer::YesFailing}) {
            SCOPED_TRACE(std::string(wayNames[int(way)]) + ", " + answerNames[int(answer)]);
            t.Exec("DELETE FROM note_history; DELETE FROM notes;");
            const int64_t alpha = Add("Alpha", "a");
            const int64_t beta = Add("Beta", "b");
            if (page) page->Destroy();
            Open();
            page->ToggleList();
            SearchEnter("Alpha");
            page->ListPane()->SearchField()->SetValue(wxString());
            ASSERT_EQ(page->CurrentId(), alpha);
            page->Editor()->ContentField()->SetValue("edited");
            if (answer == Answer::YesFailing) page->Editor()->TitleField()->SetValue("  ");
            ASSERT_TRUE(page->IsDirty());

            wxTestingModalHook hook;
            const Box question(answer == Answer::Cancel ? wxCANCEL : answer == Answer::No ? wxNO : wxYES);
            const Box warning(wxOK);
            const wxExpectDismissableModal<NoteTrashDialog> trash(wxID_CLOSE);
            hook.AddExpectation(question);
            if (answer == Answer::YesFailing) hook.AddExpectation(warning);
            const bool goesOn = answer == Answer::Yes || answer == Answer::No;
            if (way == Way::Trash && goesOn) hook.AddExpectation(trash);
            bool result = true;
            switch (way) {
                case Way::Select: ClickRow(beta); break;
                case Way::SearchEnter: SearchEnter("Beta"); break;
                case Way::NewNote: result = page->NewNote(); break;
                case Way::Trash: page->ShowTrash(); break;
                case Way::Exit: result = page->ConfirmLeave(); break;
            }
            hook.CheckUnmetExpectations();

            EXPECT_EQ(StoredContent(alpha), answer == Answer::Yes ? "edited" : "a");
            EXPECT_EQ(StoredVersion(alpha), answer == Answer::Yes ? 2 : 1);
            if (!goesOn) {
                EXPECT_EQ(page->CurrentId(), alpha);
                EXPECT_TRUE(page->IsDirty());
                EXPECT_EQ(page->Editor()->ContentField()->GetValue(), "edited");
                if (way == Way::Select) {
                    EXPECT_EQ(page->ListPane()->List()->GetSelection(), 1);  // Beta is listed first
                }
                if (way == Way::NewNote || way == Way::Exit) {
                    EXPECT_FALSE(result);
                }
                continue;
            }
            // Leaving the program with No keeps the edits in the page, unsaved, as it goes.
            EXPECT_EQ(page->IsDirty(), way == Way::Exit && answer == Answer::No);
            switch (way) {
                case Way::Select:
                case Way::SearchEnter:
                    EXPECT_EQ(page->CurrentId(), beta);
                    EXPECT_EQ(page->Editor()->ContentField()->GetValue(), "b");
                    break;
                case Way::NewNote:
                    EXPECT_TRUE(result);
                    EXPECT_EQ(page->CurrentId(), 0);
                    EXPECT_EQ(page->Editor()->TitleField()->GetValue(), "");
                    break;
                case Way::Trash:
                    EXPECT_EQ(page->CurrentId(), alpha);
                    EXPECT_EQ(page->Editor()->ContentField()->GetValue(), U(StoredContent(alpha)));
                    break;
                case Way::Exit: EXPECT_TRUE(result); break;
            }
        }
    }
}

TEST_F(NotesPanelTest, SavesMakeVersionsOnlyWhenSomethingChanged) {
    NotesPanel& p = Open();
    p.Editor()->TitleField()->SetValue(U("  周报  "));
    p.Editor()->ContentField()->SetValue(U("  正文  "));
    p.Editor()->TagsField()->SetValue(U("  工作 "));
    ASSERT_TRUE(p.SaveNote());
    const int64_t id = p.CurrentId();
    ASSERT_NE(id, 0);
    EXPECT_EQ(p.Editor()->StatusText(), U("已保存为版本 v1"));
    EXPECT_EQ(p.Editor()->TitleField()->GetValue(), U("周报"));
    EXPECT_EQ(p.Editor()->TagsField()->GetValue(), U("工作"));
    EXPECT_EQ(StoredContent(id), "  正文  ");

    EXPECT_TRUE(p.SaveNote());
    EXPECT_EQ(p.Editor()->StatusText(), U("没有需要保存的修改。"));
    p.Editor()->ContentField()->AppendText("x");
    p.Editor()->ContentField()->Remove(p.Editor()->ContentField()->GetLastPosition() - 1,
                                       p.Editor()->ContentField()->GetLastPosition());
    EXPECT_FALSE(p.IsDirty());
    EXPECT_TRUE(p.SaveNote());
    EXPECT_EQ(p.Editor()->StatusText(), U("没有需要保存的修改。"));
    p.Editor()->PinnedBox()->SetValue(true);
    wxCommandEvent check(wxEVT_CHECKBOX, p.Editor()->PinnedBox()->GetId());
    check.SetEventObject(p.Editor()->PinnedBox());
    p.Editor()->PinnedBox()->ProcessWindowEvent(check);
    EXPECT_EQ(p.Editor()->StatusText(), U("有未保存的修改 · Ctrl+S 保存"));
    EXPECT_TRUE(p.SaveNote());
    EXPECT_EQ(p.Editor()->StatusText(), U("已保存为版本 v2"));
    EXPECT_EQ(notes.ListVersions(id).Value().size(), 2u);
}

// A restored or imported note can hold bytes a field can't show (not UTF-8, a NUL): the page shows
// them as U+FFFD and says so, and a save keeps every text the user left alone byte for byte.
TEST_F(NotesPanelTest, TextAFieldCannotHoldIsSavedAsStoredUnlessEdited) {
    const std::string title = "计划\xFF";
    const std::string content("第一行\0第二行\xC3\xA9\xFE", 22);
    const int64_t id = Add(title, content);
    NotesPanel& p = Open();
    ClickRow(id);
    ASSERT_EQ(p.CurrentId(), id);
    EXPECT_EQ(p.Editor()->TitleField()->GetValue(), U("计划\xEF\xBF\xBD"));
    EXPECT_EQ(p.Editor()->ContentField()->GetValue(), U("第一行\xEF\xBF\xBD第二行é\xEF\xBF\xBD"));
    EXPECT_EQ(p.Editor()->StatusText(), U("当前版本 v1 · 含无法显示的字符，已原样保留"));

    p.Editor()->TagsField()->SetValue(U("工作"));
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(StoredVersion(id), 2);
    EXPECT_EQ(StoredContent(id), content);
    EXPECT_EQ(notes.Get(id).Value().title, title);
    EXPECT_EQ(notes.Get(id).Value().tags, "工作");
    EXPECT_EQ(p.Editor()->StatusText(), U("已保存为版本 v2 · 含无法显示的字符，已原样保留"));

    // Typed and taken back: what the field shows is unchanged, so is the stored text.
    p.Editor()->ContentField()->AppendText("x");
    p.Editor()->ContentField()->Remove(p.Editor()->ContentField()->GetLastPosition() - 1,
                                       p.Editor()->ContentField()->GetLastPosition());
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(StoredVersion(id), 2);
    EXPECT_EQ(StoredContent(id), content);

    // An edit saves what the field holds; the title, left alone, keeps its bytes.
    p.Editor()->ContentField()->AppendText("!");
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(StoredVersion(id), 3);
    EXPECT_EQ(StoredContent(id), "第一行\xEF\xBF\xBD第二行é\xEF\xBF\xBD!");
    EXPECT_EQ(notes.Get(id).Value().title, title);
}

// A save puts the note where listing the store again would, through the search filter, and leaves
// the content field's text and caret as they were.
TEST_F(NotesPanelTest, SavePlacesTheNoteAsTheStoreListsIt) {
    const int64_t pinned = Add("Pinned", "p");
    const int64_t alpha = Add("Alpha", "a");
    const int64_t beta = Add("Beta", "b", "alpha");
    const int64_t gamma = Add("Gamma", "alpha here");
    notes.Update(pinned, "Pinned", "p", "", true);
    t.Exec("UPDATE notes SET updated_at = '2024-01-01 10:00:00';");
    NotesPanel& p = Open();
    p.ToggleList();
    const auto rowIds = [&] {
        std::vector<int64_t> ids;
        for (size_t i = 0; i < p.ListPane()->List()->GetItemCount(); ++i)
            ids.push_back(p.ListPane()->List()->RowNote(i).id);
        return ids;
    };
    const auto storedIds = [&](const std::vector<int64_t>& keep) {
        std::vector<int64_t> ids;
        for (const Note& n : notes.ListActive().Value()) {
            if (std::find(keep.begin(), keep.end(), n.id) != keep.end()) ids.push_back(n.id);
        }
        return ids;
    };
    EXPECT_EQ(rowIds(), (std::vector<int64_t>{pinned, gamma, beta, alpha}));

    ClickRow(beta);
    p.Editor()->ContentField()->SetValue("b\nsecond line");
    p.Editor()->ContentField()->SetInsertionPoint(3);
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(rowIds(), storedIds({pinned, alpha, beta, gamma}));
    EXPECT_EQ(rowIds()[1], beta);
    EXPECT_EQ(p.ListPane()->List()->RowNote(1).version, 2);
    EXPECT_EQ(p.ListPane()->List()->GetSelection(), 1);
    EXPECT_EQ(p.Editor()->ContentField()->GetValue(), "b\nsecond line");
    EXPECT_EQ(p.Editor()->ContentField()->GetInsertionPoint(), 3);

    p.ListPane()->SearchField()->SetValue("alpha");
    SearchEnter("alpha");
    ASSERT_EQ(p.CurrentId(), beta);
    p.Editor()->PinnedBox()->SetValue(true);
    wxCommandEvent check(wxEVT_CHECKBOX, p.Editor()->PinnedBox()->GetId());
    check.SetEventObject(p.Editor()->PinnedBox());
    p.Editor()->PinnedBox()->ProcessWindowEvent(check);
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(rowIds(), storedIds({alpha, beta, gamma}));
    EXPECT_EQ(rowIds().front(), beta);
    EXPECT_EQ(p.ListPane()->CountText(), U("3 / 4 条"));
    EXPECT_EQ(p.Editor()->StatusText(), U("已保存为版本 v3"));
}

// A save that leaves the note in its place changes its row alone, under the search too; one that
// takes the note out of the search's matches takes its row away.
TEST_F(NotesPanelTest, SavedNoteKeepsOrLeavesItsRowUnderTheSearch) {
    const int64_t older = Add("Older", "alpha one");
    const int64_t newer = Add("Newer", "alpha two");
    t.Exec("UPDATE notes SET updated_at = '2024-01-01 10:00:00' WHERE id = " + std::to_string(older) + ";");
    NotesPanel& p = Open();
    p.ToggleList();
    const auto rowIds = [&] {
        std::vector<int64_t> ids;
        for (size_t i = 0; i < p.ListPane()->List()->GetItemCount(); ++i) {
            ids.push_back(p.ListPane()->List()->RowNote(i).id);
        }
        return ids;
    };
    SearchEnter("alpha");
    ASSERT_EQ(p.CurrentId(), newer);

    p.Editor()->ContentField()->SetValue("alpha two, edited");
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(rowIds(), (std::vector<int64_t>{newer, older}));
    EXPECT_EQ(p.ListPane()->List()->RowNote(0).version, 2);
    EXPECT_EQ(p.ListPane()->List()->RowNote(0).content, "alpha two, edited");
    EXPECT_EQ(p.ListPane()->List()->GetSelection(), 0);
    EXPECT_EQ(p.ListPane()->CountText(), U("2 / 2 条"));

    p.Editor()->ContentField()->SetValue("no longer found");
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(rowIds(), (std::vector<int64_t>{older}));
    EXPECT_EQ(p.ListPane()->CountText(), U("1 / 2 条"));
    EXPECT_EQ(p.CurrentId(), newer);

    // Found again by its title: the rows are those of the store, with the version just saved.
    p.Editor()->TitleField()->SetValue("Newer alpha");
    ASSERT_TRUE(p.SaveNote());
    EXPECT_EQ(rowIds(), (std::vector<int64_t>{newer, older}));
    EXPECT_EQ(p.ListPane()->List()->RowNote(0).version, 4);
    EXPECT_EQ(p.ListPane()->List()->GetSelection(), 0);
    EXPECT_EQ(p.ListPane()->CountText(), U("2 / 2 条"));
}

TEST_F(NotesPanelTest, HistoryRestoreWritesTheVersionBackAsANewOne) {
    const int64_t id = Add("v1 title", "one", "tag");
    notes.Update(id, "v2 title", "two", "tag", false);
    notes.Update(id, "v3 title", "three", "tag", true);
    NotesPanel& p = Open();
    p.ToggleList();
    SearchEnter("v3");
    ASSERT_EQ(p.CurrentId(), id);

    NoteHistoryDialog dialog(&p, notes, id, U("v3 title"));
    EXPECT_EQ(dialog.GetTitle(), U("历史版本 - v3 title"));
    ASSERT_EQ(NoteDialogsProbe::Versions(dialog).size(), 3u);
    EXPECT_EQ(NoteDialogsProbe::ShownTitle(dialog), "v3 title");
    EXPECT_FALSE(NoteDialogsProbe::RestoreEnabled(dialog));  // the newest is what the note holds
    NoteDialogsProbe::Select(dialog, 2);
    EXPECT_EQ(NoteDialogsProbe::ShownTitle(dialog), "v1 title");
    EXPECT_TRUE(NoteDialogsProbe::RestoreEnabled(dialog));
    NoteDialogsProbe::Select(dialog, 0);
    EXPECT_FALSE(NoteDialogsProbe::RestoreEnabled(dialog));
    NoteDialogsProbe::Select(dialog, 2);
    { wxTEST_DIALOG(NoteDialogsProbe::Restore(dialog), Box(wxNO)); }
    EXPECT_FALSE(dialog.SelectedVersion());

    // Through the page: edits answered No stay while the dialog closes without a choice.
    p.Editor()->ContentField()->SetValue("unsaved");
    { wxTEST_DIALOG(p.ShowHistory(), Box(wxNO), wxExpectDismissableModal<NoteHistoryDialog>(wxID_CANCEL)); }
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(p.Editor()->ContentField()->GetValue(), "unsaved");
    EXPECT_EQ(StoredVersion(id), 3);

    // A restore from the dialog: version 1's title and content, the stored tags and pin, version 4.
    class PickOldest : public wxExpectModalBase<NoteHistoryDialog, PickOldest> {
    protected:
        int OnInvoked(NoteHistoryDialog* d) const override {
            NoteDialogsProbe::Select(*d, 2);
            wxTEST_DIALOG(NoteDialogsProbe::Restore(*d), Box(wxYES));
            return d->SelectedVersion() ? wxID_OK : wxID_CANCEL;
        }
    };
    { wxTEST_DIALOG(p.ShowHistory(), Box(wxNO), PickOldest()); }
    const Note stored = notes.Get(id).Value();
    EXPECT_EQ(stored.version, 4);
    EXPECT_EQ(stored.title, "v1 title");
    EXPECT_EQ(stored.content, "one");
    EXPECT_TRUE(stored.pinned);
    EXPECT_FALSE(p.IsDirty());
    EXPECT_EQ(p.Editor()->ContentField()->GetValue(), "one");
    EXPECT_EQ(p.Editor()->StatusText(), U("已恢复版本 v1 并保存为新版本。"));
}

TEST_F(NotesPanelTest, TrashRestoresDeletesAndEmpties) {
    const int64_t a = Add("", "untitled");
    const int64_t b = Add("Beta", "b");
    const int64_t c = Add("Gamma", "c");
    for (int64_t id : {a, b, c}) ASSERT_TRUE(notes.MoveToTrash(id).Ok());
    NotesPanel& p = Open();
    NoteTrashDialog dialog(&p, notes);
    EXPECT_EQ(NoteDialogsProbe::Rows(dialog), 3);
    EXPECT_EQ(NoteDialogsProbe::Status(dialog), U("共 3 条已删除记事。"));
    EXPECT_EQ(NoteDialogsProbe::SelectedRow(dialog), 0);
    EXPECT_TRUE(NoteDialogsProbe::RestoreEnabled(dialog));

    // Rows are the latest deleted first (ties by the larger id): Gamma, Beta, untitled.
    NoteDialogsProbe::SelectRow(dialog, 1);
    EXPECT_TRUE(NoteDialogsProbe::RestoreEnabled(dialog));
    NoteDialogsProbe::Restore(dialog);
    EXPECT_EQ(NoteDialogsProbe::Status(dialog), U("记事已恢复。"));
    EXPECT_TRUE(notes.Get(b).Value().deleted_at.empty());
    // The row that took the restored one's place is selected: untitled.
    EXPECT_EQ(NoteDialogsProbe::SelectedRow(dialog), 1);
    EXPECT_TRUE(NoteDialogsProbe::RestoreEnabled(dialog));

    { wxTEST_DIALOG(NoteDialogsProbe::DeleteForever(dialog), Box(wxNO)); }
    EXPECT_EQ(NoteDialogsProbe::Rows(dialog), 2);
    { wxTEST_DIALOG(NoteDialogsProbe::DeleteForever(dialog), Box(wxYES)); }
    EXPECT_EQ(NoteDialogsProbe::Status(dialog), U("记事已永久删除。"));
    EXPECT_FALSE(notes.Get(a).Ok());
    { wxTEST_DIALOG(NoteDialogsProbe::Empty(dialog), Box(wxYES)); }
    EXPECT_EQ(NoteDialogsProbe::Status(dialog), U("回收站已清空。"));
    EXPECT_FALSE(notes.Get(c).Ok());
    EXPECT_FALSE(NoteDialogsProbe::EmptyEnabled(dialog));
    {
        wxTestingModalHook noBoxes;  // nothing to empty: no question
        NoteDialogsProbe::Empty(dialog);
        noBoxes.CheckUnmetExpectations();
    }
    EXPECT_EQ(notes.ListActive().Value().size(), 1u);
}

TEST_F(NotesPanelTest, DeleteMovesTheNoteToTheTrashAfterAsking) {
    const int64_t id = Add("Alpha", "a");
    NotesPanel& p = Open();
    p.ToggleList();
    SearchEnter("Alpha");
    { wxTEST_DIALOG(p.DeleteNote(), Box(wxNO)); }
    EXPECT_TRUE(notes.Get(id).Value().deleted_at.empty());
    { wxTEST_DIALOG(p.DeleteNote(), Box(wxYES)); }
    EXPECT_FALSE(notes.Get(id).Value().deleted_at.empty());
    EXPECT_EQ(p.CurrentId(), 0);
    EXPECT_EQ(p.Editor()->StatusText(), U("已移入回收站，可在「回收站」中恢复。"));
    EXPECT_FALSE(p.Editor()->TitleField()->IsEnabled());
}

TEST_F(NotesPanelTest, ExportWritesTheStoredNoteToRealFiles) {
    TempDir dir;
    const int64_t id = Add("周报.draft", "第一行\n第二行");
    NotesPanel& p = Open();
    {
        wxTEST_DIALOG(p.ExportNote(), Box(wxOK));  // a new note has nothing stored
    }
    p.ToggleList();
    SearchEnter("周报");
    ASSERT_EQ(p.CurrentId(), id);
    p.Editor()->ContentField()->SetValue("unsaved edits are not exported");
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {{"a.MD", "# 周报.draft\n\n第一行\n第二行\n"}, {"b.txt", "周报.draft\n\n第一行\n第二行\n"}};
    for (const Case& c : cases) {
        // An existing file, which the export replaces.
        const wxString path = dir.File(c.name);
        ASSERT_TRUE(wxFFile(path, "wb").Write(wxString("old old old old")));
        {
            ChooserAnswers chosen({path});
            p.ExportNote();
            EXPECT_EQ(chosen.Request().title, U("导出记事"));
            EXPECT_EQ(chosen.Request().name, U("周报.md"));
            EXPECT_EQ(chosen.Request().style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        }
        EXPECT_EQ(ReadText(path), c.text) << c.name;
        EXPECT_EQ(p.Editor()->StatusText(), U("已导出：") + path);
    }
    // The file chosen is the one written, also in another folder than the one the chooser showed
    // and with a file of that name there, which stays as it was.
    WriteText(dir.File("c.md"), "someone else's file");
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("elsewhere")));
    const wxString elsewhere = wxFileName(dir.File("elsewhere"), "c.md").GetFullPath();
    {
        ChooserAnswers chosen({elsewhere});
        p.ExportNote();
    }
    EXPECT_EQ(ReadText(elsewhere), cases[0].text);
    EXPECT_EQ(ReadText(dir.File("c.md")), "someone else's file");
    EXPECT_EQ(p.Editor()->StatusText(), U("已导出：") + elsewhere);
    // A cancelled chooser writes nothing.
    {
        ChooserAnswers chosen({std::nullopt});
        p.ExportNote();
    }
    EXPECT_EQ(p.Editor()->StatusText(), U("已导出：") + elsewhere);
    // A folder cannot be written as a file: the failure is reported, the edits stay.
    const wxString folder = dir.File("folder.md");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    {
        ChooserAnswers chosen({folder});
        wxTEST_DIALOG(p.ExportNote(), Box(wxOK));
    }
    EXPECT_TRUE(p.IsDirty());
}

TEST_F(NotesPanelTest, ShortcutsNeedCtrlWithoutAlt) {
    Add("Alpha", "a");
    NotesPanel& p = Open();
    const auto key = [](int code, bool ctrl, bool alt, bool shift) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(ctrl);
        event.SetAltDown(alt);
        event.SetShiftDown(shift);
        return event;
    };
    EXPECT_FALSE(p.HandleShortcut(key('S', false, false, false)));
    EXPECT_FALSE(p.HandleShortcut(key('S', true, true, false)));
    EXPECT_FALSE(p.HandleShortcut(key('Q', true, false, false)));
    {
        wxTEST_DIALOG(EXPECT_TRUE(p.HandleShortcut(key('S', true, false, true))), Box(wxOK));  // no title
    }
    ASSERT_TRUE(p.ListCollapsed());
    EXPECT_TRUE(p.HandleShortcut(key('F', true, false, false)));
    EXPECT_FALSE(p.ListCollapsed());
    p.Editor()->TitleField()->SetValue("draft");
    { wxTEST_DIALOG(EXPECT_TRUE(p.HandleShortcut(key('N', true, false, false))), Box(wxNO)); }
    EXPECT_EQ(p.Editor()->TitleField()->GetValue(), "");
}

}  // namespace
