// Started by tests as a program to launch: writes its working folder and then each argument, one
// per line, followed by "end", to the file named by ZENDRIK_RECORD_FILE.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("ZENDRIK_RECORD_FILE");
    if (!out || !*out) return 2;
    const std::string temp = std::string(out) + ".part";
    {
        std::ofstream file(temp, std::ios::binary);
        const std::u8string cwd = std::filesystem::current_path().u8string();
        file << std::string(cwd.begin(), cwd.end()) << '\n';
        for (int i = 1; i < argc; ++i) file << argv[i] << '\n';
        file << "end\n";
    }
    // Appear complete or not at all to the test that polls for it.
    std::error_code ec;
    std::filesystem::rename(temp, out, ec);
    return ec ? 1 : 0;
}
