/*
 * Turns rules into JSON text and back, using the same member names in both directions. Import
 * checks from the outside in: the text, the root object, format and version, the size of the rule
 * array, then each element through ReadRule. It is all or nothing, since the first bad rule ends
 * it with an error and drops the rules read before. ReadRule confirms that the trigger and action
 * ids exist in AutomationRegistry but does not run their validators. A member added to the export
 * needs a matching read in ReadRule, or it is lost on the way back.
 */
#include "automation/rule_file.h"

#include "automation/config.h"
#include "automation/registry.h"

namespace {

const char kFormat[] = "zendrik.automation";
// Written into each export and also the highest version that import accepts, so raising it makes
// new files unreadable to programs that still have the lower number.
constexpr int64_t kVersion = 1;
// The number is repeated in the text of the import error, so the two have to change together.
constexpr size_t kMaxRules = 1000;

// Both tests accept nullptr, so the result of JsonFind can be passed straight in and an absent
// member simply fails the test.
bool IsNumber(const JsonValue* value) { return value && value->Kind() == JsonKind::Number; }
bool IsString(const JsonValue* value) { return value && value->Kind() == JsonKind::String; }

// A count member of a rule object: absent leaves the rule's value; not a number, or (compared
// as unsigned, so negatives fail) above max or below min, is the error.
Status ReadCount(const JsonValue& rule, const char* key, int64_t fallback, uint64_t min, uint64_t max,
                 const std::string& notNumber, const std::string& outOfRange, int32_t& out) {
    const JsonValue* value = JsonFind(&rule, key);
    if (!value) return {};
    if (!IsNumber(value)) return Status::Error(notNumber);
    // A value of -1 becomes 18446744073709551615 here and fails the test against max, so one
    // comparison covers negatives too.
    const auto n = static_cast<uint64_t>(JsonAsInt64(value, fallback));
    if (n < min || n > max) return Status::Error(outOfRange);
    // The narrowing loses nothing, because the largest max passed in is 86400.
    out = static_cast<int32_t>(n);
    return {};
}

// An absent member leaves the rule's own default in place; false is the fallback just for a member
// that is present.
void ReadFlag(const JsonValue& rule, const char* key, bool& out) {
    if (const JsonValue* value = JsonFind(&rule, key)) out = JsonAsBool(value, false);
}

// A member of another kind is ignored without an error, unlike in ReadCount: a name given as the
// number 5 counts as no name.
void ReadText(const JsonValue& rule, const char* key, std::string& out) {
    if (const JsonValue* value = JsonFind(&rule, key); IsString(value)) out = value->StringValue();
}

// The position counts from 1 and serves the error texts and the generated name.
Result<AutomationRule> ReadRule(const JsonValue& element, size_t position) {
    const std::string index = std::to_string(position);
    const std::string p = "第 " + index + " 条规则";
    using R = Result<AutomationRule>;
    if (element.Kind() != JsonKind::Object) return R::Error(p + "不是对象。");

    AutomationRule rule;
    ReadText(element, "name", rule.name);
    // Covers a missing, empty or non-string name: the third rule becomes "导入规则 3".
    if (rule.name.empty()) rule.name = "导入规则 " + index;
    ReadText(element, "group", rule.group_name);
    if (const JsonValue* enabled = JsonFind(&element, "enabled")) rule.enabled = JsonAsBool(enabled, true);

    const std::string retries = p + "的重试次数无效。";
    const std::string interval = p + "的重试间隔无效。";
    const std::string delay = p + "的启动延迟无效。";
    // The four calls run in order while the list is built, before the loop starts. The loop only
    // picks the first error, so the order here decides which one is reported. Values already
    // written to the rule don't matter then, as it is discarded.
    for (Status s : {
             ReadCount(element, "cooldown_seconds", 0, 0, 86400, p + "的冷却时间必须是数字。",
                       p + "的冷却时间必须在 0 到 86400 秒之间。", rule.cooldown_seconds),
             ReadCount(element, "retry_count", 0, 0, 10, retries, retries, rule.retry_count),
             ReadCount(element, "retry_interval_seconds", 5, 1, 3600, interval, interval, rule.retry_interval_seconds),
             ReadCount(element, "startup_delay_seconds", 0, 0, 3600, delay, delay, rule.startup_delay_seconds),
         }) {
        if (!s) return R::Error(s.ErrorText());
    }
    // The file says workdays where the rule's field says weekdays; ExportRulesJson writes the same
    // file name, so changing one side alone breaks the round trip.
    ReadFlag(element, "condition_workdays", rule.condition_weekdays);
    ReadFlag(element, "condition_ac_power", rule.condition_ac_power);
    ReadFlag(element, "condition_network", rule.condition_network);
    ReadText(element, "condition_start_time", rule.condition_start_time);
    ReadText(element, "condition_end_time", rule.condition_end_time);
    // A time range needs both ends or neither: "09:00" with an empty end is refused, and so is
    // "9:00", which has four characters. The order of the ends isn't compared, so 22:00 to 06:00
    // passes.
    const bool bothEmpty = rule.condition_start_time.empty() && rule.condition_end_time.empty();
    const bool bothTimes = !rule.condition_start_time.empty() && !rule.condition_end_time.empty() &&
                           IsClockTimeOrEmpty(rule.condition_start_time) && IsClockTimeOrEmpty(rule.condition_end_time);
    if (!bothEmpty && !bothTimes) return R::Error(p + "的时间段配置无效。");

    const AutomationRegistry& registry = AutomationRegistry::Instance();
    rule.trigger_type = JsonAsString(JsonFind(&element, "trigger"));
    // An empty id gets its own test so that the message says the trigger is missing rather than
    // unknown.
    if (rule.trigger_type.empty()) return R::Error(p + "缺少触发器。");
    if (!registry.FindTrigger(rule.trigger_type)) return R::Error(p + "使用了未知触发器「" + rule.trigger_type + "」。");
    rule.action_type = JsonAsString(JsonFind(&element, "action"));
    if (rule.action_type.empty()) return R::Error(p + "缺少动作。");
    if (!registry.FindAction(rule.action_type)) return R::Error(p + "使用了未知动作「" + rule.action_type + "」。");

    // A rule without this member gets an empty map, so its settings later take the fallbacks of
    // the code that reads them.
    auto trigger = ConfigObjectToMap(JsonFind(&element, "trigger_config"), p, "触发器");
    if (!trigger) return R::Error(trigger.ErrorText());
    rule.trigger_config = std::move(trigger).Value();
    auto action = ConfigObjectToMap(JsonFind(&element, "action_config"), p, "动作");
    if (!action) return R::Error(action.ErrorText());
    rule.action_config = std::move(action).Value();
    return rule;
}

}  // namespace

JsonValue JsonStringValue(const std::string& text) { return JsonValue(text); }

// Values are written as JSON strings, so an interval of 30 leaves as "30". ConfigObjectToMap takes
// strings and numbers alike.
JsonValue ConfigMapToJson(const ConfigMap& config) {
    JsonValue object = JsonMakeObject();
    for (const auto& [key, value] : config) object.Set(key, JsonStringValue(value));
    return object;
}

bool IsClockTimeOrEmpty(const std::string& text) {
    if (text.empty()) return true;
    // The length is tested first, because the fixed indexes below rely on five characters being
    // there.
    if (text.size() != 5 || text[2] != ':') return false;
    for (size_t i : {0, 1, 3, 4}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // The digits are known to be digits by now: "24:00" gives hour 24 and fails, "23:59" gives 23
    // and 59 and passes.
    const int hour = (text[0] - '0') * 10 + (text[1] - '0');
    const int minute = (text[3] - '0') * 10 + (text[4] - '0');
    return hour <= 23 && minute <= 59;
}

Result<ConfigMap> ConfigObjectToMap(const JsonValue* value, const std::string& prefix, const std::string& label) {
    using R = Result<ConfigMap>;
    if (!value) return ConfigMap();
    if (value->Kind() != JsonKind::Object) return R::Error(prefix + "的" + label + "配置必须是对象。");
    ConfigMap map;
    for (const auto& [name, member] : value->ObjectValue()) {
        if (name.empty()) return R::Error(prefix + "包含空的配置键。");
        switch (member.Kind()) {
            // A null is skipped, so the key counts as not set instead of set to empty text.
            case JsonKind::Null: break;
            case JsonKind::String: map[name] = member.StringValue(); break;
            case JsonKind::Boolean:
            // The map holds text only, so the value's JSON spelling is kept: true becomes "true".
            case JsonKind::Number: map[name] = member.Dump(0); break;
            case JsonKind::Array:
            case JsonKind::Object:
                return R::Error(prefix + "的" + label + "配置项「" + name + "」必须是字符串、数字或布尔值。");
        }
    }
    return map;
}

// Values are written as they are, without range checks. An empty list still gives a well-formed
// file, but ImportRulesJson refuses it.
std::string ExportRulesJson(const std::vector<AutomationRule>& rules) {
    JsonValue root = JsonMakeObject();
    root.Set("format", JsonStringValue(kFormat));
    root.Set("version", static_cast<double>(kVersion));
    JsonValue list = JsonMakeArray();
    for (const AutomationRule& rule : rules) {
        JsonValue item = JsonMakeObject();
        item.Set("action", JsonStringValue(rule.action_type));
        item.Set("action_config", ConfigMapToJson(rule.action_config));
        item.Set("condition_ac_power", rule.condition_ac_power);
        item.Set("condition_end_time", JsonStringValue(rule.condition_end_time));
        item.Set("condition_network", rule.condition_network);
        item.Set("condition_start_time", JsonStringValue(rule.condition_start_time));
        item.Set("condition_workdays", rule.condition_weekdays);
        item.Set("cooldown_seconds", static_cast<double>(rule.cooldown_seconds));
        item.Set("enabled", rule.enabled);
        item.Set("group", JsonStringValue(rule.group_name));
        item.Set("name", JsonStringValue(rule.name));
        item.Set("retry_count", static_cast<double>(rule.retry_count));
        item.Set("retry_interval_seconds", static_cast<double>(rule.retry_interval_seconds));
        item.Set("startup_delay_seconds", static_cast<double>(rule.startup_delay_seconds));
        item.Set("trigger", JsonStringValue(rule.trigger_type));
        item.Set("trigger_config", ConfigMapToJson(rule.trigger_config));
        list.Push(std::move(item));
    }
    root.Set("rules", std::move(list));
    return root.Dump(2) + "\n";
}

Result<std::vector<AutomationRule>> ImportRulesJson(const std::string& fileText) {
    using R = Result<std::vector<AutomationRule>>;
    std::string parseError;
    const auto root = ParseJson(fileText, parseError);
    if (!root) return R::Error("JSON 解析失败：" + parseError);
    if (root->Kind() != JsonKind::Object) return R::Error("文件根节点必须是对象。");
    // Only a different format text is refused; a file with no format member, or one that isn't a
    // string, goes on. The version is treated the same way: absent passes, 1 passes, 2 is refused.
    if (const JsonValue* format = JsonFind(&*root, "format"); IsString(format) && format->StringValue() != kFormat)
        return R::Error("文件格式不受支持。");
    if (const JsonValue* version = JsonFind(&*root, "version"); IsNumber(version) && JsonAsInt64(version, 0) > kVersion)
        return R::Error("文件版本高于当前程序支持的版本，请升级程序。");
    const JsonValue* list = JsonFind(&*root, "rules");
    if (!list || list->Kind() != JsonKind::Array) return R::Error("文件缺少 rules 规则数组。");
    const JsonArray& elements = list->ArrayValue();
    if (elements.empty()) return R::Error("文件中没有可导入的规则。");
    // Tested before memory is reserved or a rule is read. Exactly 1000 rules pass.
    if (elements.size() > kMaxRules) return R::Error("一次最多导入 1000 条规则。");

    std::vector<AutomationRule> rules;
    rules.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        auto rule = ReadRule(elements[i], i + 1);
        if (!rule) return R::Error(rule.ErrorText());
        rules.push_back(std::move(rule).Value());
    }
    return rules;
}
