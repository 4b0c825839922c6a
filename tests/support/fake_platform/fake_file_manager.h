// Records the folders handed to the file manager instead of opening them.
#pragma once

#include <string>
#include <vector>

namespace fake_platform {

struct FileManagerLog {
    std::vector<std::string> opened;
    bool result = true;

    void Reset() { *this = FileManagerLog(); }
};

FileManagerLog& FileManager();

}  // namespace fake_platform
