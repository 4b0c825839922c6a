// Pieces shared by the owner-drawn controls: background, focus mark, resize repaint and the
// press handling of push buttons.
#pragma once

#include <functional>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;
class wxGCDC;
class wxKeyEvent;
class wxMenu;
class wxWindow;

// The parent's background colour, or fallback for a window without a parent.
wxColour ParentBackgroundColour(const wxWindow* window, const wxColour& fallback);
// Fills the whole dc with that colour.
void ClearWithParentBackground(wxDC& dc, const wxWindow* window, const wxColour& fallback);
// The keyboard-focus mark inside a control: rect shrunk by 3 DIP, a 1-pixel dotted outline with
// corners of 6 DIP, in the accent colour, or in colour where rect is filled with the accent.
void DrawFocusRing(wxDC& dc, const wxWindow* window, const wxRect& rect, const wxColour& colour = wxNullColour);
// A control that wants all keys (wxWANTS_CHARS) gets Tab too, which Windows then no longer moves
// the focus with: for Tab and Shift+Tab (without Ctrl or Alt) this moves it from window to the
// next or previous control and returns true; false for any other key.
bool NavigateOnTab(wxWindow* window, const wxKeyEvent& event);
// The menu key and Shift+F10 reach a control as the toolkit's context-menu event, which the right
// button sends too (its press on GTK, a release nobody handled on Windows). Menus open on the
// right button's release, so this binds the event on window to call openAtFocus for the keys and
// to do nothing for the mouse: a right click opens one menu.
void BindKeyboardContextMenu(wxWindow* window, std::function<void()> openAtFocus);
// Repaints all of the window after a size change; Windows would repaint only the new strip and
// leave stale rounded edges behind.
void RepaintOnResize(wxWindow* window);
// Gives a window that holds drawn children the font and text colour it has now as its own, not
// passed on to windows made later. The toolkit repaints the parents under every repainted child,
// each with a device context that asks for both; one the window has not got of its own is looked
// up in the toolkit's styles each time (as costly as drawing a hovered tile). The colour is not
// given to the toolkit's style, so the native controls inside keep theirs.
void KeepPaintAttributes(wxWindow* window);

// Shows menu as a popup of owner at pos (owner's client coordinates; by default at the pointer)
// and returns the chosen command id, or wxID_NONE. A menu holds the pointer while it is open, so
// the control it was opened from never sees the pointer leave; it is sent the leave event when the
// menu returns, and its hover look goes until the pointer really comes back. control may be null
// and may go while the menu is open.
int PopupMenuFrom(wxWindow* control, wxWindow* owner, wxMenu& menu, const wxPoint& pos = wxDefaultPosition);
// Runs work, which may show a modal dialog or a file chooser, on behalf of control. The open
// dialog disables control, so it gets no leave event when the pointer moves off it to the dialog;
// when work returns it is sent one unless the pointer is over it again, and it is repainted.
// control may be null and may go while work runs.
void RunModalFrom(wxWindow* control, const std::function<void()>& work);

// Text of the owner-drawn controls is measured and drawn with the plain paint DC, while the
// shapes go through the anti-aliasing graphics context: the system's own text rendering, with the
// system's font substitution. The Windows graphics context (GDI+) finds installed TrueType faces
// only and draws nothing at all for a substituted face such as "MS Shell Dlg".
class PaintText {
public:
    PaintText(wxDC& dc, wxGCDC& shapes) : dc_(dc), shapes_(shapes) {}
    void SetFont(const wxFont& font);
    wxSize Extent(const wxString& text) const;
    // At most maxWidth pixels wide, shortened with an ellipsis at its end.
    wxString EllipsizeEnd(const wxString& text, int maxWidth, int flags) const;
    void Draw(const wxString& text, int x, int y, const wxColour& colour);

private:
    wxDC& dc_;
    wxGCDC& shapes_;
};

// Mouse and key handling of an owner-drawn push button: a click is a left release inside the
// window after a press on it, or Enter or Space. While pressed the mouse is captured; leaving
// keeps the pressed look until the release, and a lost capture drops the press. The click runs
// as RunModalFrom's work, so a dialog it opens leaves no hover look behind.
class PushButtonInput {
public:
    PushButtonInput(wxWindow* owner, std::function<void()> onClick);
    // A button that goes while pressed gives the mouse back first.
    ~PushButtonInput();
    PushButtonInput(const PushButtonInput&) = delete;
    PushButtonInput& operator=(const PushButtonInput&) = delete;

    bool Hovered() const { return hovered_; }
    bool Pressed() const { return pressed_; }

private:
    void Click();

    wxWindow* owner_;
    std::function<void()> onClick_;
    bool hovered_ = false;
    bool pressed_ = false;
};
