// Stand-in for the platform's base::expected/base::unexpected: a value or an
// error.
#ifndef BASE_TYPES_EXPECTED_H_
#define BASE_TYPES_EXPECTED_H_

#include <type_traits>
#include <utility>
#include <variant>

#include "base/check.h"

namespace base {

// Marks its content as an error, so that expected can tell it from a value even when both have the
// same type.
template <typename E>
class unexpected {
 public:
  template <typename Err = E>
  requires std::is_constructible_v<E, Err>
  constexpr explicit unexpected(Err&& e) : error_(std::forward<Err>(e)) {}

  constexpr const E& error() const& { return error_; }
  constexpr E& error() & { return error_; }
  constexpr E&& error() && { return std::move(error_); }

 private:
  E error_;
};

// Needed because the constructor takes an Err, from which E cannot be deduced. Taking the argument
// by value also turns a string literal into a const char*.
template <typename E>
unexpected(E) -> unexpected<E>;

// Holds the value at variant index 0 or the error at index 1. Access goes by index, so T and E may
// be the same type.
template <typename T, typename E>
class expected {
 public:
  using value_type = T;
  using error_type = E;

  // Leaves out expected itself, so copies and moves keep their own constructors, and
  // unexpected<E>, so errors reach the overloads below.
  template <typename U = T>
  requires std::is_constructible_v<T, U&&> &&
      (!std::is_same_v<std::remove_cvref_t<U>, expected>)&&(
          !std::is_same_v<std::remove_cvref_t<U>,
                          unexpected<E>>)constexpr expected(U&& value)
      : storage_(std::in_place_index<0>, std::forward<U>(value)) {}
  // G may differ from E as long as E can be built from it, such as a const char* for a
  // std::string.
  template <typename G>
  constexpr expected(const unexpected<G>& e)
      : storage_(std::in_place_index<1>, e.error()) {}
  template <typename G>
  constexpr expected(unexpected<G>&& e)
      : storage_(std::in_place_index<1>, std::move(e).error()) {}

  constexpr bool has_value() const { return storage_.index() == 0; }
  constexpr explicit operator bool() const { return has_value(); }

  constexpr T& value() & {
    CHECK(has_value());
    return std::get<0>(storage_);
  }
  constexpr const T& value() const& {
    CHECK(has_value());
    return std::get<0>(storage_);
  }
  // Gives a reference into this object; nothing moves until the caller constructs something from
  // it.
  constexpr T&& value() && {
    CHECK(has_value());
    return std::get<0>(std::move(storage_));
  }
  constexpr E& error() & {
    CHECK(!has_value());
    return std::get<1>(storage_);
  }
  constexpr const E& error() const& {
    CHECK(!has_value());
    return std::get<1>(storage_);
  }
  constexpr E&& error() && {
    CHECK(!has_value());
    return std::get<1>(std::move(storage_));
  }

  // Goes through value(), so dereferencing an error is a fatal CHECK and not undefined behaviour.
  constexpr T& operator*() & { return value(); }
  constexpr const T& operator*() const& { return value(); }
  constexpr T&& operator*() && { return std::move(*this).value(); }
  constexpr T* operator->() { return &value(); }
  constexpr const T* operator->() const { return &value(); }

  template <typename U>
  constexpr T value_or(U&& fallback) const& {
    return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
  }
  // Moves the value out, which lets it work for a move-only T.
  template <typename U>
  constexpr T value_or(U&& fallback) && {
    return has_value() ? std::move(*this).value()
                       : static_cast<T>(std::forward<U>(fallback));
  }

 private:
  std::variant<T, E> storage_;
};

}  // namespace base

#endif  // BASE_TYPES_EXPECTED_H_
