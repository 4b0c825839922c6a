// Pieces shared by the owner-drawn controls: background, focus mark, resize repaint and the
// press handling of push buttons.
#pragma once

#include <functional>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

// The parent's background colour, or fallback for a window without a parent.
wxColour ParentBackgroundColour(const wxWindow* window, const wxColour& fallback);
// Fills the whole dc with that colour.
void ClearWithParentBackground(wxDC& dc, const wxWindow* window, const wxColour& fallback);
// The keyboard-focus mark inside a control: rect shrunk by 3 DIP, a 1-pixel dotted accent
// outline with corners of 6 DIP.
void DrawFocusRing(wxDC& dc, const wxWindow* window, const wxRect& rect);
// Repaints all of the window after a size change; Windows would repaint only the new strip and
// leave stale rounded edges behind.
void RepaintOnResize(wxWindow* window);

// Mouse and key handling of an owner-drawn push button: a click is a left release inside the
// window after a press on it, or Enter or Space. While pressed the mouse is captured; leaving
// keeps the pressed look until the release, and a lost capture drops the press.
class PushButtonInput {
public:
    PushButtonInput(wxWindow* owner, std::function<void()> onClick);
    PushButtonInput(const PushButtonInput&) = delete;
    PushButtonInput& operator=(const PushButtonInput&) = delete;

    bool Hovered() const { return hovered_; }
    bool Pressed() const { return pressed_; }

private:
    wxWindow* owner_;
    std::function<void()> onClick_;
    bool hovered_ = false;
    bool pressed_ = false;
};
