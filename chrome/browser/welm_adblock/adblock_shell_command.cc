/*
 * Turns a shell command, or a list of requests from other code, into ad-blocking decisions, and
 * words them as text, JSON lines or structs. The command and DecidingFilters each build an Engines
 * object, which reads the bundle and compiles the main engine on first demand and keeps the
 * outcome, good or bad, while it lives. A single URL goes through Check to PrintDecision; the
 * batch form parses line by line, picks an engine for the request and writes what Check says as
 * JSON. DecidingFilters calls MatchRequest directly and maps redirect URLs back to resource names.
 * Failures come back as null or nullopt, which the callers turn into an exit status or empty
 * fields.
 */
#include "chrome/browser/welm_adblock/adblock_shell_command.h"

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adblock_bridge/adblock_bridge.h"
#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/path_service.h"
#include "base/strings/string_util.h"
#include "base/values.h"
#include "chrome/browser/welm_adblock/filter_list_bundle.h"
#include "chrome/browser/welm_adblock/welm_adblock_service.h"
#include "chrome/common/terminal_text/terminal_text.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace welm_adblock {
namespace {

// Lists come from the list server or the user's files: their filters, names
// and options are outside text.
using welm::EscapeForTerminal;

constexpr char kUsage[] =
    "usage: welm_shell adblock check URL [--source=URL] [--type=T] "
    "[--bundle=FILE] [--list=FILE]...\n"
    "       welm_shell adblock check --requests=FILE [--bundle=FILE] "
    "[--list=FILE]...\n";
constexpr char kDefaultType[] = "other";
// Neither the switches nor the request lines carry a method, so checks are made as GET.
constexpr char kMethod[] = "GET";
// Lists the user names get the permission the service gives its extra list.
constexpr uint8_t kUserListPermission = 1;

// Copies the bytes unchanged, so text that is not UTF-8 reaches the engine as it is and can be
// refused there.
std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Every value of a repeatable switch, in order (the switch map keeps only the
// last).
std::vector<base::FilePath> SwitchPaths(const base::CommandLine& command_line,
                                        std::string_view name) {
  // The "=" is part of the prefix, so "--lists=x" or a bare "--list" is passed over.
  // "--list=a.txt" loses its first 7 characters and gives "a.txt"; "--list=" gives an empty path,
  // which still counts as a list.
  const std::string prefix = "--" + std::string(name) + "=";
  std::vector<base::FilePath> paths;
  const base::CommandLine::StringVector& argv = command_line.argv();
  // Index 0 is the program's name, and what follows a lone "--" is an argument even when it looks
  // like a switch.
  for (size_t i = 1; i < argv.size() && argv[i] != "--"; ++i) {
    if (base::StartsWith(argv[i], prefix))
      paths.emplace_back(argv[i].substr(prefix.size()));
  }
  return paths;
}

// The engines a run checks against, each made on first use.
class Engines {
 public:
  Engines(base::FilePath bundle_path,
          std::vector<base::FilePath> lists,
          std::ostream& err)
      : bundle_path_(std::move(bundle_path)),
        lists_(std::move(lists)),
        err_(err) {}

  // The engine of the list files, or else of the bundle; null, after an error
  // line, when it cannot be made.
  const adblock::Engine* Base() {
    // The flag, not a null base_, says whether the work was done. A failed attempt is thus not
    // repeated, and a batch of 100 requests without a bundle prints the reason once.
    if (!base_tried_) {
      base_tried_ = true;
      base_ = lists_.empty() ? FromBundle() : FromListFiles();
    }
    // Engines keeps ownership: the pointer is good only while this object lives.
    return base_.get();
  }

  // The bundle read, or null when there is none that parses.
  const FilterListBundle* bundle() { return Bundle(); }

  // An engine of `filters` alone, with the bundle's resources; null, with
  // `error` set, for a filter that holds a line break.
  std::unique_ptr<adblock::Engine> FromFilters(
      const std::vector<std::string>& filters,
      std::string& error) {
    std::string text;
    for (const std::string& filter : filters) {
      // The filters are joined into one list text with a line for each, so "||a.com^\n||b.com^"
      // would slip in as two filters.
      if (filter.find_first_of("\r\n") != std::string::npos) {
        error = "a filter holds a line break";
        return nullptr;
      }
      text += filter + "\n";
    }
    std::unique_ptr<adblock::FilterSet> set =
        adblock::new_filter_set_keeping_filter_texts();
    // The result needs no check: these texts come out of parsed JSON, whose strings are already
    // valid UTF-8.
    adblock::add_filter_list_with_permissions(*set, Bytes(text),
                                              kUserListPermission);
    return Finish(std::move(set));
  }

 private:
  // Reads and parses at most once, whatever the result. FromBundle, Finish and bundle() share the
  // outcome, so the resources and the lists come from the same read.
  const FilterListBundle* Bundle() {
    if (!bundle_read_) {
      bundle_read_ = true;
      std::string archive;
      if (!bundle_path_.empty()) {
        // A read that fails on the size limit can leave the first part of the file in the string;
        // clearing it keeps a cut-off archive from the parser.
        if (!base::ReadFileToStringWithMaxSize(bundle_path_, &archive,
                                               kMaxBundleSize)) {
          archive.clear();
        }
      } else {
        base::FilePath assets;
        if (base::PathService::Get(base::DIR_ASSETS, &assets))
          archive = ReadBuiltInBundle(assets);
      }
      // Failures above arrive here as an empty archive, so there is a single place that decides
      // whether a bundle is usable and that fills in the refusal text.
      bundle_ = ParseFilterListBundle(archive, &bundle_refusal_);
    }
    return bundle_ ? &*bundle_ : nullptr;
  }

  std::unique_ptr<adblock::Engine> FromBundle() {
    const FilterListBundle* bundle = Bundle();
    if (!bundle) {
      err_ << "welm adblock: no usable filter-list bundle"
           << (bundle_path_.empty() ? std::string(" among the assets")
                                    : " at " + bundle_path_.value())
           << (bundle_refusal_.empty() ? "" : ": " + bundle_refusal_) << "\n";
      return nullptr;
    }
    std::unique_ptr<adblock::FilterSet> set =
        adblock::new_filter_set_keeping_filter_texts();
    // One list in a bad encoding costs only that list. This differs from FromListFiles, where a
    // bad file means no engine.
    for (const FilterList& list : bundle->lists) {
      if (!adblock::add_filter_list_with_permissions(*set, list.text,
                                                     list.permission)) {
        err_ << "welm adblock: list " << EscapeForTerminal(list.name)
             << " is not valid UTF-8, skipped\n";
      }
    }
    return Finish(std::move(set));
  }

  // Stops at the first file that cannot be read or is not UTF-8, so a decision is not made from
  // only part of the lists the user named.
  std::unique_ptr<adblock::Engine> FromListFiles() {
    std::unique_ptr<adblock::FilterSet> set =
        adblock::new_filter_set_keeping_filter_texts();
    for (const base::FilePath& path : lists_) {
      std::string text;
      if (!base::ReadFileToString(path, &text)) {
        err_ << "welm adblock: cannot read the list " << path.value() << "\n";
        return nullptr;
      }
      if (!adblock::add_filter_list_with_permissions(*set, Bytes(text),
                                                     kUserListPermission)) {
        err_ << "welm adblock: the list " << path.value()
             << " is not valid UTF-8\n";
        return nullptr;
      }
    }
    // Must come before Finish, which takes the set away.
    ReportDroppedLines(*set);
    return Finish(std::move(set));
  }

  // What the engine left out of the user's lists, and why.
  void ReportDroppedLines(const adblock::FilterSet& set) {
    const std::vector<std::pair<std::string, size_t>> dropped =
        set.DroppedLines();
    // Counts come grouped by reason. One "#%# rule" and two "option $csp" make the heading say 3
    // lines, with a row for each reason; a total of zero prints nothing.
    size_t total = 0;
    for (const auto& [reason, count] : dropped)
      total += count;
    if (!total)
      return;
    err_ << "welm adblock: " << total << (total == 1 ? " line" : " lines")
         << " dropped from the lists:\n";
    for (const auto& [reason, count] : dropped)
      err_ << "  " << count << " " << EscapeForTerminal(reason) << "\n";
  }

  // The last step of each way to make an engine: consumes the set, compiles it and attaches the
  // bundle's resources. It reads the bundle even when the filters come from elsewhere. Without a
  // usable bundle the engine is returned with no resources and no error line, so filters given by
  // the user still work.
  std::unique_ptr<adblock::Engine> Finish(
      std::unique_ptr<adblock::FilterSet> set) {
    std::unique_ptr<adblock::Engine> engine =
        adblock::engine_from_filter_set(std::move(set));
    if (const FilterListBundle* bundle = Bundle()) {
      std::unique_ptr<adblock::ResourceStorage> storage =
          adblock::new_resource_storage(bundle->resources);
      adblock::use_resource_storage(*engine, *storage);
    }
    return engine;
  }

  // Empty stands for the built-in bundle among the assets.
  const base::FilePath bundle_path_;
  const std::vector<base::FilePath> lists_;
  // Held by reference, so the stream must outlive this object.
  std::ostream& err_;
  bool bundle_read_ = false;
  std::optional<FilterListBundle> bundle_;
  // Why the parser refused the bundle; FromBundle adds it to its error line when it is not empty.
  std::string bundle_refusal_;
  bool base_tried_ = false;
  std::unique_ptr<adblock::Engine> base_;
};

// The decision, or an error text for a URL that cannot be checked.
std::optional<adblock::EngineMatch> Check(const adblock::Engine& engine,
                                          const std::string& url_text,
                                          const std::string& source_text,
                                          const std::string& type,
                                          std::string& error) {
  const GURL url(url_text);
  // There is no page to resolve against, so text that is not a full URL is refused rather than
  // completed.
  if (!url.is_valid()) {
    error = "not a valid URL: " + url_text;
    return std::nullopt;
  }
  // With no source this stays a default origin, which is opaque and the same as no site's. An
  // empty source text counts as none.
  url::Origin initiator;
  if (!source_text.empty()) {
    const GURL source(source_text);
    if (!source.is_valid()) {
      error = "not a valid source URL: " + source_text;
      return std::nullopt;
    }
    initiator = url::Origin::Create(source);
  }
  return MatchRequest(engine, url, initiator,
                      type.empty() ? kDefaultType : type, kMethod);
}

void PrintDecision(const adblock::EngineMatch& match, std::ostream& out) {
  if (match.matched) {
    out << (match.redirect.has_value ? "redirected" : "blocked")
        << (match.important ? " (important)" : "") << " by "
        << EscapeForTerminal(match.filter) << "\n";
    if (match.redirect.has_value)
      out << "  to " << EscapeForTerminal(match.redirect.value) << "\n";
  } else if (match.has_exception) {
    out << "allowed by " << EscapeForTerminal(match.exception_filter)
        << " over " << EscapeForTerminal(match.filter) << "\n";
  } else {
    out << "not matched\n";
  }
}

// Sets the same six keys for each decision, with null where there is no redirect or filter, so a
// reader need not tell a missing key from an empty answer.
base::Value::Dict DecisionValue(const adblock::EngineMatch& match) {
  auto text_or_null = [](const std::string& text) {
    return text.empty() ? base::Value() : base::Value(text);
  };
  base::Value::Dict dict;
  dict.Set("matched", match.matched);
  dict.Set("important", match.important);
  dict.Set("exception", match.has_exception);
  dict.Set("redirect", match.redirect.has_value
                           ? base::Value(match.redirect.value)
                           : base::Value());
  dict.Set("filter", text_or_null(match.filter));
  dict.Set("exceptionFilter", text_or_null(match.exception_filter));
  return dict;
}

// The writer's default form has no line breaks and escapes those inside strings, which keeps each
// object on a line of its own. Escaping for the terminal is done on the finished JSON.
void PrintJsonLine(base::Value::Dict dict, std::ostream& out) {
  std::string json;
  base::JSONWriter::Write(base::Value(std::move(dict)), &json);
  out << welm::EscapeJsonForTerminal(json) << "\n";
}

// One JSON line per request line; an unusable line gets an error line and the
// run goes on. 1 when any line failed.
int RunBatch(const base::FilePath& path,
             Engines& engines,
             std::ostream& out,
             std::ostream& err) {
  std::string text;
  if (!base::ReadFileToString(path, &text)) {
    err << "welm adblock: cannot read the requests " << path.value() << "\n";
    return 1;
  }
  int status = 0;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (base::TrimWhitespaceASCII(line, base::TRIM_ALL).empty())
      continue;
    base::Value::Dict result;
    result.Set("line", number);
    std::string error;
    std::optional<base::Value::Dict> request = base::JSONReader::ReadDict(line);
    // These pointers look into `request` and are valid only as long as it is. FindString gives
    // null for a missing "url" and for one of another type, while Find returns a value of whatever
    // type, so that a wrong type can be reported.
    const std::string* url = request ? request->FindString("url") : nullptr;
    const base::Value* source = request ? request->Find("sourceUrl") : nullptr;
    const base::Value* type = request ? request->Find("type") : nullptr;
    const base::Value* filters = request ? request->Find("filters") : nullptr;
    // The first fault found wins, and an empty `error` lets the later steps run. A JSON null for
    // "sourceUrl", "type" or "filters" is present with the wrong type, so it is refused, not taken
    // as left out.
    if (!request) {
      error = "not a JSON object";
    } else if (!url) {
      error = "no string \"url\"";
    } else if ((source && !source->is_string()) ||
               (type && !type->is_string())) {
      error = "\"sourceUrl\" and \"type\" must be strings";
    } else if (filters && !filters->is_list()) {
      error = "\"filters\" must be a list of strings";
    }
    std::vector<std::string> filter_texts;
    if (error.empty() && filters) {
      for (const base::Value& filter : filters->GetList()) {
        if (!filter.is_string()) {
          error = "\"filters\" must be a list of strings";
          break;
        }
        filter_texts.push_back(filter.GetString());
      }
    }
    // Owns the engine made for this request until the end of the loop pass; `engine` only points
    // to it or to the shared one.
    std::unique_ptr<adblock::Engine> own_engine;
    const adblock::Engine* engine = nullptr;
    if (error.empty()) {
      // The key's presence decides, not its content: an empty list gives an engine without filters
      // and does not fall back to the shared lists. The shared engine is asked for only here, so a
      // missing bundle fails just the requests that rely on it.
      if (filters) {
        own_engine = engines.FromFilters(filter_texts, error);
        engine = own_engine.get();
      } else if (!(engine = engines.Base())) {
        error = "no engine";
      }
    }
    std::optional<adblock::EngineMatch> match;
    if (engine) {
      match = Check(*engine, *url, source ? source->GetString() : "",
                    type ? type->GetString() : "", error);
    }
    // The URL is echoed on failed lines as well, whenever it was a string.
    if (url)
      result.Set("url", *url);
    // Without a match `error` is set, by the checks above, by FromFilters or by Check, so each
    // line carries either a decision or a reason.
    if (match) {
      result.Merge(DecisionValue(*match));
    } else {
      result.Set("error", error);
      status = 1;
    }
    PrintJsonLine(std::move(result), out);
  }
  return status;
}

}  // namespace

int RunAdblockCommand(const base::CommandLine& command_line,
                      std::ostream& out,
                      std::ostream& err) {
  const std::vector<std::string> args = command_line.GetArgs();
  const base::FilePath requests = command_line.GetSwitchValuePath("requests");
  const bool batch = !requests.empty();
  // The batch form takes "check" alone, the single form "check" and one URL. The empty test must
  // come first, since args[0] is read next. An empty "--requests=" counts as the single form.
  if (args.empty() || args[0] != "check" || args.size() != (batch ? 1u : 2u)) {
    err << kUsage;
    return 2;
  }
  // Nothing is read or compiled yet; that waits for the first request that needs it.
  Engines engines(command_line.GetSwitchValuePath("bundle"),
                  SwitchPaths(command_line, "list"), err);
  if (batch)
    return RunBatch(requests, engines, out, err);

  // Base has already printed why it failed, whereas Check below only hands back a text that has to
  // be printed here.
  const adblock::Engine* engine = engines.Base();
  if (!engine)
    return 1;
  std::string error;
  std::optional<adblock::EngineMatch> match =
      Check(*engine, args[1], command_line.GetSwitchValueASCII("source"),
            command_line.GetSwitchValueASCII("type"), error);
  if (!match) {
    err << "welm adblock: " << error << "\n";
    return 1;
  }
  PrintDecision(*match, out);
  return 0;
}

int RunAdblockCommand(const base::CommandLine& command_line) {
  return RunAdblockCommand(command_line, std::cout, std::cerr);
}

std::vector<DecidingFilter> DecidingFilters(
    std::vector<RequestToExplain> requests) {
  // Error lines end in this local stream and are dropped; the caller sees a missing bundle only as
  // empty fields.
  std::ostringstream errors;
  Engines engines(base::FilePath(), {}, errors);
  const adblock::Engine* const engine = engines.Base();
  // The engine names a redirect by its data URL; the bundle's resources say
  // whose it is.
  std::map<std::string, std::string> resource_names;
  if (const FilterListBundle* bundle = engines.bundle()) {
    // The depth limit bounds the nesting the parser accepts; resources that do not parse leave the
    // map empty, and filters are still reported.
    std::optional<base::Value> resources = base::JSONReader::Read(
        bundle->resources, base::JSON_PARSE_RFC, /*max_depth=*/8);
    if (resources && resources->is_list()) {
      for (const base::Value& resource : resources->GetList()) {
        const base::Value::Dict* dict = resource.GetIfDict();
        const std::string* name = dict ? dict->FindString("name") : nullptr;
        const std::string* mime =
            dict ? dict->FindStringByDottedPath("kind.mime") : nullptr;
        const std::string* content =
            dict ? dict->FindString("content") : nullptr;
        if (name && mime && content) {
          // The key must equal the engine's URL byte for byte: type "text/plain" with content
          // "YWJj" gives "data:text/plain;base64,YWJj". If two resources share type and content,
          // the later name stays.
          resource_names["data:" + *mime + ";base64," + *content] = *name;
        }
      }
    }
  }
  std::vector<DecidingFilter> decided;
  for (const RequestToExplain& request : requests) {
    // Added before anything can be skipped, so result i belongs to request i and both lists have
    // the same length even without an engine.
    DecidingFilter& out = decided.emplace_back();
    if (!engine) {
      continue;
    }
    const adblock::EngineMatch match = MatchRequest(
        *engine, request.url, request.initiator, request.request_type, kMethod);
    out.filter = match.filter;
    if (match.redirect.has_value) {
      const auto it = resource_names.find(match.redirect.value);
      // A URL missing from the map still gets a general wording, so a non-empty field means the
      // request was redirected.
      out.redirect_resource =
          it == resource_names.end() ? "a redirect resource" : it->second;
    }
  }
  return decided;
}

}  // namespace welm_adblock
