// The blocker: runs a request through the network filters (important, blocking,
// exception and redirect filters, each through its own token index) and
// decides.

#ifndef ADBLOCK_ENGINE_BLOCKER_H_
#define ADBLOCK_ENGINE_BLOCKER_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adblock_engine/filter_store.h"
#include "adblock_engine/network_filter.h"
#include "adblock_engine/token_index.h"

namespace adblock_core {

class ResourceStorage;

struct BlockerResult {
  bool matched = false;
  bool important = false;
  bool has_exception = false;
  std::optional<std::string> redirect;  // data URL
  // The filters that decided, when the engine keeps filter texts.
  std::string filter;
  std::string exception;
};

class Blocker {
 public:
  // Drops the filters that "badfilter" filters cancel, and the badfilters, then
  // compiles and indexes the rest.
  explicit Blocker(std::vector<NetworkFilter> filters);
  // Indexes filters compiled before.
  explicit Blocker(FilterStore filters);
  Blocker(const Blocker&) = delete;
  Blocker& operator=(const Blocker&) = delete;

  BlockerResult Check(const Request& request,
                      const ResourceStorage* resources) const;

  // Which page-level exceptions match the page `url`.
  struct PageExceptions {
    bool document = false;     // "document": no cosmetic filter at all
    bool elemhide = false;     // "elemhide": no hiding filter
    bool generichide = false;  // set by any of the three
  };
  PageExceptions CosmeticExceptions(std::string_view url) const;

  const FilterStore& filters() const { return filters_; }

 private:
  void Index();
  // The first filter of `index` that matches, or -1; with `specific_only`,
  // filters that name no site are passed over.
  int64_t FirstMatch(const TokenIndex& index,
                     const Request& request,
                     bool specific_only = false) const;

  FilterStore filters_;
  TokenIndex important_;
  TokenIndex blocking_;
  TokenIndex exceptions_;
  TokenIndex redirects_;            // "redirect=" and "redirect-rule=" filters
  TokenIndex redirect_exceptions_;  // exceptions that name a redirect resource
  TokenIndex important_exceptions_;  // exceptions that beat important filters
  std::vector<uint32_t> cosmetic_exceptions_;
  // (DomainHash of the host, filter) of the "@@||host^$document" and
  // "@@||host^$genericblock" exceptions that name nothing else, sorted: they
  // apply to every request a page on that host makes.
  std::vector<std::pair<uint64_t, uint32_t>> document_hosts_;
  std::vector<std::pair<uint64_t, uint32_t>> genericblock_hosts_;
};

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_BLOCKER_H_
