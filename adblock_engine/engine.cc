/*
 * Ties network blocking, cosmetic filters and script resources together behind one object.
 * Page-level exceptions come from the blocker and steer what the cosmetic cache may return, so a
 * page query needs both. Filters can be replaced as a whole, while the resources are set
 * separately and outlive such a replacement.
 */
#include "adblock_engine/engine.h"

#include "adblock_engine/serialization.h"

namespace adblock_core {

Engine::Engine()
    : blocker_(std::make_unique<Blocker>(FilterStore())),
      cosmetics_(std::make_unique<CosmeticFilterCache>()) {}

Engine::Engine(FilterSet set)
    : blocker_(std::make_unique<Blocker>(std::move(set.network))),
      cosmetics_(std::make_unique<CosmeticFilterCache>(set.cosmetic)) {}

Engine::~Engine() = default;

// The resource pointer is null until UseResources is called.
BlockerResult Engine::Match(const Request& request) const {
  return blocker_->Check(request, resources_.get());
}

UrlCosmetics Engine::UrlCosmeticResources(std::string_view url) const {
  UrlCosmetics out;
  // Has to come first: $document ends the query here with only generichide set, and the other
  // flags are inputs to ForHost.
  const Blocker::PageExceptions page = blocker_->CosmeticExceptions(url);
  out.generichide = page.generichide;
  if (page.document)
    return out;
  std::string host(HostOfUrl(url));
  for (char& c : host)
    c = ToLowerAscii(c);
  HostCosmetics host_cosmetics =
      cosmetics_->ForHost(host, page.generichide, page.elemhide);
  out.hide_selectors = std::move(host_cosmetics.hide_selectors);
  out.procedural_actions = std::move(host_cosmetics.procedural_actions);
  out.exceptions = std::move(host_cosmetics.exceptions);
  if (resources_ && !host_cosmetics.scriptlets.empty())
    out.injected_script =
        resources_->AssembleScriptlets(host_cosmetics.scriptlets);
  return out;
}

std::vector<std::string> Engine::HiddenClassIdSelectors(
    const std::vector<std::string_view>& classes,
    const std::vector<std::string_view>& ids,
    const std::vector<std::string_view>& exceptions) const {
  return cosmetics_->HiddenClassIdSelectors(classes, ids, exceptions);
}

std::string Engine::Serialize() const {
  return SerializeFilters(blocker_->filters(), *cosmetics_);
}

bool Engine::Deserialize(std::string_view data) {
  // Both parts are restored into locals and swapped in only after success, so bad data cannot
  // leave half of the old filters in place.
  FilterStore network;
  auto cosmetic = std::make_unique<CosmeticFilterCache>();
  if (!DeserializeFilters(data, network, *cosmetic))
    return false;
  blocker_ = std::make_unique<Blocker>(std::move(network));
  cosmetics_ = std::move(cosmetic);
  return true;
}

void Engine::UseResources(std::shared_ptr<const ResourceStorage> resources) {
  resources_ = std::move(resources);
}

}  // namespace adblock_core
