// The descriptor on which the held end signals wait (Linux), for a wait that must stop when one
// comes.
#pragma once

namespace platform {

// -1 while the signals are not held.
int EndSignalDescriptor();

}  // namespace platform
