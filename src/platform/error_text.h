// The system's own text for an error code (Windows: the system message table; elsewhere the C
// library's errno texts), plus a few codes of our own for what a platform cannot do.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Windows code for "the operation was cancelled by the user" (a declined elevation prompt).
inline constexpr uint32_t kErrorCancelled = 1223;
// Codes of our own, in the range Windows leaves to applications, so they never meet a real one.
inline constexpr uint32_t kErrorRunAsUnsupported = 0xE0000001u;
inline constexpr uint32_t kErrorNoAssociatedApp = 0xE0000002u;
inline constexpr uint32_t kErrorBadArguments = 0xE0000003u;
inline constexpr uint32_t kErrorPowerShellMissing = 0xE0000004u;
inline constexpr uint32_t kErrorRefusedInTestMode = 0xE0000005u;
inline constexpr uint32_t kErrorNotSupported = 0xE0000006u;
inline constexpr uint32_t kErrorLogoffUnsupported = 0xE0000007u;
inline constexpr uint32_t kErrorSpeechMissing = 0xE0000008u;
inline constexpr uint32_t kErrorLoginctlMissing = 0xE0000009u;
inline constexpr uint32_t kErrorSystemctlMissing = 0xE000000Au;
inline constexpr uint32_t kErrorToolFailed = 0xE000000Bu;
inline constexpr uint32_t kErrorNoThread = 0xE000000Cu;
inline constexpr uint32_t kErrorCommandTooLong = 0xE000000Du;
inline constexpr uint32_t kErrorNoNotificationService = 0xE000000Eu;
inline constexpr uint32_t kErrorNotificationNoAnswer = 0xE000000Fu;
inline constexpr uint32_t kErrorNotificationRefused = 0xE0000010u;
inline constexpr uint32_t kErrorNoAssociatedAppForFolder = 0xE0000011u;
inline constexpr uint32_t kErrorDesktopNoAnswer = 0xE0000012u;
inline constexpr uint32_t kErrorNotificationSkipped = 0xE0000013u;

// One of the codes above: its text is a whole sentence of ours, not a system message.
inline constexpr bool IsOwnErrorCode(uint32_t code) {
    return code == kErrorRunAsUnsupported || code == kErrorNoAssociatedApp || code == kErrorNoAssociatedAppForFolder ||
           code == kErrorBadArguments;
}

// The message in UTF-8, as the system writes it (it may end in a line break); empty when the
// system has no text for the code.
std::string SystemMessage(uint32_t code);

}  // namespace platform
