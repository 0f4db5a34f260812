/*
 * Hands out queued captions one at a time: Push() stores, Pop() moves an item out and blocks
 * further ones until OnReplied(). Each item carries the generation of its moment, so the caller
 * can compare it with the current one when the reply arrives.
 */
#include "chrome/browser/welm_captions/caption_queue.h"

#include <utility>

namespace welm_captions {

CaptionQueue::CaptionQueue() = default;
CaptionQueue::~CaptionQueue() = default;

void CaptionQueue::Push(bool is_final,
                        const std::string& text,
                        const std::string& source,
                        int64_t entry_id) {
  if (is_final) {
    draft_.reset();
    finals_.push_back({text, source, entry_id});
  } else {
    draft_ = Draft{text, source};
  }
}

std::optional<CaptionQueue::Item> CaptionQueue::Pop() {
  if (in_flight_) {
    return std::nullopt;
  }
  Item item;
  if (!finals_.empty()) {
    Final& final = finals_.front();
    item = {true, std::move(final.text), std::move(final.source), generation_,
            final.entry_id};
    finals_.pop_front();
  } else if (draft_) {
    item = {false, std::move(draft_->text), std::move(draft_->source),
            generation_, 0};
    draft_.reset();
  } else {
    return std::nullopt;
  }
  in_flight_ = true;
  return item;
}

// Leaves the in-flight flag set, so Pop() still waits for the outstanding reply; Clear() resets
// it.
void CaptionQueue::Invalidate() {
  ++generation_;
  draft_.reset();
}

void CaptionQueue::Clear() {
  finals_.clear();
  draft_.reset();
  in_flight_ = false;
  ++generation_;
}

std::vector<std::string> CaptionQueue::TakeFinalTexts() {
  std::vector<std::string> texts;
  texts.reserve(finals_.size());
  for (Final& final : finals_) {
    texts.push_back(std::move(final.text));
  }
  finals_.clear();
  // The draft is dropped too and is not among the texts returned.
  draft_.reset();
  return texts;
}

}  // namespace welm_captions
