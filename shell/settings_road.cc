/*
 * Plays the settings page's part from the command line, in one of two ways. With --pref,
 * RunPrefRequest reads and optionally sets one preference through PrefsUtil. Otherwise the
 * RunSettingsRoad that takes streams builds a SettingsUI over a PrintingWebUI, sends it one named
 * message or the default requests, and runs tasks until idle so that late answers are printed too.
 * Both ways finish synchronously, so done runs before the command-line overload returns.
 */
#include "shell/settings_road.h"

#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/extensions/api/settings_private/prefs_util.h"
#include "chrome/browser/ui/webui/settings/settings_ui.h"
#include "chrome/common/terminal_text/terminal_text.h"
#include "components/component_updater/component_updater_service.h"
#include "content/public/test/test_utils.h"
#include "shell/printing_web_ui.h"
#include "url/gurl.h"

namespace welm_shell {
namespace {

constexpr char kUsage[] =
    "usage: welm_shell settings [MESSAGE [JSON-ARGS]]\n"
    "       welm_shell settings --pref=NAME[=JSON-VALUE]\n"
    "  JSON-ARGS: the message's arguments as the page sends them, a JSON array"
    " (a request's first argument is its callback id)\n"
    "  --pref: reads (and with a value sets) a preference as the page's"
    " settings-private calls do\n";

const char* SetPrefResultName(extensions::PrefsUtil::SetPrefResult result) {
  switch (result) {
    case extensions::PrefsUtil::SetPrefResult::SUCCESS:
      return "set";
    case extensions::PrefsUtil::SetPrefResult::PREF_NOT_MODIFIABLE:
      return "refused: not a setting the page may change";
    case extensions::PrefsUtil::SetPrefResult::PREF_NOT_FOUND:
      return "refused: no such preference";
    case extensions::PrefsUtil::SetPrefResult::PREF_TYPE_MISMATCH:
      return "refused: a value of another type";
  }
  return "";
}

void PrintPref(extensions::PrefsUtil& prefs,
               const std::string& name,
               std::ostream& out) {
  // A preference that PrefsUtil does not return still gets its line and does not change the exit
  // code.
  std::optional<base::Value::Dict> pref = prefs.GetPref(name);
  out << "pref " << name << ": "
      << (pref
              ? welm::EscapeJsonForTerminal(base::WriteJson(*pref).value_or(""))
              : "not available to the page")
      << "\n";
}

void PrintComponents(std::ostream& out) {
  // Without a browser process or an updater the component line is left out altogether, which
  // differs from "no components".
  component_updater::ComponentUpdateService* cus =
      g_browser_process ? g_browser_process->component_updater() : nullptr;
  if (!cus) {
    return;
  }
  const std::vector<std::string> ids = cus->GetComponentIDs();
  out << "component updater: "
      << (ids.empty() ? "no components" : base::JoinString(ids, ", ")) << "\n";
}

// The page's settings-private access to one preference.
int RunPrefRequest(const std::string& request,
                   Profile* profile,
                   std::ostream& out,
                   std::ostream& err) {
  // Only the first equals sign splits: a.b="x=y" is the name a.b and the JSON "x=y". Without one,
  // find gives npos and substr(0, npos) takes the whole request as the name.
  const size_t equals = request.find('=');
  const std::string name = request.substr(0, equals);
  extensions::PrefsUtil prefs(profile);
  PrintPref(prefs, name, out);
  if (equals != std::string::npos) {
    std::optional<base::Value> value =
        base::JSONReader::Read(request.substr(equals + 1));
    // The current value has been printed by now, so malformed JSON leaves one pref line on out, an
    // error on err and exit code 2, with no change attempted.
    if (!value) {
      err << "welm_shell settings: the value of " << name
          << " must be JSON, not " << request.substr(equals + 1) << "\n";
      return 2;
    }
    const extensions::PrefsUtil::SetPrefResult result =
        prefs.SetPref(name, *value);
    out << "set " << name << " to " << request.substr(equals + 1) << ": "
        << SetPrefResultName(result) << "\n";
    // Tasks started by the change run first, so the second pref line shows the value after they
    // have had their effect.
    content::RunAllTasksUntilIdle();
    PrintPref(prefs, name, out);
    // A refused change returns 1 after both pref lines, without the component list.
    if (result != extensions::PrefsUtil::SetPrefResult::SUCCESS) {
      return 1;
    }
  }
  content::RunAllTasksUntilIdle();
  PrintComponents(out);
  out.flush();
  return 0;
}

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
  // Declared before settings_ui, which is given its address, so that it is destroyed after it.
  PrintingWebUI web_ui(&out);
  settings::SettingsUI settings_ui(profile, &web_ui);

  std::vector<Message> messages;
  if (args.empty()) {
    // The page's script numbers its callback ids the same way.
    int next_id = 1;
    // Gives the ids getOmbrevanAccount_1 and getWelmCaptionModels_2, which tie each printed answer
    // to its request.
    for (const char* request : kPageLoadRequests) {
      messages.push_back(
          {request, base::Value::List().Append(std::string(request) + "_" +
                                               std::to_string(next_id++))});
    }
  } else {
    // The known names are those registered while settings_ui was built, so this check has to come
    // after its construction.
    if (!web_ui.HasMessage(args[0])) {
      err << "welm_shell settings: unknown message \"" << args[0]
          << "\"; the page's messages are: "
          << base::JoinString(web_ui.GetMessages(), ", ") << "\n";
      return 2;
    }
    // Stays empty when no JSON is given: the message then goes out with no arguments, and no
    // callback id is added for it.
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

  // The messages go out back to back. An answer given inside the handler is printed at once; one
  // that needs a posted task waits for the run below.
  for (Message& message : messages) {
    web_ui.ProcessWebUIMessage(GURL(), message.name, std::move(message.args));
  }
  // Has to happen while web_ui and settings_ui are still in scope, since they receive and print
  // the late answers.
  content::RunAllTasksUntilIdle();
  out.flush();
  return 0;
}

void RunSettingsRoad(const base::CommandLine& command_line,
                     Profile* profile,
                     base::OnceCallback<void(int)> done) {
  if (command_line.HasSwitch("pref")) {
    // --pref excludes a message: a positional argument beside it, or --pref without a value, gets
    // the usage text and 2.
    if (!command_line.GetArgs().empty() ||
        command_line.GetSwitchValueASCII("pref").empty()) {
      std::cerr << kUsage;
      std::move(done).Run(2);
      return;
    }
    std::move(done).Run(RunPrefRequest(command_line.GetSwitchValueASCII("pref"),
                                       profile, std::cout, std::cerr));
    return;
  }
  std::move(done).Run(
      RunSettingsRoad(command_line.GetArgs(), profile, std::cout, std::cerr));
}

}  // namespace welm_shell
