// GoogleTest main for tests without a display: wxBase is initialised for the whole run.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "platform/session_power.h"
#include "test_start.h"

int main(int argc, char** argv) {
    AnnounceTestStart();
    wxSetEnv(platform::kTestModeVariable, "1");  // see gui_test_main.cpp
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer wx(argc, argv);
    if (!wx.IsOk()) {
        fprintf(stderr, "failed to initialise wxWidgets\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
