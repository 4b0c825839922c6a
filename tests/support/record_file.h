// The file that tests/helpers/record_args writes: its working folder, then one argument a line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A UTF-8 path as the file system library takes it (on Windows it would read the ANSI page).
inline std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

#ifdef ZENDRIK_TEST_BIN_DIR
// The helper program next to the tests (inline: the folder is a definition of the test programs).
inline std::string RecorderPath() {
#ifdef _WIN32
    return std::string(ZENDRIK_TEST_BIN_DIR) + "/record_args.exe";
#else
    return std::string(ZENDRIK_TEST_BIN_DIR) + "/record_args";
#endif
}
#endif
// The lines the helper wrote once it has finished (empty after a generous timeout).
std::vector<std::string> WaitForRecord(const std::string& path);
