/*
 * Turns the text of a filter list into compiled filters, line by line. A line is tried as a
 * comment, then as a hosts-file entry, then as a cosmetic filter, and what remains is a network
 * filter; the order matters because the later forms would misread the earlier ones. Accepted
 * filters go into the caller's set, and rejected ones are counted by reason.
 */
#include "adblock_engine/filter_list.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace adblock_core {
namespace {

std::string_view TrimLine(std::string_view s) {
  // A byte-order mark goes whole: a lone lead byte of it starts some other
  // character, which must stay.
  if (s.starts_with("\xEF\xBB\xBF"))
    s.remove_prefix(3);
  // Blanks may follow the byte-order mark, so they are trimmed after it. The "\r" removed below
  // comes from CRLF line ends.
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A "#" counts only when alone or followed by a blank, so "##.ad" and "#@#.ad" pass through. Empty
// lines are counted as comments too.
bool IsComment(std::string_view line) {
  return line.empty() || line.front() == '!' || line.front() == '[' ||
         line == "#" || line.starts_with("# ") || line.starts_with("#\t");
}

// `ok` refers to one of the counters in `stats`, which lets the caller choose between network and
// cosmetic. `malformed` is the reason used when the parser gave none.
void Count(ParseStatus status,
           std::string reason,
           const char* malformed,
           size_t& ok,
           ParseStats& stats) {
  switch (status) {
    case ParseStatus::kOk:
      ++ok;
      return;
    case ParseStatus::kUnsupported:
      ++stats.unsupported;
      break;
    case ParseStatus::kInvalid:
      ++stats.invalid;
      break;
  }
  ++stats.dropped[reason.empty() ? std::string(malformed) : std::move(reason)];
}

// The hosts of a hosts-file line, or none when `line` is not one.
std::optional<std::vector<std::string_view>> HostsLine(std::string_view line) {
  static constexpr std::string_view kAddresses[] = {"0.0.0.0", "127.0.0.1",
                                                    "::1", "::"};
  // Names hosts files give the machine itself.
  static constexpr std::string_view kLocalNames[] = {
      "localhost", "localhost.localdomain", "local",        "broadcasthost",
      "ip6-localhost", "ip6-loopback",      "0.0.0.0"};
  std::string_view rest;
  for (std::string_view address : kAddresses) {
    // The blank after the address is required, so "::" does not match the start of "::1 host".
    if (line.starts_with(address) && line.size() > address.size() &&
        (line[address.size()] == ' ' || line[address.size()] == '\t')) {
      rest = line.substr(address.size());
      break;
    }
  }
  // After a match `rest` holds at least that blank, so empty means that no address matched.
  if (rest.empty())
    return std::nullopt;
  rest = rest.substr(0, rest.find('#'));
  std::vector<std::string_view> hosts;
  while (true) {
    size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos)
      break;
    size_t end = rest.find_first_of(" \t", start);
    std::string_view host = rest.substr(start, end - start);
    if (std::find(std::begin(kLocalNames), std::end(kLocalNames), host) ==
        std::end(kLocalNames))
      hosts.push_back(host);
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end);
  }
  return hosts;
}

// The name is pasted between "||" and "^", so characters with a meaning in filter syntax, such as
// "*", "$" or "/", must be refused first.
bool IsHostName(std::string_view host) {
  return !host.empty() && host.front() != '.' && host.back() != '.' &&
         std::all_of(host.begin(), host.end(), [](char c) {
           return IsTokenChar(c) || c == '.' || c == '-' || c == '_';
         });
}

}  // namespace

ParseStats ParseFilterList(std::string_view text,
                           uint8_t permission,
                           FilterSet& set) {
  ParseStats stats;
  std::string reason;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = TrimLine(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view()
                                         : text.substr(eol + 1);
    if (IsComment(line)) {
      ++stats.comments;
      continue;
    }
    if (std::optional<std::vector<std::string_view>> hosts = HostsLine(line)) {
      for (std::string_view host : *hosts) {
        NetworkFilter filter;
        ParseStatus status =
            IsHostName(host)
                ? ParseNetworkFilter("||" + std::string(host) + "^", filter)
                : ParseStatus::kInvalid;
        Count(status, {}, "malformed hosts-file entry", stats.network, stats);
        if (status != ParseStatus::kOk)
          continue;
        filter.permission = permission;
        if (set.keep_filter_text)
          filter.text = std::string(line);
        set.network.push_back(std::move(filter));
      }
      continue;
    }
    // Decided before network parsing, so a cosmetic line that fails is dropped here and does not
    // become a URL pattern.
    if (IsCosmeticLine(line)) {
      CosmeticFilter filter;
      ParseStatus status = ParseCosmeticFilter(line, filter, &reason);
      Count(status, std::move(reason), "malformed or unsafe cosmetic filter",
            stats.cosmetic, stats);
      if (status != ParseStatus::kOk)
        continue;
      filter.permission = permission;
      if (set.keep_filter_text)
        filter.text = std::string(line);
      set.cosmetic.push_back(std::move(filter));
      continue;
    }
    NetworkFilter filter;
    ParseStatus status = ParseNetworkFilter(line, filter, &reason);
    Count(status, std::move(reason), "malformed network filter",
          stats.network, stats);
    if (status != ParseStatus::kOk)
      continue;
    filter.permission = permission;
    if (set.keep_filter_text)
      filter.text = std::string(line);
    set.network.push_back(std::move(filter));
  }
  // The returned stats cover this text alone, while the set adds up the reasons of every list
  // parsed into it.
  for (const auto& [why, count] : stats.dropped)
    set.dropped[why] += count;
  return stats;
}

}  // namespace adblock_core
