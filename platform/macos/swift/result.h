// Stand-in for Swift's error handling: `Error` and a throwing call's outcome.
#ifndef MACOS_SWIFT_RESULT_H_
#define MACOS_SWIFT_RESULT_H_

#include <optional>
#include <string>
#include <utility>

namespace swift {

struct Error {
  std::string description;
};

// The outcome of `try await f()`: a value, or the error the call threw.
template <typename T>
class Result {
 public:
  Result(T value)
      : value_(std::move(value)) {}  // NOLINT: mirrors an implicit return.
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: mirrors `throw`.

  bool ok() const { return value_.has_value(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  const Error& error() const { return *error_; }

 private:
  std::optional<T> value_;
  std::optional<Error> error_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: mirrors `throw`.

  bool ok() const { return !error_.has_value(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

// What a cancelled `Task.sleep` or a cancelled stream wait throws.
inline Error CancellationError() {
  return Error{"CancellationError"};
}

}  // namespace swift

#endif  // MACOS_SWIFT_RESULT_H_
