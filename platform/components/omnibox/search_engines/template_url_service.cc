/*
 * Keeps a list of owned engines and two raw pointers into it, the chosen default and the initial
 * default. Before loading, queries for the default answer with the initial one and changes are not
 * announced; Load() leads to OnLoaded(), which settles the default and tells callbacks, then
 * observers. After that, changes are announced as they happen. Keyword lookup serves both Add(),
 * which refuses duplicates, and the parsing of typed input. The extra query parameters are static
 * and shared by all instances.
 */
#include "components/omnibox/search_engines/template_url_service.h"

#include <algorithm>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "components/omnibox/browser/autocomplete_input.h"

namespace {

// Allocated on first use and never deleted, so no destructor runs at process exit. The reference
// lets the testing setter assign through it.
std::string& ExtraParams() {
  static std::string* params = new std::string();
  return *params;
}

// 0x3000 is the ideographic space, so a keyword followed by it is recognised too.
bool IsWhitespace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000;
}

}  // namespace

TemplateURLService::TemplateURLService()
    : search_terms_data_(std::make_unique<SearchTermsData>()),
      load_asynchronously_(false) {}

TemplateURLService::TemplateURLService(
    std::unique_ptr<SearchTermsData> search_terms_data)
    : search_terms_data_(std::move(search_terms_data)),
      load_asynchronously_(true) {}

TemplateURLService::~TemplateURLService() = default;

void TemplateURLService::Load() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Tests the start of loading, not its end, so a second call while the task is pending does not
  // post another one.
  if (load_started_) {
    return;
  }
  load_started_ = true;
  if (!load_asynchronously_) {
    OnLoaded();
    return;
  }
  // The weak pointer turns the task into a no-op if the service is destroyed or shut down before
  // it runs.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&TemplateURLService::OnLoaded,
                                weak_ptr_factory_.GetWeakPtr()));
}

void TemplateURLService::OnLoaded() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  loaded_ = true;
  // A choice made before loading is kept; the initial default only fills a gap.
  if (!default_) {
    default_ = initial_default_;
  }
  on_loaded_callbacks_.Notify();
  NotifyObservers();
}

base::CallbackListSubscription TemplateURLService::RegisterOnLoadedCallback(
    base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Once loaded, the callback is neither run nor stored and the subscription is empty, so callers
  // need to test loaded() first.
  return loaded_ ? base::CallbackListSubscription()
                 : on_loaded_callbacks_.Add(std::move(callback));
}

void TemplateURLService::AddObserver(TemplateURLServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void TemplateURLService::RemoveObserver(TemplateURLServiceObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

void TemplateURLService::Shutdown() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (TemplateURLServiceObserver& observer : observers_) {
    observer.OnTemplateURLServiceShuttingDown();
  }
  // Drops a load task that is still pending, so OnLoaded() cannot run after observers were told to
  // let go.
  weak_ptr_factory_.InvalidateWeakPtrs();
}

void TemplateURLService::NotifyObservers() {
  for (TemplateURLServiceObserver& observer : observers_) {
    observer.OnTemplateURLServiceChanged();
  }
}

TemplateURL* TemplateURLService::Add(
    std::unique_ptr<TemplateURL> template_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The lookup ignores ASCII case, so "A" is refused while "a" exists. A refused engine is
  // destroyed with the argument.
  if (template_url->keyword().empty() ||
      GetTemplateURLForKeyword(template_url->keyword())) {
    return nullptr;
  }
  template_urls_.push_back(std::move(template_url));
  if (loaded_) {
    NotifyObservers();
  }
  return template_urls_.back().get();
}

void TemplateURLService::Remove(const TemplateURL* template_url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Both defaults are raw pointers into template_urls_, so they are cleared before the erase below
  // destroys the engine.
  if (default_ == template_url) {
    default_ = nullptr;
  }
  if (initial_default_ == template_url) {
    initial_default_ = nullptr;
  }
  // Matches by address, not by keyword. After this the caller's pointer dangles if the engine was
  // in the list.
  std::erase_if(template_urls_,
                [&](const auto& owned) { return owned.get() == template_url; });
  if (loaded_) {
    NotifyObservers();
  }
}

const TemplateURL* TemplateURLService::GetDefaultSearchProvider() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return loaded_ ? default_ : initial_default_;
}

void TemplateURLService::SetUserSelectedDefaultSearchProvider(
    const TemplateURL* url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (default_ == url) {
    return;
  }
  default_ = url;
  if (loaded_) {
    NotifyObservers();
  }
}

TemplateURL* TemplateURLService::GetTemplateURLForKeyword(
    const std::u16string& keyword) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const auto& template_url : template_urls_) {
    // Only ASCII letters are folded; other characters have to match exactly.
    if (base::EqualsCaseInsensitiveASCII(template_url->keyword(), keyword)) {
      return template_url.get();
    }
  }
  return nullptr;
}

const TemplateURL* TemplateURLService::GetSubstitutingTemplateURLForInput(
    AutocompleteInput* input) {
  const std::u16string& text = input->text();
  // For "W  namaste dosto", start is 0, end is 1 and rest becomes 3, which leaves "namaste dosto".
  size_t start = 0;
  while (start < text.size() && IsWhitespace(text[start])) {
    ++start;
  }
  size_t end = start;
  while (end < text.size() && !IsWhitespace(text[end])) {
    ++end;
  }
  // Rejects text without a word, and a word that runs to the end: "w" gives end 1, equal to its
  // size. "w " passes and leaves an empty query.
  if (end == start || end == text.size()) {
    return nullptr;
  }
  const TemplateURL* template_url =
      GetTemplateURLForKeyword(text.substr(start, end - start));
  if (!template_url) {
    return nullptr;
  }
  size_t rest = end;
  while (rest < text.size() && IsWhitespace(text[rest])) {
    ++rest;
  }
  // The input is changed only here, after the last null return, so a failed match leaves it as it
  // was.
  input->UpdateText(text.substr(rest), metrics::OmniboxInputType::QUERY);
  return template_url;
}

// static
std::string TemplateURLService::GetExtraSearchQueryParams() {
  // A non-empty override wins over the switch. The second test keeps ForCurrentProcess() from
  // being called before the command line is set up.
  if (!ExtraParams().empty() ||
      !base::CommandLine::InitializedForCurrentProcess()) {
    return ExtraParams();
  }
  return base::CommandLine::ForCurrentProcess()->GetSwitchValueASCII(
      "extra-search-query-params");
}

// static
void TemplateURLService::SetExtraSearchQueryParamsForTesting(
    const std::string& params) {
  ExtraParams() = params;
}
