/*
 * Wraps the engine's C-style interface in owning handles and flat functions over standard strings
 * and vectors. Filter lists are gathered in a FilterSet, engine_from_filter_set() uses that set up
 * to make an Engine, and the match and cosmetic calls then query the Engine. Resources arrive as
 * JSON, pass through ParseResourceList() into a ResourceStorage, and are attached to an engine
 * with use_resource_storage(). Inputs cross as borrowed adblock_str views, so the strings behind
 * them must live until the call returns. Results are copied into C++ values before the engine's
 * own buffers are freed.
 */
#include "adblock_bridge/adblock_bridge.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "adblock_engine/adblock_engine.h"
#include "adblock_engine/text_util.h"
#include "base/check.h"
#include "base/strings/string_util.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "nlohmann/json.hpp"

namespace adblock {
namespace {

// Borrows the bytes without copying them; the result is valid only as long as the text behind `s`,
// and carries its size because that text need not end in a null.
adblock_str Str(std::string_view s) {
  return {s.data(), s.size()};
}

// Texts that are not UTF-8 are taken as empty where an operation says so.
// Request texts are nearly always ASCII, which is checked eight bytes at a
// time.
std::string_view Utf8OrEmpty(std::string_view s) {
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    // memcpy reads the word without asking for alignment. The mask tests the top bit of each byte,
    // so the machine's byte order does not matter.
    uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ull)
      break;
  }
  // Finishes what the word loop left: the last zero to seven bytes, or the word that held a
  // non-ASCII byte. For 20 ASCII bytes the words cover 0 to 15 and this loop 16 to 19, so `i` ends
  // at 20 and the full check is not needed.
  while (i < s.size() && !(static_cast<unsigned char>(s[i]) & 0x80))
    ++i;
  if (i == s.size())
    return s;
  return base::IsStringUTF8(s) ? s : std::string_view();
}

// The returned views point into `texts`, which must outlive them and stay unchanged; do not pass a
// temporary whose views are used in a later statement.
std::vector<adblock_str> Strs(const std::vector<std::string>& texts) {
  std::vector<adblock_str> out;
  out.reserve(texts.size());
  for (const std::string& text : texts)
    out.push_back(Str(text));
  return out;
}

// Writes `"key":[...]`; false when a text is not UTF-8 (the JSON could not
// carry it).
template <typename Count, typename Get>
bool AppendArray(std::string_view key,
                 const adblock_cosmetics* cosmetics,
                 Count count,
                 Get get,
                 std::string& out) {
  adblock_core::AppendJsonString(key, out);
  out += ":[";
  for (size_t i = 0; i < count(cosmetics); ++i) {
    adblock_str s = get(cosmetics, i);
    std::string_view text(s.data, s.size);
    // Stopping here leaves an unclosed array in `out`, so the caller must throw the whole text
    // away on false.
    if (!base::IsStringUTF8(text))
      return false;
    if (i)
      out.push_back(',');
    adblock_core::AppendJsonString(text, out);
  }
  out.push_back(']');
  return true;
}

// Owns the texts of one parsed resource, so that the views handed to adblock_resources_add() have
// something to point at after the JSON tree is gone.
struct ParsedResource {
  std::string name;
  std::vector<std::string> aliases;
  bool is_template = false;
  std::string mime;
  std::string content;
  std::vector<std::string> dependencies;
  uint8_t permission = 0;
};

// On false, `out` may already hold the items before the bad one. ParseResourceList() then gives up
// the whole list, so the partial result is not used.
bool StringList(const nlohmann::json& value, std::vector<std::string>& out) {
  if (!value.is_array())
    return false;
  for (const nlohmann::json& item : value) {
    if (!item.is_string())
      return false;
    out.push_back(item.get<std::string>());
  }
  return true;
}

// The resource list; empty when the text is not such an array or any element is
// malformed.
std::vector<ParsedResource> ParseResourceList(const std::string& text) {
  // With exceptions off, malformed text yields a discarded value, which is not an array either;
  // the next check therefore covers both bad syntax and a wrong top-level type.
  nlohmann::json list =
      nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array())
    return {};
  std::vector<ParsedResource> out;
  for (const nlohmann::json& item : list) {
    if (!item.is_object())
      return {};
    auto name = item.find("name");
    auto kind = item.find("kind");
    auto content = item.find("content");
    // For "kind" only presence is tested here, because it may be a string or an object; its shape
    // is settled below.
    if (name == item.end() || !name->is_string() || kind == item.end() ||
        content == item.end() || !content->is_string()) {
      return {};
    }
    ParsedResource r;
    r.name = name->get<std::string>();
    r.content = content->get<std::string>();
    // Two shapes are accepted: the string "template", or an object whose single key is "mime" with
    // a string value. A second key makes the size 2 and refuses the list. contains() has to come
    // before the lookup, since operator[] on a const object requires the key to exist.
    if (kind->is_string() && kind->get<std::string>() == "template") {
      r.is_template = true;
    } else if (kind->is_object() && kind->size() == 1 &&
               kind->contains("mime") && (*kind)["mime"].is_string()) {
      r.mime = (*kind)["mime"].get<std::string>();
    } else {
      return {};
    }
    // A missing "aliases" leaves the vector empty, but one that is present must be an array of
    // strings; even null refuses the list.
    if (auto aliases = item.find("aliases");
        aliases != item.end() && !StringList(*aliases, r.aliases))
      return {};
    if (auto deps = item.find("dependencies");
        deps != item.end() && !StringList(*deps, r.dependencies)) {
      return {};
    }
    // The range is checked on the JSON number before narrowing: 256 would otherwise wrap to 0 in a
    // uint8_t. A missing key keeps the default 0.
    if (auto permission = item.find("permission"); permission != item.end()) {
      if (!permission->is_number_integer() || *permission < 0 ||
          *permission > 255)
        return {};
      r.permission = static_cast<uint8_t>(permission->get<int>());
    }
    out.push_back(std::move(r));
  }
  return out;
}

// The callback that set_domain_resolver() installs. It looks up a copy of the host, but what it
// returns are offsets, which hold equally for the caller's own buffer.
adblock_domain_range ResolveForEngine(const char* host, size_t host_len) {
  DomainRange range = RegistrableDomainResolver(std::string(host, host_len));
  return {range.start, range.end};
}

}  // namespace

// Takes ownership of `raw`, which must not be null.
FilterSet::FilterSet(adblock_filter_set* raw) : raw_(raw) {
  CHECK(raw_);
}
FilterSet::~FilterSet() {
  // Null after Release(), when the set belongs to the engine compiler and must not be freed here.
  if (raw_)
    adblock_filter_set_free(raw_);
}
adblock_filter_set* FilterSet::Release() {
  return std::exchange(raw_, nullptr);
}
std::vector<std::pair<std::string, size_t>> FilterSet::DroppedLines() const {
  std::vector<std::pair<std::string, size_t>> out;
  for (size_t i = 0; i < adblock_filter_set_dropped_reasons(raw_); ++i) {
    adblock_str reason = adblock_filter_set_dropped_reason(raw_, i);
    out.emplace_back(std::string(reason.data, reason.size),
                     adblock_filter_set_dropped_lines(raw_, i));
  }
  return out;
}

// Takes ownership. The pointer is const and there is no way to release it, so the destructor needs
// no null check.
Engine::Engine(adblock_engine* raw) : raw_(raw) {
  CHECK(raw_);
}
Engine::~Engine() {
  adblock_engine_free(raw_);
}

ResourceStorage::ResourceStorage(adblock_resources* raw) : raw_(raw) {
  CHECK(raw_);
}
// Gives up this handle's reference only; an engine that was given the store keeps its own and goes
// on using it.
ResourceStorage::~ResourceStorage() {
  adblock_resources_free(raw_);
}
size_t ResourceStorage::size() const {
  return adblock_resources_count(raw_);
}

std::unique_ptr<FilterSet> new_filter_set() {
  return std::make_unique<FilterSet>(
      adblock_filter_set_new(/*keep_filter_text=*/false));
}

std::unique_ptr<FilterSet> new_filter_set_keeping_filter_texts() {
  return std::make_unique<FilterSet>(
      adblock_filter_set_new(/*keep_filter_text=*/true));
}

bool add_filter_list_with_permissions(FilterSet& set,
                                      const std::vector<uint8_t>& list,
                                      uint8_t permission) {
  // Only the pointer type changes; the bytes are read where they lie and must stay in place during
  // the call.
  adblock_str text{reinterpret_cast<const char*>(list.data()), list.size()};
  return adblock_filter_set_add_list(set.raw(), text, permission);
}

bool add_filter_list_with_permissions(FilterSet& set,
                                      std::string_view list,
                                      uint8_t permission) {
  return adblock_filter_set_add_list(set.raw(), {list.data(), list.size()},
                                     permission);
}

// Consumes the set: the caller's pointer is moved from, Release() hands the raw set to the
// compiler, and the emptied wrapper is destroyed on return without freeing anything.
std::unique_ptr<Engine> engine_from_filter_set(std::unique_ptr<FilterSet> set) {
  CHECK(set);
  return std::make_unique<Engine>(
      adblock_engine_from_filter_set(set->Release()));
}

std::unique_ptr<Engine> new_engine() {
  return std::make_unique<Engine>(adblock_engine_new());
}

std::vector<uint8_t> serialize(const Engine& engine) {
  uint8_t* data = nullptr;
  size_t size = 0;
  adblock_engine_serialize(engine.raw(), &data, &size);
  // The buffer belongs to the engine's allocator, so it is copied first and then given back
  // through adblock_bytes_free(), not delete or free().
  std::vector<uint8_t> out(data, data + size);
  adblock_bytes_free(data);
  return out;
}

bool deserialize(Engine& engine, const std::vector<uint8_t>& data) {
  return adblock_engine_deserialize(engine.raw(), data.data(), data.size());
}

std::unique_ptr<ResourceStorage> new_resource_storage(
    const std::string& resources) {
  auto storage = std::make_unique<ResourceStorage>(adblock_resources_new());
  // Bad input yields an empty store rather than null, so callers can use the result without a null
  // check. The same happens when ParseResourceList() refuses the list.
  if (!base::IsStringUTF8(resources))
    return storage;
  for (const ParsedResource& r : ParseResourceList(resources)) {
    // These arrays and the strings in `r` must stay alive until adblock_resources_add() returns,
    // because `resource` holds only pointers to them.
    std::vector<adblock_str> aliases = Strs(r.aliases);
    std::vector<adblock_str> dependencies = Strs(r.dependencies);
    adblock_resource resource{};
    resource.name = Str(r.name);
    resource.aliases = aliases.data();
    resource.alias_count = aliases.size();
    resource.is_template = r.is_template;
    resource.mime = Str(r.mime);
    resource.content_base64 = Str(r.content);
    resource.dependencies = dependencies.data();
    resource.dependency_count = dependencies.size();
    resource.permission = r.permission;
    adblock_resources_add(storage->raw(),
                          &resource);  // a refused resource is skipped
  }
  return storage;
}

void use_resource_storage(Engine& engine, const ResourceStorage& storage) {
  adblock_engine_use_resources(engine.raw(), storage.raw());
}

namespace {

// Shared by both public match calls. `third_party` is 1 or 0 when the caller has decided the
// party, and -1 to leave it to the engine. Each text that is not UTF-8 is replaced by an empty one
// and the check still runs.
EngineMatch Match(const Engine& engine,
                  std::string_view url,
                  std::string_view hostname,
                  std::string_view source_hostname,
                  std::string_view request_type,
                  int third_party,
                  std::string_view method) {
  adblock_request request{Str(Utf8OrEmpty(url)),
                          Str(Utf8OrEmpty(hostname)),
                          Str(Utf8OrEmpty(source_hostname)),
                          Str(Utf8OrEmpty(request_type)),
                          third_party,
                          Str(Utf8OrEmpty(method))};
  adblock_match result;
  adblock_engine_match(engine.raw(), &request, &result);
  EngineMatch match;
  match.matched = result.matched;
  match.important = result.important;
  match.has_exception = result.has_exception;
  // The redirect is read only when the flag is set; otherwise `match.redirect` keeps its defaults,
  // no value and an empty text.
  if (result.has_redirect) {
    match.redirect.has_value = true;
    match.redirect.value = result.redirect;
  }
  match.filter = result.filter;
  match.exception_filter = result.exception_filter;
  // Comes after the copies above, since it releases what `result` holds.
  adblock_match_clear(&result);
  return match;
}

}  // namespace

EngineMatch matches(const Engine& engine,
                    const std::string& url,
                    const std::string& hostname,
                    const std::string& source_hostname,
                    const std::string& request_type,
                    bool third_party,
                    const std::string& method) {
  return Match(engine, url, hostname, source_hostname, request_type,
               third_party ? 1 : 0, method);
}

EngineMatch matches_deciding_party(const Engine& engine,
                                   std::string_view url,
                                   std::string_view hostname,
                                   std::string_view source_hostname,
                                   std::string_view request_type,
                                   std::string_view method) {
  DCHECK(!hostname.empty() && !source_hostname.empty());
  return Match(engine, url, hostname, source_hostname, request_type, -1,
               method);
}

std::string url_cosmetic_resources(const Engine& engine,
                                   const std::string& url) {
  adblock_cosmetics* cosmetics = adblock_engine_url_cosmetic_resources(
      engine.raw(), Str(Utf8OrEmpty(url)));
  std::string out = "{";
  // Once `ok` is false the && skips the remaining arrays, while the commas and later keys are
  // still appended. That broken text does no harm because the final return drops it, and running
  // on keeps a single exit where `cosmetics` is freed.
  bool ok = AppendArray("hide_selectors", cosmetics,
                        adblock_cosmetics_hide_selector_count,
                        adblock_cosmetics_hide_selector, out);
  out.push_back(',');
  ok = ok && AppendArray("procedural_actions", cosmetics,
                         adblock_cosmetics_procedural_count,
                         adblock_cosmetics_procedural, out);
  out.push_back(',');
  ok = ok &&
       AppendArray("exceptions", cosmetics, adblock_cosmetics_exception_count,
                   adblock_cosmetics_exception, out);
  // A view into `cosmetics`, so it has to be appended before the free below.
  adblock_str script = adblock_cosmetics_injected_script(cosmetics);
  std::string_view script_text(script.data, script.size);
  ok = ok && base::IsStringUTF8(script_text);
  out += ",\"injected_script\":";
  adblock_core::AppendJsonString(script_text, out);
  out += ",\"generichide\":";
  out += adblock_cosmetics_generichide(cosmetics) ? "true" : "false";
  out += "}";
  adblock_cosmetics_free(cosmetics);
  // An empty string means that some text was not UTF-8; a page with no cosmetic rules still gets
  // an object with empty arrays.
  return ok ? out : std::string();
}

std::vector<std::string> hidden_class_id_selectors(
    const Engine& engine,
    const std::vector<std::string>& classes,
    const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions) {
  // The texts go over unchecked, unlike those of Match(): replacing a bad one by an empty text
  // here would change the answer, which is empty as soon as one text is invalid.
  std::vector<adblock_str> c = Strs(classes), i = Strs(ids),
                           e = Strs(exceptions);
  adblock_string_list* list = adblock_engine_hidden_class_id_selectors(
      engine.raw(), c.data(), c.size(), i.data(), i.size(), e.data(), e.size());
  std::vector<std::string> out;
  out.reserve(adblock_string_list_size(list));
  for (size_t k = 0; k < adblock_string_list_size(list); ++k) {
    adblock_str s = adblock_string_list_get(list, k);
    out.emplace_back(s.data, s.size);
  }
  adblock_string_list_free(list);
  return out;
}

bool set_domain_resolver() {
  // Returns false when a resolver has been installed before.
  return adblock_set_domain_resolver(&ResolveForEngine);
}

// The number follows the engine's format version, so a new format gives a new string; version 3,
// say, would end it in "/3".
std::string engine_version() {
  return "welm-adblock-engine/" +
         std::to_string(adblock_engine_format_version());
}

DomainRange RegistrableDomainResolver(const std::string& host) {
  std::string domain = net::registry_controlled_domains::GetDomainAndRegistry(
      host, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  const uint32_t length = static_cast<uint32_t>(host.size());
  if (domain.empty())
    return {length, length};
  size_t position = host.rfind(domain);
  // The lookup can return a spelling that differs from the host's, for instance in letter case;
  // the whole host is then taken as the domain.
  if (position == std::string::npos)
    return {0, length};
  return {static_cast<uint32_t>(position),
          static_cast<uint32_t>(position + domain.size())};
}

}  // namespace adblock
