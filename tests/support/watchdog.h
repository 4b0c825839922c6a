// A bound on a step of a test that, when its fault is back, would hang where nothing returns to
// the test (a call that waits for ever on the GUI thread): past the bound the test program says
// what hung and ends as failed, instead of leaving it to the runner's timeout without a word.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
public:
    Watchdog(std::string what, std::chrono::seconds bound)
        : watcher([this, what = std::move(what), bound] {
              std::unique_lock<std::mutex> hold(lock);
              if (woken.wait_for(hold, bound, [this] { return done; })) return;
              std::fprintf(stderr, "Failure: %s: still waiting after %lld s\n", what.c_str(),
                           static_cast<long long>(bound.count()));
              std::fflush(nullptr);
              std::_Exit(1);
          }) {}

    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        woken.notify_one();
        watcher.join();
    }

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex lock;
    std::condition_variable woken;
    bool done = false;
    std::thread watcher;  // last: it starts once the rest is made
};
