// Stand-in for the platform's base::CommandLine (POSIX form): the program, its
// switches
// ("--name", "--name=value", "-name") and its arguments.
#ifndef BASE_COMMAND_LINE_H_
#define BASE_COMMAND_LINE_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/span.h"
#include "base/files/file_path.h"

namespace base {

// Not thread-safe; set up the process's instance before starting threads.
class CommandLine {
 public:
  using StringType = std::string;
  using CharType = char;
  using StringVector = std::vector<StringType>;
  using SwitchMap = std::map<std::string, StringType, std::less<>>;

  enum NoProgram { NO_PROGRAM };

  explicit CommandLine(NoProgram no_program);
  explicit CommandLine(const FilePath& program);
  CommandLine(int argc, const CharType* const* argv);
  explicit CommandLine(const StringVector& argv);
  CommandLine(const CommandLine& other);
  CommandLine& operator=(const CommandLine& other);
  ~CommandLine();

  // Sets up the process's command line; later calls are ignored and return
  // false.
  static bool Init(int argc, const char* const* argv);
  // Drops the process's command line so that Init may run again (tests).
  static void Reset();
  // Init must have been called.
  static CommandLine* ForCurrentProcess();
  static bool InitializedForCurrentProcess();

  void InitFromArgv(int argc, const CharType* const* argv);
  void InitFromArgv(const StringVector& argv);

  // The arguments joined with spaces, quoting those that need it, for logs.
  StringType GetCommandLineString() const;
  const StringVector& argv() const { return argv_; }

  FilePath GetProgram() const;
  void SetProgram(const FilePath& program);

  bool HasSwitch(std::string_view switch_string) const;
  bool HasSwitch(const char switch_constant[]) const {
    return HasSwitch(std::string_view(switch_constant));
  }
  // "" when the switch is missing or has no value; non-ASCII values are refused
  // with a warning.
  std::string GetSwitchValueASCII(std::string_view switch_string) const;
  FilePath GetSwitchValuePath(std::string_view switch_string) const;
  StringType GetSwitchValueNative(std::string_view switch_string) const;
  const SwitchMap& GetSwitches() const { return switches_; }

  void AppendSwitch(std::string_view switch_string);
  void AppendSwitchPath(std::string_view switch_string, const FilePath& path);
  void AppendSwitchNative(std::string_view switch_string,
                          std::string_view value);
  void AppendSwitchASCII(std::string_view switch_string,
                         std::string_view value);
  void RemoveSwitch(std::string_view switch_string);
  void CopySwitchesFrom(const CommandLine& source,
                        span<const char* const> switches);

  // The arguments that are not switches, in order; everything after "--" is an
  // argument.
  StringVector GetArgs() const;
  void AppendArg(std::string_view value);
  void AppendArgPath(const FilePath& value);
  // Appends |other|'s switches and arguments (and its program, when
  // |include_program|).
  void AppendArguments(const CommandLine& other, bool include_program);

 private:
  void AppendSwitchesAndArguments(const StringVector& argv);

  // Program, switches, then arguments; |begin_args_| indexes the first
  // argument.
  StringVector argv_;
  SwitchMap switches_;
  size_t begin_args_ = 1;
};

}  // namespace base

#endif  // BASE_COMMAND_LINE_H_
