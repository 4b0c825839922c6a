// The application object: starts the process in a fixed order, owns the long-lived services
// and releases them after the main window has gone.
#pragma once

#include <wx/app.h>

#include "app/startup.h"

class App : public wxApp {
public:
    App();
    ~App() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    void EndSession();
    // The real exit's end, once the main window has done its steps.
    [[noreturn]] void EndProcess();

    AppServices services;
    bool handedOver = false;          // a second start whose request the running instance took
    bool endedWhileStarting = false;  // the end signal came before the window was made
};

wxDECLARE_APP(App);
