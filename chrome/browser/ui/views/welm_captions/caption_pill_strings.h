// The messages of the caption pill view in the application's resource pack,
// by resource id. Any sequence.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_STRINGS_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_STRINGS_H_

namespace welm_captions {

// Also the captions button's tooltip while captions are on.
inline constexpr int IDS_WELM_CAPTION_PILL_TURN_OFF = 2071;
inline constexpr int IDS_WELM_CAPTION_PILL_TRANSLATE = 2072;
inline constexpr int IDS_WELM_CAPTION_PILL_SPOKEN_LANGUAGE = 2073;
inline constexpr int IDS_WELM_CAPTION_PILL_HINDI = 2074;
inline constexpr int IDS_WELM_CAPTION_PILL_CANCEL = 2092;
inline constexpr int IDS_WELM_CAPTION_PILL_RETRY = 2093;
inline constexpr int IDS_WELM_CAPTION_PILL_NOTICE = 2101;
inline constexpr int IDS_WELM_CAPTION_PILL_DOWNLOAD = 2108;
inline constexpr int IDS_WELM_CAPTION_PILL_DECLINE = 2109;
inline constexpr int IDS_WELM_CAPTION_PILL_HISTORY = 2110;
inline constexpr int IDS_WELM_CAPTION_PILL_UNAVAILABLE = 2111;

// Adds the messages above that the pack lacks.
void AddCaptionPillStrings();

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_STRINGS_H_
