/*
 * Implements Environment over the C library's getenv, setenv and unsetenv. Create() hands out the
 * implementation, and HasVar() and the optional form of GetVar() both rest on its virtual
 * GetVar().
 */
#include "base/environment.h"

#include <stdlib.h>

namespace base {
namespace {

class EnvironmentImpl : public Environment {
 public:
  using Environment::GetVar;

  bool GetVar(std::string_view variable_name, std::string* result) override {
    // A string_view need not be null-terminated, so the name is copied first.
    const char* value = getenv(std::string(variable_name).c_str());
    if (!value) {
      return false;
    }
    // HasVar() passes null to ask only whether the variable is set. A variable set to "" counts as
    // present.
    if (result) {
      *result = value;
    }
    return true;
  }

  bool SetVar(std::string_view variable_name,
              const std::string& new_value) override {
    // The 1 lets setenv replace an existing value.
    return setenv(std::string(variable_name).c_str(), new_value.c_str(), 1) ==
           0;
  }

  bool UnSetVar(std::string_view variable_name) override {
    return unsetenv(std::string(variable_name).c_str()) == 0;
  }
};

}  // namespace

Environment::~Environment() = default;

std::unique_ptr<Environment> Environment::Create() {
  return std::make_unique<EnvironmentImpl>();
}

std::optional<std::string> Environment::GetVar(std::string_view variable_name) {
  std::string value;
  if (!GetVar(variable_name, &value)) {
    return std::nullopt;
  }
  return value;
}

bool Environment::HasVar(std::string_view variable_name) {
  return GetVar(variable_name, nullptr);
}

}  // namespace base
