// Turns the English output of the Indic-to-English translation model
// (space-separated tokens with escaped special characters) back into running
// English text: the escapes are undone, then tokens are joined by what attaches
// to the word before or after them, quotes alternate between opening and
// closing, and CJK text is joined without spaces. A pure function; safe to call
// from any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_MOSES_DETOKENIZER_H_
#define COMPONENTS_WELM_CAPTIONS_MOSES_DETOKENIZER_H_

#include <string>
#include <string_view>

namespace welm_captions {

// UTF-8 in (ill-formed sequences become U+FFFD) and out.
std::string MosesDetokenizer(std::string_view text);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_MOSES_DETOKENIZER_H_
