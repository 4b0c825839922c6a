// The descriptor that the end signal wakes (Linux), for a wait that must stop when one comes.
#pragma once

namespace platform {

// Readable from the first end signal on; -1 while the signals are not caught.
int EndSignalDescriptor();

}  // namespace platform
