#include "shell/printing_web_ui.h"

#include <utility>

#include "base/check.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "content/public/browser/web_ui_message_handler.h"

namespace welm_shell {
namespace {

base::Value ToValue(const base::ValueView& view) {
  if (view.value()) {
    return view.value()->Clone();
  }
  if (view.dict()) {
    return base::Value(view.dict()->Clone());
  }
  if (view.list()) {
    return base::Value(view.list()->Clone());
  }
  return base::Value();
}

// What the page's script does with the call, as one dictionary.
base::Value::Dict DescribeCall(std::string_view function_name,
                               base::span<const base::ValueView> args) {
  base::Value::List values;
  for (const base::ValueView& arg : args) {
    values.Append(ToValue(arg));
  }
  base::Value::Dict line;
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

bool PrintingWebUI::HasMessage(std::string_view message) const {
  return message_callbacks_.find(message) != message_callbacks_.end();
}

std::vector<std::string> PrintingWebUI::GetMessages() const {
  std::vector<std::string> messages;
  for (const auto& [message, callback] : message_callbacks_) {
    messages.push_back(message);
  }
  return messages;
}

content::WebContents* PrintingWebUI::GetWebContents() {
  return nullptr;
}

void PrintingWebUI::AddMessageHandler(
    std::unique_ptr<content::WebUIMessageHandler> handler) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  handler->set_web_ui(this);
  handler->RegisterMessages();
  handlers_.push_back(std::move(handler));
}

void PrintingWebUI::RegisterMessageCallback(std::string_view message,
                                            MessageCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  message_callbacks_.insert_or_assign(std::string(message),
                                      std::move(callback));
}

void PrintingWebUI::ProcessWebUIMessage(const GURL& source_url,
                                        const std::string& message,
                                        base::Value::List args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = message_callbacks_.find(message);
  if (it == message_callbacks_.end()) {
    LOG(WARNING) << "Unhandled WebUI message " << message;
    return;
  }
  // The callback may register others; run a copy.
  MessageCallback callback = it->second;
  callback.Run(args);
}

bool PrintingWebUI::CanCallJavascript() {
  return true;
}

void PrintingWebUI::CallJavascriptFunctionUnsafe(
    std::string_view function_name,
    base::span<const base::ValueView> args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::string json;
  if (!base::JSONWriter::Write(DescribeCall(function_name, args), &json)) {
    LOG(WARNING) << "A call of " << function_name << " cannot be printed";
    return;
  }
  *out_ << json << "\n";
}

std::vector<std::unique_ptr<content::WebUIMessageHandler>>*
PrintingWebUI::GetHandlersForTesting() {
  return &handlers_;
}

}  // namespace welm_shell
