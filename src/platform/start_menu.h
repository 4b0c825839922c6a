// Start-menu shortcuts offered for import: where they live, how to find them and what they point at.
// Windows: the ".lnk" files under the Start-menu program folders of the user and of all users.
// Linux: the ".desktop" files of the XDG application folders.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What one shortcut file points at; each text is empty when the shortcut does not provide it.
struct ShortcutTarget {
    std::string target;
    std::string arguments;
    std::string workingDir;
    // The name the menu shows when it is not the file's own (Linux: the entry's Name, Name[zh_CN]
    // when present).
    std::string name;
    // False for an entry the menu does not show (Linux: NoDisplay or Hidden, or not meant for the
    // desktop in use by OnlyShowIn or NotShowIn).
    bool shown = true;
    // True for a program that runs in a terminal (Linux: Terminal=true): started directly, as an
    // app's target is, it has no window at all.
    bool terminal = false;
};

// The folders to scan, in order. Whether they exist is left to the scan.
std::vector<std::string> StartMenuRoots();

// Every shortcut file in the folder and, recursively, in its subfolders, skipping hidden files and
// folders. Symbolic links to folders are not followed.
std::vector<std::string> FindShortcutFiles(const std::string& root);

// Reads one shortcut file. Nothing is reported on failure: the texts simply stay empty.
ShortcutTarget ResolveShortcut(const std::string& shortcutPath);

}  // namespace platform
