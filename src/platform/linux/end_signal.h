// The descriptor on which the held end signals wait (Linux), for a wait that must stop when one
// comes.
#pragma once

#include <csignal>

namespace platform {

// -1 while the signals are not held.
int EndSignalDescriptor();

// Held over the start of another program: a signal mask is inherited across exec, and a program
// started with the end signals blocked could never be ended by them. They are open in the calling
// thread meanwhile; one that comes then is caught and handed back to the held ones afterwards.
class EndSignalsOpenForChild {
public:
    EndSignalsOpenForChild();
    ~EndSignalsOpenForChild();
    EndSignalsOpenForChild(const EndSignalsOpenForChild&) = delete;
    EndSignalsOpenForChild& operator=(const EndSignalsOpenForChild&) = delete;

private:
    sigset_t opened;  // the end signals this thread had blocked
    bool open = false;
};

// What start returns; another program is started in it with the end signals open for it.
template <class Start>
auto WithEndSignalsOpen(Start&& start) {
    const EndSignalsOpenForChild open;
    return start();
}

}  // namespace platform
