// The desktop's pictures folder (XDG user dirs), else "Pictures" in the home folder.
#include <cstdlib>

#include <glib.h>

#include "platform/screen_capture.h"

namespace platform {

std::optional<std::string> PicturesFolder() {
    if (const gchar* special = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); special && *special)
        return std::string(special);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::nullopt;
    return std::string(home) + "/Pictures";
}

}  // namespace platform
