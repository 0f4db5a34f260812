// Stand-in for the platform's content::TestWebUI: a WebUI without a page that
// records every call of the page's script and lets a test send the page's
// messages. UI thread.
#ifndef CONTENT_PUBLIC_TEST_TEST_WEB_UI_H_
#define CONTENT_PUBLIC_TEST_TEST_WEB_UI_H_

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "content/public/browser/web_ui.h"

namespace content {

class TestWebUI : public WebUI {
 public:
  // One call of a function of the page's script, its arguments copied.
  class CallData {
   public:
    explicit CallData(std::string_view function_name);
    CallData(const CallData&) = delete;
    CallData& operator=(const CallData&) = delete;
    ~CallData();

    const std::string& function_name() const { return function_name_; }
    const base::Value::List& args() const { return args_; }
    // The n-th argument, or null when there are fewer.
    const base::Value* arg1() const { return Arg(0); }
    const base::Value* arg2() const { return Arg(1); }
    const base::Value* arg3() const { return Arg(2); }
    const base::Value* arg4() const { return Arg(3); }

    void AppendArgument(base::Value arg) { args_.Append(std::move(arg)); }

   private:
    const base::Value* Arg(size_t index) const;

    const std::string function_name_;
    base::Value::List args_;
  };

  TestWebUI();
  TestWebUI(const TestWebUI&) = delete;
  TestWebUI& operator=(const TestWebUI&) = delete;
  ~TestWebUI() override;

  void set_web_contents(WebContents* web_contents) {
    web_contents_ = web_contents;
  }

  // Runs the callback registered for `message` with `args`, as if the page
  // had sent it; a message nobody registered is logged and dropped.
  void HandleReceivedMessage(const std::string& message,
                             const base::Value::List& args);

  bool HasMessage(std::string_view message) const;
  // The registered messages, sorted.
  std::vector<std::string> GetMessages() const;

  // What the platform does when the page reloads or goes away.
  void DisallowJavascriptOnAllHandlers();

  const std::vector<std::unique_ptr<CallData>>& call_data() const {
    return call_data_;
  }
  void ClearTrackedCalls() { call_data_.clear(); }

  // WebUI:
  WebContents* GetWebContents() override;
  void AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler) override;
  void RegisterMessageCallback(std::string_view message,
                               MessageCallback callback) override;
  void ProcessWebUIMessage(const GURL& source_url,
                           const std::string& message,
                           base::Value::List args) override;
  bool CanCallJavascript() override;
  void CallJavascriptFunctionUnsafe(
      std::string_view function_name,
      base::span<const base::ValueView> args) override;
  std::vector<std::unique_ptr<WebUIMessageHandler>>* GetHandlersForTesting()
      override;

 private:
  raw_ptr<WebContents> web_contents_ = nullptr;
  std::map<std::string, MessageCallback, std::less<>> message_callbacks_;
  std::vector<std::unique_ptr<CallData>> call_data_;
  SEQUENCE_CHECKER(sequence_checker_);
  // Last, so that handlers go before the callbacks bound to them.
  std::vector<std::unique_ptr<WebUIMessageHandler>> handlers_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_WEB_UI_H_
