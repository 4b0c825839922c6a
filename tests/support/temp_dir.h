// A fresh folder under the system's temporary directory, removed with everything in it when the
// object goes away. ScopedAppDirectory points the program's directory at such a folder.
#pragma once

#include <string>

#include <wx/string.h>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return path_; }
    std::string PathUtf8() const { return path_.utf8_string(); }
    // Path of a name inside the folder.
    wxString File(const wxString& name) const;
    std::string FileUtf8(const std::string& name) const;

private:
    wxString path_;
};

// While alive, AppDirectory() is a temporary folder, so DataDirectory() and the rest lie inside it.
class ScopedAppDirectory {
public:
    ScopedAppDirectory();
    ~ScopedAppDirectory();
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
};
