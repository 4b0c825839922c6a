// Windows volume: the endpoint volume of the default render device in the console role, on a
// COM apartment of the calling thread that lives as long as the control.
#include "platform/volume.h"

#include <windows.h>

#include <endpointvolume.h>
#include <mmdeviceapi.h>

namespace platform {
namespace {

// Holds one COM initialisation and one endpoint interface from construction to destruction. It
// must be destroyed on the thread that created it, because CoUninitialize acts on the calling
// thread. The device is chosen once, so a later change of the default device isn't followed.
class EndpointVolume : public VolumeControl {
public:
    EndpointVolume() {
        com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        IMMDeviceEnumerator* enumerator = nullptr;
        if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                    __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator))))
            return;
        IMMDevice* device = nullptr;
        if (SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))) {
            // On failure volume_ stays null, which Ok reports.
            device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(&volume_));
            device->Release();
        }
        enumerator->Release();
    }
    ~EndpointVolume() override {
        // The interface goes before COM is shut down; the reverse order would call into an
        // apartment already closed.
        if (volume_) volume_->Release();
        if (com_) CoUninitialize();
    }
    // Must be checked before any other method is used: they dereference volume_ without a test.
    bool Ok() const { return volume_ != nullptr; }

    std::optional<bool> Muted() override {
        BOOL muted = FALSE;
        if (FAILED(volume_->GetMute(&muted))) return std::nullopt;
        return muted != FALSE;
    }
    bool SetMuted(bool muted) override { return SUCCEEDED(volume_->SetMute(muted ? TRUE : FALSE, nullptr)); }
    // The scalar runs from 0.0 to 1.0, so 0.5 is the middle of the volume slider, not half the
    // decibels.
    std::optional<float> Level() override {
        float level = 0.0f;
        if (FAILED(volume_->GetMasterVolumeLevelScalar(&level))) return std::nullopt;
        return level;
    }
    bool SetLevel(float level) override { return SUCCEEDED(volume_->SetMasterVolumeLevelScalar(level, nullptr)); }

private:
    bool com_ = false;
    IAudioEndpointVolume* volume_ = nullptr;
};

}  // namespace

std::unique_ptr<VolumeControl> OpenVolumeControl() {
    auto control = std::make_unique<EndpointVolume>();
    // Returning here destroys the control, whose destructor still balances the COM initialisation.
    if (!control->Ok()) return nullptr;
    return control;
}

}  // namespace platform
