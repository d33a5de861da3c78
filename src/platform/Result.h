#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// The one way the platform layer reports a failure: a value or the reason it could not be had.
// Questions (does this path exist?) stay plain bools; actions and look-ups that can fail for a
// reason the system names return a Result. Results read like the optionals and bools they
// replace (`if (!createFolder(path))`, `if (auto size = fileSize(path))`, `*size`), so callers
// that only care whether something worked need not change.
namespace sonvark::platform {

// A failure as the system reports it: errno on POSIX, GetLastError() on Windows.
struct [[nodiscard]] SystemError {
    int code = 0;

    // The system's own text for the error, such as "Permission denied".
    std::string text() const;

    bool operator==(const SystemError&) const = default;
};

// A value of type T, or the error E that kept it from being made.
template <typename T, typename E = SystemError> class [[nodiscard]] Result {
    static_assert(!std::is_same_v<T, E>,
                  "a value and an error of one type could not be told apart");

public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    [[nodiscard]] bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Only meaningful when has_value(): the value, as with an optional.
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    // Only meaningful when !has_value(): why there is no value.
    const E& error() const { return std::get<1>(state_); }

    // Two results are equal when both hold equal values or both hold equal errors.
    bool operator==(const Result&) const = default;
    friend bool operator==(const Result& result, const T& value) {
        return result.has_value() && *result == value;
    }

private:
    std::variant<T, E> state_;
};

// The outcome of an action that gives nothing back when it works.
template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : failed_(true), error_(std::move(error)) {}

    [[nodiscard]] bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }

    // Only meaningful when !has_value(): why the action failed.
    const E& error() const { return error_; }

    bool operator==(const Result&) const = default;

private:
    bool failed_ = false;
    E error_{};
};

using Done = Result<void>;

} // namespace sonvark::platform
