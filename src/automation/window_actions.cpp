/*
 * Defines four actions as plugins that do their work through callbacks in the ActionContext, not
 * through the platform layer. Each one refuses the plain Execute call, because that call brings no
 * context. Three do their work in ExecuteWithContext and return the result directly, while the
 * notification overrides Start and reports through a completion callback. A callback is tested
 * before it is used, and a context without it gives an error Status. The classes are local to this
 * unit and reached through the factory functions at the end.
 */
#include "automation/window_actions.h"

Status RejectExecuteWithoutContext() { return Status::Error("此动作只能通过自动化规则执行。"); }

namespace {

// Serves both as the default offered in the title field and as the fallback when the action runs.
const char kDefaultNotificationTitle[] = "自动化通知";

class ShowMainAction : public IActionPlugin {
public:
    std::string Id() const override { return "show_main"; }
    std::string DisplayName() const override { return "显示主窗口"; }
    std::string Description() const override { return "显示并激活 Zendrik 主窗口。"; }
    Status Execute(const ConfigMap&) const override { return RejectExecuteWithoutContext(); }
    Status ExecuteWithContext(const ConfigMap&, const ActionContext& context) const override {
        if (!context.show_main) return Status::Error("无法访问主窗口。");
        context.show_main();
        return {};
    }
};

class OpenNotesAction : public IActionPlugin {
public:
    std::string Id() const override { return "open_notes"; }
    std::string DisplayName() const override { return "打开记事本"; }
    std::string Description() const override { return "打开 Zendrik 记事本窗口。"; }
    Status Execute(const ConfigMap&) const override { return RejectExecuteWithoutContext(); }
    Status ExecuteWithContext(const ConfigMap&, const ActionContext& context) const override {
        if (!context.open_notes) return Status::Error("无法打开记事本。");
        context.open_notes();
        return {};
    }
};

// Keeps its target as a window handle written as text in the map and turns it into a number on
// each run. Unlike the two actions above, it returns the callback's own Status, so a failure there
// reaches the caller.
class HideWindowToTrayAction : public IActionPlugin {
public:
    std::string Id() const override { return "hide_window_to_tray"; }
    std::string DisplayName() const override { return "隐藏窗口到托盘"; }
    std::string Description() const override { return "把所选窗口隐藏到系统托盘，点击托盘中的窗口图标可恢复显示。"; }
    std::vector<ConfigField> Fields() const override {
        ConfigField window;
        window.key = "window";
        window.label = "目标窗口";
        window.kind = ConfigFieldKind::Window;
        window.hint = "选择一个当前打开的窗口";
        window.required = true;
        return {window};
    }
    Status Validate(const ConfigMap& config) const override {
        const std::string window = GetConfigString(config, "window", "");
        // Tested apart from the parse so that a missing choice and a malformed handle get
        // different messages.
        if (window.empty()) return Status::Error("请选择要隐藏的窗口。");
        if (!ParsePositiveUInt64(window)) return Status::Error("窗口参数无效。");
        return {};
    }
    Status Execute(const ConfigMap&) const override { return RejectExecuteWithoutContext(); }
    Status ExecuteWithContext(const ConfigMap& config, const ActionContext& context) const override {
        // Checked again on each run, so the action does not depend on an earlier check of the same
        // map.
        if (Status valid = Validate(config); !valid) return valid;
        const auto handle = ParsePositiveUInt64(GetConfigString(config, "window", ""));
        if (!handle) return Status::Error("窗口参数无效。");
        if (!context.hide_window_to_tray) return Status::Error("当前环境不支持隐藏窗口到托盘。");
        return context.hide_window_to_tray(*handle);
    }
};

class ShowNotificationAction : public IActionPlugin {
public:
    std::string Id() const override { return "show_notification"; }
    std::string DisplayName() const override { return "显示通知"; }
    std::string Description() const override { return "通过系统托盘显示一条通知。"; }
    std::vector<ConfigField> Fields() const override {
        return {
            MakeTextField("title", "标题", kDefaultNotificationTitle, "", false),
            MakeMultilineField("message", "内容", "通知正文", true),
        };
    }
    Status Validate(const ConfigMap& config) const override {
        // Only the message is required; an empty title is legal because Start replaces it.
        if (GetConfigString(config, "message", "").empty()) return Status::Error("请输入通知内容。");
        return {};
    }
    Status Execute(const ConfigMap&) const override { return RejectExecuteWithoutContext(); }
    // The desktop's answer may take its time: done gets it when it comes.
    void Start(const ConfigMap& config, const ActionContext& context, ActionDone done) const override {
        // Every path out of Start passes done on or calls it once: the two early exits call it
        // with an error, and the last line hands it to notify.
        if (Status valid = Validate(config); !valid) return done(valid);
        if (!context.notify) return done(Status::Error("当前环境不支持通知。"));
        std::string title = GetConfigString(config, "title", kDefaultNotificationTitle);
        // Covers a title that is present but empty, as the default above is meant for a missing
        // key.
        if (title.empty()) title = kDefaultNotificationTitle;
        // After the move done belongs to notify and must not be used here again.
        context.notify(title, GetConfigString(config, "message", ""), std::move(done));
    }
};

}  // namespace

std::unique_ptr<IActionPlugin> MakeShowMainAction() { return std::make_unique<ShowMainAction>(); }
std::unique_ptr<IActionPlugin> MakeOpenNotesAction() { return std::make_unique<OpenNotesAction>(); }
std::unique_ptr<IActionPlugin> MakeHideWindowToTrayAction() { return std::make_unique<HideWindowToTrayAction>(); }
std::unique_ptr<IActionPlugin> MakeShowNotificationAction() { return std::make_unique<ShowNotificationAction>(); }
