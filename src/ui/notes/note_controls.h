// The two small drawn controls of the notes page: the note-paper glyph of the empty editor, and
// the pill that collapses and expands the note list.
#pragma once

#include <functional>

#include <wx/control.h>

#include "ui/kit/owner_drawn.h"

class NoteGlyph : public wxControl {
public:
    // side is in DIP.
    NoteGlyph(wxWindow* parent, int side);
    ~NoteGlyph() override;
    bool AcceptsFocus() const override { return false; }

protected:
    wxSize DoGetBestSize() const override { return GetMinSize(); }

private:
    void OnPaint(wxPaintEvent& event);

    int side_;
};

class SidebarToggle : public wxControl {
public:
    explicit SidebarToggle(wxWindow* parent);
    ~SidebarToggle() override;

    // The arrow points right while collapsed; the tooltip says what a click does.
    void SetCollapsed(bool collapsed);
    bool Collapsed() const { return collapsed_; }
    void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

protected:
    wxSize DoGetBestSize() const override { return GetMinSize(); }

private:
    void OnPaint(wxPaintEvent& event);

    std::function<void()> onClick_;
    bool collapsed_ = false;
    // Hover, press, the mouse capture (also its loss), Return and Space.
    PushButtonInput input_;
};
