// The rule file: JSON text that carries rules between installations ("zendrik.automation",
// version 1). Both sides work on text; choosing and writing files is the callers' part.
#pragma once

#include <string>
#include <vector>

#include "core/json.h"
#include "core/result.h"
#include "store/automation_rule.h"

// The file's text, indented by two spaces per level and ending in a line feed.
std::string ExportRulesJson(const std::vector<AutomationRule>& rules);
// All rules of the file, or the first problem found; never an empty list. The rules are not
// validated against their trigger and action: activation does that.
Result<std::vector<AutomationRule>> ImportRulesJson(const std::string& fileText);

JsonValue ConfigMapToJson(const ConfigMap& config);
// A rule object's configuration member (nullptr when it has none) as a configuration map; prefix
// and label word the errors.
Result<ConfigMap> ConfigObjectToMap(const JsonValue* value, const std::string& prefix, const std::string& label);
JsonValue JsonStringValue(const std::string& text);
// Empty, or exactly two digits, ":", two digits with the hour at most 23 and the minute at most 59.
bool IsClockTimeOrEmpty(const std::string& text);
