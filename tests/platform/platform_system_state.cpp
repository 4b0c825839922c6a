// The state queries through the real backend: they never wait on a desktop service without end.
#ifndef _WIN32

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "gui_test.h"
#include "platform/system_state.h"
#include "silent_bus.h"
#include "temp_dir.h"

namespace {

// The connectivity query on a system bus that takes the connection and never speaks (the network
// service's monitor asks it when first made): it comes back with the window's loop running.
TEST(SystemState, TheNetworkQueryComesBackOnASilentSystemBus) {
    TempDir dir;
    SilentBus bus(dir.File("bus"));
    ASSERT_TRUE(bus.Listening());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.Address().utf8_str(), 1);
    bool asked = false;
    bool queuedRanWhileAsking = false;
    wxTheApp->CallAfter([&] { queuedRanWhileAsking = !asked; });
    platform::IsNetworkConnected();
    asked = true;
    guitest::PumpQueued(*wxTheApp);  // a queued call that waited for the end of the query runs now
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (!bus.Connected()) GTEST_SKIP() << "this system's network monitor does not ask the system bus";
    EXPECT_TRUE(queuedRanWhileAsking);
    // Asked again, it does not wait again.
    wxTheApp->CallAfter([&] { queuedRanWhileAsking = true; });
    queuedRanWhileAsking = false;
    platform::IsNetworkConnected();
    EXPECT_FALSE(queuedRanWhileAsking);
    guitest::PumpQueued(*wxTheApp);
}

}  // namespace

#endif
