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
        System().mutedSet.push_back(muted);
        if (!System().setMutedResult) return false;
        System().muted = muted;
        return true;
    }
    std::optional<float> Level() override { return System().level; }
    bool SetLevel(float level) override {
        System().levelsSet.push_back(level);
        if (!System().setLevelResult) return false;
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
    return System().commandResult;
}

ClipboardWrite WriteClipboardText(const std::string& text) {
    if (System().clipboardResult == ClipboardWrite::Ok) System().clipboard = text;
    return System().clipboardResult;
}

ClipboardContent ReadClipboard() {
    if (System().clipboardHeld) return {};
    if (!System().clipboard) return {ClipboardState::NoText, {}};
    return {ClipboardState::Text, *System().clipboard};
}

bool SendMediaKey(MediaKey key) {
    System().keys.push_back(key);
    return System().keyResult;
}

ScreenCapture CaptureScreenToPng(const std::string& path) {
    System().captures.push_back(path);
    if (System().captureResult == ScreenCapture::Ok) {
        std::ofstream(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    }
    return System().captureResult;
}

std::optional<std::string> PicturesFolder() { return System().pictures; }

std::unique_ptr<VolumeControl> OpenVolumeControl() {
    if (!System().volumeAvailable) return nullptr;
    return std::make_unique<fake_platform::FakeVolume>();
}

uint32_t StartSpeech(const std::string& text) {
    System().spoken.push_back(text);
    return System().speechResult;
}

bool PlayAlertSound(AlertSound sound) {
    System().sounds.push_back(sound);
    return System().soundResult;
}

uint32_t LockSession() {
    System().sessionCalls.push_back("lock");
    return System().lockResult;
}

uint32_t TurnMonitorsOff() {
    System().sessionCalls.push_back("monitors_off");
    return System().monitorsResult;
}

uint32_t SuspendMachine(bool hibernate) {
    System().sessionCalls.push_back(hibernate ? "hibernate" : "suspend");
    return System().suspendResult;
}

uint32_t EmptyRecycleBin() {
    System().sessionCalls.push_back("empty_bin");
    return System().binResult;
}

uint32_t AcquireShutdownPrivilege() {
    System().sessionCalls.push_back("privilege");
    return System().privilegeResult;
}

uint32_t EndSession(SessionEnd mode) {
    System().sessionCalls.push_back(mode == SessionEnd::Shutdown  ? "shutdown"
                                    : mode == SessionEnd::Restart ? "restart"
                                                                  : "logoff");
    return System().endResult;
}

}  // namespace platform
