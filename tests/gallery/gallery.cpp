// The control gallery: every shared control in each of its states on one window, for looking at
// them (and taking screenshots) on each build. Not shipped.
//
//   zendrik_gallery [--focus=tile|button|nav|search|tabs|hotkey] [--quit-after=MS]
#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cmath>
#include <map>

#include "core/wx_text.h"
#include "fake_platform/fake_file_icon.h"
#include "ui/kit/card_button.h"
#include "ui/kit/card_panel.h"
#include "ui/kit/hotkey_ctrl.h"
#include "ui/kit/icons.h"
#include "ui/kit/pill_label.h"
#include "ui/kit/search_box.h"
#include "ui/kit/theme.h"
#include "ui/main/app_tile.h"
#include "ui/main/category_tab_bar.h"
#include "ui/main/icon_cache.h"
#include "ui/main/nav_button.h"

namespace {

// Puts a control into a look as if the mouse were over it or pressing it.
void Hover(wxWindow* w) {
    // The event goes straight to the control's own handlers and is done when the call returns. The
    // real pointer doesn't move, and no leave event follows from here, so nothing in this function
    // takes the look back.
    wxMouseEvent event(wxEVT_ENTER_WINDOW);
    event.SetEventObject(w);
    w->HandleWindowEvent(event);
}
void Press(wxWindow* w) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    // A point just inside the control's top left corner, in its own coordinates.
    event.SetPosition(wxPoint(4, 4));
    // Makes LeftIsDown() true for handlers that ask for the state of the button and not only for
    // the event type.
    event.m_leftDown = true;
    event.SetEventObject(w);
    w->HandleWindowEvent(event);
    if (w->HasCapture()) w->ReleaseMouse();  // keep the pressed look, free the mouse
}

// The stand-in for the shell's icons: a rounded square whose colour depends on the path.
platform::SystemIcon ShellIcon(const std::string& path) {
    // A path with "missing" in it gets an empty icon, which lets a sample entry show how a tile
    // looks when there is none.
    if (path.find("missing") != std::string::npos) return {};
    // The same path gives the same colour throughout a run. std::hash may differ between standard
    // libraries, so colours in screenshots from different builds need not match.
    const std::size_t hash = std::hash<std::string>{}(path);
    // The remainders keep red within 60 to 209, green within 80 to 219 and blue within 120 to 239,
    // so each fits its byte.
    const uint8_t r = 60 + hash % 150, g = 80 + (hash / 7) % 140, b = 120 + (hash / 13) % 120;
    platform::SystemIcon icon;
    icon.width = icon.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The distance from the pixel to the inner square from 6 to 25, which is 0 inside it.
            // With radius 6 this rounds the corners: pixel (0, 0) gives 36 + 36 = 72, above 36,
            // and is transparent, while (2, 2) gives 16 + 16 = 32 and is opaque.
            const int dx = std::max({0, 6 - x, x - 25}), dy = std::max({0, 6 - y, y - 25});
            const bool inside = dx * dx + dy * dy <= 36;
            const bool mark = x >= 11 && x <= 20 && y >= 11 && y <= 20;
            // Four bytes per pixel, row by row from the top, 4096 in all for 32 by 32. The white
            // mark in the middle covers 10 by 10 pixels.
            icon.rgba.insert(icon.rgba.end(), {mark ? uint8_t(255) : r, mark ? uint8_t(255) : g,
                                               mark ? uint8_t(255) : b, uint8_t(inside ? 255 : 0)});
        }
    }
    return icon;
}

// Makes a sample entry for a tile. Fields that are not set here keep the defaults of AppEntry.
AppEntry Entry(const char* name, const char* target, Hotkey hotkey = {}, bool pinned = false) {
    AppEntry e;
    e.name = name;
    e.target = target;
    e.hotkey = hotkey;
    e.pinned = pinned;
    e.category_name = "Tools";
    return e;
}

// One scrolled page with a column of captioned rows. Each Add method appends its samples below the
// earlier ones, so the order of the calls in the constructor is the order on screen. The methods
// that take the focus name also compare it with their own and note the matching control in
// focusTarget_; the frame doesn't set the focus itself.
class GalleryFrame : public wxFrame {
public:
    explicit GalleryFrame(const wxString& focus)
        : wxFrame(nullptr, wxID_ANY, "Zendrik controls", wxPoint(0, 0), wxSize(1240, 980)) {
        ApplyAppIcons(this);
        auto* page = new wxScrolledWindow(this);
        page->SetScrollRate(10, 10);
        page->SetBackgroundColour(ThemeBackground);
        auto* column = new wxBoxSizer(wxVERTICAL);
        page->SetSizer(column);
        // Both members have to be set before the first Add method, because Row and the samples use
        // them as parent window and outer sizer.
        page_ = page;
        column_ = column;

        AddButtons(focus);
        AddCardsAndPills();
        AddFields(focus);
        AddSidebar(focus);
        AddTiles(focus);
        AddTabBars(focus);
        AddIcons();
        // Comes last, so that the scrollable area is worked out from all the rows.
        page->FitInside();
    }

private:
    // Adds a caption and an empty horizontal sizer below it, and returns that sizer for the
    // samples. column_ owns it, so the caller must not delete it.
    wxBoxSizer* Row(const char* caption) {
        auto* label = new wxStaticText(page_, wxID_ANY, caption);
        label->SetForegroundColour(ThemeTextMuted);
        column_->Add(label, 0, wxLEFT | wxTOP, 10);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        column_->Add(row, 0, wxLEFT | wxTOP, 6);
        return row;
    }

    void AddButtons(const wxString& focus) {
        wxBoxSizer* row = Row("CardButton: primary and secondary, normal and small; idle, hover, pressed, disabled; glyphs");
        for (ButtonVariant variant : {ButtonVariant::Primary, ButtonVariant::Secondary}) {
            // State 0 leaves the button idle; 1, 2 and 3 are the hovered, pressed and disabled
            // looks. With two variants this makes eight buttons, in the order the caption gives.
            for (int state = 0; state < 4; ++state) {
                auto* b = new CardButton(page_, wxID_ANY, variant == ButtonVariant::Primary ? U("保存") : U("取消"),
                                         variant, ButtonSize::Normal, ButtonGlyph::None);
                if (state == 1) Hover(b);
                if (state == 2) Press(b);
                if (state == 3) b->Enable(false);
                row->Add(b, 0, wxRIGHT, 6);
            }
        }
        auto* small =
            new CardButton(page_, wxID_ANY, U("全选"), ButtonVariant::Secondary, ButtonSize::Small, ButtonGlyph::None);
        auto* smallPrimary = new CardButton(page_, wxID_ANY, U("导入选中"), ButtonVariant::Primary, ButtonSize::Small,
                                            ButtonGlyph::None);
        auto* pin =
            new CardButton(page_, wxID_ANY, wxString(), ButtonVariant::Secondary, ButtonSize::Small, ButtonGlyph::Pin);
        auto* refresh = new CardButton(page_, wxID_ANY, wxString(), ButtonVariant::Secondary, ButtonSize::Small,
                                       ButtonGlyph::Refresh);
        auto* refreshHover = new CardButton(page_, wxID_ANY, wxString(), ButtonVariant::Secondary, ButtonSize::Small,
                                            ButtonGlyph::Refresh);
        Hover(refreshHover);
        auto* primaryPin =
            new CardButton(page_, wxID_ANY, wxString(), ButtonVariant::Primary, ButtonSize::Normal, ButtonGlyph::Pin);
        // The casts give the list a single element type; it can't be deduced from a braced list of
        // different pointer types.
        for (wxWindow* w : {static_cast<wxWindow*>(small), static_cast<wxWindow*>(smallPrimary),
                            static_cast<wxWindow*>(pin), static_cast<wxWindow*>(refresh),
                            static_cast<wxWindow*>(refreshHover), static_cast<wxWindow*>(primaryPin)}) {
            row->Add(w, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
        }
        if (focus == "button") focusTarget_ = small;
    }

    void AddCardsAndPills() {
        wxBoxSizer* row = Row("CardPanel (border + shadow; inset without border) and PillLabel (accent, neutral)");
        auto* card = new CardPanel(page_, ThemeSurface, ThemeBorder, 6, true);
        auto* inCard = new wxBoxSizer(wxHORIZONTAL);
        auto* title = new wxStaticText(card, wxID_ANY, U("记事本"));
        inCard->Add(title, 0, wxALL | wxALIGN_CENTER_VERTICAL, 12);
        inCard->Add(new PillLabel(card, "v12", 0), 0, wxALL | wxALIGN_CENTER_VERTICAL, 6);
        inCard->Add(new PillLabel(card, U("3 个版本"), 1), 0, wxALL | wxALIGN_CENTER_VERTICAL, 6);
        inCard->Add(new PillLabel(card, U("只读"), 1), 0, wxALL | wxALIGN_CENTER_VERTICAL, 6);
        card->SetSizer(inCard);
        card->SetMinSize(wxSize(360, 70));
        row->Add(card, 0, wxRIGHT, 12);

        // Gets an invalid colour in the place where the first card has ThemeBorder; this is the
        // panel the caption calls inset without border.
        auto* inset = new CardPanel(page_, ThemeSurfaceAlt, wxColour(), 6, false);
        auto* inInset = new wxBoxSizer(wxHORIZONTAL);
        inInset->Add(new wxStaticText(inset, wxID_ANY, "Inset area"), 0, wxALL, 12);
        inInset->Add(new PillLabel(inset, U("12 条"), 0), 0, wxALL | wxALIGN_CENTER_VERTICAL, 6);
        inset->SetSizer(inInset);
        inset->SetMinSize(wxSize(240, 70));
        row->Add(inset, 0, wxRIGHT, 12);
        row->Add(new PillLabel(page_, "v1", 0), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        row->Add(new PillLabel(page_, U("已删除"), 1), 0, wxALIGN_CENTER_VERTICAL);
    }

    void AddFields(const wxString& focus) {
        wxBoxSizer* row = Row("SearchBox (36 DIP, 34 DIP with text) and HotkeyCtrl (empty, set)");
        auto* search = new SearchBox(page_, 36);
        search->GetSearchCtrl()->SetDescriptiveText(U("搜索应用..."));
        search->SetMinSize(FromDIP(wxSize(280, 36)));
        row->Add(search, 0, wxRIGHT, 12);
        auto* search2 = new SearchBox(page_, 34);
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        search2->GetSearchCtrl()->ChangeValue("notepad");
        search2->SetMinSize(FromDIP(wxSize(220, 34)));
        row->Add(search2, 0, wxRIGHT, 12);
        auto* emptyKey = new HotkeyCtrl(page_, wxID_ANY, FromDIP(wxSize(180, -1)));
        auto* key = new HotkeyCtrl(page_, wxID_ANY, FromDIP(wxSize(180, -1)));
        key->SetHotkey({3, 32});
        row->Add(emptyKey, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 12);
        row->Add(key, 0, wxALIGN_CENTER_VERTICAL);
        if (focus == "search") focusTarget_ = search2->GetSearchCtrl();
        if (focus == "hotkey") focusTarget_ = key;
    }

    void AddSidebar(const wxString& focus) {
        wxBoxSizer* row = Row("NavButton (white sidebar): apps active, notes hovered, automation pressed, menu, pin active, settings, kind 7, long label");
        auto* bar = new wxPanel(page_);
        bar->SetBackgroundColour(ThemeSurface);
        auto* inBar = new wxBoxSizer(wxHORIZONTAL);
        // The order has to follow the values of NavButtonKind, since the loop uses one number both
        // as index into the labels and as the kind. Its limit of 6 is also the number of labels,
        // so a new label needs both changed.
        const char* labels[] = {"应用", "记事本", "自动化", "菜单", "置顶", "设置"};
        NavButton* first = nullptr;
        for (int kind = 0; kind < 6; ++kind) {
            auto* b = new NavButton(bar, U(labels[kind]), static_cast<NavButtonKind>(kind));
            // Two of the samples are active at once, which is only meant for looking at: these
            // buttons are not connected to each other.
            if (kind == 0 || kind == 4) b->SetActive(true);
            if (kind == 1) Hover(b);
            if (kind == 2) Press(b);
            if (!first) first = b;
            inBar->Add(b, 0, wxALL, 4);
        }
        // The loop stops at kind 5, so this one is added on its own.
        inBar->Add(new NavButton(bar, U("设置"), static_cast<NavButtonKind>(7)), 0, wxALL, 4);
        inBar->Add(new NavButton(bar, U("自动化工作区"), NavButtonKind::Automation), 0, wxALL, 4);
        bar->SetSizer(inBar);
        row->Add(bar);
        if (focus == "nav") focusTarget_ = first;
    }

    void AddTiles(const wxString& focus) {
        wxBoxSizer* row = Row("AppTile: 40, 64, 64 hover, 64 focus, 80 with hotkey, 100 pinned with badge, drop bars, 120 missing, 180");
        AppTile* focused = nullptr;
        // Puts a tile into the row and returns it, so that a single sample can still be hovered or
        // given a drop indicator. All tiles get the same icon cache.
        auto add = [&](const AppEntry& e, int size, bool missing = false) {
            auto* tile = new AppTile(page_, e, nullptr, nullptr, {}, size, true, missing, icons_);
            row->Add(tile, 0, wxRIGHT | wxALIGN_BOTTOM, 6);
            return tile;
        };
        add(Entry("Calc", "C:\\Windows\\calc.exe"), 40);
        add(Entry("Notepad", "C:\\Windows\\notepad.exe"), 64);
        Hover(add(Entry("Tom & Jerry", "C:\\Games\\tj.exe"), 64));
        focused = add(Entry("微信", "C:\\Apps\\wechat.exe"), 64);
        add(Entry("Terminal", "C:\\Apps\\wt.exe", {3, 'T'}), 80);
        add(Entry("Visual Studio Code", "C:\\Apps\\code.exe", {3, 'C'}, true), 100);
        add(Entry("Left bar", "C:\\Apps\\a.exe"), 64)->SetDropIndicator(TileDropIndicator::Before);
        add(Entry("Right bar", "C:\\Apps\\b.exe"), 64)->SetDropIndicator(TileDropIndicator::After);
        // Marked as missing through the argument, and its path also holds the word for which
        // ShellIcon returns an empty icon.
        add(Entry("Old tool", "C:\\missing\\old.exe"), 120, true);
        add(Entry("A very long application name indeed", "C:\\Apps\\long.exe", {15, WXK_F12}, true), 180);
        // Without a --focus option the name is empty, and the focus goes to this tile.
        if (focus == "tile" || focus.empty()) focusTarget_ = focused;
    }

    void AddTabBars(const wxString& focus) {
        // The returned row stays empty. The bars go straight into the column, one below the other,
        // because each needs the width for itself.
        Row("CategoryTabBar: fitting (selected, hover, drop target) and overflowing (scrolled)");
        auto* fit = new CategoryTabBar(page_);
        fit->SetTabs({U("未分类"), U("常用"), U("开发工具"), "Games & Fun", U("一个非常非常长的分类名称用于测试省略号")});
        fit->SetSelection(0);
        fit->SetDropHighlight(2);
        fit->SetMinSize(FromDIP(wxSize(900, 38)));
        column_->Add(fit, 0, wxLEFT | wxTOP, 6);
        // Hover the second tab.
        wxMouseEvent move(wxEVT_MOTION);
        // The column hasn't been laid out by the window yet, so the bar gets its size by hand; the
        // motion event below needs tabs that already have their places.
        fit->SetSize(FromDIP(wxSize(900, 38)));
        // 19 DIP is half of the bar's height of 38, so the point lies on the middle line of the
        // tabs.
        move.SetPosition(wxPoint(FromDIP(110), FromDIP(19)));
        move.SetEventObject(fit);
        fit->HandleWindowEvent(move);

        auto* over = new CategoryTabBar(page_);
        std::vector<wxString> many;
        for (int i = 1; i <= 14; ++i) many.push_back(wxString::Format(U("分类 %d"), i));
        over->SetTabs(many);
        over->SetMinSize(FromDIP(wxSize(600, 38)));
        // Sized before the selection is set, so the bar already has its 600 DIP when SetSelection
        // picks the seventh of the 14 tabs.
        over->SetSize(FromDIP(wxSize(600, 38)));
        over->SetSelection(6);
        column_->Add(over, 0, wxLEFT | wxTOP, 6);
        if (focus == "tabs") focusTarget_ = over;
    }

    void AddIcons() {
        wxBoxSizer* row = Row("Program icon 16-256, drawn logo 16/32/64/256, placeholder file icon and its drawn form");
        for (int size : {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}) {
            // The bitmaps keep their own sizes and are aligned at the bottom, so the row becomes
            // as high as its largest icon, and the small ones share a base line with it.
            row->Add(new wxStaticBitmap(page_, wxID_ANY, wxBitmap(GetAppIcon(size))), 0, wxRIGHT | wxALIGN_BOTTOM, 6);
        }
        for (int size : {16, 32, 64}) {
            row->Add(new wxStaticBitmap(page_, wxID_ANY, wxBitmap(DrawFallbackAppIcon(size))), 0, wxRIGHT | wxALIGN_BOTTOM, 6);
        }
        row->Add(new wxStaticBitmap(page_, wxID_ANY, wxBitmap(MakePlaceholderFileIcon())), 0, wxRIGHT | wxALIGN_BOTTOM, 6);
        row->Add(new wxStaticBitmap(page_, wxID_ANY, wxBitmap(DrawPlaceholderFileIcon())), 0, wxRIGHT | wxALIGN_BOTTOM, 6);
    }

public:
    // Public because GalleryApp reads it after building the frame. It stays null when --focus
    // names none of the known controls. The page owns the control.
    wxWindow* focusTarget_ = nullptr;

private:
    wxScrolledWindow* page_ = nullptr;
    IconCache icons_;
    wxBoxSizer* column_ = nullptr;
};

// Reads the options, shows the frame and, when asked to, closes it again after a while so that
// screenshots can be taken without a user.
class GalleryApp : public wxApp {
public:
    bool OnInit() override {
        wxInitAllImageHandlers();
        fake_platform::FileIcons().shellIcon = ShellIcon;
        wxString focus;
        long quitAfter = 0;
        for (int i = 1; i < argc; ++i) {
            const wxString arg = argv[i];
            // StartsWith writes the rest of the argument to focus only when the prefix matches, so
            // other arguments leave it alone. When the option is given twice, the last one counts;
            // unknown arguments are ignored.
            if (arg.StartsWith("--focus=", &focus)) continue;
            wxString ms;
            if (arg.StartsWith("--quit-after=", &ms)) ms.ToLong(&quitAfter);
        }
        auto* frame = new GalleryFrame(focus);
        frame->Show();
        // The pointer out of the way, so that no tooltip or hover covers the controls.
        wxUIActionSimulator().MouseMove(frame->GetScreenRect().GetBottomRight() - wxPoint(4, 4));
        if (frame->focusTarget_) {
            wxWindow* target = frame->focusTarget_;
            // Put off until the event loop runs, when the window has been shown. The pointer is
            // captured by value because target is gone by then.
            CallAfter([target] { target->SetFocus(); });
        }
        // Without the option, or with 0 or a negative number, the window stays open until it is
        // closed by hand.
        if (quitAfter > 0) {
            // Destroying the frame ends the program too, since wxWidgets by default leaves the
            // main loop when the last top-level window is gone.
            quit_.Bind(wxEVT_TIMER, [frame](wxTimerEvent&) { frame->Destroy(); });
            quit_.StartOnce(static_cast<int>(quitAfter));
        }
        return true;
    }

private:
    // A member because it has to outlive OnInit: a local timer would be destroyed, and so stopped,
    // before it could fire.
    wxTimer quit_;
};

}  // namespace

wxIMPLEMENT_APP(GalleryApp);
