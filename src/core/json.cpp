/*
 * Turns JSON text into JsonValue trees and trees back into text. ParseJson runs a JsonParser,
 * whose steps call each other recursively, advance one shared position and fill a value passed by
 * reference; the first fault stores a message, and the false result unwinds the whole descent. In
 * the other direction Dump calls WriteJson, which walks the tree recursively and appends to a
 * single string. The accessors accept null pointers, so the result of JsonFind can be handed
 * straight to them or to another JsonFind.
 */
#include "core/json.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

constexpr char kErrTrailing[] = "JSON 末尾存在多余内容。";
constexpr char kErrTooDeep[] = "JSON 嵌套层级过深。";
constexpr char kErrIncomplete[] = "JSON 内容不完整。";
constexpr char kErrLiteral[] = "无效的 JSON 字面量。";
constexpr char kErrUnknownValue[] = "无法识别的 JSON 值。";
constexpr char kErrExpectArray[] = "应为数组。";
constexpr char kErrArrayComma[] = "数组元素之间缺少逗号。";
constexpr char kErrExpectObject[] = "应为对象。";
constexpr char kErrColon[] = "对象键后缺少冒号。";
constexpr char kErrObjectComma[] = "对象成员之间缺少逗号。";
constexpr char kErrExpectString[] = "应为字符串。";
constexpr char kErrUnterminated[] = "字符串未闭合。";
constexpr char kErrEscapeIncomplete[] = "字符串转义不完整。";
constexpr char kErrUnknownEscape[] = "字符串包含未知转义字符。";
constexpr char kErrControlChar[] = "字符串包含未允许的控制字符。";
constexpr char kErrHexEscape[] = "\\u 转义格式无效。";
constexpr char kErrSurrogateIncomplete[] = "\\u 代理对不完整。";
constexpr char kErrSurrogateInvalid[] = "\\u 代理对无效。";
constexpr char kErrNumber[] = "数字格式无效。";
constexpr char kErrFraction[] = "数字小数部分无效。";
constexpr char kErrExponent[] = "数字指数部分无效。";
constexpr char kErrRange[] = "数字超出有效范围。";

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes that end a plain run inside a string: the quote, the backslash and control characters.
// The same set is what the writer has to escape.
struct SpecialBytes {
    // Bytes from 0x80 up stay false, so multi-byte UTF-8 sequences pass through the reader and the
    // writer unchanged.
    bool table[256] = {};
    constexpr SpecialBytes() {
        for (int c = 0; c < 0x20; ++c) table[c] = true;
        table[static_cast<unsigned char>('"')] = true;
        table[static_cast<unsigned char>('\\')] = true;
    }
    // The cast keeps the index within 0..255. Where char is signed, the byte 0xE4 would otherwise
    // become index -28.
    bool operator[](char c) const { return table[static_cast<unsigned char>(c)]; }
};
constexpr SpecialBytes kSpecial;

// Gives -1 for a character that is not a hex digit; ParseHex4 tests for the negative value.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects a code point up to 0x10FFFF that is no surrogate, which ParseString ensures by joining
// pairs and refusing lone halves. The first byte carries the length mark and each later byte six
// bits: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decimal exponent of the first significant digit of a mantissa ("123.4" -> 2, "0.05" -> -2)
// plus the written exponent; only its sign matters, to tell overflow from underflow.
int64_t MagnitudeExponent(const char* first, const char* last) {
    if (first != last && *first == '-') ++first;
    int64_t lead = 0;
    bool found = false;
    int64_t intDigits = 0;
    const char* p = first;
    for (; p != last && IsDigit(*p); ++p, ++intDigits) {
        if (!found && *p != '0') {
            found = true;
            lead = -intDigits;  // completed below once the count of integer digits is known
        }
    }
    // In "123.4" the first nonzero digit has index 0 and intDigits ends at 3, so lead becomes 0 +
    // 3 - 1 = 2.
    if (found) lead += intDigits - 1;
    if (p != last && *p == '.') {
        ++p;
        for (int64_t j = 0; p != last && IsDigit(*p); ++p, ++j) {
            if (!found && *p != '0') {
                found = true;
                // j counts from 0 after the point: the 5 in "0.05" has j = 1, which gives -2.
                lead = -(j + 1);
            }
        }
    }
    int64_t exponent = 0;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p != last && (*p == '+' || *p == '-')) negative = *p++ == '-';
        for (; p != last && IsDigit(*p); ++p) {
            // Further digits are dropped once the exponent reaches 1000000000. It therefore stays
            // below 10^10 and cannot overflow, however many digits the text has, and its sign is
            // still right.
            if (exponent < 1000000000) exponent = exponent * 10 + (*p - '0');
        }
        if (negative) exponent = -exponent;
    }
    return lead + exponent;
}

void AppendJsonNumber(std::string& out, double value) {
    // Large enough for both conversions below: an int64_t takes at most 20 characters and the
    // shortest form of a double at most 24. That is why r.ec is not checked.
    char buf[64];
    // JSON has no spelling for infinity or NaN; writing 0 keeps the output parseable, but the
    // original value is lost.
    if (!std::isfinite(value)) {
        out += '0';
        return;
    }
    std::to_chars_result r;
    // The bound is 2^53, up to which a double holds every whole number exactly, and it keeps the
    // cast to int64_t in range. Without this branch the shortest form would write 100000 as 1e+05.
    if (value == std::floor(value) && std::fabs(value) <= 9007199254740992.0) {
        // Whole numbers as integers; negative zero becomes 0.
        r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(value));
    } else {
        r = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back the same
    }
    out.append(buf, r.ptr);
}

}  // namespace

// --- value -------------------------------------------------------------------------------------

JsonObject& JsonValue::MutableObject() {
    // A value of another kind loses its content here. A moved-from array or object still reports
    // its old kind while its box is empty, so assign it a new value before using it again.
    if (Kind() != JsonKind::Object) v_ = ObjectBox();
    return *std::get<ObjectBox>(v_);
}

// An existing member under the same key is overwritten. Because value is a separate object, a copy
// of this very value can be stored inside itself.
void JsonValue::Set(const std::string& key, JsonValue value) {
    MutableObject().insert_or_assign(key, std::move(value));
}

// Growing the vector may relocate its elements, so pointers and references to earlier elements
// must not be kept across a Push.
void JsonValue::Push(JsonValue value) {
    if (Kind() != JsonKind::Array) v_ = ArrayBox();
    (*std::get<ArrayBox>(v_)).push_back(std::move(value));
}

std::string JsonValue::Dump(int width) const {
    std::string out;
    WriteJson(*this, out, width, 0);
    return out;
}

// Kinds are compared first, so true and 1 differ. Containers recurse through the operators of
// vector and map: array order counts, while the order in which object members were added does not.
// A value that contains NaN is unequal even to itself.
bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case JsonKind::Null: return true;
        case JsonKind::Boolean: return a.BoolValue() == b.BoolValue();
        case JsonKind::Number: return a.NumberValue() == b.NumberValue();
        case JsonKind::String: return a.StringValue() == b.StringValue();
        case JsonKind::Array: return a.ArrayValue() == b.ArrayValue();
        case JsonKind::Object: return a.ObjectValue() == b.ObjectValue();
    }
    return false;
}

JsonValue JsonMakeArray() { return JsonValue(JsonArray()); }
JsonValue JsonMakeObject() { return JsonValue(JsonObject()); }

// --- reader ------------------------------------------------------------------------------------

void JsonParser::SkipWhitespace() {
    const size_t n = text_.size();
    while (pos_ < n && IsWhitespace(text_[pos_])) ++pos_;
}

// Moves only on a match and gives false at the end of the text, so callers need no bounds check of
// their own.
bool JsonParser::Consume(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
        ++pos_;
        return true;
    }
    return false;
}

std::optional<JsonValue> JsonParser::ParseDocument() {
    SkipWhitespace();
    JsonValue value;
    if (!ParseValue(0, value)) return std::nullopt;
    SkipWhitespace();
    // One value must use up the text: in "1 2" the position stops at the 2 and the document is
    // refused.
    if (pos_ < text_.size()) {
        Fail(kErrTrailing);
        return std::nullopt;
    }
    return value;
}

bool JsonParser::ParseLiteral(const char* word, size_t length) {
    // compare cuts the range at the end of the text, so a shortened "tru" is merely unequal. It
    // needs pos_ to be within the text, which ParseValue has checked. Whatever follows the word is
    // left for the caller to judge.
    if (text_.compare(pos_, length, word) != 0) return Fail(kErrLiteral);
    pos_ += length;
    return true;
}

bool JsonParser::ParseValue(int depth, JsonValue& out) {
    // The outermost value has depth 0 and the limit itself is allowed, so 65 nested arrays parse
    // if the innermost is empty; an element inside that one would have depth 65 and fail. This
    // bounds the recursion and with it the stack use.
    if (depth > kMaxDepth) return Fail(kErrTooDeep);
    SkipWhitespace();
    if (pos_ >= text_.size()) return Fail(kErrIncomplete);
    // The first character selects the step but is not consumed here; each step checks and consumes
    // it itself.
    switch (text_[pos_]) {
        case '"': {
            std::string s;
            if (!ParseString(s)) return false;
            out = JsonValue(std::move(s));
            return true;
        }
        case 't':
            if (!ParseLiteral("true", 4)) return false;
            out = JsonValue(true);
            return true;
        case 'f':
            if (!ParseLiteral("false", 5)) return false;
            out = JsonValue(false);
            return true;
        case 'n':
            if (!ParseLiteral("null", 4)) return false;
            out = JsonValue();
            return true;
        case '[': return ParseArray(depth, out);
        case '{': return ParseObject(depth, out);
        case '-':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            return ParseNumber(out);
        default: return Fail(kErrUnknownValue);
    }
}

bool JsonParser::ParseArray(int depth, JsonValue& out) {
    if (!Consume('[')) return Fail(kErrExpectArray);
    // Built locally and moved to out only after the closing bracket, so a fault in the middle
    // never hands over a partial array.
    JsonArray items;
    SkipWhitespace();
    if (!Consume(']')) {
        for (;;) {
            SkipWhitespace();
            // The element is added as null and parsed in place. The reference from back() stays
            // valid during the call because nested arrays grow vectors of their own.
            items.emplace_back();
            if (!ParseValue(depth + 1, items.back())) return false;
            SkipWhitespace();
            if (Consume(']')) break;
            // After a comma the loop demands another value, so "[1,]" fails in ParseValue on the
            // bracket.
            if (!Consume(',')) return Fail(kErrArrayComma);
        }
    }
    out = JsonValue(std::move(items));
    return true;
}

bool JsonParser::ParseObject(int depth, JsonValue& out) {
    if (!Consume('{')) return Fail(kErrExpectObject);
    JsonObject members;
    SkipWhitespace();
    if (!Consume('}')) {
        // Reused for each member. The move below leaves its content unspecified, which does no
        // harm because ParseString clears it before filling it.
        std::string key;
        for (;;) {
            SkipWhitespace();
            // A quote is required here on every round, so a comma directly before the closing
            // brace is refused.
            if (!ParseString(key)) return false;
            SkipWhitespace();
            if (!Consume(':')) return Fail(kErrColon);
            SkipWhitespace();
            // Parse straight into the member; a repeated key starts over, so the last one wins.
            // Keys written by our own writer come sorted, which makes the end hint exact.
            JsonValue& slot = members.try_emplace(members.end(), std::move(key))->second;
            // try_emplace hands back an existing member untouched: at the second key of
            // {"a":1,"a":2} the slot still holds 1 until this line.
            slot = JsonValue();
            if (!ParseValue(depth + 1, slot)) return false;
            SkipWhitespace();
            if (pos_ >= text_.size()) return Fail(kErrObjectComma);
            // Reads and steps past the character at once. After a wrong one Position() is
            // therefore one beyond it, whereas ParseArray stays on it.
            const char c = text_[pos_++];
            if (c == '}') break;
            if (c != ',') return Fail(kErrObjectComma);
        }
    }
    out = JsonValue(std::move(members));
    return true;
}

bool JsonParser::ParseHex4(uint32_t& code) {
    // pos_ never exceeds the size, so this unsigned difference cannot wrap; adding 4 to pos_ is
    // only valid after this test.
    if (text_.size() - pos_ < 4) return false;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = HexDigitValue(text_[pos_ + i]);
        if (d < 0) return false;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    // Position and result change only once all four digits have passed.
    pos_ += 4;
    code = value;
    return true;
}

// Alternates between copying a plain run in one append and handling the single special byte that
// ended it. The output is cleared first and may hold a partial string after a fault.
bool JsonParser::ParseString(std::string& out) {
    if (!Consume('"')) return Fail(kErrExpectString);
    const char* data = text_.data();
    const size_t n = text_.size();
    out.clear();
    for (;;) {
        const size_t start = pos_;
        while (pos_ < n && !kSpecial[data[pos_]]) ++pos_;
        out.append(data + start, pos_ - start);
        if (pos_ >= n) return Fail(kErrUnterminated);
        const char c = data[pos_++];
        if (c == '"') return true;
        // Only the quote, the backslash and control characters end a run, so what remains here is
        // a raw control character. A line break or tab inside a string must be written as an
        // escape.
        if (c != '\\') return Fail(kErrControlChar);
        if (pos_ >= n) return Fail(kErrEscapeIncomplete);
        switch (data[pos_++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t code = 0;
                if (!ParseHex4(code)) return Fail(kErrHexEscape);
                // A high surrogate is only half a character and must be followed at once by an
                // escaped low one.
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (n - pos_ < 2 || data[pos_] != '\\' || data[pos_ + 1] != 'u') {
                        return Fail(kErrSurrogateIncomplete);
                    }
                    pos_ += 2;
                    uint32_t low = 0;
                    if (!ParseHex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail(kErrSurrogateInvalid);
                    code = 0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    // A low surrogate without a high one before it stands for no character and has
                    // no valid UTF-8 form.
                    return Fail(kErrSurrogateInvalid);
                }
                AppendUtf8(out, code);
                break;
            }
            default: return Fail(kErrUnknownEscape);
        }
    }
}

// Checks the grammar first while moving pos_ over the number, then converts exactly that stretch.
// The check has to come first because from_chars alone accepts forms that JSON forbids, such as
// "1.".
bool JsonParser::ParseNumber(JsonValue& out) {
    const char* data = text_.data();
    const size_t n = text_.size();
    const size_t start = pos_;
    const bool negative = Consume('-');
    if (pos_ >= n || !IsDigit(data[pos_])) return Fail(kErrNumber);
    // A leading zero stands alone: "01" ends after the 0, and the 1 is left over for the caller,
    // which refuses it.
    if (data[pos_] == '0') {
        ++pos_;
    } else {
        while (pos_ < n && IsDigit(data[pos_])) ++pos_;
    }
    bool whole = true;
    if (pos_ < n && data[pos_] == '.') {
        ++pos_;
        whole = false;
        if (pos_ >= n || !IsDigit(data[pos_])) return Fail(kErrFraction);
        while (pos_ < n && IsDigit(data[pos_])) ++pos_;
    }
    if (pos_ < n && (data[pos_] == 'e' || data[pos_] == 'E')) {
        ++pos_;
        whole = false;
        if (pos_ < n && (data[pos_] == '+' || data[pos_] == '-')) ++pos_;
        if (pos_ >= n || !IsDigit(data[pos_])) return Fail(kErrExponent);
        while (pos_ < n && IsDigit(data[pos_])) ++pos_;
    }

    const char* first = data + start;
    const char* last = data + pos_;
    // A pure digit count only when whole is true; otherwise it includes the point or exponent, but
    // then the test below does not use it.
    const size_t digits = pos_ - start - (negative ? 1 : 0);
    if (whole && digits <= 15) {
        // Exact in a double: no rounding question, so skip the general conversion.
        int64_t v = 0;
        for (const char* p = first + (negative ? 1 : 0); p != last; ++p) v = v * 10 + (*p - '0');
        // The double is negated rather than the integer, so "-0" keeps its sign as it does in the
        // general conversion.
        out = JsonValue(negative ? -static_cast<double>(v) : static_cast<double>(v));
        return true;
    }
    // from_chars always reads the C locale's form, whatever the process locale is.
    double value = 0;
    const auto r = std::from_chars(first, last, value);
    if (r.ptr != last) return Fail(kErrRange);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small for any double rounds to zero, which is a fine answer; too large is refused.
        if (MagnitudeExponent(first, last) > 0) return Fail(kErrRange);
        value = negative ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || !std::isfinite(value)) {
        return Fail(kErrRange);
    }
    out = JsonValue(value);
    return true;
}

std::optional<JsonValue> ParseJson(const std::string& text, std::string& error) {
    // The parser keeps only a reference to text, which has to outlive it. On success error is left
    // as it was, so callers should test the returned optional and not the message.
    JsonParser parser(text);
    std::optional<JsonValue> value = parser.ParseDocument();
    if (!value) error = parser.Error();
    return value;
}

// --- accessors ---------------------------------------------------------------------------------

bool JsonAsBool(const JsonValue* value, bool fallback) {
    if (!value) return fallback;
    if (value->Kind() == JsonKind::Boolean) return value->BoolValue();
    if (value->Kind() == JsonKind::Number) return value->NumberValue() != 0;  // NaN counts as true
    // Strings are not interpreted: the text "true" gives the fallback.
    return fallback;
}

int64_t JsonAsInt64(const JsonValue* value, int64_t fallback) {
    if (!value) return fallback;
    if (value->Kind() == JsonKind::Boolean) return value->BoolValue() ? 1 : 0;
    if (value->Kind() != JsonKind::Number) return fallback;
    const double d = value->NumberValue();
    // -2^63 <= d < 2^63; both bounds are exact doubles. NaN fails both comparisons.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return fallback;
    // Truncates toward zero, 2.9 to 2 and -2.9 to -2. The range test has to come first, since
    // converting a double outside the range is undefined.
    return static_cast<int64_t>(d);
}

const std::string& JsonAsString(const JsonValue* value) {
    // Static, so the reference returned for a missing value stays valid after the call. Otherwise
    // the reference points into the value and lasts only as long as its content.
    static const std::string empty;
    return value && value->Kind() == JsonKind::String ? value->StringValue() : empty;
}

const JsonArray& JsonAsArray(const JsonValue* value) {
    static const JsonArray empty;
    return value && value->Kind() == JsonKind::Array ? value->ArrayValue() : empty;
}

const JsonObject& JsonAsObject(const JsonValue* value) {
    static const JsonObject empty;
    return value && value->Kind() == JsonKind::Object ? value->ObjectValue() : empty;
}

// The pointer leads into the object itself. It survives the adding of other members, as map nodes
// do not move, but not the removal of its own member or the replacement of the object.
const JsonValue* JsonFind(const JsonValue* value, const std::string& key) {
    if (!value || value->Kind() != JsonKind::Object) return nullptr;
    const JsonObject& members = value->ObjectValue();
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
}

// --- writer ------------------------------------------------------------------------------------

void AppendJsonIndent(std::string& out, int width, int level) {
    // Both factors are widened before the multiplication, so the product is not computed in int.
    if (width > 0 && level > 0) out.append(static_cast<size_t>(width) * static_cast<size_t>(level), ' ');
}

// Appends plain runs whole and escapes only the bytes marked in kSpecial; the slash is written
// bare although the reader also accepts it escaped.
void AppendJsonString(std::string& out, const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        const char* run = p;
        while (p != end && !kSpecial[*p]) ++p;
        out.append(run, p);
        if (p == end) break;
        const unsigned char c = static_cast<unsigned char>(*p++);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(esc, 6);
            }
        }
    }
}

std::string FormatJsonNumber(double value) {
    std::string out;
    AppendJsonNumber(out, value);
    return out;
}

// The caller has already written the indentation before a value, so each call starts at the
// current column. depth is the level of the value itself: its elements go one level deeper and its
// closing bracket returns to depth. No line break follows the outermost value.
void WriteJson(const JsonValue& value, std::string& out, int width, int depth) {
    const bool pretty = width > 0;
    switch (value.Kind()) {
        case JsonKind::Null: out += "null"; return;
        case JsonKind::Boolean: out += value.BoolValue() ? "true" : "false"; return;
        case JsonKind::Number: AppendJsonNumber(out, value.NumberValue()); return;
        case JsonKind::String:
            out += '"';
            AppendJsonString(out, value.StringValue());
            out += '"';
            return;
        case JsonKind::Array: {
            const JsonArray& items = value.ArrayValue();
            // Empty containers stay on one line even in the indented form.
            if (items.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            if (pretty) out += '\n';
            for (size_t i = 0; i < items.size(); ++i) {
                AppendJsonIndent(out, width, depth + 1);
                WriteJson(items[i], out, width, depth + 1);
                if (i + 1 < items.size()) out += ',';
                if (pretty) out += '\n';
            }
            AppendJsonIndent(out, width, depth);
            out += ']';
            return;
        }
        case JsonKind::Object: {
            const JsonObject& members = value.ObjectValue();
            if (members.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            if (pretty) out += '\n';
            // Map iterators carry no index, so a countdown tells when the last member is reached;
            // a comma after it would be refused by the reader.
            size_t left = members.size();
            for (const auto& [key, member] : members) {
                AppendJsonIndent(out, width, depth + 1);
                out += '"';
                AppendJsonString(out, key);
                out += pretty ? "\": " : "\":";
                WriteJson(member, out, width, depth + 1);
                if (--left > 0) out += ',';
                if (pretty) out += '\n';
            }
            AppendJsonIndent(out, width, depth);
            out += '}';
            return;
        }
    }
}
