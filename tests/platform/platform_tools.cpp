// The desktop's command-line tools through the real backend.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/ffile.h>

#include "gui_test.h"
#include "platform/linux/tools.h"
#include "temp_dir.h"

namespace {

// A tool that waits on something (here, on a file that only the window's loop makes): the loop
// runs while the tool does, and its output and end come back once it ends.
TEST(LinuxTools, TheWindowsGoOnWhileAToolWaits) {
    TempDir dir;
    const std::string go = dir.FileUtf8("go");
    wxTheApp->CallAfter([&] { wxFFile(wxString::FromUTF8(go), "w").Close(); });
    const platform::linux_tools::ToolRun run =
        platform::linux_tools::Run({"/bin/sh", "-c", "while [ ! -e \"$0\" ]; do sleep 0.01; done; echo went", go});
    EXPECT_EQ(run.code, 0u);
    EXPECT_EQ(run.output, "went\n");
}

}  // namespace

#endif
