// Scripted Start menu for tests: the roots, the shortcut files found under each and what each
// shortcut resolves to. Reset() empties everything.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/start_menu.h"

namespace fake_platform {

struct StartMenuScript {
    std::vector<std::string> roots;
    std::map<std::string, std::vector<std::string>> filesByRoot;
    std::map<std::string, platform::ShortcutTarget> targets;  // by shortcut path
    std::vector<std::string> resolved;                        // paths asked for, in order

    void Reset() { *this = StartMenuScript(); }
};

StartMenuScript& StartMenu();

inline platform::ShortcutTarget Shortcut(std::string target, std::string arguments, std::string workingDir,
                                         std::string name = {}, bool shown = true) {
    platform::ShortcutTarget shortcut;
    shortcut.target = std::move(target);
    shortcut.arguments = std::move(arguments);
    shortcut.workingDir = std::move(workingDir);
    shortcut.name = std::move(name);
    shortcut.shown = shown;
    return shortcut;
}

}  // namespace fake_platform
