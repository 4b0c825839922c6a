// Windows speech: a detached thread per text speaks it synchronously with the system voice;
// SPF_IS_NOT_XML keeps a text that begins with "<" from being read as markup. Alert sounds are
// MessageBeep's.
#include "platform/speech.h"

#include <system_error>
#include <thread>

#include <windows.h>

#include <sapi.h>

#include "platform/error_text.h"
#include "wide_text.h"

namespace platform {
namespace {

void SpeakTextWorker(std::wstring text) {
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    ISpVoice* voice = nullptr;
    if (SUCCEEDED(CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_INPROC_SERVER, __uuidof(ISpVoice),
                                   reinterpret_cast<void**>(&voice)))) {
        voice->Speak(text.c_str(), SPF_IS_NOT_XML, nullptr);
        voice->Release();
    }
    if (com) CoUninitialize();
}

}  // namespace

uint32_t StartSpeech(const std::string& text) {
    // The speech would end at a NUL.
    if (text.find('\0') != std::string::npos) return ERROR_INVALID_PARAMETER;
    try {
        std::thread(SpeakTextWorker, win32::Utf8ToWide(text)).detach();
    } catch (const std::system_error&) {
        return kErrorNoThread;
    }
    return 0;
}

bool PlayAlertSound(AlertSound sound) {
    const UINT type = sound == AlertSound::Information ? MB_ICONINFORMATION
                      : sound == AlertSound::Warning   ? MB_ICONWARNING
                      : sound == AlertSound::Error     ? MB_ICONERROR
                                                       : MB_OK;
    return MessageBeep(type) != FALSE;
}

}  // namespace platform
