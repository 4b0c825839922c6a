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

// Filled by the main window and copied by value; any callback may be empty (tests, the rule
// editor before the main window exists).
struct ActionContext {
    wxWindow* owner = nullptr;
    std::function<void()> show_main;
    std::function<void()> open_notes;
    std::function<void()> open_automation;
    std::function<Status(uint64_t window)> hide_window_to_tray;
    // The failure when the system shows no notification at all.
    std::function<Status(const std::string& title, const std::string& message)> notify;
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
};

// How every rule's action is run, by the engine and by the editor's test: ExecuteWithContext with
// the toolkit's own error messages silenced. A failing toolkit call (a file it can't write, a
// clipboard another program holds) would show the toolkit's error box; an action reports what
// went wrong in its own text only, and runs unseen.
Status RunActionQuietly(const IActionPlugin& action, const ConfigMap& config, const ActionContext& context);

// Execute of the actions that need the main window: they run only with a context.
Status RejectExecuteWithoutContext();

// The built-in actions in registry order, one new object each.
std::vector<std::unique_ptr<IActionPlugin>> MakeBuiltInActions();
