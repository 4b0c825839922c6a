#include "fake_shell.h"

namespace fake {
namespace {
uint32_t g_result = 0;
}

std::vector<platform::ShellRequest>& ShellRequests() {
    static std::vector<platform::ShellRequest> requests;
    return requests;
}

void SetShellResult(uint32_t code) { g_result = code; }

void ResetShell() {
    ShellRequests().clear();
    g_result = 0;
}

}  // namespace fake

uint32_t platform::ShellLaunch(const ShellRequest& request) {
    fake::ShellRequests().push_back(request);
    return fake::g_result;
}
