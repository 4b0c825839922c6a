/*
 * Pins down the text rules for paths typed or stored by the program: trimming, trailing
 * separators, normalizing, parent folders, and telling links from paths. Most tests are tables of
 * input and expected output, with an explicit path style where the rules depend on it, so Windows
 * rules can be checked on another platform. One test works in the native style on real folders,
 * because NormalizePath also asks whether a folder exists, and it changes the process's working
 * directory for a moment.
 */
#include "core/path_text.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "temp_dir.h"
#include "core/wx_text.h"

namespace {

TEST(PathText, TrimAndUnquote) {
    // White space outside the quotes goes first, then one enclosing pair of quotes; what was
    // inside is not trimmed again. A lone quote is not a pair, though it is both the first and the
    // last character, and an unclosed quote stays.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  \"C:\\Program Files\\app.exe\"  ", "C:\\Program Files\\app.exe"},
        {"\t/opt/my app/run\r\n", "/opt/my app/run"},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"C:\\tools", "\"C:\\tools"},
        {"\" spaced \"", " spaced "},
        {"\"\"x\"\"", "\"x\""},  // one pair only
        {"\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80"},  // ideographic space stays
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimAndUnquote(U(c.in)), U(c.out)) << c.in;
}

TEST(PathText, StripTrailingSeparatorsKeepsRoots) {
    // A root keeps exactly one separator, the first: "C:\\" with two backslashes becomes "C:\",
    // and "//" becomes "/". A bare "C:" is not given one. In the Posix style "C:" is an ordinary
    // name, so "C:/" loses its slash.
    const struct {
        PathStyle style;
        const char* in;
        const char* out;
    } cases[] = {
        {PathStyle::Windows, "C:\\", "C:\\"},
        {PathStyle::Windows, "C:/", "C:/"},
        {PathStyle::Windows, "C:\\\\", "C:\\"},
        {PathStyle::Windows, "C:\\tools\\", "C:\\tools"},
        {PathStyle::Windows, "C:\\tools\\\\/", "C:\\tools"},
        {PathStyle::Windows, "\\", "\\"},
        {PathStyle::Windows, "//", "/"},
        {PathStyle::Windows, "\\\\server\\share\\", "\\\\server\\share"},
        {PathStyle::Windows, "", ""},
        {PathStyle::Windows, "C:", "C:"},
        {PathStyle::Posix, "/", "/"},
        {PathStyle::Posix, "//", "/"},
        {PathStyle::Posix, "/opt/x//", "/opt/x"},
        {PathStyle::Posix, "/opt/x\\", "/opt/x\\"},  // a backslash is part of the name here
        {PathStyle::Posix, "C:/", "C:"},
    };
    for (const auto& c : cases) EXPECT_EQ(StripTrailingSeparators(U(c.in), c.style), U(c.out)) << c.in;
}

TEST(PathText, NormalizeWindowsRules) {
    // A fixed base keeps the results independent of where the tests run. "..\tool.exe" climbs from
    // D:\work to D:\tool.exe, while "\bin\x.exe" takes only the drive from the base. Variables are
    // not expanded: %APPDATA% is treated as a folder name. Empty input stays empty and does not
    // become the base.
    const wxString cwd = "D:\\work";
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"C:\\a\\..\\b\\.\\c.exe", "C:\\b\\c.exe"},
        {"C:/a/b.exe", "C:\\a\\b.exe"},
        {"tool.exe", "D:\\work\\tool.exe"},
        {"..\\tool.exe", "D:\\tool.exe"},
        {"%APPDATA%\\x.exe", "D:\\work\\%APPDATA%\\x.exe"},
        {"\\bin\\x.exe", "D:\\bin\\x.exe"},
        {"D:\\", "D:\\"},
        {"C:\\Windows\\", "C:\\Windows\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizePath(U(c.in), PathStyle::Windows, cwd), U(c.out)) << c.in;
}

TEST(PathText, NormalizeMarksExistingFoldersOnly) {
    TempDir dir;
    wxFileName::Mkdir(dir.File("sub"), 0777);
    const wxString sep(PreferredSeparator());
    // The expected paths below are built on this normalized form, so they match even if
    // normalizing changes how the temp folder is spelled.
    const wxString root = NormalizePath(dir.Path());  // the temp folder may sit behind a link
    ASSERT_TRUE(root.EndsWith(sep)) << root;
    const wxString sub = root + "sub";
    // An existing folder gains a separator it was not given; the missing name further down gains
    // none.
    EXPECT_EQ(NormalizePath(sub), sub + sep);
    EXPECT_EQ(NormalizePath(sub + sep), sub + sep);
    EXPECT_EQ(NormalizePath(sub + sep + ".." + sep + "sub" + sep + "." + sep + "file.txt"), sub + sep + "file.txt");
    EXPECT_EQ(NormalizePath(root + "missing"), root + "missing");
    // The base has no trailing separator here, so the join has to supply it.
    EXPECT_EQ(NormalizePath("app.bin", kNativePathStyle, sub), sub + sep + "app.bin");

    // The working directory belongs to the whole process, so it is put back before any check can
    // end the test and before the temporary folder goes away.
    const wxString saved = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(sub));
    const wxString relative = NormalizePath("app.bin");
    wxSetWorkingDirectory(saved);
    // Compares the name only, as the system may spell the working directory differently from sub
    // when a link is involved.
    EXPECT_EQ(wxFileName(relative).GetFullName(), "app.bin");
    EXPECT_TRUE(wxFileName(relative).IsAbsolute()) << relative;
}

TEST(PathText, ParentFolder) {
    // A root is its own parent, so code that walks upwards must stop when the path no longer
    // changes. Windows results use backslashes whatever the input had: "C:/Tools/sub/a.exe" gives
    // "C:\Tools\sub".
    const struct {
        PathStyle style;
        const char* in;
        const char* out;
    } cases[] = {
        {PathStyle::Windows, "C:\\Tools\\a.exe", "C:\\Tools"},
        {PathStyle::Windows, "C:\\Tools", "C:\\"},
        {PathStyle::Windows, "C:\\", "C:\\"},
        {PathStyle::Windows, "C:/Tools/sub/a.exe", "C:\\Tools\\sub"},
        {PathStyle::Posix, "/opt/app/run", "/opt/app"},
        {PathStyle::Posix, "/opt", "/"},
        {PathStyle::Posix, "/", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParentFolder(U(c.in), c.style), U(c.out)) << c.in;
}

TEST(PathText, StartsWithUriSchemeTellsLinksFromPaths) {
    // A scheme needs a colon, at least two characters before it, a letter first, and no blank or
    // slash among them. The length rule is what keeps "C:" a drive, while "+" and "-" are allowed,
    // as in "git+ssh".
    const struct {
        const char* in;
        bool link;
    } cases[] = {
        {"https://example.com", true},
        {"http://example.com/a.exe", true},
        {"mailto:someone@example.com", true},
        {"shell:startup", true},
        {"ms-settings:display", true},
        {"git+ssh://host/repo", true},
        {"C:\\Tools\\a.exe", false},  // a drive, not a scheme
        {"C:", false},
        {"c:/tools", false},
        {"/opt/app:1/run", false},
        {"\\\\server\\share", false},
        {"tool.exe", false},
        {"1ab:cd", false},  // a scheme starts with a letter
        {"a b:c", false},
        {"https", false},
        {":x", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StartsWithUriScheme(U(c.in)), c.link) << c.in;
}

}  // namespace
