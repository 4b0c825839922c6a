// GIO's launching asks the session bus first (to announce the launch, or to start an application
// that the bus activates), and waits without any limit while it connects. The bus is connected
// here beforehand, with a limit; once connected, GIO takes the same connection at once.
#pragma once

#include <string>

namespace platform::linux_bus {

// The limit of a connection to the session bus, as long as a notification waits.
inline constexpr int kSessionBusWaitMs = 3000;

// True when the session bus is connected, or plainly absent (GIO then does without it); false
// when it took the connection and did not answer within the limit, or the end signal came.
// On a worker (see loop_wait.h) it waits in that thread, and its wait's limit gives up on the
// connection; on the GUI thread it runs the loop meanwhile, and a call made while another waits
// shares that one's connection and limit, so no wait stretches another.
bool SessionBusReady();

// The session bus's address as this process sees it now ("" for none).
std::string AddressInForce();

// The bus at the address in force took a connection and gave no answer: for a while after, what
// only informs (a notification) does not ask it again. From any thread.
void NoteSilentBus();
bool BusJustFailedToAnswer();

}  // namespace platform::linux_bus
