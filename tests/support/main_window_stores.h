// A fresh program folder and database with the stores the main window is made of.
#pragma once

#include <memory>

#include "store/app_repository.h"
#include "store/automation_repository.h"
#include "store/category_repository.h"
#include "store/note_repository.h"
#include "store/settings_repository.h"
#include "store_fixture.h"
#include "temp_dir.h"

struct MainWindowStores {
    ScopedAppDirectory programDir;
    TestDatabase db;
    AppRepository apps{db.Db()};
    CategoryRepository categories{db.Db()};
    NoteRepository notes{db.Db()};
    AutomationRepository automations{db.Db()};
    SettingsRepository settings{db.Db()};
};
