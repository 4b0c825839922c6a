// A file kept from being read for a while, as a test needs a restore marker that is there but
// can't be read.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "core/paths.h"
#include "store_fixture.h"

// Keeps the marker from being read while alive, the way the row names: a disk error (a link to
// this process's own memory, whose first page is never mapped, so reading it fails with EIO), no
// permission (as root, whom permissions don't stop, the check is made as another user), or
// another program holding it open without sharing (Windows).
class UnreadableMarker {
public:
    enum class Why { kDiskError, kNoPermission, kHeldOpen };

    UnreadableMarker(const wxString& marker, Why why) : marker(marker), why(why) {
        saved = ReadText(marker);
#ifdef _WIN32
        held = CreateFileW(marker.wc_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(held, INVALID_HANDLE_VALUE);
#else
        if (why == Why::kDiskError) {
            EXPECT_TRUE(wxRemoveFile(marker));
            EXPECT_EQ(symlink("/proc/self/mem", marker.utf8_string().c_str()), 0);
        } else {
            EXPECT_EQ(chmod(marker.utf8_string().c_str(), 0), 0);
            if (geteuid() == 0) {
                // The other user must find the marker: the folders on its way are opened to all.
                for (wxFileName folder(DataDirectory(), ""); folder.GetDirCount() > 1; folder.RemoveLastDir()) {
                    const std::string path = folder.GetPath().utf8_string();
                    struct stat st {};
                    if (stat(path.c_str(), &st) == 0 && (st.st_mode & 0005) != 0005) chmod(path.c_str(), 0755);
                }
                setfsuid(65534);
                EXPECT_EQ(setfsuid(static_cast<uid_t>(-1)), 65534) << "no other user to read as";
            }
        }
#endif
    }
    // Readable again, with the bytes it had.
    ~UnreadableMarker() {
#ifdef _WIN32
        CloseHandle(held);
#else
        if (why == Why::kNoPermission && geteuid() == 0) setfsuid(0);
        std::remove(marker.utf8_string().c_str());
#endif
        WriteText(marker, saved);
    }

private:
    wxString marker;
    Why why;
    std::string saved;
#ifdef _WIN32
    HANDLE held = INVALID_HANDLE_VALUE;
#endif
};
