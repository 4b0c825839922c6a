#include "core/whole_file.h"

#include <wx/file.h>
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
