// WelmCaptionHistoryView is the contents of the caption history panel: a
// titled, scrolling list of one tab's past captions with their times and
// translations, markers where the audio stream changed, and the current draft
// at the bottom. It mirrors the tab's CaptionHistory incrementally, by entry
// id, and follows the newest caption until the user scrolls up; a button then
// counts the captions that arrived below and jumps back to the end. Owned by
// the panel's window (its contents view); UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_VIEW_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/functional/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "chrome/browser/ui/views/welm_captions/caption_history_strings.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/views/view.h"

namespace views {
class Label;
class MdTextButton;
class ScrollView;
}  // namespace views

namespace welm_captions {

class CaptionHistory;

// The ids of `a` that are not in `b`, ascending; both must be ascending.
std::vector<int64_t> SortedIdDifference(const std::vector<int64_t>& a,
                                        const std::vector<int64_t>& b);

class WelmCaptionHistoryView : public views::View {
  METADATA_HEADER(WelmCaptionHistoryView, views::View)

 public:
  class Delegate {
   public:
    virtual void OnCopyHistoryPressed() = 0;
    virtual void OnCloseHistoryPressed() = 0;
    virtual ~Delegate() = default;
  };

  explicit WelmCaptionHistoryView(Delegate* delegate);
  WelmCaptionHistoryView(const WelmCaptionHistoryView&) = delete;
  WelmCaptionHistoryView& operator=(const WelmCaptionHistoryView&) = delete;
  ~WelmCaptionHistoryView() override;

  void SetTitle(const std::u16string& tab_title);
  void UpdateFromHistory(const CaptionHistory& history);
  // Forgets everything shown; the next update starts from an empty list.
  void ClearRows();

  views::Label* notice_label() { return notice_label_; }

  // Read by tests.
  // The header: "Captions — " and the tab's title.
  std::u16string title_text() const;
  views::Label* title_label_for_testing() { return title_label_; }
  views::Label* trimmed_label_for_testing() { return trimmed_label_; }
  views::Label* live_label_for_testing() { return live_label_; }
  views::MdTextButton* jump_button_for_testing() { return jump_button_; }
  views::ScrollView* scroll_view_for_testing() { return scroll_view_; }
  views::View* contents_for_testing() { return contents_; }
  // The row of entry `id`, or null.
  views::View* row_for_testing(int64_t id) const;
  bool follow_for_testing() const { return follow_; }
  int unseen_for_testing() const { return unseen_; }

 private:
  struct HistoryRow {
    raw_ptr<views::View> view = nullptr;
    // Both null for a marker row.
    raw_ptr<views::Label> source = nullptr;
    raw_ptr<views::Label> translation = nullptr;
    int32_t revision = 0;
  };

  void OnContentsScrolled();
  void OnJumpPressed();
  void UpdateJumpButton();
  void ScrollToEnd();
  void RemoveRow(const HistoryRow& row);

  const raw_ptr<Delegate> delegate_;
  raw_ptr<views::Label> title_label_ = nullptr;
  raw_ptr<views::Label> notice_label_ = nullptr;
  raw_ptr<views::Label> trimmed_label_ = nullptr;
  raw_ptr<views::ScrollView> scroll_view_ = nullptr;
  raw_ptr<views::View> contents_ = nullptr;
  raw_ptr<views::Label> live_label_ = nullptr;
  raw_ptr<views::MdTextButton> jump_button_ = nullptr;
  std::map<int64_t, HistoryRow> rows_;
  bool follow_ = true;
  int unseen_ = 0;
  int last_scroll_y_ = 0;
  base::CallbackListSubscription scroll_subscription_;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_VIEW_H_
