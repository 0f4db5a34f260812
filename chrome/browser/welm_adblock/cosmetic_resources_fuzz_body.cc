/*
 * Runs one fuzz input through the ad-block engine's two cosmetic calls and aborts when an answer
 * breaks its format. The input is cut at NUL bytes into a document URL and three lists of names.
 * An http or https URL goes to url_cosmetic_resources(), whose JSON is checked key by key; the
 * names go to hidden_class_id_selectors() whatever the URL was. Inputs share one engine, built on
 * first use from a small fixed list.
 */
#include "chrome/browser/welm_adblock/cosmetic_resources_fuzz_body.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adblock_bridge/adblock_bridge.h"
#include "base/json/json_reader.h"
#include "base/strings/utf_string_conversion_utils.h"
#include "base/values.h"
#include "url/gurl.h"

namespace welm_adblock {
namespace {

constexpr char kList[] =
    "##.ad\n###banner\n##.promo > a\nnews.example##.sponsored\n"
    "news.example#@#.ad\n~shop.example##div[data-ad=\"1\"]\n"
    "news.example##+js(set-constant, a.b, 1)\n##+js(set-constant, x, '\\,')\n"
    "news.example#?#div:has-text(ad)\n@@||quiet.example^$generichide\n";
constexpr char kResources[] =
    R"([{"name":"set-constant.js","aliases":["set-constant"],"kind":"template",)"
    R"("content":"KGZ1bmN0aW9uKCl7IHZhciBhID0gJ3t7MX19JzsgfSkoKTs="}])";

// Compiling once keeps every further input cheap. The released engine is never deleted, so no
// destructor runs at exit, and the static pointer keeps it reachable.
const adblock::Engine& FuzzEngine() {
  static const adblock::Engine* const engine = [] {
    std::unique_ptr<adblock::FilterSet> set = adblock::new_filter_set();
    const std::string_view list = kList;
    adblock::add_filter_list_with_permissions(
        *set, std::vector<uint8_t>(list.begin(), list.end()), 0);
    std::unique_ptr<adblock::Engine> made =
        adblock::engine_from_filter_set(std::move(set));
    adblock::use_resource_storage(*made,
                                  *adblock::new_resource_storage(kResources));
    return made.release();
  }();
  return *engine;
}

// Aborts in every build type, where a DCHECK could be compiled out, so the fuzzer and the unit
// test both see a broken answer as a crash.
void Require(bool condition) {
  if (!condition)
    std::abort();
}

// Empty lines inside the text count, but a final line break adds no name: "a\n\nb" gives "a", ""
// and "b", while "a\n" gives just "a".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
  }
  return lines;
}

// Well-formed UTF-8, noncharacters included (base::IsStringUTF8 refuses
// those, the engine does not).
bool IsWellFormedUtf8(const std::string& text) {
  // ReadUnicodeCharacter() leaves `i` on the last byte of the character and ++i steps past it: a
  // four-byte character at 0 moves `i` to 3, then 4.
  for (size_t i = 0; i < text.size(); ++i) {
    base_icu::UChar32 code_point;
    if (!base::ReadUnicodeCharacter(text.data(), text.size(), &i, &code_point))
      return false;
  }
  return true;
}

bool AllUtf8(const std::vector<std::string>& texts) {
  return std::all_of(texts.begin(), texts.end(), IsWellFormedUtf8);
}

}  // namespace

void FuzzCosmeticResourcesMessages(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view parts[4];
  // Parts the input does not reach stay empty, and whatever follows a fourth NUL is ignored.
  for (std::string_view& part : parts) {
    size_t end = input.find('\0');
    part = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view()
                                          : input.substr(end + 1);
  }
  const adblock::Engine& engine = FuzzEngine();

  // The document's answer, as the host and the service make it: only http and
  // https documents reach the engine, whose text is one JSON object.
  const GURL url{std::string(parts[0])};
  if (url.is_valid() && url.SchemeIsHTTPOrHTTPS()) {
    const std::string text = adblock::url_cosmetic_resources(engine, url.spec());
    std::optional<base::Value::Dict> dict =
        base::JSONReader::ReadDict(text, base::JSON_PARSE_RFC, 200);
    Require(dict.has_value());
    for (const char* key : {"hide_selectors", "procedural_actions",
                            "exceptions"}) {
      const base::Value::List* list = dict->FindList(key);
      Require(list != nullptr);
      for (const base::Value& item : *list)
        Require(item.is_string());
    }
    Require(dict->FindString("injected_script") &&
            dict->FindBool("generichide").has_value());
  }

  // Names the page's collector reported: answered only when every text is
  // UTF-8, with selectors the engine holds.
  const std::vector<std::string> classes = Lines(parts[1]);
  const std::vector<std::string> ids = Lines(parts[2]);
  const std::vector<std::string> exceptions = Lines(parts[3]);
  const std::vector<std::string> selectors =
      adblock::hidden_class_id_selectors(engine, classes, ids, exceptions);
  // One ill-formed text voids the whole answer: a class name with a stray 0xFF byte must also
  // suppress the selectors for a valid id beside it.
  if (!AllUtf8(classes) || !AllUtf8(ids) || !AllUtf8(exceptions))
    Require(selectors.empty());
  for (const std::string& selector : selectors)
    Require(!selector.empty() && IsWellFormedUtf8(selector));
}

}  // namespace welm_adblock
