// Stand-in for the platform's base::Location and FROM_HERE: where a task or
// callback was posted from.
#ifndef BASE_LOCATION_H_
#define BASE_LOCATION_H_

#include <string>

namespace base {

// Carries a source position as two borrowed character pointers and a line number, normally
// captured through FROM_HERE. The strings are not copied, so they must outlive the object, as the
// literals from the compiler builtins do. Whether a position is known depends on the file name
// alone.
class Location {
 public:
  constexpr Location() = default;
  constexpr Location(const char* function_name,
                     const char* file_name,
                     int line_number)
      : function_name_(function_name),
        file_name_(file_name),
        line_number_(line_number) {}

  // Default arguments are evaluated where the call is written, so the builtins report the caller's
  // function, file and line. Called from inside a helper, this would report the helper instead.
  static constexpr Location Current(
      const char* function_name = __builtin_FUNCTION(),
      const char* file_name = __builtin_FILE(),
      int line_number = __builtin_LINE()) {
    return Location(function_name, file_name, line_number);
  }

  constexpr const char* function_name() const { return function_name_; }
  constexpr const char* file_name() const { return file_name_; }
  constexpr int line_number() const { return line_number_; }
  bool has_source_info() const { return file_name_ != nullptr; }

  // "function@file:line", or "pc:unknown" without source information.
  std::string ToString() const {
    if (!file_name_) {
      return "pc:unknown";
    }
    // A null function name becomes empty text, because building a std::string from null is
    // undefined; the result is then "@file:line".
    return std::string(function_name_ ? function_name_ : "") + "@" +
           file_name_ + ":" + std::to_string(line_number_);
  }

 private:
  const char* function_name_ = nullptr;
  const char* file_name_ = nullptr;
  int line_number_ = -1;
};

}  // namespace base

// A macro, so that Current() expands at the place of use and captures that line.
#define FROM_HERE ::base::Location::Current()

#endif  // BASE_LOCATION_H_
