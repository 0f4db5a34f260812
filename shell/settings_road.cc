#include "shell/settings_road.h"

#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "base/json/json_reader.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "content/public/test/test_utils.h"
#include "shell/printing_web_ui.h"
#include "url/gurl.h"

namespace welm_shell {
namespace {

constexpr char kUsage[] =
    "usage: welm_shell settings [MESSAGE [JSON-ARGS]]\n"
    "  JSON-ARGS: the message's arguments as the page sends them, a JSON array"
    " (a request's first argument is its callback id)\n";

// What the page asks for when it loads, each with a callback id.
constexpr const char* kPageLoadRequests[] = {"getOmbrevanAccount",
                                             "getWelmCaptionModels"};

struct Message {
  std::string name;
  base::Value::List args;
};

}  // namespace

int RunSettingsRoad(const std::vector<std::string>& args,
                    Profile* profile,
                    std::ostream& out,
                    std::ostream& err) {
  if (args.size() > 2) {
    err << kUsage;
    return 2;
  }
  PrintingWebUI web_ui(&out);
  settings::SettingsUI settings_ui(profile, &web_ui);

  std::vector<Message> messages;
  if (args.empty()) {
    // The page's script numbers its callback ids the same way.
    int next_id = 1;
    for (const char* request : kPageLoadRequests) {
      messages.push_back(
          {request, base::Value::List().Append(std::string(request) + "_" +
                                               std::to_string(next_id++))});
    }
  } else {
    if (!web_ui.HasMessage(args[0])) {
      err << "welm_shell settings: unknown message \"" << args[0]
          << "\"; the page's messages are: "
          << base::JoinString(web_ui.GetMessages(), ", ") << "\n";
      return 2;
    }
    base::Value::List message_args;
    if (args.size() == 2) {
      std::optional<base::Value::List> parsed =
          base::JSONReader::ReadList(args[1]);
      if (!parsed) {
        err << "welm_shell settings: the arguments of " << args[0]
            << " must be a JSON array, not " << args[1] << "\n";
        return 2;
      }
      message_args = std::move(*parsed);
    }
    messages.push_back({args[0], std::move(message_args)});
  }

  for (Message& message : messages) {
    web_ui.ProcessWebUIMessage(GURL(), message.name, std::move(message.args));
  }
  content::RunAllTasksUntilIdle();
  out.flush();
  return 0;
}

void RunSettingsRoad(const base::CommandLine& command_line,
                     Profile* profile,
                     base::OnceCallback<void(int)> done) {
  std::move(done).Run(
      RunSettingsRoad(command_line.GetArgs(), profile, std::cout, std::cerr));
}

}  // namespace welm_shell
