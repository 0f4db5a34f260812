#include "adblock_engine/cosmetic_cache.h"

#include <algorithm>

#include "adblock_engine/domain.h"

namespace adblock_core {
namespace {

bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// Whether a "," separates selectors of a list (outside brackets, parentheses
// and quotes).
bool HasTopLevelComma(std::string_view selector) {
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i < selector.size(); ++i) {
    char c = selector[i];
    if (c == '\\') {
      ++i;
    } else if (quote) {
      if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[' || c == '(') {
      ++depth;
    } else if (c == ']' || c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      return true;
    }
  }
  return false;
}

void SortUnique(std::vector<std::string>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

template <typename Visit>
void ForEachSuffix(std::string_view host, Visit visit) {
  while (!host.empty()) {
    visit(host);
    size_t dot = host.find('.');
    if (dot == std::string_view::npos)
      break;
    host.remove_prefix(dot + 1);
  }
}

}  // namespace

std::string_view LeadingClassOrId(std::string_view selector, char& kind) {
  kind = 0;
  if (selector.size() < 2 || (selector[0] != '.' && selector[0] != '#'))
    return {};
  size_t end = 1;
  while (end < selector.size() && IsIdentChar(selector[end]))
    ++end;
  if (end == 1 || (end < selector.size() && selector[end] == '\\') ||
      HasTopLevelComma(selector))
    return {};
  kind = selector[0];
  return selector.substr(1, end - 1);
}

CosmeticFilterCache::CosmeticFilterCache(std::vector<CosmeticFilter> filters)
    : filters_(std::move(filters)) {
  for (const CosmeticFilter& f : filters_) {
    if (f.kind == CosmeticKind::kHide && f.exception && f.domains.empty())
      generic_exceptions_.insert(f.body);
  }
  for (uint32_t i = 0; i < filters_.size(); ++i) {
    const CosmeticFilter& f = filters_[i];
    if (!f.IsGeneric()) {
      for (const std::string& host : f.domains.include)
        by_host_[host].push_back(i);
      for (const std::string& entity : f.domains.include_entities)
        by_entity_[entity].push_back(i);
      continue;
    }
    if (f.exception)
      continue;  // generic exceptions are applied above or when a page is asked
                 // about
    if (!f.domains.empty()) {
      exclusion_only_.push_back(i);
      continue;
    }
    if (f.kind == CosmeticKind::kScriptlet) {
      generic_scriptlets_.push_back(i);
    } else if (f.kind == CosmeticKind::kHide &&
               !generic_exceptions_.count(f.body)) {
      char kind;
      std::string_view key = LeadingClassOrId(f.body, kind);
      if (key.empty())
        other_generic_.push_back(i);
      else
        (kind == '.' ? class_selectors_ : id_selectors_)[std::string(key)]
            .push_back(i);
    }
  }
}

void CosmeticFilterCache::Collect(const Index& index,
                                  std::string_view host,
                                  std::vector<uint32_t>& out) const {
  ForEachSuffix(host, [&](std::string_view suffix) {
    auto it = index.find(std::string(suffix));
    if (it != index.end())
      out.insert(out.end(), it->second.begin(), it->second.end());
  });
}

HostCosmetics CosmeticFilterCache::ForHost(std::string_view host,
                                           bool generichide,
                                           bool elemhide) const {
  std::vector<uint32_t> candidates;
  if (!host.empty()) {
    Collect(by_host_, host, candidates);
    if (!by_entity_.empty())
      Collect(by_entity_, HostWithoutSuffix(host), candidates);
  }
  if (!generichide)
    candidates.insert(candidates.end(), exclusion_only_.begin(),
                      exclusion_only_.end());
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()),
                   candidates.end());

  HostCosmetics out;
  std::vector<std::string> hide, procedural, procedural_exceptions,
      scriptlet_exceptions;
  std::vector<const CosmeticFilter*> scriptlets;
  bool all_scriptlets_excepted = false;
  for (uint32_t id : candidates) {
    const CosmeticFilter& f = filters_[id];
    if (!f.domains.Matches(host))
      continue;
    switch (f.kind) {
      case CosmeticKind::kHide:
        (f.exception ? out.exceptions : hide).push_back(f.body);
        break;
      case CosmeticKind::kProcedural:
        (f.exception ? procedural_exceptions : procedural).push_back(f.body);
        break;
      case CosmeticKind::kScriptlet:
        if (!f.exception)
          scriptlets.push_back(&f);
        else if (f.body.empty())
          all_scriptlets_excepted = true;
        else
          scriptlet_exceptions.push_back(f.body);
        break;
    }
  }
  if (!elemhide) {
    if (!generichide) {
      for (uint32_t id : other_generic_)
        hide.push_back(filters_[id].body);
    }
    SortUnique(out.exceptions);
    for (std::string& selector : hide) {
      if (!generic_exceptions_.count(selector) &&
          !std::binary_search(out.exceptions.begin(), out.exceptions.end(),
                              selector)) {
        out.hide_selectors.push_back(std::move(selector));
      }
    }
    SortUnique(out.hide_selectors);
    SortUnique(procedural_exceptions);
    for (const std::string& body : procedural) {
      if (!std::binary_search(procedural_exceptions.begin(),
                              procedural_exceptions.end(), body))
        out.procedural_actions.push_back(ProceduralJson(body));
    }
    SortUnique(out.procedural_actions);
  } else {
    out.exceptions.clear();
  }
  if (!all_scriptlets_excepted) {
    std::vector<const CosmeticFilter*> all;
    for (uint32_t id : generic_scriptlets_)
      all.push_back(&filters_[id]);
    all.insert(all.end(), scriptlets.begin(), scriptlets.end());
    for (const CosmeticFilter* f : all) {
      if (std::find(scriptlet_exceptions.begin(), scriptlet_exceptions.end(),
                    f->body) == scriptlet_exceptions.end()) {
        out.scriptlets.push_back(f);
      }
    }
  }
  return out;
}

std::vector<std::string> CosmeticFilterCache::HiddenClassIdSelectors(
    const std::vector<std::string_view>& classes,
    const std::vector<std::string_view>& ids,
    const std::vector<std::string_view>& exceptions) const {
  std::vector<std::string> out;
  auto add = [&](const Index& index, std::string_view name) {
    auto it = index.find(std::string(name));
    if (it == index.end())
      return;
    for (uint32_t id : it->second) {
      const std::string& selector = filters_[id].body;
      if (std::find(exceptions.begin(), exceptions.end(), selector) ==
          exceptions.end())
        out.push_back(selector);
    }
  };
  for (std::string_view name : classes)
    add(class_selectors_, name);
  for (std::string_view name : ids)
    add(id_selectors_, name);
  SortUnique(out);
  return out;
}

}  // namespace adblock_core
