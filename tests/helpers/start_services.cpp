// The start-up up to the repositories, as the program runs it, for tests that start it in several
// processes at once. It prints "ready" and waits for a line on its input, so that the test can let
// several go at the same moment; then it starts, printing "box CAPTION: TEXT" for each box (line
// breaks as "\n") and "show" (a hidden start: "stay") for its first request to the running
// instance, and then "running", "handed over" or "failed". A running one keeps its services until
// its input closes, or ends at once without letting anything go, as a killed process would, on a
// line "crash". An empty running lock name starts without one. The requests are taken at once,
// unless --ask sends them to the running instance as the program does; --hidden starts as
// "--autostart" does.
//
//   start_services <program folder> <instance name> [running lock name] [--ask] [--hidden]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    std::vector<std::string> args;
    bool ask = false, hidden = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ask") ask = true;
        else if (arg == "--hidden") hidden = true;
        else args.push_back(arg);
    }
    if (args.size() != 2 && args.size() != 3) {
        std::fputs("usage: start_services <program folder> <instance name> [running lock name] [--ask] [--hidden]\n",
                   stderr);
        return 2;
    }
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 2;
    SetAppDirectoryForTesting(U(args[0]));
    StartupHooks hooks;
    hooks.instanceName = U(args[1]);
    if (args.size() == 3) hooks.runningLockName = U(args[2]);
    hooks.messageBox = [](const wxString& text, const wxString& caption, long) {
        wxString line = text;
        line.Replace("\n", "\\n");
        Report(("box " + caption + ": " + line).utf8_string());
    };
    bool asked = false;
    hooks.askRunningInstance = [&](platform::InstanceRequest request) {
        if (!asked) Report(request == platform::InstanceRequest::kShowWindow ? "show" : "stay");
        asked = true;
        if (!ask) return platform::RequestAnswer::kTaken;
        return platform::AskRunningInstance(DataDirectory().utf8_string(), MainWindowTitle().utf8_string(), request);
    };
    Report("ready");
    SkipLine();
    AppServices services;
    bool handedOver = false;
    const bool running = PrepareServices(hidden, hooks, services, &handedOver);
    Report(running ? "running" : handedOver ? "handed over" : "failed");
    if (running) {
        std::string line;
        for (int c; (c = std::getchar()) != EOF && c != '\n';) line += static_cast<char>(c);
        if (line == "crash") std::_Exit(0);
    }
    ReleaseServices(services);
    return 0;
}
