/*
 * Keeps the captions of a page as a bounded list of entries, plus a short rolling line for
 * display. A final clears the draft, is stamped against the start time and appended; a translation
 * may arrive later and finds its entry by id. Both paths keep a running count of code units and
 * then trim from the front. Ids rise along the list, which lets entries made under a wrong
 * language guess be removed from the back.
 */
#include "chrome/browser/welm_captions/caption_history.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/default_tick_clock.h"
#include "base/time/tick_clock.h"

namespace welm_captions {

namespace {

// Trims Unicode whitespace too, such as U+00A0. The trimmed view points into a temporary string,
// so it must be copied within this expression.
std::u16string Prepared(const std::string& text) {
  return std::u16string(
      base::TrimWhitespace(base::UTF8ToUTF16(text), base::TRIM_ALL));
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

CaptionHistory::CaptionHistory()
    : clock_(base::DefaultTickClock::GetInstance()) {}

CaptionHistory::~CaptionHistory() = default;

void CaptionHistory::SetTickClockForTesting(const base::TickClock* clock) {
  clock_ = clock;
}

base::TimeTicks CaptionHistory::Now() const {
  return clock_->NowTicks();
}

uint64_t CaptionHistory::UnitsOf(const Entry& entry) {
  return entry.text.size() + entry.translation.size();
}

void CaptionHistory::MarkStarted() {
  if (!start_) {
    start_ = Now();
  }
}

// The start is set and the draft cleared before the blank test, so a blank final has both effects
// but uses up no id.
int64_t CaptionHistory::AddFinal(const std::string& text) {
  MarkStarted();
  draft_text_.clear();
  draft_translation_.clear();
  std::u16string prepared = Prepared(text);
  if (prepared.empty()) {
    return 0;
  }
  Entry entry;
  entry.id = next_id_++;
  entry.kind = kCaption;
  entry.elapsed = Now() - *start_;
  entry.text = std::move(prepared);
  // Counted before the move below empties the entry's strings.
  total_units_ += UnitsOf(entry);
  entries_.push_back(std::move(entry));
  Trim();
  return entries_.empty() ? 0 : entries_.back().id;
}

void CaptionHistory::SetDraft(const std::string& text,
                              const std::string& translation) {
  draft_text_ = Prepared(text);
  draft_translation_ = Prepared(translation);
}

// An unknown id, for example of an entry already trimmed, changes nothing.
void CaptionHistory::SetTranslation(int64_t id,
                                    const std::string& shown,
                                    const std::string& translation) {
  for (Entry& entry : entries_) {
    if (entry.id != id) {
      continue;
    }
    // The old size comes off before the strings change and the new one goes on after, which keeps
    // the total exact.
    total_units_ -= UnitsOf(entry);
    std::u16string prepared_shown = Prepared(shown);
    if (!prepared_shown.empty()) {
      entry.text = std::move(prepared_shown);
    }
    entry.translation = Prepared(translation);
    total_units_ += UnitsOf(entry);
    ++entry.revision;
    Trim();
    return;
  }
}

// A marker has no text and adds no units, so no trimming follows.
void CaptionHistory::AddMarker(int32_t kind) {
  if (entries_.empty() || entries_.back().kind != kCaption) {
    return;
  }
  MarkStarted();
  Entry marker;
  marker.id = next_id_++;
  marker.kind = kind;
  marker.elapsed = Now() - *start_;
  entries_.push_back(std::move(marker));
}

void CaptionHistory::DropOldest() {
  total_units_ -= UnitsOf(entries_.front());
  entries_.pop_front();
}

// Needs start_ to be set. The limits themselves are allowed: 500,000 units stay, 500,001 drop the
// oldest. The newest entry survives this first loop whatever its size or age.
void CaptionHistory::Trim() {
  const base::TimeDelta age_now = Now() - *start_;
  while (entries_.size() >= 2 &&
         (age_now - entries_.front().elapsed > kMaxAge ||
          total_units_ > kMaxUnits)) {
    DropOldest();
    trimmed_ = true;
  }
  // A marker must not head the list. If a caption followed by a lone marker ages out during
  // SetTranslation, this empties the list.
  while (!entries_.empty() && entries_.front().kind != kCaption) {
    DropOldest();
  }
}

void CaptionHistory::DropSince() {
  if (!guess_mark_set_) {
    return;
  }
  // Ids ascend, so popping stops at the first entry older than the mark.
  while (!entries_.empty() && entries_.back().id >= guess_mark_) {
    total_units_ -= UnitsOf(entries_.back());
    entries_.pop_back();
  }
  draft_text_.clear();
  draft_translation_.clear();
  guess_mark_set_ = false;
}

void CaptionHistory::SetGuessMark() {
  // This is the id the next entry will get, so the mark can be set before that entry exists.
  guess_mark_ = next_id_;
  guess_mark_set_ = true;
}

void CaptionHistory::ClearGuessMark() {
  guess_mark_set_ = false;
}

// next_id_ is left alone, so a late translation for a cleared caption cannot land on a new one.
void CaptionHistory::Clear() {
  start_.reset();
  std::deque<Entry>().swap(entries_);
  draft_text_.clear();
  draft_translation_.clear();
  total_units_ = 0;
  trimmed_ = false;
  guess_mark_set_ = false;
}

std::u16string CaptionHistory::ExportText(const std::u16string& label1,
                                          const std::u16string& label2) const {
  std::u16string out;
  for (const Entry& entry : entries_) {
    switch (entry.kind) {
      case kCaption:
        out += FormatElapsed(entry.elapsed);
        out += u"  ";
        out += entry.text;
        out += u'\n';
        if (!entry.translation.empty()) {
          out += u"      ";
          out += entry.translation;
          out += u'\n';
        }
        break;
      case kNewStreamMarker:
        out += u"\u2014 " + label1 + u" \u2014\n";
        break;
      case kResumeMarker:
        out += u"\u2014 " + label2 + u" \u2014\n";
        break;
      default:
        break;
    }
  }
  return out;
}

// For 3723 seconds: 3723 / 3600 is 1, 62 % 60 is 2 and 3723 % 60 is 3, giving "1:02:03".
std::u16string FormatElapsed(base::TimeDelta delta) {
  const long long s = delta.InSeconds();
  char buffer[64];
  const int written =
      s < 3600
          ? std::snprintf(buffer, sizeof(buffer), "%lld:%02lld", s / 60, s % 60)
          : std::snprintf(buffer, sizeof(buffer), "%lld:%02lld:%02lld",
                          s / 3600, (s / 60) % 60, s % 60);
  if (written < 0 || static_cast<size_t>(written) >= sizeof(buffer)) {
    return std::u16string();
  }
  return base::UTF8ToUTF16(std::string_view(buffer, written));
}

std::u16string TailAtWord(const std::u16string& s, size_t n) {
  if (s.size() <= n) {
    return s;
  }
  // With "hello word world" and n = 10, begin is 6, the blank is found at 10 and the tail is
  // "world". With n = 0, begin equals the size, where reading s[begin] gives the terminating null.
  size_t begin = s.size() - n;
  // Never start inside a surrogate pair.
  if (IsLowSurrogate(s[begin])) {
    ++begin;
  }
  const size_t blank = s.find(u' ', begin);
  if (blank != std::u16string::npos && blank + 1 < s.size()) {
    begin = blank + 1;
  }
  return s.substr(begin);
}

CaptionLineBuffer::CaptionLineBuffer() = default;
CaptionLineBuffer::~CaptionLineBuffer() = default;

void CaptionLineBuffer::AppendFinal(const std::string& text) {
  draft_.clear();
  std::u16string t = Prepared(text);
  if (t.empty()) {
    return;
  }
  if (committed_.empty()) {
    committed_ = std::move(t);
  } else {
    committed_ += u' ';
    committed_ += t;
  }
  // Cutting after each final keeps the stored text bounded however long captioning runs.
  committed_ = TailAtWord(committed_, kMaxCommitted);
}

void CaptionLineBuffer::SetDraft(const std::string& text) {
  draft_ = Prepared(text);
}

CaptionLineText CaptionLineBuffer::Visible(size_t n) const {
  CaptionLineText line;
  line.draft = TailAtWord(draft_, n);
  // The draft has first claim on the room; equality leaves none for committed text.
  if (line.draft.size() < n) {
    line.committed = TailAtWord(committed_, n - line.draft.size());
  }
  return line;
}

}  // namespace welm_captions
