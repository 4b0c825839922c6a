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
// service's monitor asks it when first made): it answers "not known" at once, without running the
// window's loop (a queued call waits for the loop), and so it goes on while the bus is silent.
TEST(SystemState, TheNetworkQueryComesBackOnASilentSystemBus) {
    TempDir dir;
    SilentBus bus(dir.File("bus"));
    ASSERT_TRUE(bus.Listening());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.Address().utf8_str(), 1);
    bool ranInTheQuery = false;
    bool asked = false;
    wxTheApp->CallAfter([&] { ranInTheQuery = !asked; });
    EXPECT_EQ(platform::IsNetworkConnected(), std::nullopt);
    asked = true;
    EXPECT_FALSE(ranInTheQuery);
    guitest::PumpQueued(*wxTheApp);
    const bool connected = guitest::PumpUntil([&] { return bus.Connected(); }, 5000);
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (!connected) GTEST_SKIP() << "this system's network monitor does not ask the system bus";
    EXPECT_EQ(platform::IsNetworkConnected(), std::nullopt);
}

}  // namespace

#endif
