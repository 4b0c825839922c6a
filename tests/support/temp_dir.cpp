/*
 * Makes a uniquely named folder for each TempDir and deletes it with the object; names and paths
 * pass between UTF-8 and wxString on the way.
 */
#include "temp_dir.h"

#include <atomic>
#include <filesystem>
#include <random>

#include <wx/filename.h>

#include "core/paths.h"
#include "core/wx_text.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path p = base / ("zendrik-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // True only when this call made the folder; a name already taken gives false, and the loop
        // tries another.
        if (fs::create_directory(p, ec)) {
            path_ = U(reinterpret_cast<const char*>(p.u8string().c_str()));
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    const std::string utf8 = path_.utf8_string();
    fs::remove_all(fs::path(std::u8string(utf8.begin(), utf8.end())), ec);
}

wxString TempDir::File(const wxString& name) const {
    return path_ + wxFileName::GetPathSeparator() + name;
}

std::string TempDir::FileUtf8(const std::string& name) const {
    return File(U(name)).utf8_string();
}

// dir_ exists before this body runs and outlives the destructor's body, so the override is reset
// before the folder is deleted.
ScopedAppDirectory::ScopedAppDirectory() { SetAppDirectoryForTesting(dir_.Path()); }
ScopedAppDirectory::~ScopedAppDirectory() { SetAppDirectoryForTesting(wxString()); }
