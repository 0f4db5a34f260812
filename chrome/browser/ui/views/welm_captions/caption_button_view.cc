/*
 * A fixed-size "CC" button whose colours, border, tooltip and accessible name all follow from the
 * on/off value given to SetOn. The constructor registers the texts, sets the font and then calls
 * SetOn to begin in the off state. SetOn does not store the value, so the owner has to call it
 * whenever the state changes.
 */
#include "chrome/browser/ui/views/welm_captions/caption_button_view.h"

#include <utility>

#include "ui/base/l10n/l10n_util.h"
#include "ui/base/metadata/metadata_impl_macros.h"
#include "ui/color/color_id.h"
#include "ui/gfx/font.h"
#include "ui/gfx/font_list.h"
#include "ui/gfx/text_constants.h"
#include "ui/views/background.h"
#include "ui/views/border.h"
#include "ui/views/style/typography.h"

namespace welm_captions {
namespace {

// Adds the button's messages that the pack lacks (the pill shares 2071;
// whoever adds a text first keeps it).
void AddCaptionButtonStrings() {
  static constexpr l10n_util::LocalizedStringResource kMessages[] = {
      {IDS_WELM_CAPTION_BUTTON_TURN_ON, u"Turn on captions"},
      {IDS_WELM_CAPTION_BUTTON_TURN_OFF, u"Turn off captions"},
  };
  l10n_util::AddLocalizedStringResourcesIfMissing(kMessages);
}

}  // namespace

WelmCaptionButtonView::WelmCaptionButtonView(PressedCallback callback)
    : views::LabelButton(std::move(callback),
                         u"CC",
                         views::style::CONTEXT_BUTTON) {
  // Must come before SetOn below, which looks these texts up.
  AddCaptionButtonStrings();
  SetBorder(views::NullBorder());
  SetHorizontalAlignment(gfx::ALIGN_CENTER);
  const gfx::FontList default_font;
  // Two sizes below the default and bold, keeping the default font's style.
  label()->SetFontList(default_font.Derive(-2, default_font.GetFontStyle(),
                                           gfx::Font::Weight::BOLD));
  SetOn(false);
}

// The text names what a press will do, not the current state: when on it reads "Turn off
// captions". Screen readers get the same text in place of "CC".
void WelmCaptionButtonView::SetOn(bool on) {
  SetBackground(views::CreateRoundedRectBackground(
      on ? ui::kColorButtonBackgroundProminent : ui::kColorDialogBackground,
      kCornerRadius));
  SetBorder(views::CreateRoundedRectBorder(
      1, kCornerRadius,
      on ? ui::kColorButtonBackgroundProminent : ui::kColorSeparator));
  SetEnabledTextColorIds(on ? ui::kColorButtonForegroundProminent
                            : ui::kColorLabelForeground);
  const std::u16string tooltip = l10n_util::GetStringUTF16(
      on ? IDS_WELM_CAPTION_BUTTON_TURN_OFF : IDS_WELM_CAPTION_BUTTON_TURN_ON);
  SetTooltipText(tooltip);
  GetViewAccessibility().SetName(tooltip);
}

// Ignores the text, the border and the available space, so switching state never resizes the
// button.
gfx::Size WelmCaptionButtonView::CalculatePreferredSize(
    const views::SizeBounds& available_size) const {
  return kPreferredSize;
}

BEGIN_METADATA(WelmCaptionButtonView)
END_METADATA

}  // namespace welm_captions
