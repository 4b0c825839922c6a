/*
 * Starts a program asynchronously and learns of its end from an event, so the end is noticed only
 * while the event loop runs. The handler shares State with the object through a shared_ptr, so it
 * can still run safely after the object has gone. Kill waits for that same event.
 */
#include "child_process.h"

#include <wx/process.h>
#include <wx/utils.h>

#include "gui_test.h"

// exitCode stays -1 until the end event comes, and also after a failed start.
struct ChildProcess::State {
    bool exited = false;
    int exitCode = -1;
    bool abandoned = false;  // the object went first; the toolkit deletes the watcher
};

ChildProcess::ChildProcess(const std::vector<wxString>& argv) : state_(std::make_shared<State>()) {
    process_ = new wxProcess();
    process_->Bind(wxEVT_END_PROCESS, [state = state_](wxProcessEvent& event) {
        state->exited = true;
        state->exitCode = event.GetExitCode();
        if (state->abandoned) event.Skip();  // unhandled: the watcher deletes itself
    });
    std::vector<const wchar_t*> args;
    for (const wxString& a : argv) args.push_back(a.wc_str());
    args.push_back(nullptr);
    pid_ = wxExecute(args.data(), wxEXEC_ASYNC, process_);
    // With no program there is no end event to wait for; marking it exited makes the destructor
    // delete process_ rather than detach it.
    if (pid_ <= 0) state_->exited = true;
}

ChildProcess::~ChildProcess() {
    Kill();
    if (state_->exited) {
        delete process_;
        return;
    }
    // Kill gives up after 5000 ms, so the end event may still be due; the watcher must then
    // outlive this object.
    state_->abandoned = true;
    process_->Detach();
}

bool ChildProcess::Running() const { return Started() && !state_->exited; }

int ChildProcess::ExitCode() const { return state_->exitCode; }

bool ChildProcess::WaitForExit(int timeoutMs) {
    return guitest::PumpUntil([this] { return state_->exited; }, timeoutMs);
}

void ChildProcess::Kill() {
    if (!Running()) return;
    wxProcess::Kill(static_cast<int>(pid_), wxSIGKILL);
    WaitForExit(5000);
}
