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
    uint32_t commandResult = 0;

    std::optional<std::string> clipboard;  // what the clipboard holds; nothing: no text
    bool clipboardHeld = false;            // another program has it open: a read has no answer
    platform::ClipboardWrite clipboardResult = platform::ClipboardWrite::Ok;

    std::vector<platform::MediaKey> keys;
    bool keyResult = true;

    // A capture that succeeds writes an empty file at the path, so names already taken show.
    std::vector<std::string> captures;
    platform::ScreenCapture captureResult = platform::ScreenCapture::Ok;
    std::optional<std::string> pictures;

    // The volume control: nothing opens when unavailable; a reading of nothing is a failed read.
    bool volumeAvailable = true;
    std::optional<bool> muted = false;
    std::optional<float> level = 0.5f;
    bool setMutedResult = true;
    bool setLevelResult = true;
    std::vector<bool> mutedSet;
    std::vector<float> levelsSet;

    std::vector<std::string> spoken;
    uint32_t speechResult = 0;

    std::vector<platform::AlertSound> sounds;
    bool soundResult = true;

    // "lock", "monitors_off", "suspend", "hibernate", "empty_bin", "privilege", "shutdown",
    // "restart", "logoff", in call order.
    std::vector<std::string> sessionCalls;
    uint32_t lockResult = 0, monitorsResult = 0, suspendResult = 0, privilegeResult = 0, endResult = 0;
    uint32_t binResult = 0;

    void Reset() { *this = SystemLog(); }
};

SystemLog& System();

}  // namespace fake_platform
