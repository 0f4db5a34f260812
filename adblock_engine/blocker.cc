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

}  // namespace

Blocker::Blocker(std::vector<NetworkFilter> filters)
    : filters_(WithoutBadFilters(std::move(filters))) {
  ChooseIndexTokens(filters_);
  std::vector<uint32_t> important, blocking, exceptions, redirects,
      redirect_exceptions;
  for (uint32_t i = 0; i < filters_.size(); ++i) {
    const NetworkFilter& f = filters_[i];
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

const NetworkFilter* Blocker::FirstMatch(const TokenIndex& index,
                                         const Request& request) const {
  const NetworkFilter* found = nullptr;
  index.Visit(request, [&](uint32_t id) {
    if (!filters_[id].Matches(request))
      return false;
    found = &filters_[id];
    return true;
  });
  return found;
}

BlockerResult Blocker::Check(const Request& request,
                             const ResourceStorage* resources) const {
  BlockerResult result;
  const NetworkFilter* decider = FirstMatch(important_, request);
  if (decider) {
    result.important = true;
  } else {
    decider = FirstMatch(blocking_, request);
    if (decider) {
      if (const NetworkFilter* exception = FirstMatch(exceptions_, request)) {
        result.has_exception = true;
        result.exception = exception->text;
      }
    }
  }
  result.matched = result.important || (decider && !result.has_exception);
  if (!result.matched) {
    if (decider)
      result.filter = decider->text;
    return result;
  }
  result.filter = decider->text;

  // The redirect with the highest priority that no exception cancels; the first
  // on a tie.
  const NetworkFilter* best = nullptr;
  redirects_.Visit(request, [&](uint32_t id) {
    const NetworkFilter& f = filters_[id];
    if ((best && f.redirect_priority <= best->redirect_priority) ||
        !f.Matches(request))
      return false;
    bool cancelled = redirect_exceptions_.Visit(request, [&](uint32_t e) {
      return filters_[e].redirect == f.redirect && filters_[e].Matches(request);
    });
    if (!cancelled)
      best = &f;
    return false;
  });
  if (best && resources) {
    // A resource the list may not use is not served; the request stays blocked.
    result.redirect =
        resources->RedirectDataUrl(best->redirect, best->permission);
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
    const NetworkFilter& f = filters_[id];
    if (!f.Matches(request))
      continue;
    generichide = true;
    elemhide = elemhide || f.Has(kFlagElemHide);
  }
  return generichide;
}

}  // namespace adblock_core
