// Other programs' windows on Windows: the window manager's own calls on an HWND.
#include "platform/other_windows.h"

#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace platform {
namespace {

HWND AsHwnd(uint64_t window) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(window)); }

// Copies an icon's pixels out as straight RGBA. Icons without an alpha channel take their
// transparency from the mask. Monochrome icons are not converted.
bool IconToImage(HICON icon, WindowIconImage* out) {
    ICONINFO info{};
    // GetIconInfo makes new bitmaps for the caller, so every path after this one has to reach the
    // DeleteObject calls at the end.
    if (!GetIconInfo(icon, &info)) return false;
    bool made = false;
    BITMAP bm{};
    // A monochrome icon has no color bitmap and ends here with false. The size limit keeps each
    // pixel buffer to 4 MB at most (1024 x 1024 x 4 bytes).
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm) && bm.bmWidth > 0 && bm.bmHeight > 0 &&
        bm.bmWidth <= 1024 && bm.bmHeight <= 1024) {
        const int w = bm.bmWidth, h = bm.bmHeight;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;  // top row first
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        std::vector<uint32_t> color(static_cast<size_t>(w) * h);
        std::vector<uint32_t> mask(color.size(), 0);
        HDC dc = GetDC(nullptr);
        // GetDIBits returns the number of rows copied; anything but the full height counts as a
        // failure, and out stays untouched.
        if (GetDIBits(dc, info.hbmColor, 0, h, color.data(), &bi, DIB_RGB_COLORS) == h) {
            // An icon without alpha has zero in the top byte of every pixel. Taken as it is, that
            // would make the whole image invisible, so a single nonzero byte decides that the
            // channel is real.
            bool hasAlpha = false;
            for (uint32_t px : color) hasAlpha = hasAlpha || (px >> 24) != 0;
            // Read through the same 32-bit header, the one-bit mask comes out as black (draw) or
            // white (transparent) pixels.
            const bool haveMask =
                !hasAlpha && info.hbmMask && GetDIBits(dc, info.hbmMask, 0, h, mask.data(), &bi, DIB_RGB_COLORS) == h;
            out->width = w;
            out->height = h;
            out->rgba.resize(color.size() * 4);
            for (size_t i = 0; i < color.size(); ++i) {
                const uint32_t px = color[i];
                // A pixel is 0xAARRGGBB: 0x80FF4020 is written as the bytes FF, 40, 20, 80.
                out->rgba[i * 4 + 0] = static_cast<uint8_t>(px >> 16);
                out->rgba[i * 4 + 1] = static_cast<uint8_t>(px >> 8);
                out->rgba[i * 4 + 2] = static_cast<uint8_t>(px);
                uint8_t alpha = static_cast<uint8_t>(px >> 24);
                // Without alpha, a white mask pixel gives 0 and a black one 255; if the mask
                // couldn't be read, the whole icon is opaque.
                if (!hasAlpha) alpha = haveMask && (mask[i] & 0x00FFFFFF) ? 0 : 255;
                out->rgba[i * 4 + 3] = alpha;
            }
            made = true;
        }
        ReleaseDC(nullptr, dc);
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return made;
}

// The window's own icon: what it answers to the get-icon message (at most 100 ms each, at once when
// it hangs), else its class icon.
HICON FindOwnIcon(HWND h) {
    // Small icons are asked for before the big one. A window that lets each request time out costs
    // about 300 ms in all.
    for (WPARAM which : {WPARAM(ICON_SMALL), WPARAM(ICON_SMALL2), WPARAM(ICON_BIG)}) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(h, WM_GETICON, which, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 100, &result) && result)
            return reinterpret_cast<HICON>(result);
    }
    // Class icons are read without a message to the window, so they work for a hung one too. Like
    // the icons above they stay the other side's property and must not be destroyed by the caller.
    if (ULONG_PTR icon = GetClassLongPtrW(h, GCLP_HICONSM)) return reinterpret_cast<HICON>(icon);
    if (ULONG_PTR icon = GetClassLongPtrW(h, GCLP_HICON)) return reinterpret_cast<HICON>(icon);
    return nullptr;
}

// The small shell icon of the program that owns the window.
bool ProgramFileIcon(HWND h, WindowIconImage* out) {
    DWORD processId = 0;
    GetWindowThreadProcessId(h, &processId);
    if (processId == 0) return false;
    // The limited query right is enough for the image path and is granted for more processes than
    // the full one.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return false;
    wchar_t path[260] = {};
    DWORD size = 260;
    const BOOL named = QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    if (!named) return false;
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON) || !info.hIcon) return false;
    const bool made = IconToImage(info.hIcon, out);
    // The shell hands over an icon that the caller owns, unlike the handles from FindOwnIcon.
    DestroyIcon(info.hIcon);
    return made;
}

}  // namespace

bool WindowExists(uint64_t window) { return window != 0 && IsWindow(AsHwnd(window)); }
bool WindowIsVisible(uint64_t window) { return window != 0 && IsWindowVisible(AsHwnd(window)); }
bool WindowIsMaximized(uint64_t window) { return window != 0 && IsZoomed(AsHwnd(window)); }
bool WindowIsMinimized(uint64_t window) { return window != 0 && IsIconic(AsHwnd(window)); }

std::string WindowTitle(uint64_t window) {
    const HWND h = AsHwnd(window);
    const int length = GetWindowTextLengthW(h);
    if (length <= 0) return {};
    // One more character for the terminator that GetWindowTextW writes. The title can change
    // between the two calls, so the count it returns decides the length, not the one measured
    // before.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(h, buffer.data(), length + 1);
    if (got <= 0) return {};
    return win32::WideToUtf8(buffer.data(), static_cast<size_t>(got));
}

// The request is queued to the window's thread, so a hung program can't block the caller. True
// means that it was queued, not that the window is hidden already.
bool HideWindowAsync(uint64_t window) { return ShowWindowAsync(AsHwnd(window), SW_HIDE) != 0; }

void ShowAndActivateWindow(uint64_t window, WindowShowMode mode) {
    const HWND h = AsHwnd(window);
    const int show = mode == WindowShowMode::Restore     ? SW_RESTORE
                     : mode == WindowShowMode::Maximized ? SW_SHOWMAXIMIZED
                                                         : SW_SHOWNORMAL;
    // Shown before it is activated, since the window may be hidden or minimized until then.
    // Windows can still refuse the foreground to a program that doesn't have it.
    ShowWindow(h, show);
    BringWindowToTop(h);
    SetForegroundWindow(h);
}

// Tries the window's own icon first and the program file's icon when there is none or it can't be
// converted, as with a monochrome one. The image keeps the size of the icon found; the size hint
// has no effect.
bool WindowIcon(uint64_t window, int /*sizeHint*/, WindowIconImage* out) {
    const HWND h = AsHwnd(window);
    if (!out || window == 0 || !IsWindow(h)) return false;
    if (HICON found = FindOwnIcon(h)) {
        // The handle belongs to the other program: work on a copy of our own.
        if (HICON copy = CopyIcon(found)) {
            const bool made = IconToImage(copy, out);
            DestroyIcon(copy);
            if (made) return true;
        }
    }
    return ProgramFileIcon(h, out);
}

uint64_t NativeWindowHandle(void* toolkitHandle) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(toolkitHandle));
}

namespace {

// The file name of the window's program, with its extension; empty when it can't be read.
std::string ProgramFileName(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};
    wchar_t path[260];
    // In: the room in the buffer. Out: the length without the terminator, which is what the string
    // below is built from.
    DWORD size = 260;
    std::string name;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) {
        std::wstring full(path, size);
        // "C:\Tools\app.exe" gives "app.exe"; a path without a separator is taken whole.
        const size_t slash = full.find_last_of(L"\\/");
        name = win32::WideToUtf8(slash == std::wstring::npos ? full : full.substr(slash + 1));
    }
    CloseHandle(process);
    return name;
}

// Takes the windows a user would switch to: visible, not a tool or non-activating window unless
// it asks for a taskbar button, unowned, not cloaked, another program's, not the desktop or the
// taskbar, and titled.
BOOL CALLBACK EnumTopLevelWindowsProc(HWND hwnd, LPARAM param) {
    // The list that ListOtherTopLevelWindows passed in. Every return is TRUE, because FALSE would
    // end the enumeration and lose the windows still to come.
    auto* entries = reinterpret_cast<std::vector<WindowListEntry>*>(param);
    if (!IsWindowVisible(hwnd)) return TRUE;
    const LONG_PTR exStyle = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    const bool appWindow = (exStyle & WS_EX_APPWINDOW) != 0;
    if ((exStyle & WS_EX_TOOLWINDOW) && !appWindow) return TRUE;
    if ((exStyle & WS_EX_NOACTIVATE) && !appWindow) return TRUE;
    if (GetWindow(hwnd, GW_OWNER) && !appWindow) return TRUE;
    // Windows on another virtual desktop and suspended store apps count as visible but are
    // cloaked. When the attribute can't be read, the window is kept.
    DWORD cloaked = 0;
    if (SUCCEEDED(DwmGetWindowAttribute(hwnd, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0) return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    // Must come before the title is read: for a window of this process that would send it a
    // message, while another program's title is read without one, so a hung program can't stall
    // the list.
    if (processId == GetCurrentProcessId()) return TRUE;
    wchar_t className[256];
    const int classLength = GetClassNameW(hwnd, className, 256);
    // If the class name can't be read, the string is empty and matches none of the shell's
    // classes, so the window stays in.
    const std::wstring cls(className, classLength > 0 ? static_cast<size_t>(classLength) : 0);
    if (cls == L"Progman" || cls == L"WorkerW" || cls == L"Shell_TrayWnd" || cls == L"Shell_SecondaryTrayWnd")
        return TRUE;
    const int titleLength = GetWindowTextLengthW(hwnd);
    if (titleLength <= 0) return TRUE;
    std::wstring title(static_cast<size_t>(titleLength) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, title.data(), titleLength + 1);
    if (got <= 0) return TRUE;
    // Cuts the terminator and any unused room, which would otherwise go into the label as null
    // characters.
    title.resize(static_cast<size_t>(got));
    entries->push_back({static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd)),
                        WindowListLabel(win32::WideToUtf8(title), ProgramFileName(processId))});
    return TRUE;
}

}  // namespace

std::vector<WindowListEntry> ListOtherTopLevelWindows() {
    std::vector<WindowListEntry> entries;
    // EnumWindows returns only after its last callback, so the pointer to the local list stays
    // valid throughout.
    EnumWindows(EnumTopLevelWindowsProc, reinterpret_cast<LPARAM>(&entries));
    return entries;
}

}  // namespace platform
