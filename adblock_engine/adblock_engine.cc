/*
 * Bridges a plain C interface to the C++ filter core: each opaque handle is a heap-allocated
 * struct around one core value, deleted by its own free call. List text is checked for UTF-8 and
 * parsed into a filter set, an engine is built from that set, and the engine then answers request,
 * cosmetic and class or id queries. Texts come in as borrowed pointer and length pairs. Match and
 * serialise results go out as malloc copies, while the accessors lend views into the handle they
 * read. The one global here is the process-wide domain resolver.
 */
#include "adblock_engine/adblock_engine.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "adblock_engine/domain.h"
#include "adblock_engine/engine.h"
#include "adblock_engine/filter_list.h"
#include "adblock_engine/request.h"
#include "adblock_engine/resources.h"
#include "adblock_engine/serialization.h"
#include "adblock_engine/text_util.h"

struct adblock_filter_set {
  adblock_core::FilterSet set;
};

struct adblock_engine {
  adblock_core::Engine engine;
};

// Shared ownership lets this handle be freed while an engine that was given the store goes on
// using it.
struct adblock_resources {
  std::shared_ptr<adblock_core::ResourceStorage> storage;
};

// Owns the whole answer for one URL, so texts lent by the accessors die with it.
struct adblock_cosmetics {
  adblock_core::UrlCosmetics cosmetics;
};

struct adblock_string_list {
  std::vector<std::string> items;
};

namespace {

// A null pointer gives an empty view whatever its size says, so an unset field reads as empty
// text. The view borrows the caller's bytes.
std::string_view View(adblock_str s) {
  return s.data ? std::string_view(s.data, s.size) : std::string_view();
}

// Lends the string's own buffer, so the result is valid only while `s` lives unchanged. A NUL
// follows the text but is not counted in the size.
adblock_str Str(const std::string& s) {
  return {s.data(), s.size()};
}

// Past the end the data pointer is a literal, not null: with three items, index 3 gives size 0 and
// a readable NUL.
adblock_str At(const std::vector<std::string>& v, size_t index) {
  return index < v.size() ? Str(v[index]) : adblock_str{"", 0};
}

// Allocates with malloc because the release functions use std::free. The extra byte holds a NUL,
// so a 5-byte text takes 6 bytes.
char* Dup(std::string_view s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  // Callers have no way to report a failed allocation, so they rely on getting a non-null pointer.
  if (!out)
    std::abort();
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = '\0';
  return out;
}

// The texts as views, or none when any of them is not UTF-8.
std::optional<std::vector<std::string_view>> AllValidTexts(
    const adblock_str* texts,
    size_t count) {
  std::vector<std::string_view> out;
  out.reserve(count);
  // A null array counts as no texts even with a non-zero count; the result is then an empty
  // vector, which is valid, and not nullopt.
  for (size_t i = 0; texts && i < count; ++i) {
    std::string_view text = View(texts[i]);
    if (!adblock_core::IsValidUtf8(text))
      return std::nullopt;
    out.push_back(text);
  }
  return out;
}

// Null until a resolver is installed; the compare-exchange in adblock_set_domain_resolver fills it
// once and nothing here resets it.
std::atomic<adblock_domain_resolver> g_c_resolver{nullptr};

// Adapts the C callback to the core's resolver signature. It calls the loaded pointer without a
// null check, so it may be handed to the core only after the pointer is stored.
adblock_core::DomainRange CallResolver(const char* host, size_t host_len) {
  adblock_domain_range range =
      g_c_resolver.load(std::memory_order_acquire)(host, host_len);
  return {range.start, range.end};
}

}  // namespace

extern "C" {

adblock_filter_set* adblock_filter_set_new(bool keep_filter_text) {
  auto* set = new adblock_filter_set;
  set->set.keep_filter_text = keep_filter_text;
  return set;
}

bool adblock_filter_set_add_list(adblock_filter_set* set,
                                 adblock_str text,
                                 uint8_t permission) {
  std::string_view list = View(text);
  // The whole text is checked before any line is parsed, so a list with a bad byte near its end
  // adds nothing from its start either.
  if (!adblock_core::IsValidUtf8(list))
    return false;
  adblock_core::ParseFilterList(list, permission, set->set);
  return true;
}

size_t adblock_filter_set_dropped_reasons(const adblock_filter_set* set) {
  return set->set.dropped.size();
}
adblock_str adblock_filter_set_dropped_reason(const adblock_filter_set* set,
                                              size_t index) {
  if (index >= set->set.dropped.size())
    return {"", 0};
  // Counts `index` steps from the first entry, as the line count below does, so one index names
  // the same reason in both. Read the pair without adding a list in between.
  return Str(std::next(set->set.dropped.begin(), index)->first);
}
size_t adblock_filter_set_dropped_lines(const adblock_filter_set* set,
                                        size_t index) {
  if (index >= set->set.dropped.size())
    return 0;
  return std::next(set->set.dropped.begin(), index)->second;
}

void adblock_filter_set_free(adblock_filter_set* set) {
  delete set;
}

adblock_engine* adblock_engine_new(void) {
  return new adblock_engine;
}

adblock_engine* adblock_engine_from_filter_set(adblock_filter_set* set) {
  // The core filters are moved out and the emptied shell is deleted, so the caller must neither
  // use nor free `set` afterwards.
  auto* engine = new adblock_engine{adblock_core::Engine(std::move(set->set))};
  delete set;
  return engine;
}

void adblock_engine_free(adblock_engine* engine) {
  delete engine;
}

uint32_t adblock_engine_format_version(void) {
  return adblock_core::kSerializationVersion;
}

void adblock_engine_serialize(const adblock_engine* engine,
                              uint8_t** data,
                              size_t* size) {
  // The reported size is that of the serialised bytes; the NUL that Dup appends is not part of it.
  std::string bytes = engine->engine.Serialize();
  *data = reinterpret_cast<uint8_t*>(Dup(bytes));
  *size = bytes.size();
}

void adblock_bytes_free(uint8_t* data) {
  std::free(data);
}

bool adblock_engine_deserialize(adblock_engine* engine,
                                const uint8_t* data,
                                size_t size) {
  if (!data)
    return false;
  return engine->engine.Deserialize(
      std::string_view(reinterpret_cast<const char*>(data), size));
}

adblock_resources* adblock_resources_new(void) {
  return new adblock_resources{
      std::make_shared<adblock_core::ResourceStorage>()};
}

// Builds a complete resource first and hands it over in one Add, whose result tells the caller
// whether it was taken.
bool adblock_resources_add(adblock_resources* resources,
                           const adblock_resource* r) {
  adblock_core::Resource resource;
  resource.name = std::string(View(r->name));
  for (size_t i = 0; r->aliases && i < r->alias_count; ++i)
    resource.aliases.emplace_back(View(r->aliases[i]));
  resource.is_template = r->is_template;
  // For a template the media type stays empty, whatever the caller put in `mime`.
  if (!r->is_template)
    resource.mime = std::string(View(r->mime));
  resource.content_base64 = std::string(View(r->content_base64));
  for (size_t i = 0; r->dependencies && i < r->dependency_count; ++i)
    resource.dependencies.emplace_back(View(r->dependencies[i]));
  resource.permission = r->permission;
  return resources->storage->Add(std::move(resource));
}

size_t adblock_resources_count(const adblock_resources* resources) {
  return resources->storage->size();
}

void adblock_resources_free(adblock_resources* resources) {
  delete resources;
}

void adblock_engine_use_resources(adblock_engine* engine,
                                  adblock_resources* resources) {
  // Passes the shared pointer, not a copy of the store, so several engines can use the same one.
  engine->engine.UseResources(resources->storage);
}

// Overwrites the pointers in `result` without freeing them, so a struct that is reused must go
// through adblock_match_clear between calls.
void adblock_engine_match(const adblock_engine* engine,
                          const adblock_request* request,
                          adblock_match* result) {
  adblock_core::Request req(View(request->url), View(request->hostname),
                            View(request->source_hostname),
                            View(request->request_type), request->third_party,
                            View(request->method));
  adblock_core::BlockerResult r = engine->engine.Match(req);
  result->matched = r.matched;
  result->important = r.important;
  result->has_exception = r.has_exception;
  // The redirect text below is non-null even without a redirect, so this flag is what tells the
  // two cases apart.
  result->has_redirect = r.redirect.has_value();
  result->redirect = Dup(r.redirect.value_or(""));
  result->filter = Dup(r.filter);
  result->exception_filter = Dup(r.exception);
}

// Resetting the struct leaves null pointers, and freeing null does nothing, so clearing twice is
// harmless.
void adblock_match_clear(adblock_match* result) {
  std::free(result->redirect);
  std::free(result->filter);
  std::free(result->exception_filter);
  *result = adblock_match{};
}

adblock_cosmetics* adblock_engine_url_cosmetic_resources(
    const adblock_engine* engine,
    adblock_str url) {
  return new adblock_cosmetics{engine->engine.UrlCosmeticResources(View(url))};
}

size_t adblock_cosmetics_hide_selector_count(const adblock_cosmetics* c) {
  return c->cosmetics.hide_selectors.size();
}
adblock_str adblock_cosmetics_hide_selector(const adblock_cosmetics* c,
                                            size_t index) {
  return At(c->cosmetics.hide_selectors, index);
}
size_t adblock_cosmetics_procedural_count(const adblock_cosmetics* c) {
  return c->cosmetics.procedural_actions.size();
}
adblock_str adblock_cosmetics_procedural(const adblock_cosmetics* c,
                                         size_t index) {
  return At(c->cosmetics.procedural_actions, index);
}
size_t adblock_cosmetics_exception_count(const adblock_cosmetics* c) {
  return c->cosmetics.exceptions.size();
}
adblock_str adblock_cosmetics_exception(const adblock_cosmetics* c,
                                        size_t index) {
  return At(c->cosmetics.exceptions, index);
}
adblock_str adblock_cosmetics_injected_script(const adblock_cosmetics* c) {
  return Str(c->cosmetics.injected_script);
}
bool adblock_cosmetics_generichide(const adblock_cosmetics* c) {
  return c->cosmetics.generichide;
}
void adblock_cosmetics_free(adblock_cosmetics* c) {
  delete c;
}

adblock_string_list* adblock_engine_hidden_class_id_selectors(
    const adblock_engine* engine,
    const adblock_str* classes,
    size_t class_count,
    const adblock_str* ids,
    size_t id_count,
    const adblock_str* exceptions,
    size_t exception_count) {
  // One invalid text makes the whole query invalid: its answer is empty.
  std::optional<std::vector<std::string_view>> c =
      AllValidTexts(classes, class_count);
  std::optional<std::vector<std::string_view>> i = AllValidTexts(ids, id_count);
  std::optional<std::vector<std::string_view>> e =
      AllValidTexts(exceptions, exception_count);
  // All three must hold a value before they are dereferenced below. The caller still gets a list
  // to free, just one with no items.
  if (!c || !i || !e)
    return new adblock_string_list{};
  return new adblock_string_list{
      engine->engine.HiddenClassIdSelectors(*c, *i, *e)};
}

size_t adblock_string_list_size(const adblock_string_list* list) {
  return list->items.size();
}
adblock_str adblock_string_list_get(const adblock_string_list* list,
                                    size_t index) {
  return At(list->items, index);
}
void adblock_string_list_free(adblock_string_list* list) {
  delete list;
}

bool adblock_set_domain_resolver(adblock_domain_resolver resolver) {
  adblock_domain_resolver expected = nullptr;
  // The exchange succeeds only while the slot is null, so of two competing callers one wins and
  // the other gets false.
  if (!resolver || !g_c_resolver.compare_exchange_strong(
                       expected, resolver, std::memory_order_acq_rel)) {
    return false;
  }
  // Comes after the pointer is stored: once the core can reach CallResolver, the load there finds
  // a resolver.
  return adblock_core::SetDomainResolver(&CallResolver);
}

}  // extern "C"
