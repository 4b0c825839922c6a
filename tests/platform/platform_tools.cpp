// The desktop's command-line tools through the real backend, run as the actions run them: off the
// window's thread (platform/waits.h).
#ifndef _WIN32

#include <signal.h>

#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ffile.h>

#include "gui_test.h"
#include "platform/linux/tools.h"
#include "platform/waits.h"
#include "temp_dir.h"

namespace {

using platform::linux_tools::ToolRun;

// Runs the tool as an action does; the answer, once it came (the loop runs until then).
struct ToolAnswer {
    bool answered = false;
    std::optional<ToolRun> run;
};

void StartTool(std::vector<std::string> argv, int limitMs, ToolAnswer& answer) {
    platform::AwaitOffTheWindow<ToolRun>(
        "tool", [argv] { return platform::linux_tools::Run(argv); }, limitMs,
        [&answer](std::optional<ToolRun> run) {
            answer.answered = true;
            answer.run = std::move(run);
        });
}

// A tool that waits on something (here, on a file that only the window's loop makes): the call
// returns at once, the loop runs while the tool does, and its output and end come back once it ends.
TEST(LinuxTools, TheWindowsGoOnWhileAToolWaits) {
    TempDir dir;
    const std::string go = dir.FileUtf8("go");
    ToolAnswer answer;
    StartTool({"/bin/sh", "-c", "while [ ! -e \"$0\" ]; do sleep 0.01; done; echo went", go}, platform::kNoWaitLimit,
              answer);
    EXPECT_FALSE(answer.answered);
    wxTheApp->CallAfter([&] { wxFFile(wxString::FromUTF8(go), "w").Close(); });
    ASSERT_TRUE(guitest::PumpUntil([&] { return answer.answered; }, 60000)) << "the tool never came back";
    ASSERT_TRUE(answer.run);
    EXPECT_EQ(answer.run->code, 0u);
    EXPECT_EQ(answer.run->output, "went\n");
}

// A tool that never returns, given a limit: the answer is "no answer" once the limit passed, and
// the tool is ended then, not left behind.
TEST(LinuxTools, AToolThatNeverReturnsIsEndedAtItsLimit) {
    TempDir dir;
    const std::string pidFile = dir.FileUtf8("pid");
    ToolAnswer answer;
    StartTool({"/bin/sh", "-c", "echo $$ > \"$0\"; exec sleep 100000", pidFile}, 300, answer);
    ASSERT_TRUE(guitest::PumpUntil([&] { return answer.answered; }, 60000)) << "the limit never ended the wait";
    EXPECT_FALSE(answer.run);
    // Killed as the limit passed: a tool that had not yet written its number never will.
    int pid = 0;
    if (!(std::ifstream(pidFile) >> pid) || pid <= 0) return;
    EXPECT_TRUE(guitest::PumpUntil([&] { return kill(pid, 0) != 0; }, 60000)) << "the tool still runs";
}

}  // namespace

#endif
