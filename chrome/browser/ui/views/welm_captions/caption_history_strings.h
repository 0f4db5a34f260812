// The messages of the caption history view and panel in the application's
// resource pack, by resource id. Any sequence.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_STRINGS_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_STRINGS_H_

namespace welm_captions {

// The panel title; $1 is the tab's title.
inline constexpr int IDS_WELM_CAPTION_HISTORY_TITLE = 2112;
inline constexpr int IDS_WELM_CAPTION_HISTORY_COPY = 2113;
inline constexpr int IDS_WELM_CAPTION_HISTORY_CLOSE = 2114;
inline constexpr int IDS_WELM_CAPTION_HISTORY_CAPTIONS_OFF = 2115;
inline constexpr int IDS_WELM_CAPTION_HISTORY_TRIMMED = 2116;
inline constexpr int IDS_WELM_CAPTION_HISTORY_NEW_STREAM = 2117;
inline constexpr int IDS_WELM_CAPTION_HISTORY_RESUMED = 2118;
// $1 is the number of captions below the visible part.
inline constexpr int IDS_WELM_CAPTION_HISTORY_UNSEEN = 2119;

// Adds the messages above that the pack lacks.
void AddCaptionHistoryStrings();

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_HISTORY_STRINGS_H_
