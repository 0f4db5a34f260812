/*
 * Checks message routing, script access and the strings of a page without a real page. Messages
 * are fed to a TestWebUI, which passes them to an EchoHandler and records the script calls that
 * come back as call_data(). The string tests register messages under ids of their own and read the
 * results from a WebUIDataSource or from l10n_util directly.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_log_capture.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "content/public/test/test_web_ui.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"

namespace content {
namespace {

// Answers "ask" and fires "tick" on "poke"; counts its life-cycle calls.
class EchoHandler : public WebUIMessageHandler {
 public:
  void RegisterMessages() override {
    // Unretained suits here because the WebUI that holds the callback also owns the handler.
    web_ui()->RegisterMessageCallback(
        "ask",
        base::BindRepeating(&EchoHandler::OnAsk, base::Unretained(this)));
    web_ui()->RegisterMessageCallback(
        "poke",
        base::BindRepeating(&EchoHandler::OnPoke, base::Unretained(this)));
  }
  void Disallow() { DisallowJavascript(); }

  int allowed = 0;
  int disallowed = 0;

 private:
  void OnJavascriptAllowed() override { ++allowed; }
  void OnJavascriptDisallowed() override { ++disallowed; }

  // The first argument is the callback id, so a caller must pass at least one. A second argument
  // of any value selects the rejection.
  void OnAsk(const base::Value::List& args) {
    // Comes before the answer, because both ways to settle the promise CHECK that script is
    // allowed.
    AllowJavascript();
    base::Value::Dict answer;
    answer.Set("n", static_cast<int>(args.size()));
    if (args.size() > 1) {
      RejectJavascriptCallback(args[0], answer);
    } else {
      ResolveJavascriptCallback(args[0], answer);
    }
  }
  void OnPoke(const base::Value::List& args) {
    // Without this test a poke before the first ask would hit the CHECK in CallJavascriptFunction.
    if (IsJavascriptAllowed()) {
      FireWebUIListener("tick", base::Value(7), base::Value("x"));
    }
  }
};

base::Value::List Args(std::vector<std::string> texts) {
  base::Value::List list;
  for (const std::string& text : texts) {
    list.Append(text);
  }
  return list;
}

TEST(TestWebUITest, RoutesMessagesAndRecordsScriptCalls) {
  TestWebUI web_ui;
  auto owned = std::make_unique<EchoHandler>();
  // Taken before the move, since ownership passes to the WebUI while the test still reads the
  // counters.
  EchoHandler* handler = owned.get();
  web_ui.AddMessageHandler(std::move(owned));
  EXPECT_EQ(handler->web_ui(), &web_ui);
  ASSERT_EQ(web_ui.GetHandlersForTesting()->size(), 1u);

  // Before any request, no script is called.
  web_ui.HandleReceivedMessage("poke", {});
  EXPECT_TRUE(web_ui.call_data().empty());

  web_ui.HandleReceivedMessage("ask", Args({"cb1"}));
  web_ui.HandleReceivedMessage("ask", Args({"cb2", "extra"}));
  web_ui.HandleReceivedMessage("poke", {});
  // Two asks count once: the second finds script already allowed and skips the hook.
  EXPECT_EQ(handler->allowed, 1);
  ASSERT_EQ(web_ui.call_data().size(), 3u);
  const TestWebUI::CallData& resolve = *web_ui.call_data()[0];
  EXPECT_EQ(resolve.function_name(), "cr.webUIResponse");
  EXPECT_EQ(*resolve.arg1(), "cb1");
  EXPECT_EQ(*resolve.arg2(), true);
  // One argument was sent, so n is 1. The response has exactly three arguments (id, success,
  // answer), which leaves arg4 null.
  EXPECT_EQ(*resolve.arg3(), base::Value::Dict().Set("n", 1));
  EXPECT_EQ(resolve.arg4(), nullptr);
  // The ask with "extra" had two arguments and was rejected.
  EXPECT_EQ(*web_ui.call_data()[1]->arg2(), false);
  const TestWebUI::CallData& event = *web_ui.call_data()[2];
  EXPECT_EQ(event.function_name(), "cr.webUIListenerCallback");
  EXPECT_EQ(*event.arg1(), "tick");
  EXPECT_EQ(*event.arg2(), 7);
  EXPECT_EQ(*event.arg3(), "x");

  // A reload disallows once; events stop until the next request.
  web_ui.ClearTrackedCalls();
  web_ui.DisallowJavascriptOnAllHandlers();
  web_ui.DisallowJavascriptOnAllHandlers();
  // The second disallow returns early, as script was already off.
  EXPECT_EQ(handler->disallowed, 1);
  web_ui.HandleReceivedMessage("poke", {});
  EXPECT_TRUE(web_ui.call_data().empty());
  web_ui.HandleReceivedMessage("ask", Args({"cb3"}));
  // After a disallow the next ask allows script afresh, so the hook runs a second time.
  EXPECT_EQ(handler->allowed, 2);
}

TEST(TestWebUITest, UnknownMessageIsLoggedAndDropped) {
  TestWebUI web_ui;
  web_ui.AddMessageHandler(std::make_unique<EchoHandler>());
  base::test::ScopedLogCapture log;
  web_ui.HandleReceivedMessage("nobody", {});
  EXPECT_TRUE(log.Contains("Unhandled WebUI message nobody"));
  EXPECT_TRUE(web_ui.call_data().empty());
}

TEST(WebUIDataSourceTest, LocalizedStringsFillPlaceholders) {
  l10n_util::AddLocalizedStringResource(900001, u"Hello $1, $2 and $$3");
  l10n_util::AddLocalizedStringResource(900002, u"Plain");
  auto source = WebUIDataSource::Create("settings");
  EXPECT_EQ(source->GetSource(), "settings");
  const webui::LocalizedString rows[] = {{"plain", 900002}};
  source->AddLocalizedStrings(rows);
  // $1 becomes "a" and $2 the Devanagari letter, while the doubled dollar is an escape: $$3 gives
  // a literal $3 and takes no substitution.
  source->AddString("filled",
                    l10n_util::GetStringFUTF16(900001, u"a", u"\u0905"));
  source->AddString("one", l10n_util::GetStringFUTF8(900001, u"a"));
  source->AddBoolean("flag", true);
  source->AddInteger("count", 3);
  // A reference to the live dictionary, so the "missing" entry added further down shows up through
  // it.
  const base::Value::Dict& strings = source->GetLocalizedStrings();
  EXPECT_EQ(*strings.FindString("plain"), "Plain");
  EXPECT_EQ(*strings.FindString("filled"), "Hello a, \u0905 and $3");
  // A placeholder without a substitution stays as written.
  EXPECT_EQ(*strings.FindString("one"), "Hello a, $2 and $3");
  EXPECT_EQ(strings.FindBool("flag"), true);
  EXPECT_EQ(strings.FindInt("count"), 3);

  base::test::ScopedLogCapture log;
  // An unknown id is logged and stored as empty text, so the name exists all the same.
  source->AddLocalizedString("missing", 900003);
  EXPECT_EQ(*strings.FindString("missing"), "");
  EXPECT_TRUE(log.Contains("No localized string for message 900003"));
}

TEST(WebUIDataSourceTest, AddingIfMissingKeepsTheFirstText) {
  l10n_util::AddLocalizedStringResource(900011, u"From the pack");
  static constexpr l10n_util::LocalizedStringResource kAdded[] = {
      {900011, u"Added"},
      {900012, u"Added first"},
      {900012, u"Added second"},
  };
  // Rows are taken in order. 900011 is already present and keeps its text; 900012 is added by its
  // first row, which makes the second row a duplicate that is passed over.
  l10n_util::AddLocalizedStringResourcesIfMissing(kAdded);
  EXPECT_EQ(l10n_util::GetStringUTF16(900011), u"From the pack");
  EXPECT_EQ(l10n_util::GetStringUTF16(900012), u"Added first");
}

}  // namespace
}  // namespace content
