// What a rule does when its trigger fires: the interface every action implements, and the record
// of callbacks through which actions reach the main window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/config.h"
#include "core/result.h"

class wxWindow;

// How a run of an action ends: called once, on the window's thread, with the action's result; it
// may run before the call that started the action returns.
using ActionDone = std::function<void(Status)>;

// Filled by the main window and copied by value; any callback may be empty (tests, the rule
// editor before the main window exists).
struct ActionContext {
    wxWindow* owner = nullptr;
    std::function<void()> show_main;
    std::function<void()> open_notes;
    std::function<void()> open_automation;
    std::function<Status(uint64_t window)> hide_window_to_tray;
    // Shows a notification; done gets the failure when the system shows none at all.
    std::function<void(const std::string& title, const std::string& message, ActionDone done)> notify;
};

// Stateless: every call builds a fresh value, so one instance serves every rule.
class IActionPlugin {
public:
    virtual ~IActionPlugin() = default;
    virtual std::string Id() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual std::string Description() const = 0;
    virtual std::vector<ConfigField> Fields() const { return {}; }
    virtual bool IsDangerous() const { return false; }
    virtual Status Validate(const ConfigMap& config) const { return {}; }
    virtual Status Execute(const ConfigMap& config) const = 0;
    virtual Status ExecuteWithContext(const ConfigMap& config, const ActionContext& context) const {
        return Execute(config);
    }
    // Runs the action for a rule. One that waits on another program or a desktop service hands
    // that wait to a worker (platform/waits.h) and calls done once the answer came or its limit
    // passed; the others answer at once, through ExecuteWithContext.
    virtual void Start(const ConfigMap& config, const ActionContext& context, ActionDone done) const {
        done(ExecuteWithContext(config, context));
    }
};

// How every rule's action is run, by the engine and by the editor's test: Start with the
// toolkit's own error messages silenced, also while done runs. A failing toolkit call (a file it
// can't write, a clipboard another program holds) would show the toolkit's error box; an action
// reports what went wrong in its own text only, and runs unseen.
void StartActionQuietly(const IActionPlugin& action, const ConfigMap& config, const ActionContext& context,
                        ActionDone done);

// Execute of the actions that need the main window: they run only with a context.
Status RejectExecuteWithoutContext();

// The built-in actions in registry order, one new object each.
std::vector<std::unique_ptr<IActionPlugin>> MakeBuiltInActions();
