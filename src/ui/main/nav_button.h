// The square, owner-drawn button of the main window's sidebar: a small line-art icon above a
// short label, with a soft rounded highlight when hovered, pressed or active. A click, Enter or
// Space calls the owner's click handler; it sends no toolkit event.
#pragma once

#include <functional>

#include <wx/control.h>

#include "ui/kit/owner_drawn.h"

// Which icon the button draws; a value outside these draws the settings icon.
enum class NavButtonKind { Apps = 0, Notes = 1, Automation = 2, Menu = 3, Pin = 4, Settings = 5 };

class NavButton : public wxControl {
public:
    NavButton(wxWindow* parent, const wxString& label, NavButtonKind kind);
    ~NavButton() override;

    void SetOnClick(std::function<void()> handler);
    // The button stands for the current state: highlighted, with a bold accent label.
    void SetActive(bool active);
    const wxString& Text() const { return label_; }

private:
    void OnPaint(wxPaintEvent& event);
    void DrawIcon(wxDC& dc, const wxRect& r, const wxColour& colour) const;

    wxString label_;
    NavButtonKind kind_;
    std::function<void()> onClick_;
    bool active_ = false;
    PushButtonInput input_;
};
