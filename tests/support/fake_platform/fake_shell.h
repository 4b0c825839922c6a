// Fake shell: records every request and answers with a scripted code (0 until told otherwise).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace fake {

std::vector<platform::ShellRequest>& ShellRequests();
void SetShellResult(uint32_t code);
// The targets handed to ShellOpen, which answers with a scripted result (true until told otherwise).
std::vector<std::string>& ShellOpens();
void SetShellOpenResult(bool accepted);
// Forgets the requests and answers 0 again.
void ResetShell();

}  // namespace fake
