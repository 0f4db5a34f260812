// Stand-in for the platform's ui::ColorId: the ids of the colours a
// ui::ColorProvider resolves for a window.
#ifndef UI_COLOR_COLOR_ID_H_
#define UI_COLOR_COLOR_ID_H_

namespace ui {

using ColorId = int;

// Numbers the colours consecutively from 0, so the ids form a half-open range from kUiColorsStart
// to kUiColorsEnd. kColorAccent shares the value 0 with the start marker, kColorWindowBackground
// is 28, and kUiColorsEnd is 29, which is also the number of colours. Inserting an entry renumbers
// those after it.
enum ColorIds : ColorId {
  kUiColorsStart = 0,
  kColorAccent = kUiColorsStart,
  kColorAlertHighSeverity,
  kColorAlertLowSeverity,
  kColorAlertMediumSeverity,
  kColorBubbleBackground,
  kColorButtonBackground,
  kColorButtonBackgroundProminent,
  kColorButtonBorder,
  kColorButtonForeground,
  kColorButtonForegroundDisabled,
  kColorButtonForegroundProminent,
  kColorDialogBackground,
  kColorDialogForeground,
  kColorFocusableBorderFocused,
  kColorIcon,
  kColorIconDisabled,
  kColorIconHovered,
  kColorLabelForeground,
  kColorLabelForegroundDisabled,
  kColorLabelForegroundSecondary,
  kColorLinkForeground,
  kColorMenuBackground,
  kColorPrimaryBackground,
  kColorPrimaryForeground,
  kColorProgressBar,
  kColorSeparator,
  kColorSubtleEmphasisBackground,
  kColorTextSelectionBackground,
  kColorWindowBackground,
  kUiColorsEnd,
};

}  // namespace ui

#endif  // UI_COLOR_COLOR_ID_H_
