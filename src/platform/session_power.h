// Locking the session, the monitors' power, sleep, the recycle bin and the end of the session.
// Each call returns nothing when the system took the request, else why not (UTF-8).
//
// Tests must never do any of this to the machine that runs them (CI runs as root, where a
// power-off succeeds): while the environment variable ZENDRIK_TEST_MODE is set, the real
// backends refuse every call here with kRefusedInTestMode (the recycle bin only when it does not
// lie in the temporary folder).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

using SystemRefusal = std::optional<std::string>;

inline constexpr char kTestModeVariable[] = "ZENDRIK_TEST_MODE";
inline constexpr char kRefusedInTestMode[] = "测试模式下不执行此操作。";

inline bool InTestMode() {
    const char* value = std::getenv(kTestModeVariable);
    return value && *value;
}

SystemRefusal LockSession();
SystemRefusal TurnMonitorsOff();
SystemRefusal SuspendMachine(bool hibernate);

struct RecycleBinResult {
    uint32_t hresult = 0;  // 0 when the bin was emptied, else the failure as an HRESULT
    SystemRefusal refusal;  // set instead when the call was refused before reaching the system
};
RecycleBinResult EmptyRecycleBin();
inline constexpr uint32_t kRecycleBinFailed = 0x80004005u;  // E_FAIL

enum class SessionEnd { Shutdown, Restart, Logoff };
// The right to shut the machine down, where the process must ask for it.
SystemRefusal AcquireShutdownPrivilege();
SystemRefusal EndSession(SessionEnd mode);

}  // namespace platform
