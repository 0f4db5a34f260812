/*
 * Plays the page's side of a WebUI in memory. Messages go in through HandleReceivedMessage, which
 * finds the callback registered under that name, and script calls come out as CallData records
 * that a test reads back. AddMessageHandler ties a handler to this object, lets it register its
 * callbacks and then keeps ownership of it.
 */
#include "content/public/test/test_web_ui.h"

#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "content/public/browser/web_ui_message_handler.h"

namespace content {
namespace {

// Clones what the view points at, so that a recorded call does not depend on the caller's data. A
// view with none of the three becomes an empty base::Value.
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

}  // namespace

TestWebUI::CallData::CallData(std::string_view function_name)
    : function_name_(function_name) {}

TestWebUI::CallData::~CallData() = default;

// The pointer goes into args_, so it must not be used after ClearTrackedCalls has destroyed the
// record.
const base::Value* TestWebUI::CallData::Arg(size_t index) const {
  return index < args_.size() ? &args_[index] : nullptr;
}

TestWebUI::TestWebUI() = default;

TestWebUI::~TestWebUI() = default;

void TestWebUI::HandleReceivedMessage(const std::string& message,
                                      const base::Value::List& args) {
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

bool TestWebUI::HasMessage(std::string_view message) const {
  return message_callbacks_.find(message) != message_callbacks_.end();
}

std::vector<std::string> TestWebUI::GetMessages() const {
  std::vector<std::string> messages;
  // The map iterates in key order, which is what sorts the result.
  for (const auto& [message, callback] : message_callbacks_) {
    messages.push_back(message);
  }
  return messages;
}

void TestWebUI::DisallowJavascriptOnAllHandlers() {
  for (const std::unique_ptr<WebUIMessageHandler>& handler : handlers_) {
    handler->DisallowJavascript();
  }
}

WebContents* TestWebUI::GetWebContents() {
  return web_contents_;
}

void TestWebUI::AddMessageHandler(
    std::unique_ptr<WebUIMessageHandler> handler) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // RegisterMessages is where a handler registers with its WebUI, so the pointer is set first. The
  // move into handlers_ comes last because it leaves `handler` null.
  handler->set_web_ui(this);
  handler->RegisterMessages();
  handlers_.push_back(std::move(handler));
}

void TestWebUI::RegisterMessageCallback(std::string_view message,
                                        MessageCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Registering a name again replaces the earlier callback.
  message_callbacks_.insert_or_assign(std::string(message),
                                      std::move(callback));
}

void TestWebUI::ProcessWebUIMessage(const GURL& source_url,
                                    const std::string& message,
                                    base::Value::List args) {
  // The source URL plays no part here: the message is dispatched by name alone.
  HandleReceivedMessage(message, args);
}

bool TestWebUI::CanCallJavascript() {
  return true;
}

void TestWebUI::CallJavascriptFunctionUnsafe(
    std::string_view function_name,
    base::span<const base::ValueView> args) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto call = std::make_unique<CallData>(function_name);
  for (const base::ValueView& arg : args) {
    call->AppendArgument(ToValue(arg));
  }
  call_data_.push_back(std::move(call));
}

std::vector<std::unique_ptr<WebUIMessageHandler>>*
TestWebUI::GetHandlersForTesting() {
  return &handlers_;
}

}  // namespace content
