// A picture of the main screen, saved as a PNG file, and where pictures live by default.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class ScreenCapture { Ok, NoScreenSize, CaptureFailed, SaveFailed };

// Captures the primary display in physical pixels and writes it to the path as PNG.
ScreenCapture CaptureScreenToPng(const std::string& path);
// The user's pictures folder (it may not exist yet); nothing when the system names none.
std::optional<std::string> PicturesFolder();

}  // namespace platform
