// CaptionQueue holds the captions of one tab that wait for translation or
// script conversion: the finals in arrival order and the newest draft, with
// at most one item handed out at a time. Its generation tells replies for
// abandoned work from current ones. Owned by the tab's caption translation
// routing; UI thread only.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTION_QUEUE_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTION_QUEUE_H_

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace welm_captions {

class CaptionQueue {
 public:
  struct Item {
    bool is_final = false;
    std::string text;
    std::string source;
    // The queue's generation when the item was handed out.
    uint64_t generation = 0;
    // The history entry of a final; 0 for a draft.
    int64_t entry_id = 0;
  };

  CaptionQueue();
  CaptionQueue(const CaptionQueue&) = delete;
  CaptionQueue& operator=(const CaptionQueue&) = delete;
  ~CaptionQueue();

  // A final drops the waiting draft; a draft replaces it, so only the newest
  // draft is ever translated.
  void Push(bool is_final,
            const std::string& text,
            const std::string& source,
            int64_t entry_id);
  // Nothing while an item is out; else the oldest final, or else the draft.
  std::optional<Item> Pop();
  // The item handed out was answered.
  void OnReplied() { in_flight_ = false; }
  // Replies to work handed out so far become stale; the draft is dropped,
  // the finals stay.
  void Invalidate();
  void Clear();
  // The texts of the queued finals, oldest first; the queue is emptied but
  // keeps its in-flight state and generation.
  std::vector<std::string> TakeFinalTexts();

  bool in_flight() const { return in_flight_; }
  uint64_t generation() const { return generation_; }
  size_t final_count() const { return finals_.size(); }
  bool has_draft() const { return draft_.has_value(); }

 private:
  struct Final {
    std::string text;
    std::string source;
    int64_t entry_id = 0;
  };
  struct Draft {
    std::string text;
    std::string source;
  };

  std::deque<Final> finals_;
  std::optional<Draft> draft_;
  bool in_flight_ = false;
  uint64_t generation_ = 0;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTION_QUEUE_H_
