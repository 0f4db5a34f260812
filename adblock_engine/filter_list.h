// The list parser: turns the text of a filter list into network and cosmetic
// filters, and the filter set that collects lists until an engine is compiled
// from them.

#ifndef ADBLOCK_ENGINE_FILTER_LIST_H_
#define ADBLOCK_ENGINE_FILTER_LIST_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "adblock_engine/cosmetic_filter.h"
#include "adblock_engine/network_filter.h"

namespace adblock_core {

// Lines left out, by reason ("option $csp", "#%# rule", "malformed network
// filter", ...).
using DroppedLines = std::map<std::string, size_t>;

struct ParseStats {
  size_t network = 0;
  size_t cosmetic = 0;
  size_t comments = 0;
  size_t unsupported = 0;  // filters with syntax the engine does not apply
  size_t invalid = 0;      // malformed or unsafe filters
  DroppedLines dropped;
};

struct FilterSet {
  std::vector<NetworkFilter> network;
  std::vector<CosmeticFilter> cosmetic;
  bool keep_filter_text = false;
  // Of every list added so far.
  DroppedLines dropped;
};

// Adds every filter of `text` with the list's `permission`. Lines may end in
// "\n" or "\r\n". A hosts-file line ("0.0.0.0 a.com b.com # note") blocks
// each host it names. `text` must be valid UTF-8 (the C interface checks).
ParseStats ParseFilterList(std::string_view text,
                           uint8_t permission,
                           FilterSet& set);

}  // namespace adblock_core

#endif  // ADBLOCK_ENGINE_FILTER_LIST_H_
