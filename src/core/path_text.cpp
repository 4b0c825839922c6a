/*
 * Handles path text in Windows or Unix style, as chosen by the caller and not by the running
 * system. Most helpers work on the text alone; NormalizePath also makes a path absolute, against a
 * given folder or the process's own, and looks at the disk to mark existing folders with a
 * trailing separator.
 */
#include "core/path_text.h"

#include <wx/filefn.h>
#include <wx/filename.h>

namespace {

wxPathFormat FormatOf(PathStyle style) { return style == PathStyle::Windows ? wxPATH_WIN : wxPATH_UNIX; }

// Makes a relative path absolute against an explicit folder, as the toolkit does against the
// process's folder (its own variant of this parses the folder in the native format only).
wxString PrependFolder(const wxString& path, const wxString& folder, PathStyle style) {
    const wxPathFormat format = FormatOf(style);
    const wxFileName parsed(path, format);
    if (parsed.IsAbsolute(format)) return path;
    // DirName takes the last component as a folder too, not as a file name.
    const wxFileName base = wxFileName::DirName(folder, format);
    if (style == PathStyle::Windows && parsed.HasVolume()) return path;  // "C:x" keeps its drive
    if (!path.empty() && IsPathSeparator(path[0], style)) {
        // "\x": rooted, but on the folder's drive.
        const wxString withVolume = base.GetPath(wxPATH_GET_VOLUME, format);
        // The difference in length is the drive part: with folder "C:\a" it is 4 - 2 = 2, so "\x"
        // becomes "C:\x".
        return withVolume.Left(withVolume.length() - base.GetPath(0, format).length()) + path;
    }
    return base.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR, format) + path;
}

}  // namespace

bool IsPathSeparator(wxUniChar c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

wxUniChar PreferredSeparator(PathStyle style) { return style == PathStyle::Windows ? '\\' : '/'; }

wxString TrimAndUnquote(wxString text) {
    text.Trim(true).Trim(false);
    // The length test keeps a lone quote from counting as a pair. Spaces inside the quotes stay.
    if (text.length() >= 2 && text[0] == '"' && text.Last() == '"') text = text.Mid(1, text.length() - 2);
    return text;
}

wxString StripTrailingSeparators(wxString text, PathStyle style) {
    for (;;) {
        const size_t n = text.length();
        if (n < 2 || !IsPathSeparator(text.Last(), style)) return text;
        // Keeps "C:\" whole, as "C:" means the drive's current folder; the length test above keeps
        // a lone "/".
        if (style == PathStyle::Windows && (n == 2 || n == 3) && text[1] == ':') return text;
        text.RemoveLast();
    }
}

bool StartsWithUriScheme(const wxString& text) {
    const auto letter = [](wxUniChar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](wxUniChar c) { return c >= '0' && c <= '9'; };
    if (text.empty() || !letter(text[0])) return false;
    for (size_t i = 1; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        // A single letter is a drive: "C:\x" gives false, "mailto:x" true.
        if (c == ':') return i >= 2;
        if (!letter(c) && !digit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

wxString NormalizePath(const wxString& path, PathStyle style, const wxString& currentDir) {
    const wxPathFormat format = FormatOf(style);
    wxFileName name(path, format);
    if (!name.IsOk()) return path;
    if (!currentDir.empty()) name = wxFileName(PrependFolder(path, currentDir, style), format);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE, wxString(), format);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, wxString(), format);
    wxString full = name.GetFullPath(format);
    if (!full.empty() && !IsPathSeparator(full.Last(), style) && wxDirExists(full)) {
        full += PreferredSeparator(style);
    }
    return full;
}

// A trailing separator makes the path its own parent: "C:\a\" gives "C:\a", so strip it first.
wxString ParentFolder(const wxString& path, PathStyle style) {
    const wxPathFormat format = FormatOf(style);
    return wxFileName(path, format).GetPath(wxPATH_GET_VOLUME, format);
}
