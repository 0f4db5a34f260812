#include "adblock_engine/blocker.h"

#include <unordered_set>

#include "adblock_engine/resources.h"

namespace adblock_core {
namespace {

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

FilterStore Compile(std::vector<NetworkFilter> filters) {
  filters = WithoutBadFilters(std::move(filters));
  ChooseIndexTokens(filters);
  return FilterStore(filters);
}

}  // namespace

Blocker::Blocker(std::vector<NetworkFilter> filters)
    : filters_(Compile(std::move(filters))) {
  Index();
}

Blocker::Blocker(FilterStore filters) : filters_(std::move(filters)) {
  Index();
}

void Blocker::Index() {
  std::vector<uint32_t> important, blocking, exceptions, redirects,
      redirect_exceptions;
  for (uint32_t i = 0; i < filters_.size(); ++i) {
    const FilterRecord& f = filters_.record(i);
    if (f.Has(kFlagException)) {
      if (f.Has(kFlagGenericHide | kFlagElemHide))
        cosmetic_exceptions_.push_back(i);
      else if (f.Has(kFlagRedirect | kFlagRedirectRule))
        redirect_exceptions.push_back(i);
      else
        exceptions.push_back(i);
      continue;
    }
    if (f.Has(kFlagRedirect | kFlagRedirectRule))
      redirects.push_back(i);
    if (f.Has(kFlagRedirectRule))
      continue;
    (f.Has(kFlagImportant) ? important : blocking).push_back(i);
  }
  important_.Build(filters_, important);
  blocking_.Build(filters_, blocking);
  exceptions_.Build(filters_, exceptions);
  redirects_.Build(filters_, redirects);
  redirect_exceptions_.Build(filters_, redirect_exceptions);
}

int64_t Blocker::FirstMatch(const TokenIndex& index,
                            const Request& request) const {
  int64_t found = -1;
  index.Visit(request, [&](uint32_t id) {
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
  int64_t decider = FirstMatch(important_, request);
  if (decider >= 0) {
    result.important = true;
  } else {
    decider = FirstMatch(blocking_, request);
    if (decider >= 0) {
      int64_t exception = FirstMatch(exceptions_, request);
      if (exception >= 0) {
        result.has_exception = true;
        result.exception = filters_.FilterText(
            filters_.record(static_cast<uint32_t>(exception)));
      }
    }
  }
  result.matched = result.important || (decider >= 0 && !result.has_exception);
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
    if ((best && filters_.Details(f).redirect_priority <=
                     filters_.Details(*best).redirect_priority) ||
        !filters_.Matches(id, request))
      return false;
    const std::string_view name = filters_.Redirect(f);
    bool cancelled = redirect_exceptions_.Visit(request, [&](uint32_t e) {
      return filters_.Redirect(filters_.record(e)) == name &&
             filters_.Matches(e, request);
    });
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

bool Blocker::CosmeticExceptions(std::string_view url, bool& elemhide) const {
  elemhide = false;
  if (cosmetic_exceptions_.empty())
    return false;
  Request request(url, {}, HostOfUrl(url), "main_frame", 0, "GET");
  bool generichide = false;
  for (uint32_t id : cosmetic_exceptions_) {
    const FilterRecord& f = filters_.record(id);
    if (!filters_.Matches(id, request))
      continue;
    generichide = true;
    elemhide = elemhide || f.Has(kFlagElemHide);
  }
  return generichide;
}

}  // namespace adblock_core
