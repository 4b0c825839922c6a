// Which apps' targets are missing, found away from the window: on Windows a target on an
// unreachable network share can stall a file check for many seconds, and the window must neither
// wait for that at start-up nor on any reload.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <wx/event.h>

// One app's target (UTF-8) to look for.
struct TargetToCheck {
    int64_t appId = 0;
    std::string target;
};

// True when the target is an existing file or an existing folder.
using TargetExistsFn = std::function<bool(const std::string& target)>;
bool TargetExists(const std::string& target);

// The ids of the apps whose target is missing; an empty target is never missing. Gives up (with
// what it found so far) once cancelled is set.
std::unordered_set<int64_t> FindMissingTargets(const std::vector<TargetToCheck>& targets, const TargetExistsFn& exists,
                                               const std::atomic<bool>& cancelled);

// Runs each check on a worker thread of its own and hands the answer to the GUI thread. Only the
// latest check counts: starting one cancels the one before, whose answer never comes.
class TargetChecker : public wxEvtHandler {
public:
    using Answer = std::function<void(std::unordered_set<int64_t> missingIds)>;

    TargetChecker();  // checks with TargetExists, or what a test set below
    explicit TargetChecker(TargetExistsFn exists);
    // Drops the answer still due. A check stuck on a file goes on alone, its answer thrown away.
    ~TargetChecker() override;
    TargetChecker(const TargetChecker&) = delete;
    TargetChecker& operator=(const TargetChecker&) = delete;

    void Start(std::vector<TargetToCheck> targets, Answer answer);

private:
    struct Run;
    struct Mailbox;

    TargetExistsFn exists;
    std::shared_ptr<Mailbox> mailbox;
    std::shared_ptr<Run> current;
};

// Test hook: the check every TargetChecker made afterwards uses (unset: TargetExists).
void SetTargetExistsForTesting(TargetExistsFn exists);
