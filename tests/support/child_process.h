// Another program run by a test: started with an argument vector (no shell), watched through the
// event loop, and killed when the object goes if it is still running.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class wxProcess;

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<wxString>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    long Pid() const { return pid_; }
    bool Running() const;
    // Pumps the event loop until the program ended; false on timeout.
    bool WaitForExit(int timeoutMs);
    int ExitCode() const;
    void Kill();

private:
    struct State;
    std::shared_ptr<State> state_;
    wxProcess* process_ = nullptr;
    long pid_ = 0;
};

#ifdef ZENDRIK_TEST_BIN_DIR
// A program built next to the tests (".exe" added on Windows). Inline: the folder is a compile
// definition of the test programs only.
inline wxString TestProgramPath(const wxString& name) {
#ifdef __WINDOWS__
    return wxString(ZENDRIK_TEST_BIN_DIR) + "/" + name + ".exe";
#else
    return wxString(ZENDRIK_TEST_BIN_DIR) + "/" + name;
#endif
}
#endif
