// The one catalogue of what a rule is made of: the six trigger types and the nineteen actions,
// looked up by id. Built on first use and never changed afterwards, so the references and
// pointers it hands out stay valid for the life of the process.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/action_plugin.h"
#include "automation/config.h"
#include "core/result.h"

struct TriggerDescriptor {
    std::string id;
    std::string name;
    std::string description;
    std::vector<ConfigField> fields;
    std::function<Status(const ConfigMap&)> validator;
};

class AutomationRegistry {
public:
    static AutomationRegistry& Instance();

    const std::vector<std::unique_ptr<IActionPlugin>>& Actions() const { return actions_; }
    const std::vector<TriggerDescriptor>& Triggers() const { return triggers_; }
    // The first entry whose id equals the text byte for byte, or nullptr.
    const IActionPlugin* FindAction(const std::string& id) const;
    const TriggerDescriptor* FindTrigger(const std::string& id) const;

    // A registry of the given actions only (no triggers), registered in order as the built-in
    // one registers its own, so that tests can watch the registration rules.
    static std::unique_ptr<AutomationRegistry> WithActionsForTesting(std::vector<std::unique_ptr<IActionPlugin>> actions);

    AutomationRegistry(const AutomationRegistry&) = delete;
    AutomationRegistry& operator=(const AutomationRegistry&) = delete;

private:
    AutomationRegistry() = default;
    void BuildBuiltIns();
    // Takes the plugin; one whose id is already registered is dropped (the first one wins).
    void RegisterAction(std::unique_ptr<IActionPlugin> plugin);

    std::vector<std::unique_ptr<IActionPlugin>> actions_;
    std::vector<TriggerDescriptor> triggers_;
};

Status ValidateHotkeyTrigger(const ConfigMap& config);
Status ValidateScheduleTrigger(const ConfigMap& config);
Status ValidateSystemEventTrigger(const ConfigMap& config);
Status ValidateIdleTrigger(const ConfigMap& config);
