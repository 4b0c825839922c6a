/*
 * Answers three independent questions about the machine's state by asking Windows afresh on each
 * call, with nothing cached. An empty optional means that the query failed, which callers must
 * keep apart from false or zero.
 */
#include "platform/system_state.h"

#include <netlistmgr.h>
#include <objbase.h>
#include <windows.h>

namespace platform {

std::optional<bool> IsOnAcPower() {
    SYSTEM_POWER_STATUS status{};
    if (!GetSystemPowerStatus(&status)) return std::nullopt;
    return status.ACLineStatus == 1;
}

std::optional<bool> IsNetworkConnected() {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<bool> result;
    INetworkListManager* manager = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_INPROC_SERVER, IID_INetworkListManager,
                                   reinterpret_cast<void**>(&manager))) &&
        manager != nullptr) {
        // VARIANT_TRUE is -1, not 1, so the result is compared with VARIANT_FALSE.
        VARIANT_BOOL connected = VARIANT_FALSE;
        if (SUCCEEDED(manager->IsConnected(&connected))) result = connected != VARIANT_FALSE;
        manager->Release();
    }
    // S_FALSE (already initialised) also needs its matching uninitialise.
    if (SUCCEEDED(init)) CoUninitialize();
    return result;
}

std::optional<uint64_t> IdleMilliseconds() {
    LASTINPUTINFO info{};
    // GetLastInputInfo requires the size to be set before the call.
    info.cbSize = sizeof(info);
    // For example, last input at tick 0xFFFFFF00 and a current tick of 0x00000100 give 0x200, or
    // 512 ms.
    if (!GetLastInputInfo(&info)) return std::nullopt;
    // Unsigned 32-bit difference, right across the tick counter's wrap.
    return static_cast<uint32_t>(GetTickCount() - info.dwTime);
}

}  // namespace platform
