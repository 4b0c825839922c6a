/*
 * Launches and opened targets go into two separate lists, each with its own scripted code. A
 * handler, when set, decides the answers to launches but has no part in opens.
 */
#include "fake_shell.h"

#include <utility>

namespace fake_platform {
namespace {
uint32_t g_result = 0;
uint32_t g_open_result = 0;
std::function<uint32_t(const platform::ShellRequest&)> g_handler;
}  // namespace

std::vector<platform::ShellRequest>& ShellRequests() {
    static std::vector<platform::ShellRequest> requests;
    return requests;
}

void SetShellResult(uint32_t code) { g_result = code; }

std::vector<std::string>& ShellOpens() {
    static std::vector<std::string> targets;
    return targets;
}

void SetShellOpenResult(uint32_t code) { g_open_result = code; }

// While a handler is set the code from SetShellResult goes unused; passing nullptr brings it back.
void SetShellHandler(std::function<uint32_t(const platform::ShellRequest&)> handler) { g_handler = std::move(handler); }

void ResetShell() {
    ShellRequests().clear();
    ShellOpens().clear();
    g_result = 0;
    g_open_result = 0;
    g_handler = nullptr;
}

}  // namespace fake_platform

uint32_t platform::ShellLaunch(const ShellRequest& request) {
    // Recorded first, so a handler that looks at the list finds its own request at the end.
    fake_platform::ShellRequests().push_back(request);
    return fake_platform::g_handler ? fake_platform::g_handler(request) : fake_platform::g_result;
}

uint32_t platform::ShellOpen(const std::string& target) {
    fake_platform::ShellOpens().push_back(target);
    return fake_platform::g_open_result;
}
