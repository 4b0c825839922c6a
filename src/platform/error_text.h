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

// The message in UTF-8, as the system writes it (it may end in a line break); empty when the
// system has no text for the code.
std::string SystemMessage(uint32_t code);

}  // namespace platform
