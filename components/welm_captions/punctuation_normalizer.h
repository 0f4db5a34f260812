// Prepares English source text for the English-to-Indic translation model:
// punctuation and white space are normalised (the clean-up the model's training
// data went through, then the usual statistical-MT punctuation rules for
// English) and the text is split into space-separated tokens by the English
// word-tokenisation rules, non-breaking prefixes such as "Dr." included. The
// inverse on the output side is MosesDetokenizer. A pure function over constant
// tables; safe to call from any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_PUNCTUATION_NORMALIZER_H_
#define COMPONENTS_WELM_CAPTIONS_PUNCTUATION_NORMALIZER_H_

#include <string>
#include <string_view>

namespace welm_captions {

// UTF-8 in (ill-formed sequences become U+FFFD) and out: tokens separated by
// single spaces, no space at either end. A literal "DOTMULTI" in the input
// becomes "." as it did for the model's training data.
std::string PunctuationNormalizer(std::string_view text);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_PUNCTUATION_NORMALIZER_H_
