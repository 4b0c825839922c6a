#include "fake_shell.h"

namespace fake_platform {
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

}  // namespace fake_platform

uint32_t platform::ShellLaunch(const ShellRequest& request) {
    fake_platform::ShellRequests().push_back(request);
    return fake_platform::g_result;
}
