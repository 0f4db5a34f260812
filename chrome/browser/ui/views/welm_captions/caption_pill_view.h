// WelmCaptionPillView is the content of the floating caption pill: the caption
// box above a rounded header row with the product icon, the spoken-language
// button, the translate and history buttons and a close button, or in their
// place a model-download status row or a note that captions are unavailable.
// It holds no policy: every button calls the caption pill controller through
// the Delegate, and the controller decides what the rows show. The pill can be
// dragged with the mouse. Owned by the pill's widget (its contents view);
// UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_VIEW_H_

#include <optional>
#include <string>

#include "base/memory/raw_ptr.h"
#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/gfx/geometry/point.h"
#include "ui/gfx/geometry/vector2d.h"
#include "ui/views/view.h"

namespace ui {
class MouseEvent;
}  // namespace ui

namespace views {
class Label;
class MdTextButton;
class ProgressBar;
}  // namespace views

namespace welm_captions {

class WelmCaptionBoxView;

// The status row of the pill.
struct PillStatus {
  std::u16string text;
  // A fraction from 0 to 1; a value outside that range is indeterminate.
  double progress = 0.0;
  bool failed = false;
  // The row asks the user to agree to a download.
  bool needs_consent = false;
};

class WelmCaptionPillView : public views::View {
  METADATA_HEADER(WelmCaptionPillView, views::View)

 public:
  using PillStatus = welm_captions::PillStatus;

  // Implemented by the caption pill controller.
  class Delegate {
   public:
    virtual void ToggleTranslation() = 0;
    virtual void ShowLanguageMenu(views::View* anchor) = 0;
    virtual void TurnCaptionsOff() = 0;
    // `offset` is in screen DIP.
    virtual void MovePillBy(const gfx::Vector2d& offset) = 0;
    virtual void OnStatusAction() = 0;
    virtual void OnDeclineDownload() = 0;
    virtual void ToggleHistory() = 0;
    virtual void OnNoticeClicked(views::View* anchor) = 0;
    virtual ~Delegate() = default;
  };

  explicit WelmCaptionPillView(Delegate* delegate);
  WelmCaptionPillView(const WelmCaptionPillView&) = delete;
  WelmCaptionPillView& operator=(const WelmCaptionPillView&) = delete;
  ~WelmCaptionPillView() override;

  // Without a row the language controls come back (unless unavailable); the
  // notice stays hidden until the next non-empty SetNotice.
  void SetStatus(const std::optional<PillStatus>& status);
  // An empty text hides the notice.
  void SetNotice(const std::u16string& text);
  // Shows the unavailable note in place of the language controls.
  void SetUnavailable(bool unavailable);
  // The language button shows `text` followed by " \u25BE".
  void SetLanguageText(const std::u16string& text);
  void SetHistoryAvailable(bool available);

  WelmCaptionBoxView* box() { return box_; }
  views::View* header() { return header_; }
  views::MdTextButton* translate_button() { return translate_button_; }
  views::MdTextButton* history_button() { return history_button_; }
  bool has_status() const { return has_status_; }
  bool history_available() const { return history_available_; }

  views::MdTextButton* language_button_for_testing() {
    return language_button_;
  }
  views::MdTextButton* notice_button_for_testing() { return notice_button_; }
  views::Label* status_label_for_testing() { return status_label_; }
  views::ProgressBar* progress_bar_for_testing() { return progress_bar_; }
  views::MdTextButton* status_action_button_for_testing() {
    return status_action_button_;
  }
  views::MdTextButton* decline_button_for_testing() { return decline_button_; }
  views::Label* unavailable_label_for_testing() { return unavailable_label_; }

  // views::View:
  bool OnMousePressed(const ui::MouseEvent& event) override;
  bool OnMouseDragged(const ui::MouseEvent& event) override;

 private:
  void OnLanguageButtonPressed();
  void OnNoticeButtonPressed();
  void UpdateLanguageControls();
  gfx::Point EventScreenPoint(const ui::MouseEvent& event) const;

  const raw_ptr<Delegate> delegate_;
  raw_ptr<WelmCaptionBoxView> box_ = nullptr;
  raw_ptr<views::View> header_ = nullptr;
  raw_ptr<views::MdTextButton> language_button_ = nullptr;
  raw_ptr<views::MdTextButton> notice_button_ = nullptr;
  raw_ptr<views::MdTextButton> translate_button_ = nullptr;
  raw_ptr<views::Label> status_label_ = nullptr;
  raw_ptr<views::ProgressBar> progress_bar_ = nullptr;
  raw_ptr<views::MdTextButton> status_action_button_ = nullptr;
  raw_ptr<views::MdTextButton> decline_button_ = nullptr;
  raw_ptr<views::Label> unavailable_label_ = nullptr;
  raw_ptr<views::MdTextButton> history_button_ = nullptr;
  bool has_status_ = false;
  bool unavailable_ = false;
  bool history_available_ = false;
  gfx::Point last_drag_point_;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_VIEW_H_
