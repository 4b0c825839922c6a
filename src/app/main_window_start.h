// The start from the services to the running main window, in its order: the window is made, the
// instance listens for later starts, and only then are the content loaded and the automation rules
// started (the startup rules run there), so that nothing a rule or the desktop keeps waiting holds
// up a later start's request.
#pragma once

#include <functional>

#include "app/startup.h"
#include "platform/single_instance.h"

class MainFrame;

// The application's main window, unless it is going (or not made yet).
MainFrame* LiveMainFrame();

// A later start's request: true once it is taken. Not taken while the program ends (the window is
// going, or the end signal came and is not handled yet), so that start waits and runs in its place.
bool TakeInstanceRequest(platform::InstanceRequest request);

// Makes the main window over the services; once the window exists, and before its content is
// loaded, it becomes the application's top window, with onShutDown as the end of its real exit
// (MainFrame::SetOnShutDown; empty: none), and the instance listens for later starts' requests (a
// failure goes to the error log; the program runs on without them).
MainFrame* StartMainWindow(AppServices& services, bool startHidden, std::function<void()> onShutDown);
