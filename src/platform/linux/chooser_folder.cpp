#include "platform/chooser_folder.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace platform {

namespace {

bool IsFolder(const char* path) {
    std::error_code ec;
    return path != nullptr && *path != '\0' && std::filesystem::is_directory(path, ec);
}

}  // namespace

std::string ChooserStartFolder(const std::string& lastUsed) {
    if (IsFolder(lastUsed.c_str())) return lastUsed;
    // Unset, GLib has no documents folder; one that was never made is no place to start either.
    if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); IsFolder(documents))
        return documents;
    return g_get_home_dir();
}

}  // namespace platform
