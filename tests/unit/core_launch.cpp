/*
 * Checks how a launch item becomes a shell request, and how the shell's answer becomes a launch
 * result. The request tests call MakeLaunchRequest with an explicit path style, so they need
 * neither a shell nor real files. The other launches go through LaunchApp to a fake shell that
 * records requests and answers with a chosen code or handler. LaunchApp looks for the target
 * before it asks the shell, so tests that want to reach the shell first create the file or folder
 * in a temporary directory.
 */
#include "core/launch.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>

#include "core/wx_text.h"
#include "fake_platform/fake_error_text.h"
#include "fake_platform/fake_shell.h"
#include "platform/error_text.h"
#include "temp_dir.h"

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        fake_platform::ResetShell();
        fake_platform::ResetSystemMessages();
    }
    // A handler can hold references to a finished test's locals, so the fakes are reset before
    // another test can launch anything.
    void TearDown() override {
        fake_platform::ResetShell();
        fake_platform::ResetSystemMessages();
    }
    // Fills in the target only, as UTF-8; arguments, working folder and the administrator flag
    // keep their defaults unless the test sets them.
    static LaunchItem Item(const wxString& target) {
        LaunchItem item;
        item.target = target.utf8_string();
        return item;
    }
    TempDir dir_;
};

TEST(LaunchRequest, WindowsTargetsAndFolders) {
    // Without a working folder, the directory is the parent of the cleaned target: "C:\Tools\"
    // becomes the file "C:\Tools" with directory "C:\". A root is its own directory. A working
    // folder that is given goes through as written, even "E:\missing\" with its separator. Only
    // empty arguments mean no parameters; a single blank is still passed on.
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
        // The braces fill LaunchItem by position, so the order here must follow the order of its
        // fields.
        const platform::ShellRequest r =
            MakeLaunchRequest({c.target, c.arguments, c.workingDir, c.admin}, PathStyle::Windows);
        SCOPED_TRACE(c.target);
        EXPECT_EQ(r.verb, c.verb);
        EXPECT_EQ(r.file, c.file);
        // Absent and empty parameters are different things in a request, so presence is compared
        // before the text. EXPECT does not stop the test, hence the guard before the optional is
        // read.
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
    LaunchItem e;
    e.target = "/opt/app/";
    auto r = MakeLaunchRequest(e, PathStyle::Posix);
    EXPECT_EQ(r.file, "/opt/app");
    // The fallback text matches no expected path, so a missing directory fails the comparison
    // without reading an empty optional.
    EXPECT_EQ(r.directory.value_or("(none)"), "/opt");
    e.target = "/";
    r = MakeLaunchRequest(e, PathStyle::Posix);
    EXPECT_EQ(r.file, "/");
    EXPECT_EQ(r.directory.value_or("(none)"), "/");
}

TEST_F(Launch, RefusesEmptyAndMissingTargetsWithoutCallingTheShell) {
    const LaunchResult empty = LaunchApp(Item(""));
    EXPECT_EQ(empty.status, LaunchStatus::MissingTarget);
    EXPECT_EQ(empty.text, U("应用路径为空。"));
    const wxString missing = dir_.File(U("缺失.exe"));
    const LaunchResult gone = LaunchApp(Item(missing));
    EXPECT_EQ(gone.status, LaunchStatus::MissingTarget);
    // Code 0 goes with a target refused up front: no shell call was made that could have given an
    // error code.
    EXPECT_EQ(gone.code, 0u);
    EXPECT_EQ(gone.text, U("找不到目标文件或文件夹：") + missing);
    EXPECT_TRUE(fake_platform::ShellRequests().empty());
}

TEST_F(Launch, ATargetThatGoesDuringTheLaunchIsMissing) {
    const wxString program = dir_.File("run.bat");
    wxFile().Create(program);
    // The file exists when LaunchApp first looks and is gone when the shell answers 2. To report
    // MissingTarget, LaunchApp has to look again after the failure. With the file still there, the
    // same code is a SystemError, as the table in ReportsShellFailures shows.
    fake_platform::SetShellHandler([&](const platform::ShellRequest&) {
        wxRemoveFile(program);
        return 2u;
    });
    const LaunchResult launched = LaunchApp(Item(program));
    EXPECT_EQ(launched.status, LaunchStatus::MissingTarget);
    // Unlike a target refused before the call, this result keeps the shell's code.
    EXPECT_EQ(launched.code, 2u);
    EXPECT_EQ(launched.text, U("找不到目标文件或文件夹：") + program);
}

TEST_F(Launch, FolderWithTrailingSeparatorOpensWithoutIt) {
    const wxString folder = dir_.File("tools");
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0777));
    EXPECT_TRUE(LaunchApp(Item(folder + wxFileName::GetPathSeparator())).Started());
    // Must be an ASSERT: indexing an empty list on the next line would be undefined.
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
    LaunchItem e = Item(program);
    e.arguments = "--flag \"two words\" %PATH%";
    // This folder is never created. It still reaches the shell, and so do the quotes and the
    // unexpanded %PATH% in the arguments.
    e.working_dir = dir_.FileUtf8("does-not-exist");
    e.run_as_admin = true;
    EXPECT_TRUE(LaunchApp(e).Started());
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
    fake_platform::SetSystemMessage(platform::kErrorNoAssociatedApp, "找不到可以打开此文件的应用程序。");
    fake_platform::SetSystemMessage(platform::kErrorNoAssociatedAppForFolder, "找不到可以打开此文件夹的应用程序。");
    // Code 1223 counts as Cancelled only for an administrator launch; otherwise it is an ordinary
    // error. Code 31 has no message set, so the text falls back to the number. The line ends of
    // the system messages must not show up in the expected texts.
    const struct {
        uint32_t code;
        bool admin;
        LaunchStatus status;
        const char* text;
    } cases[] = {
        {1223, true, LaunchStatus::Cancelled, "已取消管理员授权。"},
        {1223, false, LaunchStatus::SystemError, "启动失败：The operation was canceled by the user."},
        {2, true, LaunchStatus::SystemError, "启动失败：The system cannot find the file specified."},
        {31, false, LaunchStatus::SystemError, "启动失败：系统错误码 31"},
        // A sentence of our own stands alone under the box's caption "启动失败".
        {platform::kErrorNoAssociatedApp, false, LaunchStatus::SystemError, "找不到可以打开此文件的应用程序。"},
        {platform::kErrorNoAssociatedAppForFolder, false, LaunchStatus::SystemError,
         "找不到可以打开此文件夹的应用程序。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << (c.admin ? " as administrator" : ""));
        // The file stays in place through the loop, so no case can turn into MissingTarget.
        fake_platform::SetShellResult(c.code);
        LaunchItem e = Item(program);
        e.run_as_admin = c.admin;
        const LaunchResult launched = LaunchApp(e);
        EXPECT_EQ(launched.status, c.status);
        EXPECT_EQ(launched.code, c.code);
        EXPECT_EQ(launched.text, U(c.text));
    }
}

TEST_F(Launch, FormatWin32ErrorTrimsTheEndOnly) {
    // The leading blanks and the full stop stay; the whole mixed run of white space after them
    // goes.
    fake_platform::SetSystemMessage(5, "  Access is denied. \t\n\v\f\r");
    EXPECT_EQ(FormatWin32Error(5), "  Access is denied.");
    // No message is set for this code. It is the largest 32-bit value, so the number would read -1
    // if it were formatted as signed.
    EXPECT_EQ(FormatWin32Error(0xFFFFFFFFu), U("系统错误码 4294967295"));
}

}  // namespace
