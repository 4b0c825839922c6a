// The main window's commands as others call them: the notification-area icon, App and the
// automation actions get this record, which the window fills, instead of the window itself.
// A command that is left empty does nothing (isPaused then answers false).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "store/app_entry.h"

struct WindowCommands {
    std::function<void()> showMainWindow;
    std::function<void()> openNotes;
    std::function<void()> openAutomation;
    std::function<void()> showSettings;
    std::function<void()> showAbout;
    std::function<void()> togglePaused;
    std::function<bool()> isPaused;
    std::function<void()> exit;
    std::function<void(const AppEntry& entry)> launch;
    // The most used apps, at most limit of them, best first.
    std::function<std::vector<AppEntry>(size_t limit)> frequentApps;
};
