// Finding the apps whose targets are missing, with a pretend file check.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <unordered_set>
#include <vector>

#include "ui/main/target_check.h"

TEST(MainTargetCheck, MissingAreTheNonEmptyTargetsTheCheckDoesNotFind) {
    const std::vector<TargetToCheck> targets = {{1, "here"}, {2, "gone"}, {3, ""}, {4, "gone too"}};
    std::vector<std::string> asked;
    const TargetExistsFn exists = [&](const std::string& t) {
        asked.push_back(t);
        return t == "here";
    };
    std::atomic<bool> cancelled{false};
    EXPECT_EQ(FindMissingTargets(targets, exists, cancelled), (std::unordered_set<int64_t>{2, 4}));
    EXPECT_EQ(asked, (std::vector<std::string>{"here", "gone", "gone too"}));  // an empty one is not asked

    // Cancelled during the second check: the rest are not looked at.
    asked.clear();
    const TargetExistsFn cancelling = [&](const std::string& t) {
        asked.push_back(t);
        if (t == "gone") cancelled = true;
        return false;
    };
    FindMissingTargets(targets, cancelling, cancelled);
    EXPECT_EQ(asked, (std::vector<std::string>{"here", "gone"}));
}
