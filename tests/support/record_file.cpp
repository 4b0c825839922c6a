/*
 * Polls every 50 ms, for up to 60 seconds, for a file that another process writes, and reads it
 * from the start each time until it is complete.
 */
#include "record_file.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

std::vector<std::string> WaitForRecord(const std::string& path) {
    const std::filesystem::path file_path = Utf8Path(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(file_path, std::ios::binary);
        if (file) {
            std::vector<std::string> lines;
            for (std::string line; std::getline(file, line);) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
            }
            // Until the last line is "end" the file counts as unfinished and is read anew; the
            // marker itself is not returned.
            if (!lines.empty() && lines.back() == "end") {
                lines.pop_back();
                return lines;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}
