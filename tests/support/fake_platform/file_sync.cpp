/*
 * Puts file and folder flushes into one list, so a test can check their order against each other,
 * and leaves the disk alone. The failure switch reaches file flushes only.
 */
#include "fake_file_sync.h"

#include "platform/file_sync.h"

namespace fake_platform {
namespace {
struct State {
    std::vector<std::string> flushes;
    bool failFiles = false;
};
State& Current() {
    static State state;
    return state;
}
}  // namespace

const std::vector<std::string>& Flushes() { return Current().flushes; }
void FailFileFlushes(bool fail) { Current().failFiles = fail; }
void ResetFlushes() { Current() = State{}; }

}  // namespace fake_platform

bool platform::FlushFileToDisk(const std::string& path) {
    // Recorded before the answer, so a flush told to fail is listed too.
    fake_platform::Current().flushes.push_back("file:" + path);
    return !fake_platform::Current().failFiles;
}

bool platform::FlushFolderToDisk(const std::string& path) {
    fake_platform::Current().flushes.push_back("folder:" + path);
    return true;
}
