#include "chrome/browser/ui/webui/settings/fuzz/settings_messages_fuzzer_body.h"

#include <optional>
#include <string>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "content/public/test/test_web_ui.h"
#include "url/gurl.h"

namespace settings {
namespace {

struct Message {
  const char* name;
  // Answers a promise whose callback id is the first argument.
  bool request;
};

// The page's messages that read their arguments. The download and sign-in
// messages start network work and read nothing that cancelling, removing and
// signing out do not read too.
constexpr Message kMessages[] = {
    {"getWelmCaptionModels", true},     {"getWelmCaptionChoices", true},
    {"cancelWelmCaptionModel", false},  {"removeWelmCaptionModel", false},
    {"setWelmCaptionShowIn", false},    {"setWelmCaptionTranslateTo", false},
    {"setWelmCaptionShowButton", false}, {"getOmbrevanAccount", true},
    {"ombrevanSignOut", false},
};

}  // namespace

bool SettingsMessageKeepsPromises(content::TestWebUI* web_ui,
                                  std::string_view input) {
  if (input.empty()) {
    return true;
  }
  const Message& message =
      kMessages[static_cast<unsigned char>(input[0]) % std::size(kMessages)];
  input.remove_prefix(1);
  base::Value::List args;
  if (std::optional<base::Value> value = base::JSONReader::Read(input)) {
    if (value->is_list()) {
      args = std::move(*value).TakeList();
    } else {
      args.Append(std::move(*value));
    }
  }
  web_ui->ClearTrackedCalls();
  web_ui->ProcessWebUIMessage(GURL(), message.name, args.Clone());
  size_t answers = 0;
  for (const auto& call : web_ui->call_data()) {
    if (call->function_name() != "cr.webUIResponse") {
      continue;
    }
    ++answers;
    if (!message.request || args.empty() || !call->arg1() ||
        *call->arg1() != args[0]) {
      return false;
    }
  }
  const bool has_id = !args.empty() && args[0].is_string();
  web_ui->ClearTrackedCalls();
  return answers == (message.request && has_id ? 1u : 0u);
}

}  // namespace settings
