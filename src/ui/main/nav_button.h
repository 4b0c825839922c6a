// The square, owner-drawn button of the main window's sidebar: a small line-art icon above a
// short label, with a soft rounded highlight when hovered, pressed or active. A click, Enter or
// Space calls the owner's click handler; it sends no toolkit event.
#pragma once

#include <functional>

#include <wx/control.h>

#include "ui/kit/owner_drawn.h"

class NavButton : public wxControl {
public:
    // kind: 0 apps, 1 notes, 2 automation, 3 menu, 4 pin, anything else settings.
    NavButton(wxWindow* parent, const wxString& label, int kind);
    ~NavButton() override;

    void SetOnClick(std::function<void()> handler);
    // The button stands for the current state: highlighted, with a bold accent label.
    void SetActive(bool active);

private:
    void OnPaint(wxPaintEvent& event);
    void DrawIcon(wxDC& dc, const wxRect& r, const wxColour& colour) const;

    wxString label_;
    int kind_;
    std::function<void()> onClick_;
    bool active_ = false;
    PushButtonInput input_;
};
