// Value-or-error results. Failures travel as return values, never as exceptions; the error
// is a text meant for the user (UTF-8 std::string by default).
#pragma once

#include <optional>
#include <string>
#include <utility>

template <typename T, typename E = std::string>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit success
    static Result Error(E error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const T& Value() const& { return *value_; }
    T& Value() & { return *value_; }
    // By value, so that "for (auto& x : Fetch().Value())" does not outlive the temporary.
    T Value() && { return std::move(*value_); }
    const E& ErrorText() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    E error_{};
};

// Success without a value, or an error text.
template <typename E>
class Result<void, E> {
public:
    Result() = default;
    static Result Error(E error) {
        Result r;
        r.ok_ = false;
        r.error_ = std::move(error);
        return r;
    }

    bool Ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const E& ErrorText() const { return error_; }

private:
    bool ok_ = true;
    E error_{};
};

using Status = Result<void>;
