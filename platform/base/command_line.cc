/*
 * Parses an argument vector into a program, switches and arguments, and keeps a normalized vector
 * of them. A switch is held twice, in switches_ for lookup and in argv_ as text, and
 * AppendSwitchNative() and RemoveSwitch() update both. In argv_ the program is at index 0,
 * switches fill the slots up to begin_args_ and arguments follow, so a switch given after an
 * argument moves ahead of it. The argv constructors and Init() all go through InitFromArgv(),
 * which resets the state before it parses.
 */
#include "base/command_line.h"

#include <algorithm>

#include "base/check.h"
#include "base/logging.h"
#include "base/strings/string_util.h"

namespace base {
namespace {

constexpr std::string_view kSwitchTerminator = "--";
constexpr std::string_view kSwitchValueSeparator = "=";

// Created by Init() and deleted by Reset(), so a pointer from ForCurrentProcess() dangles after
// Reset().
CommandLine* g_current_process_commandline = nullptr;

// Splits "--name=value" into name and value; false for non-switches.
bool IsSwitch(std::string_view arg,
              std::string* switch_name,
              std::string* switch_value) {
  size_t prefix_length = 0;
  // The longer prefix is tested first; otherwise "--v" would match "-" and give the name "-v".
  if (StartsWith(arg, "--")) {
    prefix_length = 2;
  } else if (StartsWith(arg, "-")) {
    prefix_length = 1;
  } else {
    return false;
  }
  const std::string_view body = arg.substr(prefix_length);
  const size_t equals = body.find(kSwitchValueSeparator);
  // Only the first separator splits, so "--a=b=c" gives "a" and "b=c". Without a separator,
  // |equals| is npos and the whole body is the name.
  const std::string_view name = body.substr(0, equals);
  // A bare "-" or "--=x" has no name and so counts as an argument. The outputs are left untouched.
  if (name.empty()) {
    return false;
  }
  *switch_name = std::string(name);
  *switch_value = equals == std::string_view::npos
                      ? std::string()
                      : std::string(body.substr(equals + 1));
  return true;
}

// Leaves an argument bare unless it is empty or holds a space, tab, quote or backslash. An empty
// one becomes '' so that it stays visible.
std::string QuoteForDisplay(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"'\\") == std::string::npos) {
    return arg;
  }
  std::string quoted = "'";
  for (const char c : arg) {
    if (c == '\'') {
      // A shell cannot escape a quote inside single quotes, so this closes the string, adds an
      // escaped quote and reopens it: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

}  // namespace

// One empty element is created up front so that index 0 exists for GetProgram() and SetProgram()
// even without a program.
CommandLine::CommandLine(NoProgram no_program) : argv_(1) {}

CommandLine::CommandLine(const FilePath& program) : argv_(1) {
  SetProgram(program);
}

CommandLine::CommandLine(int argc, const CharType* const* argv) : argv_(1) {
  InitFromArgv(argc, argv);
}

CommandLine::CommandLine(const StringVector& argv) : argv_(1) {
  InitFromArgv(argv);
}

CommandLine::CommandLine(const CommandLine& other) = default;
CommandLine& CommandLine::operator=(const CommandLine& other) = default;
CommandLine::~CommandLine() = default;

bool CommandLine::Init(int argc, const char* const* argv) {
  if (g_current_process_commandline) {
    return false;
  }
  g_current_process_commandline = new CommandLine(NO_PROGRAM);
  g_current_process_commandline->InitFromArgv(argc, argv);
  return true;
}

void CommandLine::Reset() {
  delete g_current_process_commandline;
  g_current_process_commandline = nullptr;
}

CommandLine* CommandLine::ForCurrentProcess() {
  CHECK(g_current_process_commandline) << "CommandLine::Init was not called";
  return g_current_process_commandline;
}

bool CommandLine::InitializedForCurrentProcess() {
  return g_current_process_commandline != nullptr;
}

void CommandLine::InitFromArgv(int argc, const CharType* const* argv) {
  StringVector new_argv;
  for (int i = 0; i < argc; ++i) {
    new_argv.emplace_back(argv[i]);
  }
  InitFromArgv(new_argv);
}

// Order matters here: slot 0 must exist before SetProgram() writes to it, and begin_args_ must be
// back at 1 before switches are inserted there. An empty vector gives an empty program.
void CommandLine::InitFromArgv(const StringVector& argv) {
  argv_ = StringVector(1);
  switches_.clear();
  begin_args_ = 1;
  SetProgram(argv.empty() ? FilePath() : FilePath(argv[0]));
  AppendSwitchesAndArguments(argv);
}

CommandLine::StringType CommandLine::GetCommandLineString() const {
  std::vector<std::string> parts;
  for (const std::string& arg : argv_) {
    parts.push_back(QuoteForDisplay(arg));
  }
  return JoinString(parts, " ");
}

FilePath CommandLine::GetProgram() const {
  return FilePath(argv_[0]);
}

void CommandLine::SetProgram(const FilePath& program) {
  argv_[0] = std::string(TrimWhitespaceASCII(program.value(), TRIM_ALL));
}

bool CommandLine::HasSwitch(std::string_view switch_string) const {
  return switches_.find(switch_string) != switches_.end();
}

std::string CommandLine::GetSwitchValueASCII(
    std::string_view switch_string) const {
  const StringType value = GetSwitchValueNative(switch_string);
  if (!IsStringASCII(value)) {
    LOG(WARNING) << "Value of switch (" << switch_string << ") must be ASCII.";
    return std::string();
  }
  return value;
}

FilePath CommandLine::GetSwitchValuePath(std::string_view switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

CommandLine::StringType CommandLine::GetSwitchValueNative(
    std::string_view switch_string) const {
  const auto it = switches_.find(switch_string);
  // A missing switch and one without a value look the same here; HasSwitch() tells them apart.
  return it == switches_.end() ? StringType() : it->second;
}

void CommandLine::AppendSwitch(std::string_view switch_string) {
  AppendSwitchNative(switch_string, std::string_view());
}

void CommandLine::AppendSwitchPath(std::string_view switch_string,
                                   const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

void CommandLine::AppendSwitchNative(std::string_view switch_string,
                                     std::string_view value) {
  // A switch given with its prefix is stored without it.
  std::string name(switch_string);
  if (StartsWith(name, "--")) {
    name.erase(0, 2);
  } else if (StartsWith(name, "-")) {
    name.erase(0, 1);
  }
  // The map keeps the latest value while argv_ keeps every spelling: after --k=1 and --k=2 a
  // lookup gives "2" and argv_ holds both.
  switches_.insert_or_assign(name, std::string(value));
  std::string combined = "--" + name;
  // An empty value is written without the separator, so "--empty=" is rebuilt as "--empty".
  if (!value.empty()) {
    combined.append(kSwitchValueSeparator).append(value);
  }
  // Inserts behind the earlier switches and ahead of the arguments, then moves the boundary by
  // one. At the end of argv_ it would be returned by GetArgs().
  argv_.insert(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_),
               combined);
  ++begin_args_;
}

void CommandLine::AppendSwitchASCII(std::string_view switch_string,
                                    std::string_view value) {
  DCHECK(IsStringASCII(value)) << value;
  AppendSwitchNative(switch_string, value);
}

// Expects the bare name: unlike AppendSwitchNative(), this does not strip a prefix before the
// lookup.
void CommandLine::RemoveSwitch(std::string_view switch_string) {
  const auto it = switches_.find(switch_string);
  if (it == switches_.end()) {
    return;
  }
  switches_.erase(it);
  // Drop every spelling of it among the switches of argv_.
  for (size_t i = 1; i < begin_args_;) {
    std::string name, value;
    if (IsSwitch(argv_[i], &name, &value) && name == switch_string) {
      // Erasing shifts the next element into slot i, so i stays put while the boundary moves down.
      argv_.erase(argv_.begin() + static_cast<std::ptrdiff_t>(i));
      --begin_args_;
    } else {
      ++i;
    }
  }
}

void CommandLine::CopySwitchesFrom(const CommandLine& source,
                                   span<const char* const> switches) {
  for (const char* name : switches) {
    if (source.HasSwitch(name)) {
      AppendSwitchNative(name, source.GetSwitchValueNative(name));
    }
  }
}

CommandLine::StringVector CommandLine::GetArgs() const {
  StringVector args(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_),
                    argv_.end());
  // Only the first terminator is dropped, and only from the returned copy; a second "--" remains
  // as an argument.
  const auto terminator =
      std::find(args.begin(), args.end(), kSwitchTerminator);
  if (terminator != args.end()) {
    args.erase(terminator);
  }
  return args;
}

void CommandLine::AppendArg(std::string_view value) {
  argv_.emplace_back(value);
}

void CommandLine::AppendArgPath(const FilePath& value) {
  AppendArg(value.value());
}

void CommandLine::AppendArguments(const CommandLine& other,
                                  bool include_program) {
  if (include_program) {
    SetProgram(other.GetProgram());
  }
  AppendSwitchesAndArguments(other.argv());
}

void CommandLine::AppendSwitchesAndArguments(const StringVector& argv) {
  bool parse_switches = true;
  // Starts at 1 because slot 0 is the program, which the callers handle.
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    const std::string_view trimmed = TrimWhitespaceASCII(arg, TRIM_ALL);
    // Once the terminator is seen this stays false for the rest. The terminator itself is stored
    // as an argument, so parsing argv() again stops at the same place.
    parse_switches = parse_switches && trimmed != kSwitchTerminator;
    std::string name, value;
    if (parse_switches && IsSwitch(trimmed, &name, &value)) {
      AppendSwitchNative(name, value);
    } else {
      // Arguments keep their original whitespace; trimming serves only to recognize switches and
      // the terminator.
      AppendArg(arg);
    }
  }
}

}  // namespace base
