// Prepares Hindi, Tamil or Bengali source text for the translation models:
// Unicode clean-up, digit folding, per-language letter normalisation,
// tokenisation, and conversion into Devanagari, the script the models read. A
// pure function over constant tables; safe to call from any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_INDIC_TEXT_NORMALIZER_H_
#define COMPONENTS_WELM_CAPTIONS_INDIC_TEXT_NORMALIZER_H_

#include <string>
#include <string_view>

namespace welm_captions {

// `text` is UTF-8 (ill-formed sequences become U+FFFD); `language` is the Indic
// language index (0 Hindi, 1 Tamil, 2 Bengali). Returns tokenised Devanagari
// text as UTF-8.
std::string IndicTextNormalizer(std::string_view text, int language);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_INDIC_TEXT_NORMALIZER_H_
