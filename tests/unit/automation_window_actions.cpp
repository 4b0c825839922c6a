/*
 * Runs the actions that act through the host application's callbacks instead of the system. An
 * ActionContext carries those callbacks, and an action started with it reports its Status to a
 * completion function. One test passes an empty context and expects refusals; the other passes
 * recording callbacks and checks both the answers and the calls in order.
 */
#include "automation/window_actions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/registry.h"

namespace {

// A context whose callbacks write down what they were called with.
struct RecordingContext {
    std::vector<std::string> calls;
    // A default Status counts as success, so callbacks succeed until a test assigns an error.
    Status hideResult;
    Status notifyResult;

    // The lambdas capture this, so the RecordingContext must outlive the returned context and must
    // not be moved. Results are read at call time, which lets a test change them after Make.
    ActionContext Make() {
        ActionContext c;
        c.show_main = [this] { calls.push_back("show_main"); };
        c.open_notes = [this] { calls.push_back("open_notes"); };
        c.open_automation = [this] { calls.push_back("open_automation"); };
        c.hide_window_to_tray = [this](uint64_t w) {
            calls.push_back("hide " + std::to_string(w));
            return hideResult;
        };
        c.notify = [this](const std::string& t, const std::string& m, ActionDone done) {
            calls.push_back("notify " + t + "|" + m);
            done(notifyResult);
        };
        return c;
    }
};

// How the engine runs them; every one of these answers at once.
std::string RunAction(const char* id, const ConfigMap& config, const ActionContext& context) {
    // This text remains if the completion function is never called, so a lost answer shows up as a
    // mismatch.
    std::string answer = "no answer";
    // The completion function captures the local answer by reference, which is valid only because
    // it is called before Start returns.
    AutomationRegistry::Instance().FindAction(id)->Start(config, context,
                                                         [&](const Status& s) { answer = s ? "ok" : s.ErrorText(); });
    return answer;
}

TEST(WindowActions, WithoutCallbacks) {
    const ActionContext empty;
    EXPECT_EQ(RunAction("show_main", {}, empty), "无法访问主窗口。");
    EXPECT_EQ(RunAction("open_notes", {}, empty), "无法打开记事本。");
    EXPECT_EQ(RunAction("hide_window_to_tray", {{"window", "42"}}, empty), "当前环境不支持隐藏窗口到托盘。");
    EXPECT_EQ(RunAction("show_notification", {{"message", "m"}}, empty), "当前环境不支持通知。");
    // Validation comes before the missing callback.
    EXPECT_EQ(RunAction("hide_window_to_tray", {}, empty), "请选择要隐藏的窗口。");
    EXPECT_EQ(RunAction("show_notification", {}, empty), "请输入通知内容。");
    EXPECT_EQ(RejectExecuteWithoutContext().ErrorText(), "此动作只能通过自动化规则执行。");
}

TEST(WindowActions, CallTheirCallback) {
    RecordingContext rec;
    const ActionContext context = rec.Make();
    EXPECT_EQ(RunAction("show_main", {}, context), "ok");
    EXPECT_EQ(RunAction("open_notes", {}, context), "ok");
    EXPECT_EQ(RunAction("show_notification", {{"message", "m1"}}, context), "ok");
    EXPECT_EQ(RunAction("show_notification", {{"title", ""}, {"message", "m2"}}, context), "ok");
    EXPECT_EQ(RunAction("show_notification", {{"title", "T"}, {"message", "line\nline"}}, context), "ok");
    // 2^64 - 1, the largest handle value, must pass through without being cut or read as signed.
    EXPECT_EQ(RunAction("hide_window_to_tray", {{"window", "18446744073709551615"}}, context), "ok");
    EXPECT_EQ(RunAction("hide_window_to_tray", {{"window", "abc"}}, context), "窗口参数无效。");
    rec.hideResult = Status::Error("所选窗口不存在或已关闭。");
    EXPECT_EQ(RunAction("hide_window_to_tray", {{"window", "7"}}, context), "所选窗口不存在或已关闭。");
    // A notification that the system showed nowhere is the action's failure.
    rec.notifyResult = Status::Error("显示通知失败：桌面的通知服务没有回应。");
    EXPECT_EQ(RunAction("show_notification", {{"message", "m3"}}, context), "显示通知失败：桌面的通知服务没有回应。");
    // The "abc" handle left no entry, as it was refused before the callback, while the failing
    // "hide 7" and "m3" did reach theirs. A missing and an empty title both become 自动化通知.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"show_main", "open_notes", "notify 自动化通知|m1",
                                                   "notify 自动化通知|m2", "notify T|line\nline",
                                                   "hide 18446744073709551615", "hide 7", "notify 自动化通知|m3"}));
}

}  // namespace
