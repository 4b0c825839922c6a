#include "ui/kit/owner_drawn.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <utility>

#include "platform/keyboard.h"
#include "ui/kit/theme.h"

wxColour ParentBackgroundColour(const wxWindow* window, const wxColour& fallback) {
    const wxWindow* parent = window ? window->GetParent() : nullptr;
    return parent ? parent->GetBackgroundColour() : fallback;
}

void ClearWithParentBackground(wxDC& dc, const wxWindow* window, const wxColour& fallback) {
    dc.SetBackground(wxBrush(ParentBackgroundColour(window, fallback)));
    dc.Clear();
}

void DrawFocusRing(wxDC& dc, const wxWindow* window, const wxRect& rect, const wxColour& colour) {
    dc.SetPen(wxPen(colour.IsOk() ? colour : ThemeAccent, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRoundedRectangle(wxRect(rect).Deflate(window->FromDIP(3)), window->FromDIP(6));
}

bool NavigateOnTab(wxWindow* window, const wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown()) return false;
    window->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return true;
}

void BindKeyboardContextMenu(wxWindow* window, std::function<void()> openAtFocus) {
    window->Bind(wxEVT_CONTEXT_MENU, [open = std::move(openAtFocus)](wxContextMenuEvent& event) {
        if (event.GetPosition() == wxDefaultPosition) open();  // no position: from the keyboard
    });
}

void RepaintOnResize(wxWindow* window) {
    // The toolkit also sends size events of an unchanged size (GTK, when a window first shown
    // lays out the whole frame again): those leave the pixels as they are.
    window->Bind(wxEVT_SIZE, [window, size = wxSize()](wxSizeEvent& event) mutable {
        if (event.GetSize() != size) window->Refresh();
        size = event.GetSize();
        event.Skip();
    });
}

void KeepPaintAttributes(wxWindow* window) {
    window->SetOwnFont(window->GetFont());
    // Only noted: the toolkit's own style for a colour would reach the native controls inside
    // (their labels take it on) and change how they look.
    window->wxWindowBase::SetForegroundColour(window->GetForegroundColour());
}

namespace {

void SendLeave(wxWindow* control) {
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(leave);
}

}  // namespace

int PopupMenuFrom(wxWindow* control, wxWindow* owner, wxMenu& menu, const wxPoint& pos) {
    const wxWeakRef<wxWindow> source(control);
    const int id = owner->GetPopupMenuSelectionFromUser(menu, pos);
    if (source) SendLeave(source.get());
    return id;
}

void RunModalFrom(wxWindow* control, const std::function<void()>& work) {
    const wxWeakRef<wxWindow> source(control);
    work();
    if (!source) return;
    if (!source->IsShownOnScreen() || !source->GetScreenRect().Contains(wxGetMousePosition())) SendLeave(source.get());
    source->Refresh();  // it was drawn disabled while the dialog was open
}

void PaintText::SetFont(const wxFont& font) { dc_.SetFont(font); }

wxSize PaintText::Extent(const wxString& text) const { return dc_.GetTextExtent(text); }

wxString PaintText::EllipsizeEnd(const wxString& text, int maxWidth, int flags) const {
    // A DC that cannot measure (no usable font) would trip the toolkit's checks; show it whole.
    if (dc_.GetTextExtent("...").x <= 0) return text;
    return wxControl::Ellipsize(text, dc_, wxELLIPSIZE_END, maxWidth, flags);
}

void PaintText::Draw(const wxString& text, int x, int y, const wxColour& colour) {
    if (wxGraphicsContext* gc = shapes_.GetGraphicsContext()) gc->Flush();  // shapes first
    dc_.SetTextForeground(colour);
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // A DC that draws through a graphics context (GTK's) would measure the text once more only to
    // track its bounding box; its context draws the same without that.
    wxGraphicsContext* own = dc_.GetGraphicsContext();
    if (own && text.find('\n') == wxString::npos) {
        own->DrawText(text, x, y);
    } else {
        dc_.DrawText(text, x, y);
    }
}

PushButtonInput::~PushButtonInput() {
    if (owner_->HasCapture()) owner_->ReleaseMouse();
}

PushButtonInput::PushButtonInput(wxWindow* owner, std::function<void()> onClick)
    : owner_(owner), onClick_(std::move(onClick)) {
    owner_->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) {
        hovered_ = true;
        owner_->Refresh();
    });
    owner_->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        hovered_ = false;
        if (!pressed_) owner_->Refresh();
    });
    owner_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        pressed_ = true;
        owner_->SetFocus();
        if (!owner_->HasCapture()) owner_->CaptureMouse();
        owner_->Refresh();
    });
    owner_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (owner_->HasCapture()) owner_->ReleaseMouse();
        const bool wasPressed = pressed_;
        pressed_ = false;
        owner_->Refresh();
        if (wasPressed && owner_->GetClientRect().Contains(event.GetPosition())) Click();
    });
    owner_->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        pressed_ = false;
        owner_->Refresh();
    });
    owner_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_SPACE) {
            platform::DropQueuedCharacter(reinterpret_cast<uint64_t>(owner_->GetHandle()));
            Click();
        } else if (!NavigateOnTab(owner_, event)) {
            event.Skip();
        }
    });
    // The focus mark must come and go with the focus, also when it moves by keyboard.
    auto repaint = [this](wxFocusEvent& event) {
        owner_->Refresh();
        event.Skip();
    };
    owner_->Bind(wxEVT_SET_FOCUS, repaint);
    owner_->Bind(wxEVT_KILL_FOCUS, repaint);
}

void PushButtonInput::Click() { RunModalFrom(owner_, onClick_); }
