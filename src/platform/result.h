#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace lablox {

// A refusal: the one-line message that says why, as it is shown after "lablox: ".
struct Refusal {
  std::string message;
};

inline Refusal Refused(std::string message) {
  return Refusal{std::move(message)};
}

// What outside input parses or checks to: the value, or the message saying why there is
// none. Read as an optional is read; error() is the message (empty when there is a value).
// The one convention where input enters: a refusal is a value to be said, not thrown.
template <typename T>
class Result {
 public:
  Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(Refusal refusal) : held_(std::in_place_index<1>, std::move(refusal)) {}  // NOLINT

  bool has_value() const { return held_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& value() { return std::get<0>(held_); }
  const T& value() const { return std::get<0>(held_); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const std::string& error() const {
    static const std::string kNone;
    return has_value() ? kNone : std::get<1>(held_).message;
  }
  // The value as an optional, the message dropped.
  std::optional<T> ok() && {
    if (!has_value()) return std::nullopt;
    return std::move(value());
  }

 private:
  std::variant<T, Refusal> held_;
};

// A check with nothing to give back: it passed, or the message says why not.
template <>
class Result<void> {
 public:
  Result() = default;
  Result(Refusal refusal) : refusal_(std::move(refusal.message)) {}  // NOLINT: implicit

  bool has_value() const { return !refusal_; }
  explicit operator bool() const { return has_value(); }
  const std::string& error() const {
    static const std::string kNone;
    return refusal_ ? *refusal_ : kNone;
  }

 private:
  std::optional<std::string> refusal_;
};

}  // namespace lablox
