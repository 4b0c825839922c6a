/*
 * Tells whether a path leads to a regular file or a folder, dropping trailing slashes first, since
 * stat fails on "notes.txt/" for a file.
 */
#include "platform/path_exists.h"

#include <sys/stat.h>

namespace platform {

bool FileOrFolderExists(const std::string& path) {
    size_t length = path.size();
    while (length > 1 && path[length - 1] == '/') --length;  // "/" stays the root
    if (length == 0) return false;
    struct stat st {};
    const std::string bare = length == path.size() ? path : path.substr(0, length);
    // stat follows links, so a dangling one gives false, as do sockets and devices.
    return stat(bare.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

}  // namespace platform
