#include "core/launch.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "fake_platform/fake_error_text.h"
#include "fake_platform/fake_shell.h"
#include "temp_dir.h"

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        fake_platform::ResetShell();
        fake_platform::ResetSystemMessages();
    }
    void TearDown() override {
        fake_platform::ResetShell();
        fake_platform::ResetSystemMessages();
    }
    static AppEntry Entry(const wxString& target) {
        AppEntry e;
        e.name = "app";
        e.target = target.utf8_string();
        return e;
    }
    TempDir dir_;
};

TEST(LaunchRequest, WindowsTargetsAndFolders) {
    const struct {
        const char* target;
        const char* arguments;
        const char* workingDir;
        bool admin;
        const char* verb;
        const char* file;
        const char* parameters;  // nullptr: none
        const char* directory;   // nullptr: none
    } cases[] = {
        {"C:\\Tools\\a.exe", "", "", false, "open", "C:\\Tools\\a.exe", nullptr, "C:\\Tools"},
        {"C:\\Tools\\a.exe", "-x \"y z\"", "", true, "runas", "C:\\Tools\\a.exe", "-x \"y z\"", "C:\\Tools"},
        {"C:\\Tools\\", "", "", false, "open", "C:\\Tools", nullptr, "C:\\"},
        {"C:\\Tools\\sub\\\\/", "", "", false, "open", "C:\\Tools\\sub", nullptr, "C:\\Tools"},
        {"C:\\", "", "", false, "open", "C:\\", nullptr, "C:\\"},
        {"D:/", "", "", false, "open", "D:/", nullptr, "D:\\"},
        {"C:\\a.exe", "", "E:\\missing\\", false, "open", "C:\\a.exe", nullptr, "E:\\missing\\"},
        {"C:\\a.exe", " ", "", false, "open", "C:\\a.exe", " ", "C:\\"},
    };
    for (const auto& c : cases) {
        AppEntry e;
        e.target = c.target;
        e.arguments = c.arguments;
        e.working_dir = c.workingDir;
        e.run_as_admin = c.admin;
        const platform::ShellRequest r = MakeLaunchRequest(e, PathStyle::Windows);
        SCOPED_TRACE(c.target);
        EXPECT_EQ(r.verb, c.verb);
        EXPECT_EQ(r.file, c.file);
        EXPECT_EQ(r.parameters.has_value(), c.parameters != nullptr);
        if (c.parameters && r.parameters) {
            EXPECT_EQ(*r.parameters, c.parameters);
        }
        EXPECT_EQ(r.directory.has_value(), c.directory != nullptr);
        if (c.directory && r.directory) {
            EXPECT_EQ(*r.directory, c.directory);
        }
    }
}

TEST(LaunchRequest, PosixTargets) {
    AppEntry e;
    e.target = "/opt/app/";
    auto r = MakeLaunchRequest(e, PathStyle::Posix);
    EXPECT_EQ(r.file, "/opt/app");
    EXPECT_EQ(r.directory.value_or("(none)"), "/opt");
    e.target = "/";
    r = MakeLaunchRequest(e, PathStyle::Posix);
    EXPECT_EQ(r.file, "/");
    EXPECT_EQ(r.directory.value_or("(none)"), "/");
}

TEST_F(Launch, RefusesEmptyAndMissingTargetsWithoutCallingTheShell) {
    EXPECT_EQ(LaunchApp(Entry("")).value_or("(started)"), wxString::FromUTF8("应用路径为空。"));
    const wxString missing = dir_.File(wxString::FromUTF8("缺失.exe"));
    EXPECT_EQ(LaunchApp(Entry(missing)).value_or("(started)"), wxString::FromUTF8("找不到目标文件或文件夹：") + missing);
    EXPECT_TRUE(fake_platform::ShellRequests().empty());
}

TEST_F(Launch, FolderWithTrailingSeparatorOpensWithoutIt) {
    const wxString folder = dir_.File("tools");
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0777));
    EXPECT_FALSE(LaunchApp(Entry(folder + wxFileName::GetPathSeparator())).has_value());
    ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
    const platform::ShellRequest& r = fake_platform::ShellRequests()[0];
    EXPECT_EQ(r.verb, "open");
    EXPECT_EQ(r.file, folder.utf8_string());
    EXPECT_FALSE(r.parameters.has_value());
    EXPECT_EQ(r.directory.value_or("(none)"), dir_.PathUtf8());
}

TEST_F(Launch, PassesArgumentsAndTheEntrysOwnFolderUnchanged) {
    const wxString program = dir_.File("run.bat");
    wxFile().Create(program);
    AppEntry e = Entry(program);
    e.arguments = "--flag \"two words\" %PATH%";
    e.working_dir = dir_.FileUtf8("does-not-exist");
    e.run_as_admin = true;
    EXPECT_FALSE(LaunchApp(e).has_value());
    ASSERT_EQ(fake_platform::ShellRequests().size(), 1u);
    const platform::ShellRequest& r = fake_platform::ShellRequests()[0];
    EXPECT_EQ(r.verb, "runas");
    EXPECT_EQ(r.parameters.value_or("(none)"), e.arguments);
    EXPECT_EQ(r.directory.value_or("(none)"), e.working_dir);
}

TEST_F(Launch, ReportsShellFailures) {
    const wxString program = dir_.File("run.bat");
    wxFile().Create(program);
    fake_platform::SetSystemMessage(1223, "The operation was canceled by the user.\r\n");
    fake_platform::SetSystemMessage(2, "The system cannot find the file specified.\r\n");
    const struct {
        uint32_t code;
        bool admin;
        const char* text;
    } cases[] = {
        {1223, true, "已取消管理员授权。"},
        {1223, false, "启动失败：The operation was canceled by the user."},
        {2, true, "启动失败：The system cannot find the file specified."},
        {31, false, "启动失败：系统错误码 31"},
    };
    for (const auto& c : cases) {
        fake_platform::SetShellResult(c.code);
        AppEntry e = Entry(program);
        e.run_as_admin = c.admin;
        EXPECT_EQ(LaunchApp(e).value_or("(started)"), wxString::FromUTF8(c.text)) << c.code;
    }
}

TEST_F(Launch, FormatWin32ErrorTrimsTheEndOnly) {
    fake_platform::SetSystemMessage(5, "  Access is denied. \t\n\v\f\r");
    EXPECT_EQ(FormatWin32Error(5), "  Access is denied.");
    EXPECT_EQ(FormatWin32Error(0xFFFFFFFFu), wxString::FromUTF8("系统错误码 4294967295"));
}

}  // namespace
