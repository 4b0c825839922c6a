// The editing steps of the apps page that the managed tests run as its menus do (this binary's
// own probe, a friend of the editor).
#pragma once

#include "ui/main/apps_editor.h"

struct AppsPanelProbe {
    static void AddApp(AppsEditor& editor) { editor.AddApp(); }
    static void EditApp(AppsEditor& editor, const AppEntry& e) { editor.EditApp(e); }
    static void DeleteApp(AppsEditor& editor, const AppEntry& e) { editor.DeleteApp(e); }
};
