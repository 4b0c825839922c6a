// Media and volume keys, sent as if pressed on the keyboard.
#pragma once

namespace platform {

enum class MediaKey { PlayPause, Next, Previous, Stop, Mute, VolumeUp, VolumeDown };

// One press and release; false when the system did not take both.
bool SendMediaKey(MediaKey key);

}  // namespace platform
