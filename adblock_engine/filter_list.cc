#include "adblock_engine/filter_list.h"

namespace adblock_core {
namespace {

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\xEF'))
    s.remove_prefix(s.front() == '\xEF' && s.starts_with("\xEF\xBB\xBF") ? 3
                                                                         : 1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool IsComment(std::string_view line) {
  return line.empty() || line.front() == '!' || line.front() == '[' ||
         line == "#" || line.starts_with("# ") || line.starts_with("#\t");
}

void Count(ParseStatus status, size_t& ok, ParseStats& stats) {
  switch (status) {
    case ParseStatus::kOk:
      ++ok;
      break;
    case ParseStatus::kUnsupported:
      ++stats.unsupported;
      break;
    case ParseStatus::kInvalid:
      ++stats.invalid;
      break;
  }
}

}  // namespace

ParseStats ParseFilterList(std::string_view text,
                           uint8_t permission,
                           FilterSet& set) {
  ParseStats stats;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = TrimLine(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view()
                                         : text.substr(eol + 1);
    if (IsComment(line)) {
      ++stats.comments;
      continue;
    }
    if (IsCosmeticLine(line)) {
      CosmeticFilter filter;
      ParseStatus status = ParseCosmeticFilter(line, filter);
      Count(status, stats.cosmetic, stats);
      if (status != ParseStatus::kOk)
        continue;
      filter.permission = permission;
      if (set.keep_filter_text)
        filter.text = std::string(line);
      set.cosmetic.push_back(std::move(filter));
      continue;
    }
    NetworkFilter filter;
    ParseStatus status = ParseNetworkFilter(line, filter);
    Count(status, stats.network, stats);
    if (status != ParseStatus::kOk)
      continue;
    filter.permission = permission;
    if (set.keep_filter_text)
      filter.text = std::string(line);
    set.network.push_back(std::move(filter));
  }
  return stats;
}

}  // namespace adblock_core
