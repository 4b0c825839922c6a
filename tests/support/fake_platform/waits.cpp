#include "fake_waits.h"

#include <functional>
#include <utility>
#include <vector>

#include "platform/waits.h"

namespace fake_platform {
namespace {

struct Held {
    HeldWait wait;
    std::function<void()> work;
    std::function<void(bool)> finished;
};

bool g_hold = false;

std::vector<Held>& HeldWaits() {
    static std::vector<Held> held;
    return held;
}

Held Take(size_t index) {
    Held held = std::move(HeldWaits().at(index));
    HeldWaits().erase(HeldWaits().begin() + static_cast<std::ptrdiff_t>(index));
    return held;
}

}  // namespace

void HoldWaits() { g_hold = true; }
size_t HeldWaitCount() { return HeldWaits().size(); }
HeldWait HeldWaitAt(size_t index) { return HeldWaits().at(index).wait; }

void AnswerHeldWait(size_t index) {
    Held held = Take(index);
    held.work();
    held.finished(true);
}

void LetHeldWaitPass(size_t index) { Take(index).finished(false); }

void ResetWaits() {
    g_hold = false;
    HeldWaits().clear();
}

}  // namespace fake_platform

void platform::AwaitOffTheWindow(const char* name, std::function<void()> work, int limitMs,
                                 std::function<void(bool returned)> finished) {
    if (!fake_platform::g_hold) {
        work();
        finished(true);
        return;
    }
    fake_platform::HeldWaits().push_back({{name, limitMs}, std::move(work), std::move(finished)});
}
