#include "fake_start_menu.h"

namespace fake_platform {

StartMenuScript& StartMenu() {
    static StartMenuScript script;
    return script;
}

}  // namespace fake_platform

namespace platform {

std::vector<std::string> StartMenuRoots() { return fake_platform::StartMenu().roots; }

std::vector<std::string> FindShortcutFiles(const std::string& root) {
    const auto& files = fake_platform::StartMenu().filesByRoot;
    const auto it = files.find(root);
    return it == files.end() ? std::vector<std::string>() : it->second;
}

ShortcutTarget ResolveShortcut(const std::string& shortcutPath) {
    auto& script = fake_platform::StartMenu();
    script.resolved.push_back(shortcutPath);
    const auto it = script.targets.find(shortcutPath);
    return it == script.targets.end() ? ShortcutTarget() : it->second;
}

}  // namespace platform
