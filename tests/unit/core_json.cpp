/*
 * Pins down the JSON reader and writer: which text is refused and with which message, both
 * layouts, the form of numbers and the accessors that fall back on a default. Much of it is tables
 * of input and expected text, and small helpers turn a result or an error into one string that a
 * table can hold. Two properties explain many of the expected values. Strings are bytes that pass
 * through without a UTF-8 check, and numbers are doubles, so long integers lose their last digits.
 */
#include "core/json.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string ParseError(const std::string& text) {
    std::string error;
    const auto value = ParseJson(text, error);
    // No message reads "(parsed)", so bad text that is wrongly accepted shows up as a mismatch.
    return value ? "(parsed)" : error;
}

// Parses and writes back compact, so a table can state the expected value as text.
std::string Reparse(const std::string& text) {
    std::string error;
    const auto value = ParseJson(text, error);
    // The prefix keeps an error message from being taken for written JSON.
    return value ? value->Dump(0) : "error: " + error;
}

// The message tells where the reader stopped, not what was meant. "01" is read as 0 with a 1 left
// over, and "truex" as true with an x left over; inside an array the same x is reported as a
// missing comma.
TEST(Json, RejectsMalformedTextWithItsMessage) {
    const struct {
        // A std::string because one case contains a NUL byte. Its length of 5 is given, since a
        // char pointer would end at the NUL.
        std::string text;
        const char* message;
    } cases[] = {
        {"", "JSON 内容不完整。"},
        {" \t\r\n", "JSON 内容不完整。"},
        {"[", "JSON 内容不完整。"},
        {"{\"a\":", "JSON 内容不完整。"},
        {"true false", "JSON 末尾存在多余内容。"},
        {"01", "JSON 末尾存在多余内容。"},
        {"truex", "JSON 末尾存在多余内容。"},
        {"tru", "无效的 JSON 字面量。"},
        {"nul", "无效的 JSON 字面量。"},
        {"fals", "无效的 JSON 字面量。"},
        {"[1,]", "无法识别的 JSON 值。"},
        {"+1", "无法识别的 JSON 值。"},
        {".5", "无法识别的 JSON 值。"},
        {"\xEF\xBB\xBF{}", "无法识别的 JSON 值。"},
        {"\f1", "无法识别的 JSON 值。"},  // form feed is not white space here
        {"[1", "数组元素之间缺少逗号。"},
        {"[1 2]", "数组元素之间缺少逗号。"},
        {"[truex]", "数组元素之间缺少逗号。"},
        {"{\"a\" 1}", "对象键后缺少冒号。"},
        {"{\"a\":1", "对象成员之间缺少逗号。"},
        {"{\"a\":1 \"b\":2}", "对象成员之间缺少逗号。"},
        {"{\"a\":1,}", "应为字符串。"},
        {"{a:1}", "应为字符串。"},
        {"{", "应为字符串。"},
        {"\"", "字符串未闭合。"},
        {"\"abc", "字符串未闭合。"},
        {"\"\\", "字符串转义不完整。"},
        {"\"\\x\"", "字符串包含未知转义字符。"},
        {"\"\\U0041\"", "字符串包含未知转义字符。"},
        {"\"a\tb\"", "字符串包含未允许的控制字符。"},
        {std::string("\"a\0b\"", 5), "字符串包含未允许的控制字符。"},
        {"\"\\u12\"", "\\u 转义格式无效。"},
        {"\"\\u12", "\\u 转义格式无效。"},
        {"\"\\u12G4\"", "\\u 转义格式无效。"},
        {"\"\\uD83D\"", "\\u 代理对不完整。"},
        {"\"\\uD83Dx\"", "\\u 代理对不完整。"},
        {"\"\\uD83D", "\\u 代理对不完整。"},
        {"\"\\uD83D\\n\"", "\\u 代理对不完整。"},
        {"\"\\uDE00\"", "\\u 代理对无效。"},
        {"\"\\uD83D\\u0041\"", "\\u 代理对无效。"},
        {"\"\\uD83D\\uDE0\"", "\\u 代理对无效。"},
        {"-", "数字格式无效。"},
        {"-a", "数字格式无效。"},
        {"1.", "数字小数部分无效。"},
        {"1.e5", "数字小数部分无效。"},
        {"1e", "数字指数部分无效。"},
        {"1e+", "数字指数部分无效。"},
        {"1E-x", "数字指数部分无效。"},
        {"1e400", "数字超出有效范围。"},
        {"-1e400", "数字超出有效范围。"},
        {"1.8e308", "数字超出有效范围。"},
        {"[" + std::string(400, '9') + "]", "数字超出有效范围。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseError(c.text), c.message) << "input: " << c.text;
    }
}

TEST(Json, ParsesWellFormedText) {
    const struct {
        std::string text;
        // What Dump(0) gives, which can differ from the input: members are sorted by key, an
        // escaped slash comes back plain, and -0 loses its sign.
        std::string compact;
    } cases[] = {
        {" true ", "true"},
        {"\t\r\nnull\n", "null"},
        {"[]", "[]"},
        {"{ }", "{}"},
        {"[1, [2, {}], \"x\"]", "[1,[2,{}],\"x\"]"},
        {"{\"a\":1,\"a\":2}", "{\"a\":2}"},  // the last of a repeated key wins
        {"{\"b\":1,\"a\":2}", "{\"a\":2,\"b\":1}"},
        {"\"\\u00e9\"", "\"\xC3\xA9\""},
        {"\"\\uD83D\\uDE00\"", "\"\xF0\x9F\x98\x80\""},
        {"\"\\u4E2D\"", "\"\xE4\xB8\xAD\""},
        {"\"\\u0000\"", "\"\\u0000\""},
        {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\\"\\\\/\\b\\f\\n\\r\\t\""},
        {"\"\x7F\xFF\xC3\"", "\"\x7F\xFF\xC3\""},  // bytes pass through unchecked
        {"-0", "0"},
        {"0.5", "0.5"},
        {"-2.5e0", "-2.5"},
        {"1E2", "100"},
        {"12345678901234567890", "12345678901234567168"},  // fixed form writes every digit
        {"9007199254740993", "9007199254740992"},
        {"1e-400", "0"},  // underflow is zero, not an error
        {"-1e-400", "0"},
        {"0.000001e-400", "0"},
        {"1.7976931348623157e308", "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reparse(c.text), c.compact) << "input: " << c.text;
    }
}

// These lie below the smallest normal double, about 2.2e-308. Some number readers report a range
// error there, which must lead neither to a refusal nor to zero.
TEST(Json, KeepsSubnormalNumbers) {
    std::string error;
    const auto value = ParseJson("[1e-310, 4.9e-324]", error);
    ASSERT_TRUE(value) << error;
    EXPECT_DOUBLE_EQ(value->ArrayValue()[0].NumberValue(), 1e-310);
    // 4.9e-324 rounds to the smallest double above zero, so this compares exactly.
    EXPECT_EQ(value->ArrayValue()[1].NumberValue(), std::numeric_limits<double>::denorm_min());
}

TEST(Json, LimitsNestingTo64Levels) {
    // 65 arrays: the innermost sits at depth 64, the deepest accepted.
    EXPECT_EQ(ParseError(Repeat("[", 65) + Repeat("]", 65)), "(parsed)");
    EXPECT_EQ(ParseError(Repeat("[", 66) + Repeat("]", 66)), "JSON 嵌套层级过深。");
    // A plain value counts as a level too. The outermost array is at depth 0, so 65 arrays put the
    // 1 at depth 65, one too deep, though 65 empty arrays pass.
    EXPECT_EQ(ParseError(Repeat("[", 65) + "1" + Repeat("]", 65)), "JSON 嵌套层级过深。");
    // 64 objects put the 1 at depth 64, just within the limit.
    EXPECT_EQ(ParseError(Repeat("{\"k\":", 64) + "1" + Repeat("}", 64)), "(parsed)");
    EXPECT_EQ(ParseError(Repeat("{\"k\":", 65) + "1" + Repeat("}", 65)), "JSON 嵌套层级过深。");
    // Far deeper input fails at the limit instead of exhausting the stack.
    EXPECT_EQ(ParseError(Repeat("[", 100000)), "JSON 嵌套层级过深。");
}

TEST(Json, ReadsNumbersWhateverTheProcessLocale) {
    // With a null name setlocale just reports the current locale. The text is copied because later
    // calls may overwrite it.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany.1252", "German"};
    const char* used = nullptr;
    for (const char* name : commaLocales) {
        // Locale names differ between systems, and one that is accepted counts only if it really
        // uses a comma.
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            used = name;
            break;
        }
    }
    if (!used) {
        // The search may have switched to a locale without a comma, so the saved one is put back
        // before skipping as well.
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    std::string error;
    const auto value = ParseJson("[2.5, 1.25e1]", error);
    // Written while the comma locale is still active, so the test covers Dump as well as the
    // reader.
    const std::string written = value ? value->Dump(0) : error;
    // Restored before the check, so the locale does not leak into other tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(written, "[2.5,12.5]") << "locale " << used;
}

TEST(Json, WritesCompactAndIndented) {
    JsonValue object;
    object.Set("b", 1.0);
    object.Set("a", JsonMakeArray());
    EXPECT_EQ(object.Dump(0), "{\"a\":[],\"b\":1}");
    // A negative width means compact, just like 0.
    EXPECT_EQ(object.Dump(-3), "{\"a\":[],\"b\":1}");
    // An empty array or object stays closed on one line even when indented.
    EXPECT_EQ(object.Dump(2), "{\n  \"a\": [],\n  \"b\": 1\n}");

    JsonValue array;
    array.Push(1.0);
    array.Push(2.0);
    EXPECT_EQ(array.Dump(0), "[1,2]");
    EXPECT_EQ(array.Dump(2), "[\n  1,\n  2\n]");

    JsonValue nested;
    nested.Set("list", array);
    nested.Set("empty", JsonMakeObject());
    nested.Set("s", "x y");
    EXPECT_EQ(nested.Dump(4), "{\n    \"empty\": {},\n    \"list\": [\n        1,\n        2\n    ],\n    \"s\": \"x y\"\n}");
}

TEST(Json, EscapesStringsOnWrite) {
    const struct {
        std::string raw;
        std::string escaped;
    } cases[] = {
        {std::string("\x01\x1F", 2), "\\u0001\\u001F"},
        {std::string("\0", 1), "\\u0000"},
        {"\"\\", "\\\"\\\\"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {"a/b\x7F", "a/b\x7F"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
    };
    for (const auto& c : cases) {
        std::string out;
        // Starting from an empty string, the result has no quotes around it: the function writes
        // the escaped content alone.
        AppendJsonString(out, c.raw);
        EXPECT_EQ(out, c.escaped);
    }
}

// Whole numbers are written with full digits at 2^60 but with an exponent at 1e21. Fractions get
// the short form that reads back the same, 0.1 and not its long expansion. JSON has no way to
// write infinity or NaN, so these become 0.
TEST(Json, FormatsNumbers) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.0, "3"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {9007199254740993.0, "9007199254740992"},
        {-9007199254740992.0, "-9007199254740992"},
        {1152921504606846976.0, "1152921504606846976"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {123456.789, "123456.789"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatJsonNumber(c.value), c.text) << c.value;
    }
}

// The fallback 7 is none of the converted results, so getting 7 means that no conversion took
// place. Fractions are cut towards zero: 3.9 gives 3 and -3.9 gives -3.
TEST(Json, AccessorsFallBackOnOtherKinds) {
    const JsonValue text("abc");
    const JsonValue number(3.9);
    const JsonValue negative(-3.9);
    const JsonValue nan(std::numeric_limits<double>::quiet_NaN());

    EXPECT_EQ(JsonAsInt64(&number, 7), 3);
    EXPECT_EQ(JsonAsInt64(&negative, 7), -3);
    const JsonValue big(1e19);
    EXPECT_EQ(JsonAsInt64(&big, 7), 7);
    // The range of int64_t is lopsided: 2^63 is one too large, while -2^63 just fits. The bounds
    // must be checked before the cast, as converting a double that is out of range is undefined in
    // C++.
    const JsonValue top(9223372036854775808.0);  // 2^63
    EXPECT_EQ(JsonAsInt64(&top, 7), 7);
    const JsonValue bottom(-9223372036854775808.0);  // -2^63
    EXPECT_EQ(JsonAsInt64(&bottom, 7), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(JsonAsInt64(&nan, 7), 7);
    const JsonValue yes(true);
    EXPECT_EQ(JsonAsInt64(&yes, 7), 1);
    EXPECT_EQ(JsonAsInt64(&text, 7), 7);
    EXPECT_EQ(JsonAsInt64(nullptr, 7), 7);

    const JsonValue zero(0.0);
    EXPECT_FALSE(JsonAsBool(&zero, true));
    // NaN is not equal to zero, so it counts as true, unlike in JsonAsInt64, where it gives the
    // fallback.
    EXPECT_TRUE(JsonAsBool(&nan, false));
    EXPECT_TRUE(JsonAsBool(&text, true));
    EXPECT_FALSE(JsonAsBool(nullptr, false));

    EXPECT_EQ(JsonAsString(&text), "abc");
    EXPECT_EQ(JsonAsString(&number), "");
    EXPECT_TRUE(JsonAsArray(&text).empty());
    EXPECT_TRUE(JsonAsObject(nullptr).empty());

    JsonValue object;
    object.Set("k", "v");
    // JsonFind answers a missing key, another kind or a null pointer with a null pointer, and the
    // accessors accept one. Lookups can therefore be chained without checks in between.
    EXPECT_EQ(JsonAsString(JsonFind(&object, "k")), "v");
    EXPECT_EQ(JsonFind(&object, "missing"), nullptr);
    EXPECT_EQ(JsonFind(&text, "k"), nullptr);
    EXPECT_EQ(JsonFind(nullptr, "k"), nullptr);
}

// Set turns a value into an object and Push into an array. A value of another kind loses its
// content, while one of the right kind keeps it and is extended.
TEST(Json, SetAndPushReplaceOtherKinds) {
    JsonValue value;
    value.Push("x");
    EXPECT_EQ(value.Dump(0), "[\"x\"]");

    JsonValue number(5.0);
    number.Set("a", true);
    EXPECT_EQ(number.Dump(0), "{\"a\":true}");
    number.Set("a", false);
    EXPECT_EQ(number.Dump(0), "{\"a\":false}");
    // The value is an object by now, so its member "a" is dropped and the array starts empty.
    number.Push(JsonValue());
    EXPECT_EQ(number.Dump(0), "[null]");
}

TEST(Json, CopiesAreIndependent) {
    JsonValue original;
    original.Set("list", JsonMakeArray());
    JsonValue copy = original;
    // Changes a container inside the copy: if the two shared their nested values, the original's
    // list would grow as well.
    copy.MutableObject()["list"].Push(1.0);
    EXPECT_EQ(original.Dump(0), "{\"list\":[]}");
    EXPECT_EQ(copy.Dump(0), "{\"list\":[1]}");
}

TEST(Json, RoundTripsThroughBothLayouts) {
    std::string error;
    // Mixes cases that are easily lost on the way: escaped quotes, a control character, empty and
    // nested containers, and numbers from 5e-324 to 1e300.
    const std::string text =
        "{\"rules\":[{\"name\":\"\xE5\xA4\x87\xE4\xBB\xBD \\\"x\\\"\",\"on\":true,\"n\":-1.5e-9,\"z\":null},"
        "{\"big\":1e300,\"ctl\":\"\\u0001\\t\",\"tiny\":5e-324,\"deep\":[[[[]]],{}]}],\"v\":1}";
    const auto value = ParseJson(text, error);
    ASSERT_TRUE(value) << error;
    for (int width : {0, 2}) {
        const auto again = ParseJson(value->Dump(width), error);
        ASSERT_TRUE(again) << error;
        // Compares the values and not the text, since both layouts sort the members and the input
        // does not.
        EXPECT_TRUE(*again == *value) << value->Dump(width);
    }
}

}  // namespace
