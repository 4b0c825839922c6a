// Fake shell: records every request and answers with a scripted code (0 until told otherwise).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/shell.h"

namespace fake_platform {

std::vector<platform::ShellRequest>& ShellRequests();
void SetShellResult(uint32_t code);
// Forgets the requests and answers 0 again.
void ResetShell();

}  // namespace fake_platform
