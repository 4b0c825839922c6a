// Started by tests in place of a program or tool that the program under test starts: copies its
// own /proc status (the signals it blocks and ignores) to a file named as it was called, in the
// folder ZENDRIK_STATUS_FOLDER names, and ends at once.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int, char** argv) {
    const char* folder = std::getenv("ZENDRIK_STATUS_FOLDER");
    if (!folder || !*folder) return 2;
    const std::string out = std::string(folder) + "/" + std::filesystem::path(argv[0]).filename().string();
    const std::string temp = out + ".part";
    {
        std::ifstream status("/proc/self/status");
        std::ofstream file(temp, std::ios::binary);
        file << status.rdbuf();
    }
    // Appear complete or not at all to the test that polls for it.
    std::error_code ec;
    std::filesystem::rename(temp, out, ec);
    return ec ? 1 : 0;
}
