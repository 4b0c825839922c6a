/*
 * Notes each folder in one shared log and returns the result set there, so no window opens during
 * a test.
 */
#include "fake_file_manager.h"

#include "platform/file_manager.h"

namespace fake_platform {

FileManagerLog& FileManager() {
    static FileManagerLog log;
    return log;
}

}  // namespace fake_platform

namespace platform {

bool OpenFolderInFileManager(const std::string& folder) {
    auto& log = fake_platform::FileManager();
    log.opened.push_back(folder);
    return log.result;
}

}  // namespace platform
