// Writes a Hindi, Tamil or Bengali caption in lower-case Latin letters: each
// word of the caption's script is parsed into syllables, spelled with
// per-script letter tables, with schwa deletion for Hindi and Bengali and a
// nasal before b, m and p written "m". Everything outside the script's block
// (punctuation, digits, spaces, dandas, other scripts) passes unchanged, and a
// word that does not parse stays in its own script. A pure function over
// constant tables; safe to call from any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_LATIN_TRANSLITERATOR_H_
#define COMPONENTS_WELM_CAPTIONS_LATIN_TRANSLITERATOR_H_

#include <string>
#include <string_view>

namespace welm_captions {

// `language` is the caption's language index (0 Hindi, 1 Tamil, 2 Bengali),
// which is also its script.
std::u16string LatinTransliterator(std::u16string_view text, int language);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_LATIN_TRANSLITERATOR_H_
