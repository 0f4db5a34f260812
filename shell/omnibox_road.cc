/*
 * Runs one autocomplete query without a window and prints the matches. RunOmniboxRoad checks the
 * switches, builds the query text and hands it to an OmniboxRun on the heap, which owns the
 * controller and the callback. Start and the observer call both lead to MaybeFinish, which does
 * nothing until the controller is done, then prints once and posts a task that deletes the run and
 * calls done. The current sequence must therefore go on running tasks after RunOmniboxRoad
 * returns, or done is not called.
 */
#include "shell/omnibox_road.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ptr_util.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/searchbox.h"
#include "components/omnibox/browser/xlit_paths.h"
#include "components/omnibox/search_engines/template_url_service.h"

namespace welm_shell {

namespace {

// The profile's client, with the accept-languages of --accept-languages when
// given: a switch lasts for its run, the profile keeps its own preference.
class ShellProviderClient : public ChromeAutocompleteProviderClient {
 public:
  ShellProviderClient(Profile* profile,
                      std::optional<std::string> accept_languages)
      : ChromeAutocompleteProviderClient(profile),
        accept_languages_(std::move(accept_languages)) {}

  std::string GetAcceptLanguages() const override {
    // Presence decides, not content: --accept-languages without a value gives the providers an
    // empty list, not the profile's languages.
    return accept_languages_
               ? *accept_languages_
               : ChromeAutocompleteProviderClient::GetAcceptLanguages();
  }

 private:
  const std::optional<std::string> accept_languages_;
};

// Waits for the controller to be done, prints its records and finishes.
class OmniboxRun : public AutocompleteController::Observer {
 public:
  OmniboxRun(Profile* profile,
             std::optional<std::string> accept_languages,
             base::OnceCallback<void(int)> done)
      : controller_(
            std::make_unique<ShellProviderClient>(profile,
                                                  std::move(accept_languages)),
            DefaultOmniboxProviders()),
        done_(std::move(done)) {
    controller_.AddObserver(this);
  }
  // The body runs before the members are destroyed, so controller_ still exists when the observer
  // is removed.
  ~OmniboxRun() override { controller_.RemoveObserver(this); }

  // With `keyword_mode`, the text begins with the keyword the user entered
  // keyword mode for; otherwise it is typed text, and the omnibox allows no
  // exact keyword match.
  void Start(const std::u16string& text, bool keyword_mode) {
    AutocompleteInput input(
        text,
        controller_.autocomplete_provider_client()->GetSchemeClassifier());
    input.set_allow_exact_keyword_match(keyword_mode);
    controller_.Start(input);
    // The query may already be done when the controller's Start returns, so this does not rely on
    // a later notification. If a notification during Start has finished the run, done_ is null and
    // this call returns at once; the object still exists, as its deletion is only posted.
    MaybeFinish();
  }

  // AutocompleteController::Observer:
  void OnResultChanged(AutocompleteController*, bool) override {
    MaybeFinish();
  }

 private:
  void MaybeFinish() {
    // done_ doubles as the mark of an unfinished run: it is moved into the task below, which
    // leaves it null, so a later notification neither prints again nor posts a second deletion.
    if (!controller_.done() || !done_) {
      return;
    }
    for (const searchbox::mojom::AutocompleteMatch& record :
         SearchboxHandler::CreateAutocompleteMatches(controller_.result())) {
      std::printf("%d\t%s\t%s%s\n\t-> %s\n", record.relevance,
                  base::UTF16ToUTF8(record.contents).c_str(),
                  base::UTF16ToUTF8(record.description).c_str(),
                  record.is_transliteration ? "\t(transliteration)" : "",
                  record.destination_url.spec().c_str());
    }
    if (controller_.result().empty()) {
      std::printf("no suggestions\n");
    }
    // The run owns the controller that is calling: finish after it returns.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](std::unique_ptr<OmniboxRun> run,
                          base::OnceCallback<void(int)> done) {
                         // The controller and the client made for the profile are destroyed before
                         // done runs, so the run no longer uses the profile when the caller goes
                         // on.
                         run.reset();
                         std::move(done).Run(0);
                       },
                       base::WrapUnique(this), std::move(done_)));
  }

  AutocompleteController controller_;
  base::OnceCallback<void(int)> done_;
};

}  // namespace

void RunOmniboxRoad(const base::CommandLine& command_line,
                    Profile* profile,
                    base::OnceCallback<void(int)> done) {
  std::vector<std::string> args = command_line.GetArgs();
  if (args.empty()) {
    std::fprintf(stderr,
                 "usage: welm_shell omnibox [--xlit-dir=DIR] "
                 "[--accept-languages=LIST] [--keyword=KEYWORD] TEXT\n");
    std::move(done).Run(2);
    return;
  }
  if (command_line.HasSwitch("xlit-dir")) {
    // Set before the OmniboxRun is made, since its constructor already creates the controller with
    // its providers.
    SetXlitDirectory(command_line.GetSwitchValuePath("xlit-dir"));
  }
  std::optional<std::string> accept_languages;
  if (command_line.HasSwitch("accept-languages")) {
    accept_languages = command_line.GetSwitchValueASCII("accept-languages");
  }
  // Several arguments form one query: new and delhi become "new delhi".
  std::u16string text = base::UTF8ToUTF16(base::JoinString(args, " "));
  const bool keyword_mode = command_line.HasSwitch("keyword");
  if (keyword_mode) {
    const std::u16string keyword =
        base::UTF8ToUTF16(command_line.GetSwitchValueASCII("keyword"));
    TemplateURLService* service =
        TemplateURLServiceFactory::GetForProfile(profile);
    // A missing or unknown keyword ends the road with 2 while done still belongs to this function;
    // further down it is moved into the run.
    if (keyword.empty() || !service ||
        !service->GetTemplateURLForKeyword(keyword)) {
      std::fprintf(stderr, "no search engine has the keyword \"%s\"\n",
                   base::UTF16ToUTF8(keyword).c_str());
      std::move(done).Run(2);
      return;
    }
    // As the omnibox holds it once the user has entered keyword mode: the
    // keyword, then what was typed after it.
    text = keyword + u" " + text;
  }
  // Nothing here deletes the run: the task posted by MaybeFinish takes ownership through
  // WrapUnique, so it must live on the heap.
  auto* run =
      new OmniboxRun(profile, std::move(accept_languages), std::move(done));
  run->Start(text, keyword_mode);
}

}  // namespace welm_shell
