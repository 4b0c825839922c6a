/*
 * Works out texts, window rectangles, scroll steps and paths for the main window from the
 * arguments alone, keeping no state between calls. The hotkey functions compare combinations and
 * word the conflicts and failures, with an empty text meaning no conflict. The geometry functions
 * return no value when there is nothing to apply, which leaves the choice to the caller. Only the
 * trailing separator function asks the file system, so its result depends on what exists at that
 * moment.
 */
#include "ui/main/main_frame_logic.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "core/path_text.h"
#include "core/wx_text.h"

// Two unset hotkeys (key 0) never count as the same; otherwise all apps without a hotkey would
// conflict. Modifiers are normalised on both sides, so different notations of one combination
// match.
bool SameHotkey(const Hotkey& a, const Hotkey& b) {
    return a.key != 0 && a.key == b.key && NormalizeModifiers(a.modifiers) == NormalizeModifiers(b.modifiers);
}

// Apps are checked before the two window hotkeys, and the first match supplies the text. A null
// showWindow or notes skips that comparison.
wxString HotkeyConflictText(const Hotkey& hotkey, const std::vector<AppEntry>& apps, int64_t skipAppId,
                            const Hotkey* showWindow, const Hotkey* notes) {
    if (hotkey.key == 0) return wxString();
    const wxString text = HotkeyToText({NormalizeModifiers(hotkey.modifiers), hotkey.key});
    for (const AppEntry& app : apps) {
        if (app.id != skipAppId && SameHotkey(app.hotkey, hotkey)) {
            return wxString::Format(U("快捷键 %s 已被「%s」使用。"), text, U(app.name));
        }
    }
    if (showWindow && SameHotkey(*showWindow, hotkey)) {
        return wxString::Format(U("快捷键 %s 已用于显示主窗口。"), text);
    }
    if (notes && SameHotkey(*notes, hotkey)) {
        return wxString::Format(U("快捷键 %s 已用于打开记事本。"), text);
    }
    return wxString();
}

wxString HotkeyFailureList(const std::vector<wxString>& names) {
    wxString text = U("以下快捷键被占用或无效，暂时无法使用：\n");
    for (const wxString& name : names) text << "\n- " << name;
    return text;
}

wxString HotkeyFailureFooter() { return U("\n\n可在「设置」或应用编辑对话框中修改。"); }

void AppendWarningLines(wxString& message, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) message << "\n- " << U(warning);
}

wxString ResumedStatusText(const std::vector<std::string>& warnings) {
    wxString text = U("自动化已恢复");
    if (warnings.empty()) return text;
    text << U("，以下规则未能启动：");
    for (size_t i = 0; i < warnings.size(); ++i) text << (i > 0 ? " " : "") << U(warnings[i]);
    return text;
}

namespace {

// The rectangle no larger than area and moved as little as needed to lie wholly inside it, so
// that its title bar shows even when it was saved on a larger desktop or at another scale.
wxRect KeepInside(const wxRect& rect, const wxRect& area) {
    // The size is cut first: with a rectangle larger than the area, the upper bound of the clamps
    // below would fall under the lower one, which std::clamp does not allow.
    const int width = std::min(rect.width, area.width);
    const int height = std::min(rect.height, area.height);
    // GetRight is the last column inside, hence the + 1. In an area from 0 with width 1920, a
    // rectangle at 1800 with width 800 moves to 1919 + 1 - 800 = 1120.
    const int x = std::clamp(rect.x, area.x, area.GetRight() + 1 - width);
    const int y = std::clamp(rect.y, area.y, area.GetBottom() + 1 - height);
    return wxRect(x, y, width, height);
}

}  // namespace

// The first area that shows at least minVisible of the rectangle takes it, even if a later one
// shows more. The minimum size is applied before that test, but a smaller area still cuts the
// result below it.
std::optional<wxRect> PlaceStoredRect(const wxRect& stored, const std::vector<wxRect>& clientAreas,
                                      const wxSize& minSize, const wxSize& minVisible) {
    const wxRect rect(stored.x, stored.y, std::max(stored.width, minSize.x), std::max(stored.height, minSize.y));
    for (const wxRect& area : clientAreas) {
        const wxRect shown = rect.Intersect(area);
        if (shown.width >= minVisible.x && shown.height >= minVisible.y) return KeepInside(rect, area);
    }
    return std::nullopt;
}

// Each side is limited separately: 1200 x 800 preferred in a 1280 x 720 area with margin 40 gives
// 1200 x 680.
wxSize DefaultFrameSize(const wxSize& clientArea, const wxSize& preferred, int margin) {
    return wxSize(std::min(preferred.x, clientArea.x - margin), std::min(preferred.y, clientArea.y - margin));
}

// Positions are in pixels and the result is in scroll steps of unit pixels; no value means that no
// scrolling is needed.
std::optional<int> ScrollStepToShow(int top, int height, int viewTop, int clientHeight, int unit, int margin) {
    if (unit < 1) return std::nullopt;
    if (top < viewTop + margin) return std::max(0, (top - margin) / unit);
    if (top + height - 1 > viewTop + clientHeight - margin) {
        // The + 1 moves past the rounded-down step so that the margin fits. With top 400, height
        // 50, client height 300, unit 10 and margin 8, 157 / 10 + 1 gives step 16: the view ends
        // at 460, below the item's last pixel 449 plus 8.
        return (top + height - 1 + margin - clientHeight) / unit + 1;
    }
    return std::nullopt;
}

wxString JoinLines(const std::vector<wxString>& lines) {
    wxString joined;
    for (const wxString& line : lines) {
        // The test is on the text so far, so empty lines at the start vanish while later ones stay
        // as blank lines.
        if (!joined.empty()) joined << '\n';
        joined << line;
    }
    return joined;
}

wxString AddTrailingSeparatorIfDir(wxString path) {
    // The empty test also protects Last below, which needs a character.
    if (path.empty() || !wxDirExists(path)) return path;
    const wxUniChar last = path.Last();
    if (last != '\\' && last != '/') path << wxFILE_SEP_PATH;
    return path;
}

wxString RelocatedWorkingDirectory(const wxString& oldTarget, const wxString& newTarget, const wxString& workingDir) {
    // For a folder target the folder part is its parent, as it was for the old one.
    const auto folderOf = [](const wxString& path) {
        return wxFileName(StripTrailingSeparators(path)).GetPath(wxPATH_GET_VOLUME);
    };
    // An empty working directory, or one equal to the old target's folder, follows the target:
    // D:\Tools becomes E:\Apps when D:\Tools\a.exe moves to E:\Apps\a.exe. Any other directory was
    // chosen separately and stays.
    if (workingDir.empty() || StripTrailingSeparators(workingDir) == folderOf(oldTarget)) {
        return folderOf(newTarget);
    }
    return workingDir;
}

wxString MenuLabelText(const wxString& name) {
    // In a menu label an ampersand marks the mnemonic and a tab starts the accelerator text, so a
    // name containing either would otherwise be shown wrongly.
    wxString label = wxControl::EscapeMnemonics(name);
    label.Replace("\t", " ");
    return label;
}
