// WindowPlacement: the first place of the main window, taking back where an X11 window manager
// put it, and the rectangle kept across runs.
#include "ui/main/window_placement.h"

#include <optional>
#include <utility>
#include <vector>

#include <wx/display.h>
#include <wx/toplevel.h>

#include "ui/main/main_frame_logic.h"
#include "ui/main/main_window_settings.h"

WindowPlacement::WindowPlacement(wxTopLevelWindow& window, wxWindow* firstPainted, MainWindowSettings& settings,
                                 Host host)
    : window(window), firstPainted(firstPainted), settings(settings), host(std::move(host)) {}

void WindowPlacement::ShowPlaced() {
    [[maybe_unused]] const bool first = !geometryApplied;  // read on GTK only
    window.Show();
    ApplyInitialGeometry();
#ifdef __WXGTK__
    if (!first) return;
    // An X11 window manager places a new window where it likes as it maps it, and tells so by
    // moving it before the window is first drawn; once mapped the window goes where it is asked.
    firstPlacement = window.GetRect();
    window.Bind(wxEVT_MOVE, &WindowPlacement::OnFirstPlacement, this);
    firstPainted->Bind(wxEVT_PAINT, &WindowPlacement::OnFirstPaint, this);
#endif
}

void WindowPlacement::OnFirstPlacement(wxMoveEvent& event) {
    event.Skip();
    EndFirstPlacement();
    const wxRect placed = firstPlacement;
    if (window.GetPosition() != placed.GetPosition()) {
        window.CallAfter([target = &window, placed] { target->SetSize(placed); });
    }
}

void WindowPlacement::OnFirstPaint(wxPaintEvent& event) {
    event.Skip();
    EndFirstPlacement();  // drawn where the manager left it: a later move is the user's
}

void WindowPlacement::EndFirstPlacement() {
    window.Unbind(wxEVT_MOVE, &WindowPlacement::OnFirstPlacement, this);
    firstPainted->Unbind(wxEVT_PAINT, &WindowPlacement::OnFirstPaint, this);
}

void WindowPlacement::SaveRect() {
    // A window that was never shown still has its construction-time rectangle: keep the stored one.
    if (!geometryApplied || window.IsIconized()) return;
    // Hidden, an X11 window's size lacks the frame the window manager took away as it unmapped
    // the window: the rectangle it had while shown is the one that comes back at the next start.
    if (window.IsShown() || shownRect.IsEmpty()) shownRect = window.GetRect();
    settings.SaveWindowRect(shownRect);
}

void WindowPlacement::ApplyInitialGeometry() {
    if (geometryApplied) return;
    geometryApplied = true;
    host.refreshHeights();
    host.setMinimumSize(wxSize(480, 380));
    const wxSize minimum = window.GetMinSize();

    if (const std::optional<wxRect> stored = settings.LoadWindowRect()) {
        std::vector<wxRect> clientAreas;
        for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
            clientAreas.push_back(wxDisplay(i).GetClientArea());
        }
        if (const auto rect = PlaceStoredRect(*stored, clientAreas, minimum, window.FromDIP(wxSize(120, 60)))) {
            window.SetSize(*rect);
            host.rebuildPages();
            return;
        }
    }
    const wxRect area = wxDisplay(&window).GetClientArea();
    window.SetSize(DefaultFrameSize(area.GetSize(), window.FromDIP(wxSize(1000, 660)), window.FromDIP(40)));
    window.Centre(wxBOTH);
    host.rebuildPages();
}
