// Stand-in for the platform's base::Environment: the process's environment
// variables.
#ifndef BASE_ENVIRONMENT_H_
#define BASE_ENVIRONMENT_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// setenv is not thread-safe in libc: change variables only while no other
// thread reads them.
class Environment {
 public:
  virtual ~Environment();

  static std::unique_ptr<Environment> Create();

  // False when |name| is not set.
  virtual bool GetVar(std::string_view variable_name, std::string* result) = 0;
  std::optional<std::string> GetVar(std::string_view variable_name);
  virtual bool HasVar(std::string_view variable_name);
  virtual bool SetVar(std::string_view variable_name,
                      const std::string& new_value) = 0;
  virtual bool UnSetVar(std::string_view variable_name) = 0;
};

}  // namespace base

#endif  // BASE_ENVIRONMENT_H_
