// The main window's decisions that need no window: hotkey conflicts and start-up messages, where
// the window goes at its first show, moving between tiles with the arrow keys and keeping one in
// view, and small text helpers shared with the drop handling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "core/hotkey.h"
#include "store/app_entry.h"

// --- hotkeys --------------------------------------------------------------------------------------

// Same combination: masked modifiers and key equal; a hotkey without a key matches nothing.
bool SameHotkey(const Hotkey& a, const Hotkey& b);
// The first holder of the combination, in this order: the apps (the one with skipAppId left out),
// the main-window hotkey, the notes hotkey (each only when given); its conflict text, or empty.
wxString HotkeyConflictText(const Hotkey& hotkey, const std::vector<AppEntry>& apps, int64_t skipAppId,
                            const Hotkey* showWindow, const Hotkey* notes);
// The start-up list of hotkeys that could not be registered (header and one line per name),
// and the hint that follows it in the start-up box.
wxString HotkeyFailureList(const std::vector<wxString>& names);
wxString HotkeyFailureFooter();
// Appends "\n- " and each warning (UTF-8) to message.
void AppendWarningLines(wxString& message, const std::vector<std::string>& warnings);
// The status line after automation resumed: the rules its reload left inactive follow on the
// same line.
wxString ResumedStatusText(const std::vector<std::string>& warnings);

// --- window geometry ------------------------------------------------------------------------------

// The stored rectangle raised to minSize, when at least minVisible of it lies on one of the
// displays' client areas (tried in order), then kept inside that client area: no larger than it
// and moved onto it; nothing when no client area shows enough of it.
std::optional<wxRect> PlaceStoredRect(const wxRect& stored, const std::vector<wxRect>& clientAreas,
                                      const wxSize& minSize, const wxSize& minVisible);
// The first-run size: the preferred size, shrunk to leave margin free on a small client area.
wxSize DefaultFrameSize(const wxSize& clientArea, const wxSize& preferred, int margin);

// --- tiles ----------------------------------------------------------------------------------------

// The vertical scroll position (in steps) that brings a tile at content offset top with the given
// height at least margin pixels inside the view, or nothing when it already is.
std::optional<int> ScrollStepToShow(int top, int height, int viewTop, int clientHeight, int unit, int margin);

// --- texts and paths ------------------------------------------------------------------------------

// The strings joined by line feeds; empty strings at the front leave no trace.
wxString JoinLines(const std::vector<wxString>& lines);
// The path with a separator appended when it names an existing folder and does not end with one.
wxString AddTrailingSeparatorIfDir(wxString path);
// The working directory of an entry moved from oldTarget to newTarget: it follows the target when
// it was empty or the old target's folder (compared exactly), and stays as it is otherwise.
wxString RelocatedWorkingDirectory(const wxString& oldTarget, const wxString& newTarget, const wxString& workingDir);
// A name as a menu label: an "&" shows as itself and a tab cannot start an accelerator.
wxString MenuLabelText(const wxString& name);
