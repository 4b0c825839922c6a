/*
 * Turns a media key request into a synthetic press and release of the matching virtual key, so the
 * system handles it as if typed.
 */
#include "platform/media_keys.h"

#include <windows.h>

namespace platform {

bool SendMediaKey(MediaKey key) {
    WORD code = VK_MEDIA_PLAY_PAUSE;
    switch (key) {
        case MediaKey::PlayPause: code = VK_MEDIA_PLAY_PAUSE; break;
        case MediaKey::Next: code = VK_MEDIA_NEXT_TRACK; break;
        case MediaKey::Previous: code = VK_MEDIA_PREV_TRACK; break;
        case MediaKey::Stop: code = VK_MEDIA_STOP; break;
        case MediaKey::Mute: code = VK_VOLUME_MUTE; break;
        case MediaKey::VolumeUp: code = VK_VOLUME_UP; break;
        case MediaKey::VolumeDown: code = VK_VOLUME_DOWN; break;
    }
    // Both events go in one call, so no other input can fall between the press and its release.
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = code;
    inputs[1].type = INPUT_KEYBOARD;
    inputs[1].ki.wVk = code;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, inputs, sizeof(INPUT)) >= 2;
}

}  // namespace platform
