// Linux speech through espeak-ng, the text on its standard input (plain text: no markup option),
// written by a thread of its own so that a long text never holds up the caller. Alert sounds
// through canberra-gtk-play, else the display's bell.
#include "platform/speech.h"

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>
#include <vector>

#include <glib.h>
#include <pthread.h>
#include <unistd.h>
#include <wx/utils.h>

#include "platform/error_text.h"
#include "tools.h"

namespace platform {
namespace {

void WriteAllAndClose(int fd, std::string text) {
    // A speaker that quits early must not end this program with SIGPIPE: the signal is blocked
    // here, so the write just fails.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
}

}  // namespace

uint32_t StartSpeech(const std::string& text) {
    // The speech would end at a NUL.
    if (text.find('\0') != std::string::npos) return EINVAL;
    const std::optional<std::string> espeak = linux_tools::Find("espeak-ng");
    if (!espeak) return kErrorSpeechMissing;
    std::vector<gchar*> argv{const_cast<gchar*>(espeak->c_str()), const_cast<gchar*>("--stdin"), nullptr};
    const GSpawnFlags flags = static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    gint input = -1;
    GError* error = nullptr;
    const gboolean started = g_spawn_async_with_pipes(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr,
                                                      &input, nullptr, nullptr, &error);
    if (!started) {
        const uint32_t code = linux_tools::SpawnErrorCode(error);
        g_error_free(error);
        return code;
    }
    try {
        std::thread(WriteAllAndClose, input, text).detach();
    } catch (const std::system_error&) {
        close(input);
        return kErrorNoThread;
    }
    return 0;
}

bool PlayAlertSound(AlertSound sound) {
    if (const std::optional<std::string> player = linux_tools::Find("canberra-gtk-play")) {
        const char* id = sound == AlertSound::Information ? "dialog-information"
                         : sound == AlertSound::Warning   ? "dialog-warning"
                         : sound == AlertSound::Error     ? "dialog-error"
                                                          : "bell";
        if (linux_tools::Start({*player, "-i", id})) return true;
    }
    wxBell();
    return true;
}

}  // namespace platform
