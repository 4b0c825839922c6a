// GIO's launching asks the session bus first (to announce the launch, or to start an application
// that the bus activates), and waits without any limit while it connects. The bus is connected
// here beforehand, with the GUI thread's loop running and a limit; once connected, GIO takes the
// same connection at once.
#pragma once

namespace platform::linux_bus {

// True when the session bus is connected, or plainly absent (GIO then does without it); false
// when it took the connection and did not answer within the limit, or the end signal came.
bool SessionBusReady();

}  // namespace platform::linux_bus
