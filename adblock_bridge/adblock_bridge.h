// The filter engine bridge: the only way the browser reaches the ad-block
// filter engine. Three owning handles (a filter set, an engine, a resource
// store) and flat operations over plain data. Not thread-safe: each handle is
// used and released on the engine sequence that holds it (the ad-block
// service's); the resource store's reference count is atomic.

#ifndef ADBLOCK_BRIDGE_ADBLOCK_BRIDGE_H_
#define ADBLOCK_BRIDGE_ADBLOCK_BRIDGE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct adblock_engine;
struct adblock_filter_set;
struct adblock_resources;

namespace adblock {

// The filter lists added so far, until an engine is compiled from them.
class FilterSet {
 public:
  explicit FilterSet(adblock_filter_set* raw);
  FilterSet(const FilterSet&) = delete;
  FilterSet& operator=(const FilterSet&) = delete;
  ~FilterSet();

  adblock_filter_set* raw() const { return raw_; }
  // Hands the set over to the engine compiler.
  adblock_filter_set* Release();
  // How many lines the lists added so far left out, by reason, in the order
  // of the reasons' texts.
  std::vector<std::pair<std::string, size_t>> DroppedLines() const;

 private:
  adblock_filter_set* raw_;
};

// A compiled engine with its shared reference to one resource store.
class Engine {
 public:
  explicit Engine(adblock_engine* raw);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  adblock_engine* raw() const { return raw_; }

 private:
  adblock_engine* const raw_;
};

// Redirect and scriptlet resources; engines given the store keep their own
// reference.
class ResourceStorage {
 public:
  explicit ResourceStorage(adblock_resources* raw);
  ResourceStorage(const ResourceStorage&) = delete;
  ResourceStorage& operator=(const ResourceStorage&) = delete;
  ~ResourceStorage();

  adblock_resources* raw() const { return raw_; }
  size_t size() const;

 private:
  adblock_resources* const raw_;
};

struct OptionalText {
  bool has_value = false;
  std::string value;
};

struct EngineMatch {
  bool matched = false;
  bool important = false;
  bool has_exception = false;
  OptionalText redirect;  // a data URL
  OptionalText extra;     // never filled by this engine
  // The deciding filter's and the matching exception's lines; filled only by
  // engines compiled from a set that keeps filter texts.
  std::string filter;
  std::string exception_filter;
};

struct DomainRange {
  uint32_t start = 0;
  uint32_t end = 0;
};

std::unique_ptr<FilterSet> new_filter_set();
// A set whose engine keeps every filter's line, so that matches name the
// filters that decided. It costs memory: for tools, not the browser's engine.
std::unique_ptr<FilterSet> new_filter_set_keeping_filter_texts();
bool add_filter_list_with_permissions(FilterSet& set,
                                      const std::vector<uint8_t>& list,
                                      uint8_t permission);
// The same over a list's text where it lies, for lists too large to copy.
bool add_filter_list_with_permissions(FilterSet& set,
                                      std::string_view list,
                                      uint8_t permission);
std::unique_ptr<Engine> engine_from_filter_set(std::unique_ptr<FilterSet> set);
std::unique_ptr<Engine> new_engine();
std::vector<uint8_t> serialize(const Engine& engine);
bool deserialize(Engine& engine, const std::vector<uint8_t>& data);
std::unique_ptr<ResourceStorage> new_resource_storage(
    const std::string& resources);
void use_resource_storage(Engine& engine, const ResourceStorage& storage);
EngineMatch matches(const Engine& engine,
                    const std::string& url,
                    const std::string& hostname,
                    const std::string& source_hostname,
                    const std::string& request_type,
                    bool third_party,
                    const std::string& method);
// As matches(), with the party left to the engine: it compares the registrable
// domains of `hostname` and `source_hostname` (through the installed resolver,
// see set_domain_resolver()) only when a filter asks, which few do. Both hosts
// must be non-empty.
EngineMatch matches_deciding_party(const Engine& engine,
                                   std::string_view url,
                                   std::string_view hostname,
                                   std::string_view source_hostname,
                                   std::string_view request_type,
                                   std::string_view method);
std::string url_cosmetic_resources(const Engine& engine,
                                   const std::string& url);
std::vector<std::string> hidden_class_id_selectors(
    const Engine& engine,
    const std::vector<std::string>& classes,
    const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions);
bool set_domain_resolver();

// Names the engine and the version of its serialised form; part of the
// service's cache key.
std::string engine_version();

// The registrable domain (eTLD+1, private registries included) of `host` as a
// byte range inside it; for a host without one, the empty range at its end.
// Stateless; any sequence.
DomainRange RegistrableDomainResolver(const std::string& host);

}  // namespace adblock

#endif  // ADBLOCK_BRIDGE_ADBLOCK_BRIDGE_H_
