/*
 * Builds the caption pill, a caption box above a rounded header of controls, and decides which
 * header controls show at any moment. Button clicks and drags go straight to the delegate, while
 * new state comes back in through the setters. A status takes the place of the language,
 * translate, notice and history buttons, and being unavailable hides the first three of these. The
 * setters share has_status_, unavailable_ and history_available_, so a control hidden for one
 * reason isn't brought back while another still holds.
 */
#include "chrome/browser/ui/views/welm_captions/caption_pill_view.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/app/vector_icons/vector_icons.h"
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"
#include "chrome/browser/ui/views/welm_captions/caption_pill_strings.h"
#include "components/vector_icons/vector_icons.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/base/models/image_model.h"
#include "ui/base/ui_base_types.h"
#include "ui/color/color_id.h"
#include "ui/events/event.h"
#include "ui/gfx/geometry/insets.h"
#include "ui/gfx/geometry/point_conversions.h"
#include "ui/gfx/geometry/size.h"
#include "ui/views/background.h"
#include "ui/views/controls/button/button.h"
#include "ui/views/controls/button/image_button.h"
#include "ui/views/controls/button/md_text_button.h"
#include "ui/views/controls/image_view.h"
#include "ui/views/controls/label.h"
#include "ui/views/controls/progress_bar.h"
#include "ui/views/layout/box_layout.h"

namespace welm_captions {

namespace {

constexpr int kPillSpacing = 8;
constexpr int kHeaderSpacing = 8;
constexpr float kHeaderCornerRadius = 22.0f;
constexpr int kIconSize = 16;
constexpr gfx::Size kProgressBarSize(90, 4);

}  // namespace

// The buttons keep an unretained pointer to the delegate, so it must outlive this view.
WelmCaptionPillView::WelmCaptionPillView(Delegate* delegate)
    : delegate_(delegate) {
  // Has to run before the first GetStringUTF16() below, which looks these ids up in the resource
  // pack.
  AddCaptionPillStrings();

  // Box and header keep their own widths and share a center line, with the box on top because it
  // is added first.
  auto* layout = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets(), kPillSpacing));
  layout->SetCrossAxisAlignment(views::BoxLayout::CrossAxisAlignment::kCenter);

  box_ = AddChildView(std::make_unique<WelmCaptionBoxView>());
  header_ = AddChildView(std::make_unique<views::View>());
  // BoxLayout leaves out invisible children, so hiding a control closes its gap and changes the
  // width the header asks for.
  auto* header_layout =
      header_->SetLayoutManager(std::make_unique<views::BoxLayout>(
          views::BoxLayout::Orientation::kHorizontal,
          gfx::Insets::TLBR(6, 10, 6, 8), kHeaderSpacing));
  header_layout->SetCrossAxisAlignment(
      views::BoxLayout::CrossAxisAlignment::kCenter);
  header_->SetBackground(views::CreateRoundedRectBackground(
      ui::kColorDialogBackground, kHeaderCornerRadius));

  header_->AddChildView(std::make_unique<views::ImageView>(
      ui::ImageModel::FromVectorIcon(kProductIcon, ui::kColorIcon, kIconSize)));

  status_label_ = header_->AddChildView(std::make_unique<views::Label>());

  unavailable_label_ = header_->AddChildView(std::make_unique<views::Label>(
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_UNAVAILABLE)));
  unavailable_label_->SetEnabledColor(ui::kColorLabelForegroundSecondary);
  unavailable_label_->SetVisible(false);

  progress_bar_ = header_->AddChildView(std::make_unique<views::ProgressBar>());
  progress_bar_->SetPreferredSize(kProgressBarSize);

  // One button serves cancel, retry and download. The callback carries no argument, so the
  // delegate has to know from the status it last set which of them was clicked.
  status_action_button_ =
      header_->AddChildView(std::make_unique<views::MdTextButton>(
          base::BindRepeating(&Delegate::OnStatusAction,
                              base::Unretained(delegate_)),
          l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_CANCEL)));

  decline_button_ = header_->AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&Delegate::OnDeclineDownload,
                          base::Unretained(delegate_)),
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_DECLINE)));

  // Unretained is fine for this view's own handlers, as the button is its descendant and is
  // deleted with it.
  language_button_ =
      header_->AddChildView(std::make_unique<views::MdTextButton>(
          base::BindRepeating(&WelmCaptionPillView::OnLanguageButtonPressed,
                              base::Unretained(this)),
          l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_HINDI)));
  // The visible text is only the name of a language, so the accessible name says what the button
  // chooses.
  language_button_->GetViewAccessibility().SetName(
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_SPOKEN_LANGUAGE));

  notice_button_ = header_->AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&WelmCaptionPillView::OnNoticeButtonPressed,
                          base::Unretained(this)),
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_NOTICE)));
  notice_button_->SetStyle(ui::ButtonStyle::kProminent);

  translate_button_ =
      header_->AddChildView(std::make_unique<views::MdTextButton>(
          base::BindRepeating(&Delegate::ToggleTranslation,
                              base::Unretained(delegate_)),
          l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_TRANSLATE)));
  translate_button_->SetStyle(ui::ButtonStyle::kDefault);
  translate_button_->SetEnabled(false);

  history_button_ = header_->AddChildView(std::make_unique<views::MdTextButton>(
      base::BindRepeating(&Delegate::ToggleHistory,
                          base::Unretained(delegate_)),
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_HISTORY)));

  // Kept in a local because no later state changes it: the close button stays visible with a
  // status and when captions are unavailable.
  auto* close_button = header_->AddChildView(
      std::make_unique<views::ImageButton>(base::BindRepeating(
          &Delegate::TurnCaptionsOff, base::Unretained(delegate_))));
  close_button->SetImageModel(
      views::Button::STATE_NORMAL,
      ui::ImageModel::FromVectorIcon(vector_icons::kCloseIcon, ui::kColorIcon,
                                     kIconSize));
  close_button->SetImageModel(
      views::Button::STATE_DISABLED,
      ui::ImageModel::FromVectorIcon(vector_icons::kCloseIcon,
                                     ui::kColorIconDisabled, kIconSize));
  close_button->SetImageModel(
      views::Button::STATE_HOVERED,
      ui::ImageModel::FromVectorIcon(vector_icons::kCloseIcon,
                                     ui::kColorIconHovered, kIconSize));
  const std::u16string turn_off =
      l10n_util::GetStringUTF16(IDS_WELM_CAPTION_PILL_TURN_OFF);
  close_button->SetTooltipText(turn_off);
  close_button->GetViewAccessibility().SetName(turn_off);

  // Touches most of the header's children, so it must follow their creation. Without a status it
  // leaves the notice button alone, hence the separate call that hides it.
  SetStatus(std::nullopt);
  notice_button_->SetVisible(false);
  PreferredSizeChanged();
}

// The pointers don't own the views. The base class deletes the children after this body has run.
WelmCaptionPillView::~WelmCaptionPillView() {
  box_ = nullptr;
  header_ = nullptr;
  language_button_ = nullptr;
  notice_button_ = nullptr;
  translate_button_ = nullptr;
  status_label_ = nullptr;
  progress_bar_ = nullptr;
  status_action_button_ = nullptr;
  decline_button_ = nullptr;
  unavailable_label_ = nullptr;
  history_button_ = nullptr;
}

// An empty status returns the header to its ordinary controls, except for the notice: that stays
// hidden until SetNotice() is called again.
void WelmCaptionPillView::SetStatus(const std::optional<PillStatus>& status) {
  // Stored first because UpdateLanguageControls() and the history line below read it.
  has_status_ = status.has_value();
  UpdateLanguageControls();
  history_button_->SetVisible(!has_status_ && history_available_);
  if (has_status_) {
    notice_button_->SetVisible(false);
  }
  status_label_->SetVisible(has_status_);
  // The has_status_ test also guards the reads through status, which may be empty. The bar shows
  // only for work in progress, not after a failure or while consent is awaited.
  progress_bar_->SetVisible(has_status_ && !status->failed &&
                            !status->needs_consent);
  status_action_button_->SetVisible(has_status_);
  decline_button_->SetVisible(has_status_ && status->needs_consent);

  if (status) {
    status_label_->SetText(status->text);
    // Failure is tested before consent here, but after it for the button text below.
    status_label_->SetEnabledColor(status->failed ? ui::kColorAlertHighSeverity
                                   : status->needs_consent
                                       ? ui::kColorLabelForeground
                                       : ui::kColorLabelForegroundSecondary);
    // ProgressBar draws 0.0 to 1.0 as a fraction and a value outside that range as an endless
    // animation.
    progress_bar_->SetValue(status->progress);
    // For example, needs_consent without failed gives a prominent Download button with the decline
    // button beside it and no bar. With neither flag it gives a default Cancel button and the bar.
    status_action_button_->SetText(l10n_util::GetStringUTF16(
        status->needs_consent ? IDS_WELM_CAPTION_PILL_DOWNLOAD
        : status->failed      ? IDS_WELM_CAPTION_PILL_RETRY
                              : IDS_WELM_CAPTION_PILL_CANCEL));
    status_action_button_->SetStyle(status->needs_consent
                                        ? ui::ButtonStyle::kProminent
                                        : ui::ButtonStyle::kDefault);
  }
  PreferredSizeChanged();
}

void WelmCaptionPillView::SetNotice(const std::u16string& text) {
  if (text.empty()) {
    notice_button_->SetVisible(false);
  } else {
    notice_button_->SetText(text);
    // The language button is visible only with no status and captions available, so it stands in
    // for both tests. A notice that arrives at another time stays hidden and isn't shown later by
    // itself.
    notice_button_->SetVisible(language_button_->GetVisible());
  }
  PreferredSizeChanged();
}

// Passing false brings back the language controls if there is no status, but not a notice hidden
// earlier.
void WelmCaptionPillView::SetUnavailable(bool unavailable) {
  unavailable_ = unavailable;
  unavailable_label_->SetVisible(unavailable_);
  UpdateLanguageControls();
  if (unavailable_) {
    notice_button_->SetVisible(false);
  }
  PreferredSizeChanged();
}

void WelmCaptionPillView::SetLanguageText(const std::u16string& text) {
  // Appends a small down arrow to mark a menu, so callers pass the bare name: "Hindi" becomes
  // "Hindi ▾".
  language_button_->SetText(text + u" \u25BE");
}

void WelmCaptionPillView::SetHistoryAvailable(bool available) {
  // Remembered so that SetStatus() can show the button again once a status ends.
  history_available_ = available;
  history_button_->SetVisible(history_available_ && !has_status_);
}

bool WelmCaptionPillView::OnMousePressed(const ui::MouseEvent& event) {
  last_drag_point_ = EventScreenPoint(event);
  // Consumed so that the drag that follows comes to the pill.
  return true;
}

bool WelmCaptionPillView::OnMouseDragged(const ui::MouseEvent& event) {
  // In screen coordinates, because the pill moves under the pointer.
  const gfx::Point point = EventScreenPoint(event);
  // Each call passes only the step since the last event. A press at (100, 50) dragged to (107, 48)
  // moves the pill by (7, -2), and a next event at (110, 48) by (3, 0).
  delegate_->MovePillBy(point - last_drag_point_);
  last_drag_point_ = point;
  return true;
}

// The button is passed at click time, since its pointer isn't set yet when the callback is bound.
void WelmCaptionPillView::OnLanguageButtonPressed() {
  delegate_->ShowLanguageMenu(language_button_);
}

void WelmCaptionPillView::OnNoticeButtonPressed() {
  delegate_->OnNoticeClicked(notice_button_);
}

// Both conditions are checked together, so the order of the setters doesn't matter: if a status
// ends while captions are unavailable, the two buttons stay hidden.
void WelmCaptionPillView::UpdateLanguageControls() {
  const bool plain = !has_status_ && !unavailable_;
  language_button_->SetVisible(plain);
  translate_button_->SetVisible(plain);
}

gfx::Point WelmCaptionPillView::EventScreenPoint(
    const ui::MouseEvent& event) const {
  // Flooring rounds toward the top left even for negative positions, which occur when a drag
  // leaves the pill: -0.5 becomes -1.
  gfx::Point point = gfx::ToFlooredPoint(event.location_f());
  views::View::ConvertPointToScreen(this, &point);
  return point;
}

BEGIN_METADATA(WelmCaptionPillView)
END_METADATA

}  // namespace welm_captions
