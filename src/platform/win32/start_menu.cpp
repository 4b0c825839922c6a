// Start-menu shortcuts on Windows: the ".lnk" files under the Start-menu program folders of the
// current user and of all users, read through the shell's link object.
#include "platform/start_menu.h"

#include <cstdlib>

#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shobjidl.h>
#include <wx/arrstr.h>
#include <wx/dir.h>

#include "platform/win32/wide_text.h"

namespace platform {

using win32::WideBufferToUtf8;
using win32::Utf8ToWide;

// Builds each root by appending the fixed suffix to an environment variable, so APPDATA of
// "C:\Users\me\AppData\Roaming" gives "C:\Users\me\AppData\Roaming\Microsoft\Windows\Start
// Menu\Programs". The current user's root precedes the one for all users; neither folder is
// checked for existence.
std::vector<std::string> StartMenuRoots() {
    static const char* const kSuffix = "\\Microsoft\\Windows\\Start Menu\\Programs";
    std::vector<std::string> roots;
    for (const wchar_t* name : {L"APPDATA", L"PROGRAMDATA"}) {
        // A variable set to an empty value still counts; a missing one adds nothing.
        if (const wchar_t* value = _wgetenv(name)) roots.push_back(WideBufferToUtf8(value) + kSuffix);
    }
    return roots;
}

// wxDIR_DIRS makes the search descend into subfolders, and wxDIR_NO_FOLLOW keeps it out of linked
// directories, which could lead it round in a loop. A root that can't be opened yields an empty
// list.
std::vector<std::string> FindShortcutFiles(const std::string& root) {
    wxArrayString found;
    wxDir::GetAllFiles(wxString::FromUTF8(root), &found, "*.lnk", wxDIR_FILES | wxDIR_DIRS | wxDIR_NO_FOLLOW);
    std::vector<std::string> files;
    files.reserve(found.size());
    for (const wxString& path : found) files.push_back(path.utf8_string());
    return files;
}

// Each field is filled on its own, so a shortcut with a target but no arguments still gives its
// target. A failure at any step leaves the remaining fields empty rather than reporting an error.
ShortcutTarget ResolveShortcut(const std::string& shortcutPath) {
    ShortcutTarget result;
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const bool comReady = SUCCEEDED(init);  // S_FALSE (already initialised) counts as success

    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        // IPersistFile is a second interface of the same link object: loading through it is what
        // fills the values that link returns below.
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            const std::wstring path = Utf8ToWide(shortcutPath);
            if (SUCCEEDED(file->Load(path.c_str(), 0))) {
                wchar_t target[260] = {};
                // GetPath can succeed without a path, hence the check of the first character.
                // SLGP_RAWPATH leaves environment variables such as "%windir%" unexpanded.
                if (SUCCEEDED(link->GetPath(target, 260, nullptr, SLGP_RAWPATH)) && target[0])
                    result.target = WideBufferToUtf8(target);
                wchar_t arguments[2048] = {};
                if (SUCCEEDED(link->GetArguments(arguments, 2048)) && arguments[0])
                    result.arguments = WideBufferToUtf8(arguments);
                wchar_t workingDir[260] = {};
                if (SUCCEEDED(link->GetWorkingDirectory(workingDir, 260)) && workingDir[0])
                    result.workingDir = WideBufferToUtf8(workingDir);
            }
            file->Release();
        }
        link->Release();
    }
    // Comes after both releases, since the interfaces must not outlive the apartment. A failed
    // initialisation must not be balanced here.
    if (comReady) CoUninitialize();
    return result;
}

}  // namespace platform
