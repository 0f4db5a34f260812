// The one rule that sizes a batch of page texts for the translator: the
// browser cuts a page's batch into chunks by it, and the speech utility
// process takes a batch's texts by it, so that a chunk the browser made is
// taken whole.
#ifndef COMPONENTS_WELM_CAPTIONS_PAGE_BATCH_RULE_H_
#define COMPONENTS_WELM_CAPTIONS_PAGE_BATCH_RULE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace welm_captions {

// The rule's limits, in code points.
inline constexpr size_t kPageChunkMaxTextLength = 4000;
inline constexpr size_t kPageChunkMaxTexts = 16;
inline constexpr size_t kPageChunkMaxTotalLength = 2000;

// Code points of UTF-8 text: the bytes that are not continuation bytes.
size_t CodePointLength(std::string_view text);

// The number of texts from `begin` that make one chunk: texts longer than
// kPageChunkMaxTextLength are passed over (never translated); the first other
// text is taken; a later one ends the chunk once kPageChunkMaxTexts are taken
// or when it would bring the sum over kPageChunkMaxTotalLength. `taken`, when
// given, gets the indices of the texts taken.
size_t PageChunkSize(const std::vector<std::string>& texts,
                     size_t begin = 0,
                     std::vector<size_t>* taken = nullptr);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_PAGE_BATCH_RULE_H_
