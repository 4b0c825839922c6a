// The real Start-menu backend on fixture shortcut files in a temporary folder: Linux ".desktop"
// entries, Windows ".lnk" files made through the shell's link object.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "core/wx_text.h"
#include "platform/file_manager.h"
#include "platform/start_menu.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <objbase.h>
#include <objidl.h>
#include <shlguid.h>
#include <shobjidl.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Writes small shortcut files into temporary folders and checks what ResolveShortcut,
// FindShortcutFiles and StartMenuRoots make of them. On Linux a fixture puts a stub program on
// PATH, and the text of each case becomes a desktop entry that is resolved at once. On Windows the
// valid link is made through COM, while other files hold plain junk. Environment variables belong
// to the whole process, so tests change them through ScopedEnv, which puts the old value back when
// its scope ends.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Sets (or, with nullopt, removes) an environment variable while alive.
class ScopedEnv {
public:
    // The old value is copied before Set runs, because the pointer from getenv may not survive a
    // change of the environment. A variable that was not set leaves old_ empty, so the destructor
    // removes it again instead of leaving an empty string.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // Nested objects for one variable unwind in reverse: in the menu name test the inner one puts
    // back "ubuntu:GNOME", then the outer one the value from before the test.
    ~ScopedEnv() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value) wxSetEnv(name_, U(*value));
        else wxUnsetEnv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(AppDlgStartMenu, OpeningAFolderThatDoesNotExistHandsNothingOver) {
    TempDir dir;
    EXPECT_FALSE(platform::OpenFolderInFileManager(dir.FileUtf8("missing")));
    EXPECT_FALSE(platform::OpenFolderInFileManager(""));
}

#ifndef _WIN32

namespace {

// Gives each test its own folder with a stub program on PATH. The order of the members matters:
// path is declared after dir and so is destroyed first, restoring PATH while the folder still
// exists.
class AppDlgDesktopEntry : public ::testing::Test {
protected:
    void SetUp() override {
        bin = dir.FileUtf8("bin");
        mkdir(bin.c_str(), 0755);
        tool = bin + "/tool";
        WriteFile(tool, "#!/bin/sh\n");
        // A file made by ofstream has no execute permission, so it is added here for the stub to
        // count as a program.
        chmod(tool.c_str(), 0755);
        // The first folder doesn't exist, so finding the stub also shows that the search goes on
        // past a bad entry. The machine's own PATH is left out, which keeps its programs from
        // changing the results.
        path.emplace("PATH", "/nonexistent-dir:" + bin);
    }

    // Each call writes a new file (entry1.desktop, entry2.desktop), so no case can read the text
    // of an earlier one.
    platform::ShortcutTarget Resolve(const std::string& content) {
        const std::string file = dir.FileUtf8("entry" + std::to_string(++count) + ".desktop");
        WriteFile(file, content);
        return platform::ResolveShortcut(file);
    }

    TempDir dir;
    std::string bin;
    std::string tool;
    // Optional because ScopedEnv has no default constructor and its value needs bin, which is
    // known only in SetUp.
    std::optional<ScopedEnv> path;
    int count = 0;
};

}  // namespace

TEST_F(AppDlgDesktopEntry, ExecLineIsSplitAndFieldCodesAreDropped) {
    struct Case {
        const char* exec;
        std::string target;  // "@tool" stands for the program found on PATH
        const char* arguments;
    };
    // Quoted text is unescaped twice, first as a string of the file and then as a quoted argument:
    // four backslashes in the file become two, then one, giving 'a\b'. The words come back joined
    // in shell quoting, where 100% stays bare and a single quote inside a word becomes '\''. A
    // field code standing alone vanishes, one inside a word leaves the rest (--x=%u gives --x=),
    // and an argument written as "" is kept as ''.
    const Case cases[] = {
        {"tool", "@tool", ""},
        {"tool --new-window %U", "@tool", "--new-window"},
        {"tool %f --x=%u", "@tool", "--x="},
        {"tool %i %c %k -v", "@tool", "-v"},
        {"\"/opt/My App/run\" \"two words\" plain", "/opt/My App/run", "'two words' plain"},
        {"tool 100%% \"a\\\\\\\\b\" \"\\\\$HOME\" \"say \\\\\"hi\\\\\"\"", "@tool", "100% 'a\\b' '$HOME' 'say \"hi\"'"},
        {"tool 'single quotes are ordinary'", "@tool", "''\\''single' quotes are 'ordinary'\\'''"},
        {"tool \"\"", "@tool", "''"},
        {"  tool   spaced\targs  ", "@tool", "spaced args"},
        {"/usr/bin/absolute -a", "/usr/bin/absolute", "-a"},
        {"notonpath", "notonpath", ""},
        {"tool %z", "", ""},  // undefined field code: the line is invalid
        {"tool \"unterminated", "", ""},
        {"tool trailing%", "", ""},
        {"%U", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        const auto r = Resolve(std::string("[Desktop Entry]\nType=Application\nExec=") + c.exec + "\n");
        // An invalid line gives no target at all, while a program that PATH doesn't have keeps its
        // name as written.
        EXPECT_EQ(r.target, c.target == "@tool" ? tool : c.target);
        EXPECT_EQ(r.arguments, c.arguments);
    }
}

TEST_F(AppDlgDesktopEntry, TheMenusNameAndWhetherTheMenuShowsTheEntry) {
    // The value is a list split at colons. The rows match on its second name, GNOME, so comparing
    // the whole value or only the first name would fail them.
    const ScopedEnv desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    struct Case {
        const char* keys;
        const char* name;
        bool shown;
    };
    // The zh_CN name wins over the plain one whether it comes before or after it, and the German
    // one is passed over. Of a key given twice the last counts, so the row with Hidden=true, then
    // Hidden=false, is shown and is named Y.
    const Case cases[] = {
        {"Name=Image Viewer\nName[de]=Bildbetrachter\n", "Image Viewer", true},
        {"Name=Image Viewer\nName[zh_CN]=图片查看器\n", "图片查看器", true},
        {"Name[zh_CN]=图片查看器\nName=Image Viewer\n", "图片查看器", true},
        {"Name=A\\sB\n", "A B", true},
        {"", "", true},
        {"Name=X\nNoDisplay=true\n", "X", false},
        {"Name=X\nHidden=true\n", "X", false},
        {"Name=X\nNoDisplay=false\nHidden=false\n", "X", true},
        {"Name=X\nNoDisplay=1\n", "X", false},
        {"Name=X\nHidden=true\nHidden=false\nName=Y\n", "Y", true},
        {"Name=X\nOnlyShowIn=KDE;XFCE;\n", "X", false},
        {"Name=X\nOnlyShowIn=KDE;GNOME;\n", "X", true},
        {"Name=X\nNotShowIn=GNOME;\n", "X", false},
        {"Name=X\nNotShowIn=KDE;\n", "X", true},
        {"Name=X\nOnlyShowIn=GNOME\n", "X", true},  // the closing ';' is optional
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto r = Resolve(std::string("[Desktop Entry]\nType=Application\n") + c.keys + "Exec=tool\n");
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.shown, c.shown);
        EXPECT_EQ(r.target, tool);
    }
    // Without a known desktop an entry for named desktops only is not shown; one kept out of some
    // still is.
    const ScopedEnv none("XDG_CURRENT_DESKTOP", std::nullopt);
    EXPECT_FALSE(Resolve("[Desktop Entry]\nOnlyShowIn=GNOME;\nExec=tool\n").shown);
    EXPECT_TRUE(Resolve("[Desktop Entry]\nNotShowIn=GNOME;\nExec=tool\n").shown);
    // Keys of other groups don't count.
    EXPECT_TRUE(Resolve("[Desktop Action a]\nNoDisplay=true\nName=Other\n[Desktop Entry]\nExec=tool\n").shown);
}

TEST_F(AppDlgDesktopEntry, AProgramForATerminalIsMarked) {
    const struct {
        const char* text;
        bool terminal;
    } cases[] = {
        {"[Desktop Entry]\nExec=tool %F\nTerminal=true\n", true},
        {"[Desktop Entry]\nTerminal = true\nExec=tool\n", true},
        {"[Desktop Entry]\nExec=tool\nTerminal=false\n", false},
        {"[Desktop Entry]\nExec=tool\n", false},
        {"[Desktop Action a]\nTerminal=true\n[Desktop Entry]\nExec=tool\n", false},
        {"[Desktop Entry]\nExec=tool\nTerminal=1\n", true},
        {"[Desktop Entry]\nExec=tool\nTerminal=0\n", false},
        // Of a key given twice the last one counts, as the desktop reads it.
        {"[Desktop Entry]\nExec=tool\nTerminal=false\nTerminal=true\n", true},
        {"[Desktop Entry]\nExec=tool\nTerminal=true\nTerminal=false\n", false},
        {"[Desktop Entry]\nExec=other\nTerminal=1\nExec=tool\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const platform::ShortcutTarget r = Resolve(c.text);
        EXPECT_EQ(r.terminal, c.terminal);
        // The last row depends on this check: its first Exec names another program, and only the
        // later one leads to the stub.
        EXPECT_EQ(r.target, tool);
    }
}

TEST_F(AppDlgDesktopEntry, OnlyTheDesktopEntryGroupCounts) {
    auto r = Resolve(
        "# comment\n"
        "[Desktop Action extra]\nExec=other --x\nPath=/elsewhere\n"
        "[Desktop Entry]\nName=Tool\nExec[de]=localized\nExec = tool -a\nExec=tool -second\n"
        "Path=/srv/work\\sdir\r\n"
        "[Desktop Action later]\nExec=later\n");
    EXPECT_EQ(r.target, tool);
    EXPECT_EQ(r.arguments, "-second");  // the last of two keys, as the desktop reads them
    // The file has /srv/work\sdir and then a carriage return: \s stands for a space, and the \r of
    // the line ending must not stay in the path.
    EXPECT_EQ(r.workingDir, "/srv/work dir");

    // The only Exec line belongs to another group, so the entry, a link to a web address, has no
    // program to give.
    r = Resolve("[Desktop Action only]\nExec=tool\n[Desktop Entry]\nType=Link\nURL=https://example.org\n");
    EXPECT_EQ(r.target, "");
    EXPECT_EQ(r.workingDir, "");
}

TEST_F(AppDlgDesktopEntry, ReadsAtMost64KiBAndNeverBlocksOnASpecialFile) {
    // At 70 KiB the padding alone is longer than the limit. Placed before Exec it pushes that line
    // out of reach; placed after, it only cuts off the end of the file, and the entry must still
    // resolve.
    const std::string padding(70 * 1024, '#');
    auto r = Resolve("[Desktop Entry]\n#" + padding + "\nExec=tool\n");
    EXPECT_EQ(r.target, "") << "an Exec line beyond 64 KiB is never read";

    r = Resolve("[Desktop Entry]\nExec=tool -x\n#" + padding + "\n");
    EXPECT_EQ(r.target, tool);
    EXPECT_EQ(r.arguments, "-x");

    const std::string fifo = dir.FileUtf8("pipe.desktop");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A blocking open of a pipe for reading waits for a writer, and none comes here, so a plain
    // open would hang the test rather than fail it.
    EXPECT_EQ(platform::ResolveShortcut(fifo).target, "");
    EXPECT_EQ(platform::ResolveShortcut(dir.FileUtf8("missing.desktop")).target, "");
}

TEST(AppDlgStartMenu, ScanFindsEntriesRecursivelyWithoutHiddenOnesOrFollowingFolderLinks) {
    TempDir dir;
    const std::string root = dir.FileUtf8("applications");
    // mkdir makes one level at a time, so a parent has to come before its children; the empty name
    // makes the root itself.
    for (const char* sub : {"", "/sub", "/sub/deeper", "/.hidden"}) mkdir((root + sub).c_str(), 0755);
    for (const char* file : {"/b.desktop", "/a.desktop", "/notes.txt", "/sub/c.desktop", "/sub/deeper/d.desktop",
                             "/sub/.e.desktop", "/.hidden/f.desktop", "/upper.DESKTOP"})
        WriteFile(root + file, "[Desktop Entry]\n");
    // Leads back to the root, so a scan that followed folder links would find the same entries
    // again below /sub/loop.
    ASSERT_EQ(symlink(root.c_str(), (root + "/sub/loop").c_str()), 0);
    ASSERT_EQ(symlink((root + "/a.desktop").c_str(), (root + "/linked.desktop").c_str()), 0);
    ASSERT_EQ(symlink((root + "/gone").c_str(), (root + "/dangling.desktop").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/fifo.desktop").c_str(), 0600), 0);

    // The order counts too: b.desktop was written first but has to come second. The link to a file
    // is listed under its own name, while the dangling link, the pipe and the upper-case extension
    // are left out.
    const std::vector<std::string> expected = {root + "/a.desktop", root + "/b.desktop", root + "/linked.desktop",
                                               root + "/sub/c.desktop", root + "/sub/deeper/d.desktop"};
    EXPECT_EQ(platform::FindShortcutFiles(root), expected);
    // A closing slash on the root must not turn up doubled in the paths found.
    EXPECT_EQ(platform::FindShortcutFiles(root + "/"), expected);
    EXPECT_TRUE(platform::FindShortcutFiles(dir.FileUtf8("missing")).empty());
}

TEST(AppDlgStartMenu, RootsAreTheXdgApplicationFolders) {
    {
        ScopedEnv home("HOME", "/home/u");
        ScopedEnv dataHome("XDG_DATA_HOME", "/data/home/");
        // Of the four parts, the relative one and the empty one are dropped, and /two/ loses its
        // closing slash before the folder name is added.
        ScopedEnv dataDirs("XDG_DATA_DIRS", "/one:relative/skip::/two/");
        EXPECT_EQ(platform::StartMenuRoots(),
                  (std::vector<std::string>{"/data/home/applications", "/one/applications", "/two/applications"}));
    }
    {
        ScopedEnv home("HOME", "/home/u");
        ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
        // Set but empty counts as not set: the two default system folders are used.
        ScopedEnv dataDirs("XDG_DATA_DIRS", "");
        EXPECT_EQ(platform::StartMenuRoots(),
                  (std::vector<std::string>{"/home/u/.local/share/applications", "/usr/local/share/applications",
                                            "/usr/share/applications"}));
    }
}

#else  // _WIN32

namespace {

// Makes a shortcut the way the shell does, through its link object.
bool MakeShortcut(const std::wstring& lnk, const std::wstring& target, const std::wstring& args,
                  const std::wstring& workingDir) {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = false;
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        link->SetPath(target.c_str());
        if (!args.empty()) link->SetArguments(args.c_str());
        if (!workingDir.empty()) link->SetWorkingDirectory(workingDir.c_str());
        IPersistFile* file = nullptr;
        // The link object is saved through its IPersistFile interface. QueryInterface hands out a
        // reference of its own, so file and link are each released, both before COM is closed.
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            saved = SUCCEEDED(file->Save(lnk.c_str(), TRUE));
            file->Release();
        }
        link->Release();
    }
    // Only a successful start is paired with CoUninitialize. S_FALSE, from a thread that had COM
    // already, counts as success and needs the pairing too.
    if (SUCCEEDED(init)) CoUninitialize();
    return saved;
}

std::wstring Wide(const wxString& s) { return s.ToStdWstring(); }

}  // namespace

TEST(AppDlgStartMenu, ShellLinkIsResolvedToTargetArgumentsAndFolder) {
    TempDir dir;
    const wxString target = dir.File("tool.exe");
    WriteFile(target.utf8_string(), "MZ");
    const wxString lnk = dir.File(U("工具.lnk"));
    ASSERT_TRUE(MakeShortcut(Wide(lnk), Wide(target), L"--flag \"two words\"", Wide(dir.Path())));

    const auto r = platform::ResolveShortcut(lnk.utf8_string());
    // The name and the file's existence are checked instead of the whole path, as one file can be
    // spelled in several ways on Windows, with short 8.3 names for example.
    EXPECT_EQ(wxFileName(U(r.target)).GetFullName(), "tool.exe");
    EXPECT_TRUE(wxFileExists(U(r.target)));
    EXPECT_EQ(r.arguments, "--flag \"two words\"");
    // The empty file name makes wxFileName take the whole string as a folder, and SameAs compares
    // the places rather than the spelling.
    EXPECT_TRUE(wxFileName(U(r.workingDir), "").SameAs(wxFileName(dir.Path(), "")))
        << r.workingDir << " vs " << dir.PathUtf8();

    const wxString junk = dir.File("junk.lnk");
    WriteFile(junk.utf8_string(), "not a shortcut");
    const auto none = platform::ResolveShortcut(junk.utf8_string());
    EXPECT_EQ(none.target, "");
    EXPECT_EQ(none.arguments, "");
    EXPECT_EQ(none.workingDir, "");
}

TEST(AppDlgStartMenu, ScanFindsShortcutsInSubfolders) {
    TempDir dir;
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("Sub"), wxS_DIR_DEFAULT));
    // The content is no real link, so the scan has to go by the file name alone.
    for (const char* name : {"a.lnk", "Sub\\b.lnk", "c.txt"}) WriteFile(dir.FileUtf8(name), "x");
    std::vector<std::string> found = platform::FindShortcutFiles(dir.PathUtf8());
    // Sorting here leaves the scan free to return any order. Upper-case S comes before lower-case
    // a by byte value, so the file in Sub is expected first.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{dir.FileUtf8("Sub\\b.lnk"), dir.FileUtf8("a.lnk")}));
}

TEST(AppDlgStartMenu, RootsAreTheTwoStartMenuProgramFolders) {
    ScopedEnv appData("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    // With this variable missing its root is left out, so one folder remains instead of a second
    // path without a base.
    ScopedEnv programData("PROGRAMDATA", std::nullopt);
    EXPECT_EQ(platform::StartMenuRoots(),
              (std::vector<std::string>{"C:\\Users\\u\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"}));
}

#endif
