// The real start-with-session entry: an XDG autostart file in a temporary config folder on Linux,
// the HKCU Run value of the test prefix on Windows.
#include "core/autostart.h"

#include <string>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "core/wx_text.h"
#include "platform/autostart.h"
#include "platform/system_name.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <gio/gdesktopappinfo.h>
#include <glib.h>
#endif

namespace {

// The Windows build names the system as it always did; the Linux build says Linux and the
// desktop session.
TEST(SystemName, NamesTheSystemOfTheBuild) {
#ifdef _WIN32
    EXPECT_EQ(platform::PlatformName(), "Windows 10 / 11 x64");
    EXPECT_TRUE(platform::AutostartAtWindowsLogon());
    EXPECT_EQ(platform::OperatingSystemName(), "Windows");
#else
    // Searching from position 0 only makes this a prefix test: rfind gives 0 when the name starts
    // with "Linux" and npos otherwise, so whatever follows the prefix is free to vary.
    EXPECT_EQ(platform::PlatformName().rfind("Linux", 0), 0u) << platform::PlatformName();
    EXPECT_FALSE(platform::AutostartAtWindowsLogon());
    EXPECT_EQ(platform::OperatingSystemName(), "Linux");
#endif
}

#ifndef _WIN32

// Points XDG_CONFIG_HOME at a fresh temporary folder for each test, so the entries written here
// stay out of the user's own configuration. The variable belongs to the whole process, so TearDown
// has to put it back for the tests that run later.
class AutostartFile : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable and one set to an empty string both leave saved_ empty; had_ keeps
        // them apart, so that TearDown unsets the first and sets the second again.
        had_ = wxGetEnv("XDG_CONFIG_HOME", &saved_);
        ASSERT_TRUE(wxSetEnv("XDG_CONFIG_HOME", config_.Path()));
    }
    void TearDown() override {
        if (had_) {
            wxSetEnv("XDG_CONFIG_HOME", saved_);
        } else {
            wxUnsetEnv("XDG_CONFIG_HOME");
        }
    }
    // The fixture only names this folder and doesn't create it; the write failure test needs the
    // name still free.
    wxString Folder() const { return config_.File("autostart"); }
    wxString EntryFile() const { return Folder() + "/Zendrik.desktop"; }
    wxArrayString FolderContents() const {
        wxArrayString names;
        // Hidden files count as well, so a leftover dot file would show up as a second name. The
        // names come back with their folder, which is why a test can compare one with EntryFile().
        wxDir::GetAllFiles(Folder(), &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        return names;
    }

    TempDir config_;
    bool had_ = false;
    wxString saved_;
};

TEST_F(AutostartFile, PathWithSpacesQuotesAndDollarReadsBack) {
    // It must exist and be executable: GLib's reader refuses entries whose program is missing.
    const std::string folder = config_.FileUtf8("my apps/\"Zen\" $HOME `id`\\x");
    // The folder's name holds a space and the four characters that need a backslash inside double
    // quotes: the quote, the dollar sign, the backquote and the backslash itself.
    ASSERT_TRUE(wxFileName::Mkdir(U(folder), 0777, wxPATH_MKDIR_FULL));
    const std::string exe = folder + "/zendrik";
    ASSERT_TRUE(wxFile().Create(U(exe), false, 0755));
    const std::string command = AutostartCommandFor(U(exe)).utf8_string();
    ASSERT_EQ(platform::WriteAutostartEntry("Zendrik", command), 0u);

    std::string read;
    ASSERT_TRUE(platform::ReadAutostartEntry("Zendrik", &read));
    EXPECT_EQ(read, command);

    // GLib's desktop-entry reader loads the file only when its unquoted program exists.
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(EntryFile().utf8_string().c_str());
    ASSERT_NE(info, nullptr);
    g_object_unref(info);

    // And the argument vector a session builds from Exec is exactly the path and the flag.

    GKeyFile* file = g_key_file_new();
    // Two layers of escaping come off in turn: the key file reader undoes the file's own, then
    // g_shell_parse_argv undoes the quoting. A backslash within double quotes is thus two
    // characters in Exec and four in the file.
    ASSERT_TRUE(g_key_file_load_from_file(file, EntryFile().utf8_string().c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    gchar** argv = nullptr;
    gint argc = 0;
    ASSERT_TRUE(g_shell_parse_argv(exec, &argc, &argv, nullptr)) << exec;
    ASSERT_EQ(argc, 2);
    EXPECT_EQ(std::string(argv[0]), exe);
    EXPECT_STREQ(argv[1], "--autostart");
    g_strfreev(argv);
    g_free(exec);
    g_key_file_free(file);
}

TEST_F(AutostartFile, EnablingTwiceLeavesOneFile) {
    EXPECT_FALSE(IsAutostartEnabled());
    ASSERT_TRUE(SetAutostartEnabled(true));
    ASSERT_TRUE(SetAutostartEnabled(true));
    const wxArrayString names = FolderContents();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], EntryFile());
    EXPECT_TRUE(IsAutostartEnabled());
}

TEST_F(AutostartFile, DisablingWhenAbsentSucceeds) {
    wxString error;
    EXPECT_TRUE(SetAutostartEnabled(false, &error)) << error;
    ASSERT_TRUE(SetAutostartEnabled(true));
    EXPECT_TRUE(SetAutostartEnabled(false, &error)) << error;
    EXPECT_FALSE(wxFileExists(EntryFile()));
    EXPECT_FALSE(IsAutostartEnabled());
}

TEST_F(AutostartFile, HiddenEntryReadsAsOff) {
    ASSERT_TRUE(SetAutostartEnabled(true));
    // The appended key falls into whichever group ends the file, so this works only while that is
    // the desktop entry's group and the file ends with a newline.
    wxFile(EntryFile(), wxFile::write_append).Write("Hidden=true\n");
    EXPECT_FALSE(IsAutostartEnabled());
}

TEST_F(AutostartFile, WriteFailureGivesTheSystemText) {
    // A plain file in the folder's place stops the write whatever rights the user running the test
    // has, which a read-only folder would not do for root.
    wxFile().Create(Folder());  // a file where the folder must go
    wxString error;
    EXPECT_FALSE(SetAutostartEnabled(true, &error));
    EXPECT_FALSE(error.empty());
    // A message that opens with this prefix, "system error code", fails the test: the system's own
    // wording is wanted.
    EXPECT_FALSE(error.StartsWith(U("系统错误码"))) << error;
}

#else

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

class AutostartRegistry : public ::testing::Test {
protected:
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Zendrik"); }

    // Reads the value directly, apart from the code under test. RRF_NOEXPAND keeps an expandable
    // string as it is stored; data may be null when only the status matters, and stays untouched
    // on failure.
    static LONG ReadRaw(std::wstring* data, DWORD* type) {
        wchar_t buffer[2048];
        DWORD size = sizeof buffer;
        const LONG status =
            RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Zendrik", RRF_RT_ANY | RRF_NOEXPAND, type, buffer, &size);
        if (status == ERROR_SUCCESS && data) data->assign(buffer);
        return status;
    }
    static void WriteRaw(DWORD type, const std::wstring& data) {
        // The size is in bytes and includes the terminator, so an empty string is stored as 2
        // bytes.
        RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Zendrik", type, data.c_str(),
                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }
};

TEST_F(AutostartRegistry, ValueIsSetReadAndDeleted) {
    ASSERT_TRUE(SetAutostartEnabled(true));
    ASSERT_TRUE(SetAutostartEnabled(true));
    std::wstring data;
    DWORD type = 0;
    ASSERT_EQ(ReadRaw(&data, &type), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(wxString(data.c_str()), AutostartCommand());
    EXPECT_TRUE(AutostartCommand().EndsWith("\" --autostart"));
    EXPECT_TRUE(IsAutostartEnabled());

    wxString error;
    EXPECT_TRUE(SetAutostartEnabled(false, &error)) << error;
    // The value itself must be gone, not merely emptied, since an empty one would read as off too.
    EXPECT_EQ(ReadRaw(nullptr, &type), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(IsAutostartEnabled());
    EXPECT_TRUE(SetAutostartEnabled(false, &error)) << error;
}

TEST_F(AutostartRegistry, ExpandableOrEmptyValuesReadAsOff) {
    // The command is well formed here, so only the value's type can make it read as off.
    WriteRaw(REG_EXPAND_SZ, L"\"%SystemRoot%\\Zendrik.exe\" --autostart");
    EXPECT_FALSE(IsAutostartEnabled());
    WriteRaw(REG_SZ, L"");
    EXPECT_FALSE(IsAutostartEnabled());
    // Another program path still reads as on: the state doesn't depend on the entry naming the
    // running executable.
    WriteRaw(REG_SZ, L"\"D:\\other\\Zendrik.exe\" --autostart");
    EXPECT_TRUE(IsAutostartEnabled());
}

#endif

}  // namespace
