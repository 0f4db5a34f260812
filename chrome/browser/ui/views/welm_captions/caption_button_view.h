// WelmCaptionButtonView is the small floating "CC" button that switches
// captions on or off for the active tab. It only shows the captions state it
// is given; the caption pill controller decides when it shows, where, and
// what a press does. Owned by its widget (the contents view); UI thread only.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_BUTTON_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_BUTTON_VIEW_H_

#include "ui/base/metadata/metadata_header_macros.h"
#include "ui/gfx/geometry/size.h"
#include "ui/views/controls/button/label_button.h"

namespace welm_captions {

// Tooltip and accessible name while captions are off.
inline constexpr int IDS_WELM_CAPTION_BUTTON_TURN_ON = 2070;
// Tooltip and accessible name while captions are on.
inline constexpr int IDS_WELM_CAPTION_BUTTON_TURN_OFF = 2071;

class WelmCaptionButtonView : public views::LabelButton {
  METADATA_HEADER(WelmCaptionButtonView, views::LabelButton)

 public:
  static constexpr gfx::Size kPreferredSize = gfx::Size(30, 22);
  static constexpr float kCornerRadius = 6.0f;

  explicit WelmCaptionButtonView(PressedCallback callback);
  WelmCaptionButtonView(const WelmCaptionButtonView&) = delete;
  WelmCaptionButtonView& operator=(const WelmCaptionButtonView&) = delete;

  // Shows the look of captions on or off.
  void SetOn(bool on);

 protected:
  // views::View:
  gfx::Size CalculatePreferredSize(
      const views::SizeBounds& available_size) const override;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_BUTTON_VIEW_H_
