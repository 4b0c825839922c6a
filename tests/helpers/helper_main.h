// Entry point of the helper programs that tests start: a wxApp whose arguments keep their
// Unicode text on Windows, where the narrow argv went through the ANSI code page and wxEntry()
// without arguments reads the wide command line instead.
#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>

// The showcase programs' arguments: "KIND [--quit-after=MS]".
struct ShowcaseArgs {
    wxString kind;
    long quitAfter = 0;
};

inline bool ReadShowcaseArgs(const wxArrayString& args, ShowcaseArgs& out) {
    if (args.size() < 2) return false;
    out.kind = args[1];
    for (size_t i = 2; i < args.size(); ++i)
        if (args[i].StartsWith("--quit-after=")) args[i].AfterFirst('=').ToLong(&out.quitAfter);
    return true;
}

// A new, empty folder in the temporary directory.
inline wxString MakeScratchFolder(const wxString& prefix) {
    const wxString folder = wxFileName::CreateTempFileName(prefix);
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT);
    return folder;
}

#ifdef __WINDOWS__
#define ZENDRIK_HELPER_MAIN(AppClass) \
    wxIMPLEMENT_APP_NO_MAIN(AppClass); \
    int main(int, char**) { return wxEntry(); }
#else
#define ZENDRIK_HELPER_MAIN(AppClass) \
    wxIMPLEMENT_APP_NO_MAIN(AppClass); \
    int main(int argc, char** argv) { return wxEntry(argc, argv); }
#endif
