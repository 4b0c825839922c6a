// Work that may wait on another program or a desktop service, kept off the window's thread.
//
// Where the system can make such work wait without end (Linux: a desktop tool, the session bus,
// the notification service), it runs on a worker thread of its own, and its result reaches the
// window's thread through its event loop; the window, the timers and every other rule go on
// meanwhile, and no wait ever runs the window's loop inside another. Where the system's calls
// answer at once (Windows), the work runs in the call itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// No limit: for work that may be waiting on the user (a password box of the system's).
inline constexpr int kNoWaitLimit = -1;
// What the desktop is given to take a launch (its session bus included).
inline constexpr int kDesktopAnswerWaitMs = 3000;
// What a desktop tool that answers at once when it works (the volume) is given.
inline constexpr int kToolAnswerWaitMs = 5000;

// Runs work as above. finished is called once, on the window's thread, with true when work
// returned, or with false once limitMs have passed first: the work is then told to give up (see
// the backend) and nothing of it is used. finished may run before this call returns.
void AwaitOffTheWindow(const char* name, std::function<void()> work, int limitMs,
                       std::function<void(bool returned)> finished);

// The same with a result: done gets what work returned, or nothing when the limit passed first.
template <class T>
void AwaitOffTheWindow(const char* name, std::function<T()> work, int limitMs,
                       std::function<void(std::optional<T>)> done) {
    auto result = std::make_shared<std::optional<T>>();
    AwaitOffTheWindow(
        name, [work = std::move(work), result] { *result = work(); }, limitMs,
        [result, done = std::move(done)](bool returned) { done(returned ? std::move(*result) : std::optional<T>()); });
}

}  // namespace platform
