// XlitModel::Generate: the source sequence, the encoder pass and the beam
// search over the decoder.

#include <array>
#include <cmath>

#include "components/omnibox/browser/xlit_beam_search.h"
#include "components/omnibox/browser/xlit_forward.h"
#include "components/omnibox/browser/xlit_model.h"

namespace {

// Lets the beam search drive an XlitDecoder through the XlitStepSource interface. It borrows the
// decoder, which must outlive it.
class DecoderStepSource : public XlitStepSource {
 public:
  explicit DecoderStepSource(XlitDecoder& decoder) : decoder_(decoder) {}

  // `step` goes unused because the decoder counts its own steps, so calls must come in order, one
  // per output position.
  void Step(size_t step,
            std::span<const int32_t> last_tokens,
            std::vector<float>* log_probs) override {
    decoder_.Step(last_tokens, log_probs);
  }
  void Reorder(std::span<const size_t> parents) override {
    decoder_.Reorder(parents);
  }

 private:
  XlitDecoder& decoder_;
};

}  // namespace

std::vector<XlitCandidate> XlitModel::Generate(
    std::string_view word,
    std::string_view language_key) const {
  // The length limit also keeps the writes to `source` in bounds: 32 letters plus the tag and eos
  // fill its 34 entries exactly.
  if (word.empty() || word.size() > kMaxWordLength || language_key == "en") {
    return {};
  }
  auto tag = language_tags_.find(language_key);
  if (tag == language_tags_.end()) {
    return {};
  }
  std::array<int32_t, kXlitMaxSourceLength> source;
  size_t length = 0;
  source[length++] = tag->second;
  for (char c : word) {
    // Checked before the table lookup, since only 'a' to 'z' give an index from 0 to 25; 'c' gives
    // 2. One other character, even a capital, rejects the whole word.
    if (c < 'a' || c > 'z') {
      return {};
    }
    source[length++] = letter_table_[c - 'a'];
  }
  source[length++] = eos_;

  XlitWorkspace workspace(*this);
  // Has to precede the decoder's steps, which attend over the keys and values it leaves in
  // `workspace`.
  RunXlitEncoder(*this, std::span<const int32_t>(source.data(), length),
                 workspace);
  XlitDecoder decoder(*this, workspace);
  DecoderStepSource steps(decoder);
  std::vector<XlitHypothesis> finished =
      RunXlitBeamSearch(steps, target_symbols_.size(), pad_, eos_);

  std::vector<XlitCandidate> candidates;
  candidates.reserve(finished.size());
  for (const XlitHypothesis& hypothesis : finished) {
    XlitCandidate candidate;
    for (int32_t token : hypothesis.tokens) {
      candidate.text += target_symbols_[static_cast<size_t>(token)];
    }
    // Turns a log score into a positive one: -0.5 becomes about 0.607.
    candidate.score = std::exp(static_cast<double>(hypothesis.score));
    candidates.push_back(std::move(candidate));
  }
  return candidates;
}
