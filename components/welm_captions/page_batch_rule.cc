/*
 * Measures texts in code points and walks a list to find where one chunk ends.
 */
#include "components/welm_captions/page_batch_rule.h"

#include <algorithm>

namespace welm_captions {

size_t CodePointLength(std::string_view text) {
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(),
      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

size_t PageChunkSize(const std::vector<std::string>& texts,
                     size_t begin,
                     std::vector<size_t>* taken) {
  size_t count = 0;
  size_t total = 0;
  size_t index = begin;
  for (; index < texts.size(); ++index) {
    const size_t length = CodePointLength(texts[index]);
    if (length > kPageChunkMaxTextLength) {
      continue;
    }
    // A first text is taken whatever its length up to the per-text limit, so one of 3000 code
    // points forms a chunk although it exceeds the total.
    if (count > 0 && (count >= kPageChunkMaxTexts ||
                      total + length > kPageChunkMaxTotalLength)) {
      break;
    }
    ++count;
    total += length;
    if (taken) {
      taken->push_back(index);
    }
  }
  // Counts passed-over texts too, so that the next chunk can begin right after them.
  return index - begin;
}

}  // namespace welm_captions
