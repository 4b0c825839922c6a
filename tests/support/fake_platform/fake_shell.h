// Fake shell: records every request and answers with a scripted code (0 until told otherwise).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace fake_platform {

std::vector<platform::ShellRequest>& ShellRequests();
void SetShellResult(uint32_t code);
// Answers each request with what the handler returns (it may change the disk meanwhile).
void SetShellHandler(std::function<uint32_t(const platform::ShellRequest&)> handler);
// The targets handed to ShellOpen, which answers with a scripted code (0 until told otherwise).
std::vector<std::string>& ShellOpens();
void SetShellOpenResult(uint32_t code);
// Forgets the requests, the targets and the handler and answers 0 again.
void ResetShell();

}  // namespace fake_platform
