/*
 * Decides whether a request is blocked, excepted or redirected, and which cosmetic filtering a
 * page is exempt from. Construction drops cancelled filters, folds plain host blocks into a hash
 * set and sorts the remaining records into separate indexes by role. A check then tries important
 * filters, plain hosts and ordinary filters in that order, looks for an exception only if one
 * matched, and picks a redirect only for a request that stays blocked. The indexes hold positions
 * in the filter store, so they are valid only for that store.
 */
#include "adblock_engine/blocker.h"

#include <algorithm>
#include <unordered_set>

#include "adblock_engine/resources.h"

namespace adblock_core {
namespace {

// Takes two passes because a cancelling filter may stand before or after its target. Every filter
// with the same key goes, duplicates included, and so do the cancelling filters themselves.
std::vector<NetworkFilter> WithoutBadFilters(
    std::vector<NetworkFilter> filters) {
  std::unordered_set<std::string> cancelled;
  for (const NetworkFilter& filter : filters) {
    if (filter.Has(kFlagBadFilter))
      cancelled.insert(filter.Key());
  }
  if (cancelled.empty())
    return filters;
  std::vector<NetworkFilter> kept;
  kept.reserve(filters.size());
  for (NetworkFilter& filter : filters) {
    if (!filter.Has(kFlagBadFilter) && !cancelled.count(filter.Key()))
      kept.push_back(std::move(filter));
  }
  return kept;
}

// A "||host^" filter with nothing else to it blocks by its host alone: it is
// kept as the host's hash, far smaller than a record and quicker to find.
bool IsPlainHostBlock(const NetworkFilter& f) {
  // The flags are compared for equality, so one more flag, such as a party condition, keeps the
  // filter as a record. So does a kept text, which a bare hash could not report.
  return f.flags == (kFlagHostAnchor | kFlagHostnameOnly) &&
         f.types == kAllTypes && !f.methods && !f.excluded_methods &&
         f.domains.empty() && f.redirect.empty() && f.text.empty();
}

FilterStore Compile(std::vector<NetworkFilter> filters) {
  // Must come before the folding below: a host hash has no key left by which it could be
  // cancelled.
  filters = WithoutBadFilters(std::move(filters));
  std::vector<uint64_t> hosts;
  std::erase_if(filters, [&](const NetworkFilter& f) {
    if (!IsPlainHostBlock(f))
      return false;
    hosts.push_back(DomainHash(f.pattern));
    return true;
  });
  // Runs after the folding, so tokens are chosen only for filters that become records.
  ChooseIndexTokens(filters);
  return FilterStore(filters, std::move(hosts));
}

}  // namespace

Blocker::Blocker(std::vector<NetworkFilter> filters)
    : filters_(Compile(std::move(filters))) {
  Index();
}

// Takes a store that is already compiled, so no cancelling or folding happens; only the indexes
// are built.
Blocker::Blocker(FilterStore filters) : filters_(std::move(filters)) {
  Index();
}

namespace {

// Whether a page-level exception is decided by its host alone.
bool IsHostOnly(const FilterStore& store, const FilterRecord& f) {
  // A lookup by host cannot test domain, party or method conditions, so a filter with any of them
  // is kept out of the host tables.
  return f.Has(kFlagHostnameOnly) && !store.Details(f).HasDomains() &&
         !f.Has(kFlagThirdParty | kFlagFirstParty) && !f.methods &&
         !f.excluded_methods;
}

// The filter of the first of `hashes` (a page's host and its parents) that
// `hosts` holds, or -1.
int64_t FindHost(const std::vector<std::pair<uint64_t, uint32_t>>& hosts,
                 const std::vector<uint64_t>& hashes) {
  for (uint64_t hash : hashes) {
    // Needs `hosts` sorted. Pairing the hash with 0 finds its lowest position: among (7,2), (7,5),
    // (9,1), hash 7 gives 2, while hash 8 lands on (9,1) and fails the equality test.
    auto it = std::lower_bound(
        hosts.begin(), hosts.end(), std::make_pair(hash, uint32_t{0}));
    if (it != hosts.end() && it->first == hash)
      return it->second;
  }
  return -1;
}

}  // namespace

// One filter can enter several lists. An important exception also counts as an ordinary one, and a
// blocking filter with a redirect goes into both the redirects and its blocking index.
void Blocker::Index() {
  std::vector<uint32_t> important, blocking, exceptions, redirects,
      redirect_exceptions, important_exceptions;
  for (uint32_t i = 0; i < filters_.size(); ++i) {
    const FilterRecord& f = filters_.record(i);
    if (f.Has(kFlagException)) {
      const bool host_only = IsHostOnly(filters_, f);
      if (f.Has(kFlagDocument | kFlagGenericHide | kFlagElemHide))
        cosmetic_exceptions_.push_back(i);
      if (f.Has(kFlagDocument) && host_only)
        document_hosts_.emplace_back(DomainHash(filters_.Text(f.pattern)), i);
      if (f.Has(kFlagGenericBlock) && host_only)
        genericblock_hosts_.emplace_back(DomainHash(filters_.Text(f.pattern)),
                                         i);
      // Kept apart from the ordinary exceptions, so such a filter cancels a redirect without
      // unblocking the request.
      if (f.Has(kFlagRedirect | kFlagRedirectRule)) {
        redirect_exceptions.push_back(i);
      } else if (!f.Has(kFlagGenericHide | kFlagElemHide |
                        kFlagGenericBlock)) {
        exceptions.push_back(i);
        if (f.Has(kFlagImportant))
          important_exceptions.push_back(i);
      }
      continue;
    }
    if (f.Has(kFlagRedirect | kFlagRedirectRule))
      redirects.push_back(i);
    // A redirect rule never blocks by itself; it only supplies a redirect for a request that
    // another filter blocks.
    if (f.Has(kFlagRedirectRule))
      continue;
    (f.Has(kFlagImportant) ? important : blocking).push_back(i);
  }
  // FindHost does a binary search on these tables.
  std::sort(document_hosts_.begin(), document_hosts_.end());
  std::sort(genericblock_hosts_.begin(), genericblock_hosts_.end());
  important_.Build(filters_, important);
  blocking_.Build(filters_, blocking);
  exceptions_.Build(filters_, exceptions);
  redirects_.Build(filters_, redirects);
  redirect_exceptions_.Build(filters_, redirect_exceptions);
  important_exceptions_.Build(filters_, important_exceptions);
}

// Returns the position of the first match the index visits, or -1; the signed 64-bit type keeps -1
// apart from all 32-bit positions. With `specific_only`, filters with no entries in either of the
// two domain counts tested are passed over.
int64_t Blocker::FirstMatch(const TokenIndex& index,
                            const Request& request,
                            bool specific_only) const {
  int64_t found = -1;
  index.Visit(request, [&](uint32_t id) {
    if (specific_only) {
      const FilterRecord& f = filters_.record(id);
      const FilterDetails& d = filters_.Details(f);
      if (!d.domain_counts[0] && !d.domain_counts[2])
        return false;
    }
    if (!filters_.Matches(id, request))
      return false;
    found = id;
    return true;
  });
  return found;
}

BlockerResult Blocker::Check(const Request& request,
                             const ResourceStorage* resources) const {
  BlockerResult result;
  // Page-level exceptions of the page the request comes from.
  bool genericblock = false;
  int64_t page_exception = -1;
  if (!request.source_host.empty()) {
    page_exception = FindHost(document_hosts_, *request.source_domains);
    // Looked up only without a document exception, which already overrides every filter that is
    // not important.
    if (page_exception < 0)
      genericblock = FindHost(genericblock_hosts_, *request.source_domains) >= 0;
  }
  // The deciding filter: its position, or kHostSet for a blocked host.
  constexpr int64_t kHostSet = -2;
  int64_t decider = FirstMatch(important_, request, genericblock);
  int64_t exception = -1;
  if (decider >= 0) {
    // Only important exceptions can undo an important filter; not even the page's document
    // exception is consulted. If one is found, `important` stays false and the request is let
    // through.
    exception = FirstMatch(important_exceptions_, request);
    result.important = exception < 0;
  } else {
    // Plain host blocks name no source domain, so a genericblock page skips them as it skips other
    // generic filters.
    decider = !genericblock && filters_.BlocksHost(request.host)
                  ? kHostSet
                  : FirstMatch(blocking_, request, genericblock);
    // Compares with -1 so that a blocked host (-2) counts too. With nothing matched the exceptions
    // are not searched, so none is reported.
    if (decider != -1) {
      exception = page_exception >= 0 ? page_exception
                                      : FirstMatch(exceptions_, request);
    }
  }
  if (exception >= 0) {
    result.has_exception = true;
    result.exception = filters_.FilterText(
        filters_.record(static_cast<uint32_t>(exception)));
  }
  result.matched =
      result.important || (decider != -1 && !result.has_exception);
  // A blocked host has no record, so its filter text stays empty.
  if (decider >= 0) {
    result.filter =
        filters_.FilterText(filters_.record(static_cast<uint32_t>(decider)));
  }
  if (!result.matched)
    return result;

  // The redirect with the highest priority that no exception cancels; the first
  // on a tie.
  const FilterRecord* best = nullptr;
  redirects_.Visit(request, [&](uint32_t id) {
    const FilterRecord& f = filters_.record(id);
    // Comparing priorities first saves a full match. With priorities 5, 10, 10 the second wins, as
    // the third is not higher.
    if ((best && filters_.Details(f).redirect_priority <=
                     filters_.Details(*best).redirect_priority) ||
        !filters_.Matches(id, request))
      return false;
    const std::string_view name = filters_.Redirect(f);
    bool cancelled = redirect_exceptions_.Visit(request, [&](uint32_t e) {
      const std::string_view excepted = filters_.Redirect(filters_.record(e));
      return (excepted == name || excepted == kNoRedirect) &&
             filters_.Matches(e, request);
    });
    // A cancelled redirect leaves `best` alone, so one of lower priority can still be used.
    if (!cancelled)
      best = &f;
    return false;
  });
  if (best && resources) {
    // A resource the list may not use is not served; the request stays blocked.
    result.redirect =
        resources->RedirectDataUrl(filters_.Redirect(*best), best->permission);
  }
  return result;
}

Blocker::PageExceptions Blocker::CosmeticExceptions(
    std::string_view url) const {
  PageExceptions out;
  if (cosmetic_exceptions_.empty())
    return out;
  // The page is its own source here, so domain conditions on the exceptions are tested against the
  // page's host.
  Request request(url, {}, HostOfUrl(url), "main_frame", 0, "GET");
  for (uint32_t id : cosmetic_exceptions_) {
    const FilterRecord& f = filters_.record(id);
    if (!filters_.Matches(id, request))
      continue;
    // Each listed filter carries a document, generichide or elemhide flag, and any of them turns
    // generic hiding off. The loop runs to the end because a later match may add a broader
    // exemption.
    out.generichide = true;
    out.elemhide = out.elemhide || f.Has(kFlagElemHide);
    out.document = out.document || f.Has(kFlagDocument);
  }
  return out;
}

}  // namespace adblock_core
