// Linux volume: PipeWire's wpctl when installed, else PulseAudio's pactl, on the default sink.
// Numbers are read and written without the process locale (always a decimal point).
#include "platform/volume.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "tools.h"

namespace platform {
namespace {

// from_chars skips no spaces, so they are passed over first. It stops at the first character that
// can't belong to the number: " 0.40 [MUTED]" gives 0.4. Text with no number at that place gives
// nothing.
std::optional<float> ParseNumber(const std::string& text, size_t from) {
    while (from < text.size() && text[from] == ' ') ++from;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data() + from, text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() + from) return std::nullopt;
    return value;
}

std::string Fixed2(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

// Keeps no volume of its own: each call runs the tool afresh and blocks until it ends, so changes
// made by other programs are seen.
class ToolVolume : public VolumeControl {
public:
    ToolVolume(std::string tool, bool wpctl) : tool_(std::move(tool)), wpctl_(wpctl) {}

    std::optional<bool> Muted() override {
        if (wpctl_) {
            const auto run = Run({"get-volume", kWpSink});
            // A missing "[MUTED]" means not muted only in output known to be a volume line, hence
            // the test for "Volume:" first.
            if (run.code != 0 || run.output.find("Volume:") == std::string::npos) return std::nullopt;
            return run.output.find("[MUTED]") != std::string::npos;
        }
        const auto run = Run({"get-sink-mute", kPaSink});
        if (run.code != 0) return std::nullopt;
        if (run.output.find("Mute: yes") != std::string::npos) return true;
        if (run.output.find("Mute: no") != std::string::npos) return false;
        return std::nullopt;
    }
    bool SetMuted(bool muted) override {
        // Passes an explicit 1 or 0 rather than toggling, so repeating a call changes nothing.
        return Run({wpctl_ ? "set-mute" : "set-sink-mute", wpctl_ ? kWpSink : kPaSink, muted ? "1" : "0"}).code == 0;
    }
    std::optional<float> Level() override {
        if (wpctl_) {
            const auto run = Run({"get-volume", kWpSink});
            const size_t at = run.output.find("Volume:");
            if (run.code != 0 || at == std::string::npos) return std::nullopt;
            // Steps over the 7 characters of "Volume:", so "Volume: 0.40" leaves " 0.40", read as
            // 0.4.
            return ParseNumber(run.output, at + 7);
        }
        // "Volume: front-left: 26214 /  40% / -23.88 dB, ...": the first percentage.
        const auto run = Run({"get-sink-volume", kPaSink});
        const size_t percent = run.output.find('%');
        if (run.code != 0 || percent == std::string::npos) return std::nullopt;
        // Walks back from the percent sign over the digits: in " 40%" start lands on the 4, and
        // "40" becomes 0.4. With no digit before the sign the piece is empty and the level is
        // unknown.
        size_t start = percent;
        while (start > 0 && run.output[start - 1] >= '0' && run.output[start - 1] <= '9') --start;
        const auto value = ParseNumber(run.output.substr(start, percent - start), 0);
        if (!value) return std::nullopt;
        return *value / 100.0f;
    }
    bool SetLevel(float level) override {
        if (wpctl_) return Run({"set-volume", kWpSink, Fixed2(level)}).code == 0;
        // pactl is given whole percents: 0.456 becomes 45.6 and rounds to "46%", where wpctl gets
        // "0.46".
        return Run({"set-sink-volume", kPaSink, std::to_string(std::lround(level * 100.0f)) + "%"}).code == 0;
    }

private:
    static constexpr const char* kWpSink = "@DEFAULT_AUDIO_SINK@";
    static constexpr const char* kPaSink = "@DEFAULT_SINK@";

    linux_tools::ToolRun Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), tool_);
        return linux_tools::Run(arguments);
    }

    std::string tool_;
    bool wpctl_;
};

}  // namespace

// wpctl wins when both tools are installed. Null means neither is on PATH, so the caller must
// check.
std::unique_ptr<VolumeControl> OpenVolumeControl() {
    if (auto wpctl = linux_tools::Find("wpctl")) return std::make_unique<ToolVolume>(*wpctl, true);
    if (auto pactl = linux_tools::Find("pactl")) return std::make_unique<ToolVolume>(*pactl, false);
    return nullptr;
}

}  // namespace platform
