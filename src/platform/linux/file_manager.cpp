// Opening a folder on Linux: the desktop's default handler for its file URI, through GIO. The path
// becomes a URI, so it reaches the file manager as one argument whatever characters it holds.
#include "platform/file_manager.h"

#include <gio/gio.h>

#include "session_bus.h"

namespace platform {

bool OpenFolderInFileManager(const std::string& folder) {
    if (folder.empty() || !g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) return false;
    if (!linux_bus::SessionBusReady()) return false;
    gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, nullptr);
    if (!uri) return false;
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(uri, nullptr, &error);
    if (error) g_error_free(error);
    g_free(uri);
    return launched;
}

}  // namespace platform
