// The captions of a tab's current page: finals with their translations,
// stamped with the time since captioning began, markers where a new audio
// stream began or captions were switched on again, and the current draft.
// Bounded by age (2 hours) and size (500,000 UTF-16 code units). Owned by the
// tab's call-captions controller, read by the history view and panel; UI
// thread only.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_CAPTION_HISTORY_H_
#define CHROME_BROWSER_WELM_CAPTIONS_CAPTION_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/time/time.h"

namespace base {
class TickClock;
}

namespace welm_captions {

// The text of one caption line as the caption box takes it.
struct CaptionLineText {
  // The settled words.
  std::u16string committed;
  // The words the recogniser may still revise.
  std::u16string draft;
};

class CaptionHistory {
 public:
  enum Kind : int32_t {
    kCaption = 0,
    kNewStreamMarker = 1,
    // Recognition started again after the user switched captions on.
    kResumeMarker = 2,
  };

  struct Entry {
    // Unique within the history, from 1 upward, never reused.
    int64_t id = 0;
    // Increased each time the text or translation is replaced.
    int32_t revision = 0;
    int32_t kind = kCaption;
    // Since the history's start.
    base::TimeDelta elapsed;
    // As recognised, or as shown after script conversion.
    std::u16string text;
    std::u16string translation;
  };

  static constexpr base::TimeDelta kMaxAge = base::Hours(2);
  static constexpr uint64_t kMaxUnits = 500'000;

  CaptionHistory();
  CaptionHistory(const CaptionHistory&) = delete;
  CaptionHistory& operator=(const CaptionHistory&) = delete;
  ~CaptionHistory();

  void SetTickClockForTesting(const base::TickClock* clock);

  // Sets the start time to now when unset.
  void MarkStarted();
  // The entry's id; 0 when nothing was added.
  int64_t AddFinal(const std::string& text);
  void SetDraft(const std::string& text, const std::string& translation);
  // An empty `shown` keeps the recognised text.
  void SetTranslation(int64_t id,
                      const std::string& shown,
                      const std::string& translation);
  // Only after a caption: never at the head nor twice in a row.
  void AddMarker(int32_t kind);
  // Drops the entries added since the guess mark, and the draft.
  void DropSince();
  // The next entry is the first made under the current language guess.
  void SetGuessMark();
  void ClearGuessMark();
  void Clear();

  const std::deque<Entry>& entries() const { return entries_; }
  const std::u16string& draft_text() const { return draft_text_; }
  const std::u16string& draft_translation() const { return draft_translation_; }
  bool trimmed() const { return trimmed_; }
  bool empty() const { return entries_.empty(); }
  std::optional<base::TimeTicks> start() const { return start_; }

  // Oldest first; `label1` names new-stream markers, `label2` resume markers.
  // The draft is not exported.
  std::u16string ExportText(const std::u16string& label1,
                            const std::u16string& label2) const;

 private:
  static uint64_t UnitsOf(const Entry& entry);
  base::TimeTicks Now() const;
  void Trim();
  void DropOldest();

  raw_ptr<const base::TickClock> clock_;
  std::optional<base::TimeTicks> start_;
  std::deque<Entry> entries_;
  std::u16string draft_text_;
  std::u16string draft_translation_;
  int64_t next_id_ = 1;
  uint64_t total_units_ = 0;
  bool trimmed_ = false;
  int64_t guess_mark_ = 0;
  bool guess_mark_set_ = false;
};

// "m:ss" under an hour, else "h:mm:ss"; whole seconds, truncated.
std::u16string FormatElapsed(base::TimeDelta delta);

// The rolling caption line of the pill: committed finals (at most 1000 code
// units, cut at a word) and the current draft.
class CaptionLineBuffer {
 public:
  static constexpr size_t kMaxCommitted = 1000;

  CaptionLineBuffer();
  ~CaptionLineBuffer();

  void AppendFinal(const std::string& text);
  void SetDraft(const std::string& text);
  // At most `n` code units: the draft's tail, then as much committed text as
  // fits before it.
  CaptionLineText Visible(size_t n) const;

 private:
  std::u16string committed_;
  std::u16string draft_;
};

// `s` when it fits in `n` code units; else its last `n` units, starting after
// the first blank among them so that the tail starts at a word.
std::u16string TailAtWord(const std::u16string& s, size_t n);

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_CAPTION_HISTORY_H_
