// Tokenisation of Indic text for the translation models: punctuation is split
// off words while number groups such as 3,500, 12:30 or 1/2/2024 stay whole.
// Pure functions over constant tables; safe to call from any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_INDIC_TOKENIZER_H_
#define COMPONENTS_WELM_CAPTIONS_INDIC_TOKENIZER_H_

#include <string>
#include <string_view>

namespace welm_captions {

// Drops leading U+0020, runs of U+0020 after the first and one trailing U+0020;
// other white space is kept.
std::u16string CollapseSpaces(std::u16string_view text);

// Writes every punctuation unit as a token of its own (a TAB becomes a space)
// and joins number groups ("3 , 500" becomes "3,500").
std::u16string IndicTokenizer(std::u16string_view text);

namespace internal {

// Joins each number group (an ASCII digit run, then one or more of: a space,
// one of , . : /, a space, a digit run) that does not follow a digit by
// removing its spaces. With `keep_group_at_start`, a group that opens the text
// is copied unchanged.
std::u16string JoinNumberGroups(std::u16string_view text,
                                bool keep_group_at_start);

}  // namespace internal

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_INDIC_TOKENIZER_H_
