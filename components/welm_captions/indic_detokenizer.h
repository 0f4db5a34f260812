// Joins the translation model's tokenised Indic output back into running text:
// number groups are rejoined, punctuation attaches to the left, to the right or
// to both sides, and quotes alternate between opening and closing. A pure
// function over constant tables; safe to call from any thread.

#ifndef COMPONENTS_WELM_CAPTIONS_INDIC_DETOKENIZER_H_
#define COMPONENTS_WELM_CAPTIONS_INDIC_DETOKENIZER_H_

#include <string>
#include <string_view>

namespace welm_captions {

// A number group that opens the text is left as the model wrote it ("12 , 500
// x" gives "12, 500 x"), which is the form the models were trained on.
std::u16string IndicDetokenizer(std::u16string_view text);

}  // namespace welm_captions

#endif  // COMPONENTS_WELM_CAPTIONS_INDIC_DETOKENIZER_H_
