#include "ui/main/target_check.h"

#include <mutex>
#include <thread>
#include <utility>

#include "platform/path_exists.h"

namespace {

TargetExistsFn& TestExists() {
    static TargetExistsFn exists;
    return exists;
}

}  // namespace

bool TargetExists(const std::string& target) { return platform::FileOrFolderExists(target); }

std::unordered_set<int64_t> FindMissingTargets(const std::vector<TargetToCheck>& targets, const TargetExistsFn& exists,
                                               const std::atomic<bool>& cancelled) {
    std::unordered_set<int64_t> missing;
    for (const TargetToCheck& t : targets) {
        if (cancelled) break;
        if (!t.target.empty() && !exists(t.target)) missing.insert(t.appId);
    }
    return missing;
}

struct TargetChecker::Run {
    std::atomic<bool> cancelled{false};
};

// What a worker hands its answer to; emptied when the checker goes, so that a worker that ends
// later posts nowhere.
struct TargetChecker::Mailbox {
    std::mutex lock;
    wxEvtHandler* receiver = nullptr;
};

TargetChecker::TargetChecker() : TargetChecker(TestExists() ? TestExists() : TargetExistsFn(TargetExists)) {}

TargetChecker::TargetChecker(TargetExistsFn exists) : exists(std::move(exists)), mailbox(std::make_shared<Mailbox>()) {
    mailbox->receiver = this;
}

TargetChecker::~TargetChecker() {
    if (current) current->cancelled = true;
    std::lock_guard<std::mutex> hold(mailbox->lock);
    mailbox->receiver = nullptr;  // the answers already queued go with this handler
}

void TargetChecker::Start(std::vector<TargetToCheck> targets, Answer answer) {
    if (current) current->cancelled = true;
    current = std::make_shared<Run>();
    // Joined never: a check stuck on an unreachable share must not hold up the exit either.
    std::thread([run = current, box = mailbox, check = exists, targets = std::move(targets),
                 answer = std::move(answer)]() mutable {
        std::unordered_set<int64_t> missing = FindMissingTargets(targets, check, run->cancelled);
        std::lock_guard<std::mutex> hold(box->lock);
        if (!box->receiver || run->cancelled) return;
        box->receiver->CallAfter([run, answer = std::move(answer), missing = std::move(missing)]() mutable {
            // Cancelled on this thread after the answer was queued: a newer check is running.
            if (!run->cancelled) answer(std::move(missing));
        });
    }).detach();
}

void SetTargetExistsForTesting(TargetExistsFn exists) { TestExists() = std::move(exists); }
