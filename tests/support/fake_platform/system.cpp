#include "fake_system.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/volume.h"

namespace fake_platform {

SystemLog& System() {
    static SystemLog log;
    return log;
}

namespace {

class FakeVolume : public platform::VolumeControl {
public:
    std::optional<bool> Muted() override { return System().muted; }
    bool SetMuted(bool muted) override {
        System().muted_set.push_back(muted);
        if (!System().set_muted_result) return false;
        System().muted = muted;
        return true;
    }
    std::optional<float> Level() override { return System().level; }
    bool SetLevel(float level) override {
        System().levels_set.push_back(level);
        if (!System().set_level_result) return false;
        System().level = level;
        return true;
    }
};

}  // namespace
}  // namespace fake_platform

namespace platform {

using fake_platform::System;

uint32_t StartCommand(const CommandRequest& request) {
    System().commands.push_back(request);
    return System().command_result;
}

ClipboardWrite WriteClipboardText(const std::string& text) {
    if (System().clipboard_result == ClipboardWrite::Ok) System().clipboard = text;
    return System().clipboard_result;
}

std::optional<std::string> ReadClipboardText() { return System().clipboard; }

bool SendMediaKey(MediaKey key) {
    System().keys.push_back(key);
    return System().key_result;
}

ScreenCapture CaptureScreenToPng(const std::string& path) {
    System().captures.push_back(path);
    if (System().capture_result == ScreenCapture::Ok) {
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    }
    return System().capture_result;
}

std::optional<std::string> PicturesFolder() { return System().pictures; }

std::unique_ptr<VolumeControl> OpenVolumeControl() {
    if (!System().volume_available) return nullptr;
    return std::make_unique<fake_platform::FakeVolume>();
}

uint32_t StartSpeech(const std::string& text) {
    System().spoken.push_back(text);
    return System().speech_result;
}

bool PlayAlertSound(AlertSound sound) {
    System().sounds.push_back(sound);
    return System().sound_result;
}

uint32_t LockSession() {
    System().session_calls.push_back("lock");
    return System().lock_result;
}

uint32_t TurnMonitorsOff() {
    System().session_calls.push_back("monitors_off");
    return System().monitors_result;
}

uint32_t SuspendMachine(bool hibernate) {
    System().session_calls.push_back(hibernate ? "hibernate" : "suspend");
    return System().suspend_result;
}

uint32_t EmptyRecycleBin() {
    System().session_calls.push_back("empty_bin");
    return System().bin_result;
}

uint32_t AcquireShutdownPrivilege() {
    System().session_calls.push_back("privilege");
    return System().privilege_result;
}

uint32_t EndSession(SessionEnd mode) {
    System().session_calls.push_back(mode == SessionEnd::Shutdown  ? "shutdown"
                                     : mode == SessionEnd::Restart ? "restart"
                                                                   : "logoff");
    return System().end_result;
}

}  // namespace platform
