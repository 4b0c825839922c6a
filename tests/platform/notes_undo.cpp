// The notes page's undo with the native fields and real key presses: Ctrl+Z takes back what was
// typed since the note was opened or last saved, never more, and the page then has nothing to save.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/wx_text.h"
#include "gui_test.h"
#include "store/note_repository.h"
#include "store_fixture.h"
#include "ui/notes/note_editor.h"
#include "ui/notes/note_list_box.h"
#include "ui/notes/note_list_pane.h"
#include "ui/notes/notes_panel.h"

namespace {

class NotesUndo : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef __WXMSW__
        GTEST_SKIP() << "GTK 3's text fields keep no undo";
#endif
        frame = new wxFrame(nullptr, wxID_ANY, "notes", wxPoint(0, 0), wxSize(900, 600));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    void TearDown() override {
        if (frame) frame->Destroy();
    }

    // Opens the note through its list row, as a click does.
    void Open(NotesPanel& page, int64_t id) {
        if (page.ListCollapsed()) page.ToggleList();
        NoteListBox* list = page.ListPane()->List();
        for (size_t i = 0; i < list->GetItemCount(); ++i) {
            if (list->RowNote(i).id != id) continue;
            list->SetSelection(static_cast<int>(i));
            wxCommandEvent selected(wxEVT_LISTBOX, list->GetId());
            selected.SetEventObject(list);
            selected.SetInt(static_cast<int>(i));
            list->ProcessWindowEvent(selected);
        }
        ASSERT_EQ(page.CurrentId(), id);
    }
    // Types text at the end of the field, a key at a time (one run, which an undo takes back whole).
    void Type(wxTextCtrl* field, const char* text) {
        field->SetFocus();
        ASSERT_TRUE(guitest::PumpUntil([&] { return field->HasFocus(); }));
        field->SetInsertionPointEnd();
        for (const char* c = text; *c; ++c) {
            const wxString wanted = field->GetValue() + *c;
            ASSERT_TRUE(guitest::RepeatInputUntil([&] { sim.Char(*c); }, [&] { return field->GetValue() == wanted; }));
        }
    }
    // One Ctrl+Z (a second would take the undo back), then the field's text once it changed.
    wxString Undo(wxTextCtrl* field) {
        const wxString before = field->GetValue();
        EXPECT_TRUE(guitest::RepeatInputUntil([&] { sim.Char('Z', wxMOD_CONTROL); },
                                              [&] { return field->GetValue() != before; }));
        // Typing goes on once Ctrl is up again (under wine its release can come late).
        EXPECT_TRUE(guitest::PumpUntil([] { return !wxGetKeyState(WXK_CONTROL); }));
        return field->GetValue();
    }

    TestDatabase t;
    NoteRepository notes{t.Db()};
    wxFrame* frame = nullptr;
    wxUIActionSimulator sim;
};

TEST_F(NotesUndo, UndoGoesBackToTheLoadOrTheLastSaveOnly) {
    const int64_t a = notes.Create("Alpha", "alpha body", "", false).Value().id;
    const int64_t b = notes.Create("Beta", "beta body", "", false).Value().id;
    auto* page = new NotesPanel(frame, notes);
    frame->GetSizer()->Add(page, 1, wxEXPAND);
    frame->Layout();
    ASSERT_TRUE(guitest::BringToTop(*frame));
    guitest::RealMouse mouse;  // a click gives the frame the keyboard where a window manager would
    wxTextCtrl* title = page->Editor()->TitleField();
    ASSERT_TRUE(mouse.MoveTo(title->GetScreenRect().GetPosition() + wxPoint(30, 10)));
    ASSERT_TRUE(mouse.Click());
    wxTextCtrl* content = page->Editor()->ContentField();

    for (const int64_t id : {a, b}) {  // the second also after switching notes
        Open(*page, id);
        const wxString loaded = content->GetValue();
        Type(content, "xy");
        EXPECT_TRUE(page->IsDirty());
        EXPECT_EQ(Undo(content), loaded);
        EXPECT_FALSE(page->IsDirty());
        EXPECT_EQ(page->Editor()->StatusText(), U("当前版本 v1"));
    }

    // Typed before the save, right where the typing after it goes on: an edit control joins the
    // two into one undo (and keeps the text of the last undo to put back), unless the save ends it.
    Type(content, "pq");
    Type(title, "1");
    ASSERT_TRUE(page->SaveNote());
    Type(content, " more");
    EXPECT_EQ(Undo(content), "beta bodypq");
    EXPECT_FALSE(page->IsDirty());
    EXPECT_EQ(page->Editor()->StatusText(), U("已保存为版本 v2"));
    // The title's undo starts at the save too.
    Type(title, "q");
    EXPECT_EQ(Undo(title), "Beta1");
}

}  // namespace
