/*
 * Turns one SetCaption call into the content of two stacked labels. The top label carries the
 * source line or a message, the bottom one a translation or a hint, and translation mode decides
 * which pairing applies. ShowCaptionText fills a label and reports whether it has text, and those
 * reports decide whether the box is visible. Only then is the box measured, and the result feeds
 * the remembered size that CalculatePreferredSize uses as a floor. LanguageSummary is separate and
 * touches no view state.
 */
#include "chrome/browser/ui/views/welm_captions/caption_box_view.h"

#include <algorithm>
#include <memory>

#include "chrome/browser/welm_captions/call_language_state.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/geometry/insets.h"
#include "ui/gfx/range/range.h"
#include "ui/views/background.h"
#include "ui/views/border.h"
#include "ui/views/controls/styled_label.h"
#include "ui/views/layout/box_layout.h"

namespace welm_captions {

namespace {

constexpr float kCornerRadius = 10.0f;
constexpr int kVerticalInset = 8;
constexpr int kHorizontalInset = 14;
// Both deltas are relative to the default font: at a default size of 12 the translation is drawn
// at 15 and the source above it at 11.
constexpr int kTranslationSizeDelta = 3;
constexpr int kSourceAboveTranslationSizeDelta = -1;

// A zero delta leaves custom_font unset, so the label's own font applies instead of a derived
// copy.
views::StyledLabel::RangeStyleInfo TextStyle(SkColor color, int size_delta) {
  views::StyledLabel::RangeStyleInfo style;
  style.override_color = color;
  if (size_delta != 0) {
    style.custom_font = gfx::FontList().DeriveWithSizeDelta(size_delta);
  }
  return style;
}

// Takes width and height separately, so the result can exceed both inputs: 300x20 and 200x60 give
// 300x60.
gfx::Size Max(const gfx::Size& a, const gfx::Size& b) {
  return gfx::Size(std::max(a.width(), b.width()),
                   std::max(a.height(), b.height()));
}

}  // namespace

CaptionLanguageInfo LanguageSummary(const CallLanguageState& state,
                                    bool os_translation_needs_install) {
  CaptionLanguageInfo info;
  info.language = state.language;
  // Without a route there is at most a guess to name, so this returns before any problem is set
  // and the install flag has no effect.
  if (state.route == CallLanguageState::kRouteUndecided) {
    if (!state.guess.empty()) {
      info.kind = CaptionLanguageInfo::kGuess;
      info.language = state.guess;
    }
    return info;
  }
  // From here a leftover guess is ignored: language "hi" with guess "ta" reports "hi".
  info.kind = state.automatic ? CaptionLanguageInfo::kIdentified
                              : CaptionLanguageInfo::kDeclared;
  switch (state.route) {
    case CallLanguageState::kRouteMacSpeech:
      if (os_translation_needs_install) {
        info.problem = CaptionLanguageInfo::kMacTranslationNeedsInstall;
      }
      break;
    case CallLanguageState::kRouteMacSpeechUnusable:
      info.problem = CaptionLanguageInfo::kMacSpeechUnavailable;
      break;
    case CallLanguageState::kRouteIndicWithoutRecognizer:
      info.problem = CaptionLanguageInfo::kIndicWithoutRecognizer;
      break;
    case CallLanguageState::kRouteOther:
      info.problem = CaptionLanguageInfo::kUnsupportedLanguage;
      break;
    // A route not listed above is reported without a problem.
    default:
      break;
  }
  return info;
}

WelmCaptionBoxView::WelmCaptionBoxView() {
  auto* layout = SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical, gfx::Insets(), 0));
  layout->SetMainAxisAlignment(views::BoxLayout::MainAxisAlignment::kStart);
  layout->SetCrossAxisAlignment(views::BoxLayout::CrossAxisAlignment::kStretch);
  SetBackground(
      views::CreateRoundedRectBackground(kBackgroundColor, kCornerRadius));
  SetBorder(views::CreateEmptyBorder(gfx::Insets::TLBR(
      kVerticalInset, kHorizontalInset, kVerticalInset, kHorizontalInset)));

  top_label_ = AddChildView(std::make_unique<views::StyledLabel>());
  bottom_label_ = AddChildView(std::make_unique<views::StyledLabel>());
  for (views::StyledLabel* label : {top_label_, bottom_label_}) {
    label->SetDisplayedOnBackgroundColor(kBackgroundColor);
    label->SizeToFit(text_width_);
  }
  bottom_label_->SetVisible(false);
  SetVisible(false);
}

// The view tree owns the labels and deletes them in the base View destructor, which runs after
// this body, so the pointers are dropped while the labels still exist.
WelmCaptionBoxView::~WelmCaptionBoxView() {
  top_label_ = nullptr;
  bottom_label_ = nullptr;
}

// Returns the message when one has replaced the source line. A hidden label may still hold old
// text, hence the visibility check.
std::u16string WelmCaptionBoxView::shown_caption() const {
  return top_label_->GetVisible() ? top_label_->GetText() : std::u16string();
}

// Translation and hint share the bottom label, so the mode decides which of the two getters may
// report its text.
std::u16string WelmCaptionBoxView::shown_translation() const {
  return translation_mode_ && bottom_label_->GetVisible()
             ? bottom_label_->GetText()
             : std::u16string();
}

std::u16string WelmCaptionBoxView::shown_hint() const {
  return !translation_mode_ && bottom_label_->GetVisible()
             ? bottom_label_->GetText()
             : std::u16string();
}

void WelmCaptionBoxView::SetCaption(const CaptionLineText& source,
                                    const CaptionLineText& translation,
                                    const std::u16string& message,
                                    const std::u16string& hint) {
  // A translation that has only draft text is enough to enter translation mode.
  const bool translation_mode =
      message.empty() &&
      (!translation.committed.empty() || !translation.draft.empty());
  // The two modes use different fonts and lines, so a size remembered in one must not hold the box
  // open in the other.
  if (translation_mode != translation_mode_) {
    remembered_size_ = gfx::Size();
    translation_mode_ = translation_mode;
  }

  bool visible = false;
  if (translation_mode_) {
    const bool shown =
        ShowCaptionText(bottom_label_, translation, std::u16string(),
                        kTranslationSizeDelta, kCommittedColor, text_width_);
    if (compact_) {
      top_label_->SetVisible(false);
      visible = shown;
    } else {
      // Stored in a variable first: calling this inside the || below would skip updating the top
      // label whenever the translation has text.
      const bool shown_source =
          ShowCaptionText(top_label_, source, std::u16string(),
                          kSourceAboveTranslationSizeDelta,
                          kSourceAboveTranslationColor, text_width_);
      visible = shown || shown_source;
    }
  } else {
    visible = ShowCaptionText(top_label_, source, message, 0, kCommittedColor,
                              text_width_);
    if (!message.empty() || hint.empty() || compact_) {
      bottom_label_->SetVisible(false);
    } else {
      // The result is ignored on purpose: a hint without a source line does not make the box
      // visible.
      ShowCaptionText(bottom_label_, CaptionLineText{hint, std::u16string()},
                      std::u16string(), 0, kHintColor, text_width_);
    }
  }

  SetVisible(visible);
  // Asks the layout manager directly, because GetPreferredSize would already include the
  // remembered size. It runs after the labels' visibility is settled, since hidden children take
  // no space in the layout.
  remembered_size_ =
      visible ? Max(remembered_size_, GetLayoutManager()->GetPreferredSize(
                                          this, views::SizeBounds()))
              : gfx::Size();
  PreferredSizeChanged();
}

void WelmCaptionBoxView::SetMaxTextWidth(int width) {
  // Heights measured at another wrap width no longer apply. Setting the same width again keeps the
  // remembered size.
  if (width != text_width_) {
    remembered_size_ = gfx::Size();
  }
  text_width_ = width;
  top_label_->SizeToFit(text_width_);
  bottom_label_->SizeToFit(text_width_);
  PreferredSizeChanged();
}

void WelmCaptionBoxView::SetCompact(bool compact) {
  compact_ = compact;
}

// Until the next SetCaption the preferred size then follows the current content alone.
void WelmCaptionBoxView::ResetRememberedSize() {
  remembered_size_ = gfx::Size();
  PreferredSizeChanged();
}

gfx::Size WelmCaptionBoxView::CalculatePreferredSize(
    const views::SizeBounds& available_size) const {
  return Max(GetLayoutManager()->GetPreferredSize(this, available_size),
             remembered_size_);
}

bool WelmCaptionBoxView::ShowCaptionText(views::StyledLabel* label,
                                         const CaptionLineText& line,
                                         const std::u16string& override_text,
                                         int size_delta,
                                         SkColor color,
                                         int width) {
  std::u16string text;
  size_t committed_length = 0;
  if (!override_text.empty()) {
    text = override_text;
    committed_length = text.size();
  } else {
    text = line.committed;
    if (!line.draft.empty() && !text.empty()) {
      text += u' ';
    }
    // Measured after the joining space, which therefore counts as committed: "Good" and "day" give
    // ranges [0, 5) and [5, 8). With only a draft the committed length is 0 and the first range is
    // skipped.
    committed_length = text.size();
    text += line.draft;
  }

  // Setting the text again rebuilds the style ranges even when the text did
  // not change.
  label->SetText(std::u16string());
  label->SetText(text);
  if (committed_length > 0) {
    label->AddStyleRange(gfx::Range(0, committed_length),
                         TextStyle(color, size_delta));
  }
  if (text.size() > committed_length) {
    label->AddStyleRange(gfx::Range(committed_length, text.size()),
                         TextStyle(kDraftColor, size_delta));
  }
  // Fitted again after the text and fonts change, since both affect where lines wrap and how tall
  // the label is.
  label->SizeToFit(width);
  label->SetVisible(!text.empty());
  return !text.empty();
}

BEGIN_METADATA(WelmCaptionBoxView)
END_METADATA

}  // namespace welm_captions
