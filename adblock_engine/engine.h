// The compiled engine: a blocker, a cosmetic filter cache and a shared resource
// store. Made by compiling a filter set or by restoring a serialisation; used
// on one sequence at a time.

#ifndef ADBLOCK_ENGINE_ENGINE_H_
#define ADBLOCK_ENGINE_ENGINE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adblock_engine/blocker.h"
#include "adblock_engine/cosmetic_cache.h"
#include "adblock_engine/filter_list.h"
#include "adblock_engine/resources.h"

namespace adblock_core {

struct UrlCosmetics {
  std::vector<std::string> hide_selectors;
  std::vector<std::string> procedural_actions;
  std::vector<std::string> exceptions;
  std::string injected_script;
  bool generichide = false;
};

class Engine {
 public:
  Engine();  // no filters, no resources
  explicit Engine(FilterSet set);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  BlockerResult Match(const Request& request) const;
  UrlCosmetics UrlCosmeticResources(std::string_view url) const;
  std::vector<std::string> HiddenClassIdSelectors(
      const std::vector<std::string_view>& classes,
      const std::vector<std::string_view>& ids,
      const std::vector<std::string_view>& exceptions) const;

  std::string Serialize() const;
  // Replaces the filters with those of `data`; on false the engine is
  // unchanged.
  bool Deserialize(std::string_view data);

  void UseResources(std::shared_ptr<const ResourceStorage> resources);

  size_t network_filter_count() const { return blocker_->filters().size(); }
  size_t cosmetic_filter_count() const { return cosmetics_->size(); }

 private:
  std::unique_ptr<Blocker> blocker_;
  std::unique_ptr<CosmeticFilterCache> cosmetics_;
  std::shared_ptr<const ResourceStorage> resources_;
};

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_ENGINE_H_
