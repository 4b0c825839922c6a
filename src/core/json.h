// The program's own JSON: a value type, a strict reader and a writer. Text is UTF-8 in byte
// strings; nothing here converts or validates encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class JsonValue;
using JsonArray = std::vector<JsonValue>;
// Members are kept, iterated and written in byte order of their keys.
using JsonObject = std::map<std::string, JsonValue>;

// The six kinds, in the order of their numbers.
enum class JsonKind { Null = 0, Boolean = 1, Number = 2, String = 3, Array = 4, Object = 5 };

namespace json_detail {
// Owns a heap copy of a container, so that JsonValue can hold containers of itself while it is
// still incomplete, and still copies like a value.
template <typename T>
class Box {
public:
    Box() : p_(std::make_unique<T>()) {}
    explicit Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
    Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
    Box(Box&&) noexcept = default;
    Box& operator=(const Box& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Box& operator=(Box&&) noexcept = default;
    T& operator*() const { return *p_; }

private:
    std::unique_ptr<T> p_;
};
}  // namespace json_detail

class JsonValue {
public:
    JsonValue() = default;  // null
    JsonValue(bool b) : v_(b) {}  // NOLINT: implicit, like the literals it stands for
    JsonValue(double d) : v_(d) {}  // NOLINT
    JsonValue(std::string s) : v_(std::move(s)) {}  // NOLINT
    JsonValue(const char* s) : v_(std::string(s)) {}  // NOLINT: not the bool constructor
    explicit JsonValue(JsonArray a) : v_(json_detail::Box<JsonArray>(std::move(a))) {}
    explicit JsonValue(JsonObject o) : v_(json_detail::Box<JsonObject>(std::move(o))) {}

    JsonKind Kind() const { return static_cast<JsonKind>(v_.index()); }
    bool IsNull() const { return Kind() == JsonKind::Null; }

    // Direct access; only valid for the matching kind (the Json* accessors below are the safe form).
    bool BoolValue() const { return std::get<bool>(v_); }
    double NumberValue() const { return std::get<double>(v_); }
    const std::string& StringValue() const { return std::get<std::string>(v_); }
    const JsonArray& ArrayValue() const { return *std::get<ArrayBox>(v_); }
    const JsonObject& ObjectValue() const { return *std::get<ObjectBox>(v_); }

    // The object's members for changing; any other kind becomes an empty object first.
    JsonObject& MutableObject();
    // Set replaces a value that is not an object by an empty one first, Push one that is not an
    // array by an empty array.
    void Set(const std::string& key, JsonValue value);
    void Push(JsonValue value);

    // Compact when width <= 0, else one member or element per line, width spaces per level.
    std::string Dump(int width) const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    using ArrayBox = json_detail::Box<JsonArray>;
    using ObjectBox = json_detail::Box<JsonObject>;
    std::variant<std::monostate, bool, double, std::string, ArrayBox, ObjectBox> v_;
};

// The reader's state for one document. Every Parse* step returns false with Error() set on the
// first fault; positions never pass the end of the text.
class JsonParser {
public:
    static constexpr int kMaxDepth = 64;

    explicit JsonParser(const std::string& text) : text_(text) {}

    std::optional<JsonValue> ParseDocument();
    bool ParseValue(int depth, JsonValue& out);
    bool ParseArray(int depth, JsonValue& out);
    bool ParseObject(int depth, JsonValue& out);
    bool ParseString(std::string& out);
    bool ParseHex4(uint32_t& code);
    bool ParseNumber(JsonValue& out);
    void SkipWhitespace();
    bool Consume(char c);

    const char* Error() const { return error_; }
    size_t Position() const { return pos_; }

private:
    bool Fail(const char* message) {
        error_ = message;
        return false;
    }
    bool ParseLiteral(const char* word, size_t length);

    const std::string& text_;
    size_t pos_ = 0;
    const char* error_ = "";
};

// The value when the whole text is one JSON value with optional white space around it; otherwise
// nothing, with error set to the reader's message.
std::optional<JsonValue> ParseJson(const std::string& text, std::string& error);

// Lenient readers: a null pointer or a value of another kind gives the fallback or a shared empty
// value, never an error.
bool JsonAsBool(const JsonValue* value, bool fallback);
int64_t JsonAsInt64(const JsonValue* value, int64_t fallback);
const std::string& JsonAsString(const JsonValue* value);
const JsonArray& JsonAsArray(const JsonValue* value);
const JsonObject& JsonAsObject(const JsonValue* value);
const JsonValue* JsonFind(const JsonValue* value, const std::string& key);

JsonValue JsonMakeArray();
JsonValue JsonMakeObject();

void WriteJson(const JsonValue& value, std::string& out, int width, int depth);
// The escaped content of a string, without the surrounding quotes.
void AppendJsonString(std::string& out, const std::string& text);
void AppendJsonIndent(std::string& out, int width, int level);
std::string FormatJsonNumber(double value);
