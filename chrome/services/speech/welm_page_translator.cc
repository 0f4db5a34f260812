/*
 * Translates batches of page texts on an engine that captions also use, and keeps that engine
 * alive only as long as its users need it. A batch is turned into one or two steps, its texts are
 * selected, cut into pieces, run through the engine and joined again in their original slots.
 * EnsureEngine is the one place that builds an engine; it compares the steps already covered with
 * those now needed and rebuilds when a covered step has become surplus or the thread count
 * differs. Registered caption steps take precedence: a batch needing other steps is answered as
 * busy. Release follows the last page client or the idle timer.
 */
#include "chrome/services/speech/welm_page_translator.h"

#include <algorithm>
#include <string_view>

#include "base/location.h"
#include "base/strings/string_util.h"
#include "components/welm_captions/page_batch_rule.h"
#include "components/welm_captions/translation_engine.h"

namespace speech {

namespace {

using Entries = std::vector<std::optional<std::string>>;

// The texts of one batch, taken by the page batch rule; all others absent.
Entries SelectBatchTexts(const std::vector<std::string>& texts) {
  // One slot per input text, so that indices still match the caller's list. A text not taken stays
  // absent and looks the same to the caller as one whose translation failed.
  Entries selection(texts.size());
  std::vector<size_t> taken;
  welm_captions::PageChunkSize(texts, 0, &taken);
  for (size_t index : taken) {
    selection[index] = texts[index];
  }
  return selection;
}

// `text` is a view into the split string, so a piece must not outlive that string or any change to
// it.
struct Piece {
  std::string_view text;
  bool line_break = false;
};

// Cuts `text` after sentence ends and line breaks, and long runs at spaces and
// commas, so that each decoding stays short.
std::vector<Piece> SplitIntoPieces(std::string_view text) {
  std::vector<Piece> pieces;
  size_t start = 0;
  size_t count = 0;
  auto cut = [&](size_t end, bool line_break) {
    pieces.push_back({text.substr(start, end - start), line_break});
    start = end;
    count = 0;
  };
  auto at = [&](size_t i, std::string_view sequence) {
    return text.substr(i, sequence.size()) == sequence;
  };
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: the danda is E0 A5 A4,
    // and only E0 raises `count`.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;  // A code point starts here.
    }
    if (c == '\n') {
      cut(++i, true);
      continue;
    }
    if (c == '.' || c == '!' || c == '?') {
      // The mark ends a sentence only before white space or at the end of the text, so "3.14"
      // stays whole. The white space itself starts the next piece and is trimmed later.
      if (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\t' ||
          text[i + 1] == '\n') {
        cut(++i, false);
        continue;
      }
    }
    // Danda, double danda, Ol Chiki mucaad.
    if (at(i, "\u0964") || at(i, "\u0965") || at(i, "\u1C7E")) {
      // The length of these marks in UTF-8. Stepping over all of it keeps a cut from falling
      // inside a code point. No white space has to follow, unlike after a full stop.
      i += 3;
      cut(i, false);
      continue;
    }
    // Arabic full stop and question mark.
    if (at(i, "\u06D4") || at(i, "\u061F")) {
      i += 2;
      cut(i, false);
      continue;
    }
    // The current code point is already counted. With "word " repeated 60 times, the count reaches
    // 201 at byte 200, the "w" of the 41st word, and the cut comes after the space at byte 204. A
    // run with neither spaces nor commas stays in one piece, whatever its length.
    if (count >= WelmPageTranslator::kLongPieceCodePoints) {
      if (c == ' ' || c == ',') {
        cut(++i, false);
        continue;
      }
      // Arabic comma.
      if (at(i, "\u060C")) {
        i += 2;
        cut(i, false);
        continue;
      }
    }
    ++i;
  }
  if (start < text.size()) {
    cut(text.size(), false);
  }
  return pieces;
}

// Translates every present entry in place, piece by piece; an entry any of
// whose pieces fails, or that has no piece, becomes absent.
void TranslateSelected(WelmPageTranslator::Engine& engine,
                       Entries& entries,
                       const std::string& source,
                       const std::string& target,
                       int thread_count) {
  // Ties a piece back to its entry, since the pieces of all entries go to the engine as one flat
  // list.
  struct Job {
    size_t entry;
    bool line_break_before;
  };
  std::vector<Job> jobs;
  std::vector<std::string> job_texts;
  for (size_t entry = 0; entry < entries.size(); ++entry) {
    if (!entries[entry]) {
      continue;
    }
    bool line_break = false;
    for (const Piece& piece : SplitIntoPieces(*entries[entry])) {
      const std::string_view trimmed =
          base::TrimWhitespaceASCII(piece.text, base::TRIM_ALL);
      // Blank pieces are not sent, but their line break is carried on: "a\n\nb" gives "a", a blank
      // piece and "b", and "b" is still joined with a single "\n".
      if (trimmed.empty()) {
        line_break = line_break || piece.line_break;
        continue;
      }
      jobs.push_back({entry, line_break});
      job_texts.emplace_back(trimmed);
      line_break = piece.line_break;
    }
  }

  Entries outputs;
  if (!jobs.empty()) {
    outputs = engine.RunInParallel(job_texts, source, target, thread_count);
  }
  // Outputs are matched to jobs by position alone. With a different count no output can be
  // assigned, so every entry that has a job fails.
  const bool outputs_match = outputs.size() == jobs.size();

  std::vector<std::string> joined(entries.size());
  std::vector<bool> failed(entries.size(), false);
  std::vector<bool> any(entries.size(), false);
  for (size_t j = 0; j < jobs.size(); ++j) {
    const size_t entry = jobs[j].entry;
    // An empty output counts as a failure too. One failed piece drops its whole entry, so a text
    // is never returned with a gap in it.
    if (!outputs_match || !outputs[j] || outputs[j]->empty()) {
      failed[entry] = true;
      continue;
    }
    if (any[entry]) {
      joined[entry] += jobs[j].line_break_before ? "\n" : " ";
    }
    joined[entry] += *outputs[j];
    any[entry] = true;
  }
  for (size_t entry = 0; entry < entries.size(); ++entry) {
    if (!entries[entry]) {
      continue;
    }
    if (failed[entry] || !any[entry]) {
      entries[entry].reset();
    } else {
      entries[entry] = std::move(joined[entry]);
    }
  }
}

}  // namespace

WelmPageTranslator::PageBatchResult::PageBatchResult() = default;
WelmPageTranslator::PageBatchResult::PageBatchResult(PageBatchResult&&) =
    default;
WelmPageTranslator::PageBatchResult&
WelmPageTranslator::PageBatchResult::operator=(PageBatchResult&&) = default;
WelmPageTranslator::PageBatchResult::~PageBatchResult() = default;

WelmPageTranslator::WelmPageTranslator(
    EngineFactory engine_factory,
    ModelDirectoryCheck model_directory_check)
    : engine_factory_(std::move(engine_factory)),
      model_directory_check_(std::move(model_directory_check)) {}

WelmPageTranslator::~WelmPageTranslator() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  idle_timer_.Stop();
  caption_clients_.clear();
  page_clients_.clear();
  engine_.reset();
}

void WelmPageTranslator::SetEngineFactory(
    EngineFactory engine_factory,
    ModelDirectoryCheck model_directory_check) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  pending_engine_factory_ = std::move(engine_factory);
  pending_model_directory_check_ = std::move(model_directory_check);
  // While an engine is held, the new pair stays pending and ReleaseEngine installs it. Until then
  // the directory check in use still belongs to the running engine's factory.
  if (!engine_) {
    covered_steps_.clear();
    engine_factory_ = std::move(pending_engine_factory_);
    model_directory_check_ = std::move(pending_model_directory_check_);
  }
}

WelmPageTranslator::Engine* WelmPageTranslator::AcquireCaptionEngine(
    uint64_t id,
    const std::set<int32_t>& steps) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ArmIdleTimer();
  if (steps.empty()) {
    caption_clients_.erase(id);
    return nullptr;
  }
  // Replaces the id's former steps before EnsureEngine reads CaptionSteps, so steps this id has
  // dropped no longer keep an engine alive.
  caption_clients_[id] = steps;
  return EnsureEngine(steps, /*for_captions=*/true);
}

void WelmPageTranslator::ForgetCaptionTranslator(uint64_t id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The engine is not released here. It stays until the idle timer runs out or another call
  // replaces or releases it.
  caption_clients_.erase(id);
  page_clients_.erase(id);
  ArmIdleTimer();
}

WelmPageTranslator::PageBatchResult WelmPageTranslator::TranslatePageBatch(
    uint64_t id,
    const std::string& source,
    const std::string& target,
    const std::vector<std::string>& texts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ArmIdleTimer();
  // Registered before any early return, so even a batch that fails or has no steps holds the
  // engine against another page's ReleasePageModel.
  page_clients_.insert(id);

  PageBatchResult result;
  result.translations.resize(texts.size());

  const std::vector<int> steps =
      welm_captions::DirectionsForPair(source, target);
  std::vector<Stage> stages;
  if (steps.size() == 2) {
    stages.push_back({steps[0], source, "en"});
    stages.push_back({steps[1], "en", target});
  } else if (steps.size() == 1) {
    stages.push_back({steps[0], source, target});
  } else {
    // No route for this pair: the status stays translated and every text is absent.
    return result;
  }

  std::set<int32_t> stage_steps;
  for (const Stage& stage : stages) {
    // All steps are checked before an engine is touched, so a pair with only its first model
    // present fails without translating anything.
    if (!model_directory_check_ || !model_directory_check_.Run(stage.step)) {
      result.status = kFailed;
      return result;
    }
    stage_steps.insert(stage.step);
  }

  // A model whose directory exists but cannot be loaded would otherwise leave
  // every text absent under a "translated" status, and the caller would send
  // the same texts again and again.
  auto models_load = [&](Engine& engine, const std::set<int32_t>& needed) {
    return std::all_of(needed.begin(), needed.end(),
                       [&](int32_t step) { return engine.GetModel(step); });
  };

  const std::set<int32_t> caption_steps = CaptionSteps();
  if (!caption_steps.empty()) {
    // Sharing the captions' engine: a step they do not use would evict their
    // models.
    if (!std::includes(caption_steps.begin(), caption_steps.end(),
                       stage_steps.begin(), stage_steps.end())) {
      result.status = kBusy;
      return result;
    }
    // `stage_steps` is a subset of the caption steps here, so the union EnsureEngine forms is just
    // the caption steps.
    Engine* engine = EnsureEngine(stage_steps, /*for_captions=*/true);
    if (!engine || !models_load(*engine, stage_steps)) {
      result.status = kFailed;
      return result;
    }
    if (texts.empty()) {
      return result;
    }
    Entries selection = SelectBatchTexts(texts);
    // Both steps of a two-step pair go through in one run, as the shared engine may hold both
    // models. The run gets 1 thread here, against 4 on an engine built for pages alone.
    TranslateSelected(*engine, selection, source, target, 1);
    result.translations = std::move(selection);
    return result;
  }

  if (texts.empty()) {
    // An empty batch only preloads. The second step's model is left out because the engine is
    // rebuilt between the stages and would lose it.
    const int32_t first_step = stages.front().step;
    Engine* engine = EnsureEngine({first_step}, /*for_captions=*/false);
    if (!engine || !engine->GetModel(first_step)) {
      result.status = kFailed;
    }
    return result;
  }

  Entries selection = SelectBatchTexts(texts);
  for (const Stage& stage : stages) {
    // Asked for anew in each stage: a different step makes EnsureEngine destroy the previous
    // engine, so the old pointer must not be kept. The second stage reads the first one's output
    // from `selection`, and texts that failed there are skipped.
    Engine* engine = EnsureEngine({stage.step}, /*for_captions=*/false);
    if (!engine || !engine->GetModel(stage.step)) {
      result.status = kFailed;
      return result;
    }
    TranslateSelected(*engine, selection, stage.source, stage.target, 4);
  }
  result.translations = std::move(selection);
  return result;
}

void WelmPageTranslator::ReleasePageModel(uint64_t id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  page_clients_.erase(id);
  if (page_clients_.empty()) {
    ReleaseEngineIfUnneeded();
  }
}

WelmPageTranslator::Engine* WelmPageTranslator::EnsureEngine(
    const std::set<int32_t>& steps,
    bool for_captions) {
  std::set<int32_t> needed = steps;
  if (for_captions) {
    needed.merge(CaptionSteps());
  }
  const int32_t threads = for_captions ? 2 : 1;
  // Example: an engine covering {0, 1} is rebuilt when only {0} is needed, while one covering {0}
  // is kept when {0, 1} is needed and grows. The release must come before the build, as it also
  // installs a pending factory.
  if (engine_ &&
      (engine_threads_ != threads ||
       !std::includes(needed.begin(), needed.end(), covered_steps_.begin(),
                      covered_steps_.end()))) {
    ReleaseEngine();
  }
  if (!engine_) {
    engine_ = engine_factory_ ? engine_factory_.Run(threads) : nullptr;
    if (!engine_) {
      return nullptr;
    }
  }
  engine_threads_ = threads;
  covered_steps_.insert(steps.begin(), steps.end());
  return engine_.get();
}

void WelmPageTranslator::ReleaseEngine() {
  engine_.reset();
  engine_threads_ = 0;
  covered_steps_.clear();
  // The factory and its directory check are swapped together, so that both speak of the same
  // models.
  if (pending_engine_factory_) {
    engine_factory_ = std::move(pending_engine_factory_);
    model_directory_check_ = std::move(pending_model_directory_check_);
  }
}

void WelmPageTranslator::ReleaseEngineIfUnneeded() {
  if (!engine_) {
    return;
  }
  const std::set<int32_t> caption_steps = CaptionSteps();
  // The engine survives only if each step it covers is still used by some caption client.
  if (caption_steps.empty() ||
      !std::includes(caption_steps.begin(), caption_steps.end(),
                     covered_steps_.begin(), covered_steps_.end())) {
    ReleaseEngine();
  }
}

std::set<int32_t> WelmPageTranslator::CaptionSteps() const {
  std::set<int32_t> steps;
  for (const auto& [id, client_steps] : caption_clients_) {
    steps.insert(client_steps.begin(), client_steps.end());
  }
  return steps;
}

void WelmPageTranslator::ArmIdleTimer() {
  // Starting a running timer restarts the wait. Unretained is sound because the timer is a member
  // and cannot fire after this object is gone.
  idle_timer_.Start(
      FROM_HERE, kIdleTimeout,
      base::BindOnce(&WelmPageTranslator::OnIdle, base::Unretained(this)));
}

void WelmPageTranslator::OnIdle() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Page clients that never called ReleasePageModel are dropped here, so they cannot hold the
  // engine for ever.
  page_clients_.clear();
  ReleaseEngineIfUnneeded();
}

}  // namespace speech
