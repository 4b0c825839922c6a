/*
 * Checks how the program registers itself to start with the session: the command line it stores,
 * the switching on and off, and the error text on failure. SetAutostartEnabled writes to a fake
 * entry store and IsAutostartEnabled reads it back, so tests can also plant entries or force a
 * failure code. Error texts come from a fake system message table.
 */
#include "core/autostart.h"

#include <gtest/gtest.h>

#include "core/wx_text.h"
#include "fake_platform/fake_autostart.h"
#include "fake_platform/fake_error_text.h"

namespace {

class Autostart : public ::testing::Test {
protected:
    void SetUp() override {
        fake_platform::ResetAutostart();
        fake_platform::ResetSystemMessages();
    }
    // Both the entry store and the message table are global, so the same reset runs before and
    // after each test.
    void TearDown() override { SetUp(); }
};

TEST(AutostartCommand, QuotesTheExecutablePath) {
    const struct {
        PathStyle style;
        const char* path;
        const char* command;
    } cases[] = {
        // Windows: the path between plain quotes, whatever it holds.
        {PathStyle::Windows, "C:\\Program Files\\Zendrik\\Zendrik.exe",
         "\"C:\\Program Files\\Zendrik\\Zendrik.exe\" --autostart"},
        {PathStyle::Windows, "D:\\100%\\$x`\\Zendrik.exe", "\"D:\\100%\\$x`\\Zendrik.exe\" --autostart"},
        // Posix: a Desktop Entry Exec argument.
        {PathStyle::Posix, "/opt/zendrik/zendrik", "\"/opt/zendrik/zendrik\" --autostart"},
        {PathStyle::Posix, "/home/a b/\"q\"/$HOME/`x`/back\\slash/100%/z",
         "\"/home/a b/\\\"q\\\"/\\$HOME/\\`x\\`/back\\\\slash/100%%/z\" --autostart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The style is passed in, so both forms are checked on either platform. For Posix, quotes,
        // dollar signs, backticks and backslashes gain a backslash and "%" is doubled, because a
        // single one starts a field code; Windows keeps "100%" as it is.
        EXPECT_EQ(AutostartCommandFor(U(c.path), c.style).utf8_string(), c.command);
    }
}

TEST_F(Autostart, EnableTwiceLeavesOneEntryAndDisableRemovesIt) {
    EXPECT_FALSE(IsAutostartEnabled());
    EXPECT_TRUE(SetAutostartEnabled(true));
    EXPECT_TRUE(SetAutostartEnabled(true));
    ASSERT_EQ(fake_platform::AutostartEntries().size(), 1u);
    EXPECT_EQ(fake_platform::AutostartEntries().begin()->first, "Zendrik");
    EXPECT_EQ(fake_platform::AutostartEntries().begin()->second.command, AutostartCommand().utf8_string());
    EXPECT_TRUE(IsAutostartEnabled());

    EXPECT_TRUE(SetAutostartEnabled(false));
    EXPECT_FALSE(IsAutostartEnabled());
    EXPECT_TRUE(SetAutostartEnabled(false));  // nothing to remove is fine
}

TEST_F(Autostart, ReadsEmptyAndNonPlainEntriesAsOff) {
    fake_platform::AutostartEntries()["Zendrik"] = {"", true};
    EXPECT_FALSE(IsAutostartEnabled());
    // The false flag alone turns this nonempty command off.
    fake_platform::AutostartEntries()["Zendrik"] = {"%ProgramFiles%\\Zendrik.exe", false};
    EXPECT_FALSE(IsAutostartEnabled());
    fake_platform::AutostartEntries()["Zendrik"] = {"\"D:\\elsewhere\\Zendrik.exe\" --autostart", true};
    EXPECT_TRUE(IsAutostartEnabled());  // another copy counts as on
}

TEST_F(Autostart, FailureGivesTheSystemText) {
    fake_platform::SetAutostartFailure(5);
    fake_platform::SetSystemMessage(5, "Access is denied.\r\n");
    wxString error;
    EXPECT_FALSE(SetAutostartEnabled(true, &error));
    EXPECT_EQ(error, "Access is denied.");
    // The error pointer is optional; failure without one must still return false.
    EXPECT_FALSE(SetAutostartEnabled(false, nullptr));
    fake_platform::ResetSystemMessages();
    // Code 5 is still forced but has no message any more, so the text falls back to the number.
    EXPECT_FALSE(SetAutostartEnabled(false, &error));
    EXPECT_EQ(error, U("系统错误码 5"));
}

TEST_F(Autostart, SystemErrorTextIsSignedAndTrimsLineEnds) {
    EXPECT_EQ(SystemErrorText(-1), U("系统错误码 -1"));
    // Only the trailing space, tab and line ends go; the vertical tab before them stays.
    fake_platform::SetSystemMessage(7, "text\v \t\r\n");
    EXPECT_EQ(SystemErrorText(7), "text\v");
}

}  // namespace
