// Fake command, clipboard, media-key, screen, volume, speech and session backends: every call is
// recorded, and each answers what the test scripted (success until told otherwise). Nothing
// reaches the machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/command.h"
#include "platform/media_keys.h"
#include "platform/screen_capture.h"
#include "platform/session_power.h"
#include "platform/speech.h"

namespace fake_platform {

struct SystemLog {
    std::vector<platform::CommandRequest> commands;
    uint32_t command_result = 0;

    std::optional<std::string> clipboard;  // what the clipboard holds
    platform::ClipboardWrite clipboard_result = platform::ClipboardWrite::Ok;

    std::vector<platform::MediaKey> keys;
    bool key_result = true;

    // A capture that succeeds writes an empty file at the path, so names already taken show.
    std::vector<std::string> captures;
    platform::ScreenCapture capture_result = platform::ScreenCapture::Ok;
    std::optional<std::string> pictures;

    // The volume control: nothing opens when unavailable; a reading of nothing is a failed read.
    bool volume_available = true;
    std::optional<bool> muted = false;
    std::optional<float> level = 0.5f;
    bool set_muted_result = true;
    bool set_level_result = true;
    std::vector<bool> muted_set;
    std::vector<float> levels_set;

    std::vector<std::string> spoken;
    uint32_t speech_result = 0;

    std::vector<platform::AlertSound> sounds;
    bool sound_result = true;

    // "lock", "monitors_off", "suspend", "hibernate", "empty_bin", "privilege", "shutdown",
    // "restart", "logoff", in call order.
    std::vector<std::string> session_calls;
    uint32_t lock_result = 0, monitors_result = 0, suspend_result = 0, privilege_result = 0, end_result = 0;
    uint32_t bin_result = 0;

    void Reset() { *this = SystemLog(); }
};

SystemLog& System();

}  // namespace fake_platform
