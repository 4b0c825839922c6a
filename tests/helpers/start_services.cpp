// The start-up up to the repositories, as the program runs it, for tests that start it in several
// processes at once. It prints "ready" and waits for a line on its input, so that the test can let
// several go at the same moment; then it starts, printing "box CAPTION: TEXT" for each box (line
// breaks as "\n") and "show" for a request to the running instance, and then "running", "handed
// over" or "failed". A running one keeps its services until its input closes, or ends at once
// without letting anything go, as a killed process would, on a line "crash". An empty running
// lock name starts without one.
//
//   start_services <program folder> <instance name> [running lock name]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/init.h>

#include "app/startup.h"
#include "core/paths.h"
#include "core/wx_text.h"

namespace {

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void SkipLine() {
    for (int c; (c = std::getchar()) != EOF && c != '\n';) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: start_services <program folder> <instance name> [running lock name]\n", stderr);
        return 2;
    }
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 2;
    SetAppDirectoryForTesting(U(argv[1]));
    StartupHooks hooks;
    hooks.instanceName = U(argv[2]);
    if (argc == 4) hooks.runningLockName = U(argv[3]);
    hooks.messageBox = [](const wxString& text, const wxString& caption, long) {
        wxString line = text;
        line.Replace("\n", "\\n");
        Report(("box " + caption + ": " + line).utf8_string());
    };
    hooks.showRunningInstance = [] {
        Report("show");
        return true;
    };
    Report("ready");
    SkipLine();
    AppServices services;
    bool handedOver = false;
    const bool running = PrepareServices(false, hooks, services, &handedOver);
    Report(running ? "running" : handedOver ? "handed over" : "failed");
    if (running) {
        std::string line;
        for (int c; (c = std::getchar()) != EOF && c != '\n';) line += static_cast<char>(c);
        if (line == "crash") std::_Exit(0);
    }
    ReleaseServices(services);
    return 0;
}
