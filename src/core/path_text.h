// Clean-up of typed, picked and dropped paths. The separator and root rules depend on the path
// style; it defaults to this platform's, and the other style can be asked for so that Windows
// rules are checked on any build.
#pragma once

#include <wx/string.h>

enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// Windows: backslash and slash; Posix: slash only (a backslash is an ordinary name character).
bool IsPathSeparator(wxUniChar c, PathStyle style = kNativePathStyle);
// The separator appended to mark a folder: backslash on Windows, slash on Posix.
wxUniChar PreferredSeparator(PathStyle style = kNativePathStyle);

// Trims ASCII white space at both ends, then drops one pair of surrounding double quotes.
wxString TrimAndUnquote(wxString text);

// Removes trailing separators one by one, but never from a root ("/", "C:\", "C:/").
wxString StripTrailingSeparators(wxString text, PathStyle style = kNativePathStyle);

// True when the text begins with a link's scheme of two or more characters ("https:", "mailto:",
// "shell:"): a web address or another link rather than a file path. One letter before the colon
// is a drive.
bool StartsWithUriScheme(const wxString& text);

// Absolute path without "." and ".." components; an existing folder gets a trailing separator.
// Relative paths are taken against currentDir, or the process's current folder when it is empty.
// Environment variables are not expanded. A text that names nothing comes back unchanged.
wxString NormalizePath(const wxString& path, PathStyle style = kNativePathStyle,
                       const wxString& currentDir = wxString());

// The folder that holds a path, with the drive, and without a trailing separator except for a
// root: "C:\Tools\a.exe" -> "C:\Tools", "C:\Tools" -> "C:\", "C:\" -> "C:\".
wxString ParentFolder(const wxString& path, PathStyle style = kNativePathStyle);
