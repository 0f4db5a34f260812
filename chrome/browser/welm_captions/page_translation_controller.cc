/*
 * Runs batches of page texts through a translator reached by the delegate, and holds the link and
 * the pinned packs only around that work. Translate stores a batch and sends it; each good answer
 * fills the next chunk of results, and OnBatch sends the rest until the batch is complete or ends
 * early. The language pair must be made active first, or Translate answers with nulls. Once no
 * batch is left an idle timer releases the link, while a cancel, page change, timeout, lost link
 * or hidden tab answers all waiting batches at once.
 */
#include "chrome/browser/welm_captions/page_translation_controller.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "components/welm_captions/translation_engine.h"

namespace welm_captions {

// For example, hi and en give "hi>en". Codes that pass IsValidPageLanguageCode contain no '>', so
// two different pairs of them cannot share a key.
std::string PagePairKey(std::string_view source, std::string_view target) {
  std::string key(source);
  key += '>';
  key += target;
  return key;
}

PageTranslationController::Batch::Batch() = default;
PageTranslationController::Batch::Batch(Batch&&) = default;
PageTranslationController::Batch& PageTranslationController::Batch::operator=(
    Batch&&) = default;
PageTranslationController::Batch::~Batch() = default;

PageTranslationController::PageTranslationController(Delegate* delegate,
                                                     bool off_the_record)
    : delegate_(delegate), off_the_record_(off_the_record) {}

PageTranslationController::~PageTranslationController() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cancel answers the waiting batches and may start the idle timer; ReleaseAll then stops that
  // timer, closes the link and unpins the packs.
  Cancel();
  ReleaseAll();
}

// static
std::vector<int32_t> PageTranslationController::PacksForPair(
    std::string_view source,
    std::string_view target) {
  // One step without a pack voids the whole list, packs found earlier included. Callers take an
  // empty list as an unsupported pair, so a pair covered only in part downloads and pins nothing.
  std::vector<int32_t> packs;
  for (int step : DirectionsForPair(source, target)) {
    switch (step) {
      case kStepIndicToEnglish:
        packs.push_back(kToEnglishPack);
        break;
      case kStepEnglishToIndic:
        packs.push_back(kFromEnglishPack);
        break;
      default:
        // Spanish has no model pack of its own.
        return {};
    }
  }
  return packs;
}

bool PageTranslationController::PacksReady(std::string_view source,
                                           std::string_view target) {
  const std::vector<int32_t> packs = PacksForPair(source, target);
  // all_of is true for an empty range, so without the first test an unsupported pair would count
  // as ready.
  return !packs.empty() &&
         std::all_of(packs.begin(), packs.end(), [this](int32_t pack) {
           return delegate_->IsPackReady(pack);
         });
}

int64_t PageTranslationController::BytesToDownload(std::string_view source,
                                                   std::string_view target) {
  // Zero has two meanings: every pack is ready, or the pair has no packs. PacksReady tells them
  // apart.
  int64_t bytes = 0;
  for (int32_t pack : PacksForPair(source, target)) {
    if (!delegate_->IsPackReady(pack)) {
      bytes += delegate_->PackSizeBytes(pack);
    }
  }
  return bytes;
}

bool PageTranslationController::StartDownloads(std::string_view source,
                                               std::string_view target) {
  if (off_the_record_) {
    return false;
  }
  const std::vector<int32_t> packs = PacksForPair(source, target);
  for (int32_t pack : packs) {
    if (!delegate_->IsPackReady(pack)) {
      delegate_->DownloadPack(pack);
    }
  }
  // True says that the pair has packs, even when all were ready and no download was started.
  return !packs.empty();
}

void PageTranslationController::SetActivePair(std::string_view source,
                                              std::string_view target) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  active_key_ = PagePairKey(source, target);
}

bool PageTranslationController::IsActivePair(std::string_view source,
                                             std::string_view target) const {
  // After Cancel clears the key no pair matches, since PagePairKey yields at least the '>'.
  return !active_key_.empty() && PagePairKey(source, target) == active_key_;
}

void PageTranslationController::PinPacks(std::string_view source,
                                         std::string_view target) {
  for (int32_t pack : PacksForPair(source, target)) {
    // The list keeps each pack to a single pin however many batches use it, so that ReleaseAll can
    // undo it with a single unpin.
    if (std::find(pinned_packs_.begin(), pinned_packs_.end(), pack) ==
        pinned_packs_.end()) {
      delegate_->PinPack(pack, true);
      pinned_packs_.push_back(pack);
    }
  }
}

void PageTranslationController::Translate(const std::vector<std::string>& texts,
                                          const std::string& source,
                                          const std::string& target,
                                          PageTranslationReply reply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (texts.empty()) {
    std::move(reply).Run({});
    return;
  }
  if (!IsActivePair(source, target) || !PacksReady(source, target)) {
    std::move(reply).Run(PageTranslations(texts.size()));
    return;
  }
  // A timer left running from earlier work could otherwise release the link and the packs under
  // this batch.
  idle_timer_.Stop();
  if (!connected_) {
    connected_ = true;
    delegate_->ConnectTranslator();
  }
  model_loaded_ = true;
  PinPacks(source, target);

  const int64_t id = next_batch_id_++;
  Batch batch;
  batch.texts = texts;
  batch.source = source;
  batch.target = target;
  // The slots start out null, so texts not reached when a batch ends early are reported as
  // untranslated.
  batch.results.resize(texts.size());
  batch.reply = std::move(reply);
  batches_.emplace(id, std::move(batch));

  // One deadline covers the whole batch, including its later chunks and busy retries; it is not
  // renewed. The weak pointer voids the task if the controller is gone by then.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&PageTranslationController::OnBatchTimeout,
                     weak_factory_.GetWeakPtr(), id),
      kPageBatchTimeout);
  SendBatch(id);
}

void PageTranslationController::SendBatch(int64_t id) {
  auto it = batches_.find(id);
  // A delayed busy retry can arrive after its batch was answered or the link was closed; it then
  // does nothing.
  if (it == batches_.end() || !connected_) {
    return;
  }
  model_loaded_ = true;
  const Batch& batch = it->second;
  // The whole unfinished tail is sent, not just the next chunk. With 10 texts and next_index 4,
  // texts 4 to 9 go out.
  std::vector<std::string> remaining(batch.texts.begin() + batch.next_index,
                                     batch.texts.end());
  delegate_->TranslatePageBatch(
      batch.source, batch.target, remaining,
      base::BindOnce(&PageTranslationController::OnBatch,
                     weak_factory_.GetWeakPtr(), id));
}

void PageTranslationController::OnBatch(int64_t id,
                                        int32_t status,
                                        const PageTranslations& results) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = batches_.find(id);
  // Late answers to batches already timed out, cancelled or failed end here.
  if (it == batches_.end()) {
    return;
  }
  Batch& batch = it->second;
  if (status == kPageBatchBusy) {
    // Retries are counted over the whole batch and are not reset by a good chunk. Past the limit
    // the batch is answered with what it has so far.
    if (batch.busy_retries < kPageBatchMaxBusyRetries) {
      ++batch.busy_retries;
      base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
          FROM_HERE,
          base::BindOnce(&PageTranslationController::SendBatch,
                         weak_factory_.GetWeakPtr(), id),
          kPageBatchBusyRetryDelay);
      return;
    }
    FinishBatch(id);
    return;
  }
  if (status != kPageBatchTranslated) {
    FinishBatch(id);
    return;
  }
  const size_t remaining = batch.texts.size() - batch.next_index;
  // Results are matched to texts by position, so a list of another length could pair them wrongly
  // or be read past its end.
  if (remaining == 0 || results.size() != remaining) {
    FinishBatch(id);
    return;
  }
  // Only the first n results are kept. With 10 texts, next_index 4 and n = 3, results 0 to 2 fill
  // slots 4 to 6, and texts 7 to 9 are sent again. The loop relies on n being from 1 to remaining:
  // zero would send the same tail over and over.
  const size_t n = PageChunkSize(batch.texts, batch.next_index);
  for (size_t j = 0; j < n; ++j) {
    batch.results[batch.next_index + j] = results[j];
  }
  batch.next_index += n;
  if (batch.next_index < batch.texts.size()) {
    SendBatch(id);
  } else {
    FinishBatch(id);
  }
}

void PageTranslationController::FinishBatch(int64_t id) {
  auto it = batches_.find(id);
  if (it == batches_.end()) {
    return;
  }
  // The batch leaves the map before its reply runs, because the reply may call back into the
  // controller or destroy it. The weak pointer detects the latter before members are used again.
  Batch batch = std::move(it->second);
  batches_.erase(it);
  auto weak_this = weak_factory_.GetWeakPtr();
  std::move(batch.reply).Run(batch.results);
  if (weak_this) {
    MaybeStartIdleTimer();
  }
}

void PageTranslationController::OnBatchTimeout(int64_t id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The timeout task is not cancelled when a batch finishes in time, so it often finds nothing to
  // do.
  if (!batches_.contains(id)) {
    return;
  }
  if (connected_) {
    // The link stays wanted; the next send binds a fresh one.
    delegate_->DisconnectTranslator();
    model_loaded_ = false;
  }
  auto weak_this = weak_factory_.GetWeakPtr();
  // All batches fail, not just the late one, because they share the link that was dropped.
  FailAll(FailMode::kEmpty);
  if (weak_this) {
    MaybeStartIdleTimer();
  }
}

void PageTranslationController::FailAll(FailMode mode) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The loop works on a local map, so a reply may add a batch or destroy the controller without
  // disturbing it. The clear gives the moved-from member a known state.
  std::map<int64_t, Batch> batches = std::move(batches_);
  batches_.clear();
  for (auto& [id, batch] : batches) {
    std::move(batch.reply)
        .Run(mode == FailMode::kNulls ? PageTranslations(batch.texts.size())
                                      : PageTranslations());
  }
}

void PageTranslationController::MaybeStartIdleTimer() {
  if (!connected_ || !batches_.empty()) {
    return;
  }
  // The timer is a member and drops its task when destroyed, so the unretained pointer does not
  // outlive the controller. Calling Start again restarts the countdown.
  idle_timer_.Start(FROM_HERE, kPageTranslationIdleRelease,
                    base::BindOnce(&PageTranslationController::ReleaseAll,
                                   base::Unretained(this)));
}

void PageTranslationController::ReleaseAll() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  idle_timer_.Stop();
  if (connected_) {
    // Cleared before the delegate is called, so a nested call finds the link already down. The
    // model release is requested while the link is still open.
    connected_ = false;
    if (model_loaded_) {
      delegate_->ReleasePageModel();
    }
    delegate_->DisconnectTranslator();
  }
  model_loaded_ = false;
  // Lets WarmUp run again for the same pair after a release.
  warm_key_.clear();
  std::vector<int32_t> pinned = std::move(pinned_packs_);
  pinned_packs_.clear();
  for (int32_t pack : pinned) {
    delegate_->PinPack(pack, false);
  }
}

void PageTranslationController::Cancel() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before any reply runs, so a reply that calls Translate at once is refused instead of
  // starting work for the cancelled pair.
  active_key_.clear();
  // The link is dropped only to stop running work; an idle link is kept and left to the idle
  // timer.
  if (!batches_.empty() && connected_) {
    delegate_->DisconnectTranslator();
    model_loaded_ = false;
  }
  auto weak_this = weak_factory_.GetWeakPtr();
  FailAll(FailMode::kNulls);
  if (weak_this) {
    MaybeStartIdleTimer();
  }
}

void PageTranslationController::OnPrimaryPageChanged(const std::string& key) {
  auto weak_this = weak_factory_.GetWeakPtr();
  // Runs before the new key is set, because it clears the active key and its replies belong to the
  // old page. A reply may also destroy the controller, hence the weak pointer.
  Cancel();
  if (weak_this) {
    active_key_ = key;
  }
}

void PageTranslationController::OnTranslatorDisconnected() {
  // With both flags cleared first, ReleaseAll makes no calls about a link that is already gone; it
  // just stops the timer, forgets the warm pair and unpins the packs.
  connected_ = false;
  model_loaded_ = false;
  ReleaseAll();
  FailAll(FailMode::kNulls);
}

void PageTranslationController::OnTabHidden() {
  // Replies run last, as they may destroy the controller. The active pair is kept, so Translate
  // can serve it again later.
  ReleaseAll();
  FailAll(FailMode::kEmpty);
}

bool PageTranslationController::WarmUp(const std::string& source,
                                       const std::string& target,
                                       bool pref_enabled,
                                       bool tab_visible) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string key = PagePairKey(source, target);
  // A pair already warmed is skipped until ReleaseAll clears warm_key_, and an open link or a
  // waiting batch makes a warm-up needless.
  if (!pref_enabled || !tab_visible || key == warm_key_ || connected_ ||
      !batches_.empty() || !PacksReady(source, target)) {
    return false;
  }
  warm_key_ = key;
  connected_ = true;
  model_loaded_ = true;
  delegate_->ConnectTranslator();
  PinPacks(source, target);
  // The batch has no texts and its answer is ignored. It is not stored in batches_, so the idle
  // timer can start right away and release everything if no Translate call follows.
  delegate_->TranslatePageBatch(
      source, target, {},
      base::BindOnce([](int32_t, const PageTranslations&) {}));
  MaybeStartIdleTimer();
  return true;
}

}  // namespace welm_captions
