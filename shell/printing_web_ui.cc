/*
 * Turns each script call made by a message handler into one line of JSON on the given stream. The
 * override lets the base class record the call, describes that record as a dictionary shaped by
 * the function name and arguments, then drops it.
 */
#include "shell/printing_web_ui.h"

#include <string>
#include <utility>

#include "base/json/json_writer.h"
#include "base/logging.h"
#include "chrome/common/terminal_text/terminal_text.h"

namespace welm_shell {
namespace {

// What the page's script does with the call, as one dictionary.
base::Value::Dict DescribeCall(const content::TestWebUI::CallData& call) {
  const std::string& function_name = call.function_name();
  base::Value::List values = call.args().Clone();
  base::Value::Dict line;
  // The arguments are an id, a success flag and a value: "a_1", true, 5 gives
  // {"resolved":"a_1","response":5}. Any other shape falls through to the generic form.
  if (function_name == "cr.webUIResponse" && values.size() == 3 &&
      values[1].is_bool()) {
    line.Set(values[1].GetBool() ? "resolved" : "rejected",
             std::move(values[0]));
    line.Set("response", std::move(values[2]));
    return line;
  }
  if (function_name == "cr.webUIListenerCallback" && !values.empty() &&
      values[0].is_string()) {
    line.Set("event", values[0].GetString());
    values.erase(values.begin());
    line.Set("args", std::move(values));
    return line;
  }
  line.Set("call", function_name);
  line.Set("args", std::move(values));
  return line;
}

}  // namespace

PrintingWebUI::PrintingWebUI(std::ostream* out) : out_(out) {}

PrintingWebUI::~PrintingWebUI() = default;

void PrintingWebUI::CallJavascriptFunctionUnsafe(
    std::string_view function_name,
    base::span<const base::ValueView> args) {
  TestWebUI::CallJavascriptFunctionUnsafe(function_name, args);
  // Printed, the call need not be kept.
  std::string json;
  // The base class has just appended this call, so back() is the right one; it must be described
  // before the records are cleared.
  const bool written =
      base::JSONWriter::Write(DescribeCall(*call_data().back()), &json);
  ClearTrackedCalls();
  if (!written) {
    LOG(WARNING) << "A call of " << function_name << " cannot be printed";
    return;
  }
  // The page receives account data from the account service.
  *out_ << welm::EscapeJsonForTerminal(json) << "\n";
}

}  // namespace welm_shell
