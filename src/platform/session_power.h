// Locking the session, the monitors' power, sleep, the recycle bin and the end of the session.
// Each call returns 0 when the system took the request, else an error code for SystemMessage.
//
// Tests must never do any of this to the machine that runs them (CI runs as root, where a
// power-off succeeds): while the environment variable ZENDRIK_TEST_MODE is set, the real
// backends refuse every call here with kErrorRefusedInTestMode (on Linux the recycle bin is
// emptied only when XDG_DATA_HOME puts it in the temporary folder, where a test made it).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/error_text.h"

namespace platform {

inline constexpr char kTestModeVariable[] = "ZENDRIK_TEST_MODE";

inline bool InTestMode() {
    const char* value = std::getenv(kTestModeVariable);
    return value && *value;
}

uint32_t LockSession();
uint32_t TurnMonitorsOff();
uint32_t SuspendMachine(bool hibernate);

// 0 when the bin was emptied, kErrorRefusedInTestMode, or else the failure as an HRESULT.
uint32_t EmptyRecycleBin();
inline constexpr uint32_t kRecycleBinFailed = 0x80004005u;  // E_FAIL

enum class SessionEnd { Shutdown, Restart, Logoff };
// The right to shut the machine down, where the process must ask for it.
uint32_t AcquireShutdownPrivilege();
uint32_t EndSession(SessionEnd mode);

}  // namespace platform
