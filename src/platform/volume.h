// Mute and master level of the default playback device.
#pragma once

#include <memory>
#include <optional>

namespace platform {

// A connection to the device's volume control, released with the object.
class VolumeControl {
public:
    virtual ~VolumeControl() = default;
    virtual std::optional<bool> Muted() = 0;
    virtual bool SetMuted(bool muted) = 0;
    virtual std::optional<float> Level() = 0;  // 0.0 to 1.0
    virtual bool SetLevel(float level) = 0;
};

// Nothing when the system offers no volume control.
std::unique_ptr<VolumeControl> OpenVolumeControl();

}  // namespace platform
