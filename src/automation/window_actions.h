// The four actions that act through the main window's ActionContext.
#pragma once

#include <memory>

#include "automation/action_plugin.h"

std::unique_ptr<IActionPlugin> MakeShowMainAction();
std::unique_ptr<IActionPlugin> MakeOpenNotesAction();
std::unique_ptr<IActionPlugin> MakeHideWindowToTrayAction();
std::unique_ptr<IActionPlugin> MakeShowNotificationAction();
