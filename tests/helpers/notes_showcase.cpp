// Opens the main window on the notes page in one of its states, for looking at it (and taking
// screenshots) on each build. Not shipped.
//
//   notes_showcase notes|empty|collapsed|unsaved|saved|history|trash|unreadable|delete|cut [--quit-after=MS]
// saved: the weekly report edited and saved twice, as the list and the editor show it then.
// unreadable: a note whose stored text is not all UTF-8 and holds a NUL, as an import can bring;
// delete: the delete question for a note whose title holds "&"; cut: notes whose previews are cut
// after a "&" and after zero-width spaces.
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "showcase_store.h"
#include "ui/main/main_frame.h"
#include "ui/notes/note_editor.h"
#include "ui/notes/note_list_pane.h"
#include "ui/notes/notes_panel.h"

namespace {

class ShowcaseApp : public wxApp {
public:
    bool OnInit() override {
        ShowcaseArgs args;
        if (!ReadShowcaseArgs(argv.GetArguments(), args)) return false;
        const wxString kind = args.kind;
        if (!store.Open("notes-showcase")) return false;
        if (kind != "empty") {
            const int64_t plan =
                store.notes->Create("周报：第 51 周", "本周完成：\n- 记事本页面\n- 自动化规则", "工作, 周报", false)
                    .Value()
                    .id;
            store.notes->Update(plan, "周报：第 51 周", "本周完成：\n- 记事本页面\n- 自动化规则\n- 设置对话框",
                                "工作, 周报", false);
            store.notes->Create("购物清单", "牛奶\t鸡蛋\r\n面包", "生活", false);
            store.notes->Create(
                "A rather long title for a note that will not fit into the list row at all, "
                "so it must end in an ellipsis",
                "Plain ASCII content.", "", false);
            store.notes->Create("常用命令", "git status\ngit log --oneline", "开发, git", true);
            const int64_t old = store.notes->Create("旧的会议记录", "已过期", "会议", false).Value().id;
            store.notes->MoveToTrash(old);
            const int64_t older = store.notes->Create("", "没有标题的草稿", "", false).Value().id;
            store.notes->MoveToTrash(older);
        }
        if (kind == "unreadable")
            store.notes->Create("导入的记事 \xFF", std::string("第一行\0第二行\n\xC3 结尾", 28), "导入", false);
        if (kind == "delete") store.notes->Create("Shopping & plans", "milk", "", false);
        if (kind == "cut") {
            std::string zeroWidth;
            for (int i = 0; i < 400; ++i) zeroWidth += "\xE2\x80\x8B";
            store.notes->Create("零宽字符", zeroWidth + "and then words that go on well past the row's end", "", false);
            store.notes->Create("Tom & Jerry", std::string(29, 'a') + "&" + std::string(200, 'b'), "", false);
        }
        store.settings->Set("last_workspace", "notes");
        frame = store.NewFrame();
        frame->SetSize(frame->FromDIP(wxSize(1000, 640)));
        frame->Centre();
        frame->Show();
        frame->SwitchWorkspace(MainFrame::Notes, true);
        start.Bind(wxEVT_TIMER, [this, kind](wxTimerEvent&) { Open(kind); });
        start.StartOnce(600);
        if (args.quitAfter > 0) {
            quit.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
                EndShownModals();
                CallAfter([this] {
                    // Unsaved edits would ask before the exit; the scratch database may keep them.
                    if (NotesPanel* page = frame->NotesWorkspace(); page && page->IsDirty()) page->SaveNote();
                    frame->ExitApp();
                });
            });
            quit.StartOnce(static_cast<int>(args.quitAfter));
        }
        return true;
    }

    int OnExit() override {
        store.Close();
        return wxApp::OnExit();
    }

private:
    void Open(const wxString& kind) {
        NotesPanel* page = frame->NotesWorkspace();
        if (!page) return;
        if (kind == "empty" || kind == "collapsed") return;
        page->ToggleList();
        if (kind == "notes") {
            page->ListPane()->SearchField()->SetValue(wxString::FromUTF8("周报"));
            wxCommandEvent enter(wxEVT_SEARCH, page->ListPane()->SearchField()->GetId());
            enter.SetEventObject(page->ListPane()->SearchField());
            page->ListPane()->SearchField()->ProcessWindowEvent(enter);
            page->ListPane()->SearchField()->SetValue(wxString());
        } else if (kind == "saved") {
            page->ListPane()->SearchField()->SetValue(wxString::FromUTF8("周报"));
            wxCommandEvent enter(wxEVT_SEARCH, page->ListPane()->SearchField()->GetId());
            enter.SetEventObject(page->ListPane()->SearchField());
            page->ListPane()->SearchField()->ProcessWindowEvent(enter);
            page->ListPane()->SearchField()->SetValue(wxString());
            // The first save moves the note to the top of the list, the second keeps it there.
            page->Editor()->ContentField()->AppendText(wxString::FromUTF8("\n- 记事保存"));
            page->SaveNote();
            page->Editor()->ContentField()->AppendText(wxString::FromUTF8("，再次保存"));
            page->SaveNote();
        } else if (kind == "unsaved") {
            page->Editor()->TitleField()->SetValue(wxString::FromUTF8("新的想法"));
            page->Editor()->ContentField()->SetValue(wxString::FromUTF8("先写下来，稍后整理。"));
        } else if (kind == "history") {
            page->ListPane()->SearchField()->SetValue(wxString::FromUTF8("周报"));
            wxCommandEvent enter(wxEVT_SEARCH, page->ListPane()->SearchField()->GetId());
            enter.SetEventObject(page->ListPane()->SearchField());
            page->ListPane()->SearchField()->ProcessWindowEvent(enter);
            page->ShowHistory();
        } else if (kind == "trash") {
            page->ShowTrash();
        } else if (kind == "unreadable" || kind == "delete") {
            page->ListPane()->SearchField()->SetValue(wxString::FromUTF8(kind == "delete" ? "Shopping" : "导入"));
            wxCommandEvent enter(wxEVT_SEARCH, page->ListPane()->SearchField()->GetId());
            enter.SetEventObject(page->ListPane()->SearchField());
            page->ListPane()->SearchField()->ProcessWindowEvent(enter);
            if (kind == "delete") page->DeleteNote();
        }
    }

    ShowcaseStore store;
    MainFrame* frame = nullptr;
    wxTimer start;
    wxTimer quit;
};

}  // namespace

ZENDRIK_HELPER_MAIN(ShowcaseApp)
