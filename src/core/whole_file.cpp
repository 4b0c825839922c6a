#include "core/whole_file.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>

Status WriteWholeFile(const wxString& path, const std::string& bytes) {
    // The caller reports failures in its own words; no toolkit log box on top.
    wxLogNull quiet;
    wxFile file;
    if (!file.Create(path, true, wxS_IRUSR | wxS_IWUSR | wxS_IRGRP | wxS_IWGRP | wxS_IROTH | wxS_IWOTH)) {
        return Status::Error("create");
    }
    // wxFile::Write may stop short (a full disk); only the full count is a success.
    const size_t written = bytes.empty() ? 0 : file.Write(bytes.data(), bytes.size());
    if (written != bytes.size()) {
        file.Close();
        return Status::Error("write");
    }
    if (!file.Close()) return Status::Error("close");
    return {};
}

Result<std::string> ReadWholeFile(const wxString& path, size_t maxBytes) {
    wxLogNull quiet;
    wxFile file;
    if (!wxFileExists(path) || !file.Open(path, wxFile::read)) return Result<std::string>::Error("open");
    const wxFileOffset length = file.Length();
    if (length <= 0 || static_cast<unsigned long long>(length) > maxBytes) {
        return Result<std::string>::Error("size");
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    const ssize_t read = file.Read(bytes.data(), bytes.size());
    if (read < 0 || static_cast<size_t>(read) != bytes.size()) return Result<std::string>::Error("read");
    return bytes;
}
