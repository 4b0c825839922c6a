// TargetChecker: the answer comes on the GUI thread after the check, only the newest check
// answers, and a checker that goes drops its answer.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

#include <wx/app.h>

#include "gui_test.h"
#include "held_file_check.h"
#include "ui/main/target_check.h"

TEST(MainTargetChecker, OnlyTheNewestCheckAnswersOnTheGuiThread) {
    HeldFileCheck held({"here"});
    TargetChecker checker(held.Check());
    std::vector<std::unordered_set<int64_t>> answers;
    const std::thread::id gui = std::this_thread::get_id();
    bool onGuiThread = true;
    auto answer = [&](std::unordered_set<int64_t> ids) {
        onGuiThread = onGuiThread && std::this_thread::get_id() == gui;
        answers.push_back(std::move(ids));
    };
    checker.Start({{1, "gone"}}, answer);
    ASSERT_TRUE(guitest::PumpUntil([&] { return held.Asked() == 1; }));
    checker.Start({{2, "here"}, {3, "gone"}}, answer);  // a newer load: the first is cancelled
    ASSERT_TRUE(guitest::PumpUntil([&] { return held.Asked() == 2; }));
    EXPECT_TRUE(answers.empty()) << "answered before the check";

    held.Release();
    ASSERT_TRUE(guitest::PumpUntil([&] { return !answers.empty() && held.Asked() == 3; }));
    wxTheApp->ProcessPendingEvents();  // an answer of the first check would have been queued by now
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::unordered_set<int64_t>{3});
    EXPECT_TRUE(onGuiThread);
}

TEST(MainTargetChecker, ACheckerThatGoesDropsItsAnswer) {
    HeldFileCheck held;
    bool answered = false;
    auto checker = std::make_unique<TargetChecker>(held.Check());
    checker->Start({{1, "gone"}}, [&](std::unordered_set<int64_t>) { answered = true; });
    ASSERT_TRUE(guitest::PumpUntil([&] { return held.Asked() == 1; }));
    checker.reset();
    held.Release();
    // A second checker's answer shows that the first one's would have come by then.
    TargetChecker second(held.Check());
    bool secondAnswered = false;
    second.Start({{1, "gone"}}, [&](std::unordered_set<int64_t>) { secondAnswered = true; });
    ASSERT_TRUE(guitest::PumpUntil([&] { return secondAnswered; }));
    EXPECT_FALSE(answered);
}
