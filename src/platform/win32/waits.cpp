// Windows' calls behind the actions (the shell, the volume, the session) answer at once: the work
// runs in the call, on the window's thread, where COM and the shell are set up for it.
#include "platform/waits.h"

namespace platform {

void AwaitOffTheWindow(const char*, std::function<void()> work, int, std::function<void(bool returned)> finished) {
    work();
    finished(true);
}

}  // namespace platform
