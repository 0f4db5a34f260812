// The messages of the caption pill controller in the application's resource
// pack, by resource id: language names, the language menu, notices and the
// texts of the model-download flow. Any sequence.
#ifndef CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_CONTROLLER_STRINGS_H_
#define CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_CONTROLLER_STRINGS_H_

namespace welm_captions {

// The names of Hindi, Tamil and Bengali, in Indic language index order.
inline constexpr int IDS_WELM_CAPTIONS_CTL_LANGUAGE_HI = 2074;
inline constexpr int IDS_WELM_CAPTIONS_CTL_LANGUAGE_TA = 2075;
inline constexpr int IDS_WELM_CAPTIONS_CTL_LANGUAGE_BN = 2076;
inline constexpr int IDS_WELM_CAPTIONS_CTL_RECOGNITION_ERROR = 2077;
inline constexpr int IDS_WELM_CAPTIONS_CTL_MENU_SPOKEN = 2078;
inline constexpr int IDS_WELM_CAPTIONS_CTL_MENU_SCRIPT = 2079;
inline constexpr int IDS_WELM_CAPTIONS_CTL_SCRIPT_OWN = 2080;
inline constexpr int IDS_WELM_CAPTIONS_CTL_SCRIPT_LATIN = 2081;
inline constexpr int IDS_WELM_CAPTIONS_CTL_SCRIPT_HI = 2082;
inline constexpr int IDS_WELM_CAPTIONS_CTL_SCRIPT_TA = 2083;
inline constexpr int IDS_WELM_CAPTIONS_CTL_SCRIPT_BN = 2084;
inline constexpr int IDS_WELM_CAPTIONS_CTL_MENU_TRANSLATE = 2085;
inline constexpr int IDS_WELM_CAPTIONS_CTL_LANGUAGE_EN = 2086;
inline constexpr int IDS_WELM_CAPTIONS_CTL_TRANSLATION_FAILED = 2087;
// $1 language, $2 megabytes done, $3 megabytes in all.
inline constexpr int IDS_WELM_CAPTIONS_CTL_DOWNLOADING_LANGUAGE = 2088;
// $1 megabytes done, $2 megabytes in all.
inline constexpr int IDS_WELM_CAPTIONS_CTL_DOWNLOADING_TRANSLATION = 2089;
// $1 language.
inline constexpr int IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_LANGUAGE = 2090;
inline constexpr int IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_TRANSLATION = 2091;
inline constexpr int IDS_WELM_CAPTIONS_CTL_WAITING = 2094;
inline constexpr int IDS_WELM_CAPTIONS_CTL_AUTOMATIC = 2095;
// $1 language, for 2096 to 2100.
inline constexpr int IDS_WELM_CAPTIONS_CTL_LABEL_IDENTIFIED = 2096;
inline constexpr int IDS_WELM_CAPTIONS_CTL_LABEL_GUESS = 2097;
inline constexpr int IDS_WELM_CAPTIONS_CTL_NOTICE_UNSUPPORTED = 2098;
inline constexpr int IDS_WELM_CAPTIONS_CTL_NOTICE_NO_RECOGNIZER = 2099;
inline constexpr int IDS_WELM_CAPTIONS_CTL_NOTICE_OS_UNAVAILABLE = 2100;
inline constexpr int IDS_WELM_CAPTIONS_CTL_SHORT_NOTICE = 2101;
// $1 megabytes done, $2 megabytes in all.
inline constexpr int IDS_WELM_CAPTIONS_CTL_DOWNLOADING = 2102;
inline constexpr int IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED = 2103;
inline constexpr int IDS_WELM_CAPTIONS_CTL_CONSENT = 2104;
// $1 megabytes of language identification, $2 megabytes of captions.
inline constexpr int IDS_WELM_CAPTIONS_CTL_CONSENT_BOTH = 2105;
// $1 megabytes of language identification.
inline constexpr int IDS_WELM_CAPTIONS_CTL_CONSENT_LANGUAGE_ID = 2106;
// $1 megabytes.
inline constexpr int IDS_WELM_CAPTIONS_CTL_CAPTIONS_PACK_LATER = 2107;
// $1 language, $2 percent.
inline constexpr int IDS_WELM_CAPTIONS_CTL_INSTALLING_SPEECH = 2120;
// $1 language.
inline constexpr int IDS_WELM_CAPTIONS_CTL_OS_TRANSLATION_MISSING = 2121;
inline constexpr int IDS_WELM_CAPTIONS_CTL_SHORT_NOTICE_INSTALL = 2122;

// Adds the messages above that the pack lacks.
void AddCaptionPillControllerStrings();

}  // namespace welm_captions

#endif  // CHROME_BROWSER_UI_VIEWS_WELM_CAPTIONS_CAPTION_PILL_CONTROLLER_STRINGS_H_
