// A pretend file check that holds every caller (on any thread) until the test releases it, then
// finds only the targets named present: the stand-in for a target on an unreachable share.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "ui/main/target_check.h"

class HeldFileCheck {
public:
    explicit HeldFileCheck(std::set<std::string> present = {}) { state->present = std::move(present); }
    // Never leaves a worker waiting on a test that has ended.
    ~HeldFileCheck() { Release(); }
    HeldFileCheck(const HeldFileCheck&) = delete;
    HeldFileCheck& operator=(const HeldFileCheck&) = delete;

    TargetExistsFn Check() const {
        return [s = state](const std::string& target) {
            std::unique_lock<std::mutex> hold(s->lock);
            ++s->asked;
            s->changed.wait(hold, [&] { return s->released; });
            return s->present.count(target) != 0;
        };
    }
    void Release() {
        std::lock_guard<std::mutex> hold(state->lock);
        state->released = true;
        state->changed.notify_all();
    }
    // How many checks have begun (and are held or done).
    int Asked() const {
        std::lock_guard<std::mutex> hold(state->lock);
        return state->asked;
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        std::set<std::string> present;
        bool released = false;
        int asked = 0;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};
