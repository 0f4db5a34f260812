/*
 * Supplies the English texts of the caption pill's controller, each paired with its resource id,
 * and registers them with the application's string resources in one call. A caller later looks a
 * text up by id through l10n_util, which also fills in $1, $2 and $3. For example, the text for
 * IDS_WELM_CAPTIONS_CTL_DOWNLOADING with "0" and "6" reads "Downloading captions: 0 of 6 MB".
 */
#include "chrome/browser/ui/views/welm_captions/caption_pill_controller_strings.h"

#include "ui/base/l10n/l10n_util.h"

namespace welm_captions {

// Run this before the first lookup of one of these ids. Repeating the call adds nothing, because
// by then the ids are present. The placeholder numbers are a contract with the callers' argument
// order: in the language download text $1 is the language and $2 and $3 are megabytes, so
// renumbering them here means changing the callers too.
void AddCaptionPillControllerStrings() {
  // 2074 and 2101 are shared with the caption pill; whoever adds a text first
  // keeps it.
  static constexpr l10n_util::LocalizedStringResource kMessages[] = {
      {IDS_WELM_CAPTIONS_CTL_LANGUAGE_HI, u"Hindi"},
      {IDS_WELM_CAPTIONS_CTL_LANGUAGE_TA, u"Tamil"},
      {IDS_WELM_CAPTIONS_CTL_LANGUAGE_BN, u"Bengali"},
      {IDS_WELM_CAPTIONS_CTL_RECOGNITION_ERROR,
       u"Captions hit a problem. They continue with the next speech."},
      {IDS_WELM_CAPTIONS_CTL_MENU_SPOKEN, u"Spoken language"},
      {IDS_WELM_CAPTIONS_CTL_MENU_SCRIPT, u"Show captions in"},
      {IDS_WELM_CAPTIONS_CTL_SCRIPT_OWN, u"The language's own script"},
      {IDS_WELM_CAPTIONS_CTL_SCRIPT_LATIN, u"Latin letters"},
      {IDS_WELM_CAPTIONS_CTL_SCRIPT_HI, u"Devanagari"},
      {IDS_WELM_CAPTIONS_CTL_SCRIPT_TA, u"Tamil script"},
      {IDS_WELM_CAPTIONS_CTL_SCRIPT_BN, u"Bengali script"},
      {IDS_WELM_CAPTIONS_CTL_MENU_TRANSLATE, u"Translate to"},
      {IDS_WELM_CAPTIONS_CTL_LANGUAGE_EN, u"English"},
      {IDS_WELM_CAPTIONS_CTL_TRANSLATION_FAILED, u"Translation failed"},
      {IDS_WELM_CAPTIONS_CTL_DOWNLOADING_LANGUAGE,
       u"Downloading $1 captions: $2 of $3 MB"},
      {IDS_WELM_CAPTIONS_CTL_DOWNLOADING_TRANSLATION,
       u"Downloading translation: $1 of $2 MB"},
      {IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_LANGUAGE,
       u"Couldn't download $1 captions"},
      {IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED_TRANSLATION,
       u"Couldn't download translation"},
      {IDS_WELM_CAPTIONS_CTL_WAITING, u"Waiting for speech\u2026"},
      {IDS_WELM_CAPTIONS_CTL_AUTOMATIC, u"Detect language"},
      {IDS_WELM_CAPTIONS_CTL_LABEL_IDENTIFIED, u"$1 (detected)"},
      {IDS_WELM_CAPTIONS_CTL_LABEL_GUESS, u"$1?"},
      {IDS_WELM_CAPTIONS_CTL_NOTICE_UNSUPPORTED,
       u"Captions aren't available for $1"},
      {IDS_WELM_CAPTIONS_CTL_NOTICE_NO_RECOGNIZER,
       u"$1 can't be captioned yet"},
      {IDS_WELM_CAPTIONS_CTL_NOTICE_OS_UNAVAILABLE,
       u"Captions for $1 need the system's speech recognition, which isn't "
       u"available"},
      {IDS_WELM_CAPTIONS_CTL_SHORT_NOTICE, u"Not supported"},
      {IDS_WELM_CAPTIONS_CTL_DOWNLOADING, u"Downloading captions: $1 of $2 MB"},
      {IDS_WELM_CAPTIONS_CTL_DOWNLOAD_FAILED, u"Couldn't download captions"},
      {IDS_WELM_CAPTIONS_CTL_CONSENT,
       u"Download caption models to turn on captions?"},
      {IDS_WELM_CAPTIONS_CTL_CONSENT_BOTH,
       u"$1 MB for language detection and $2 MB for Indian languages"},
      {IDS_WELM_CAPTIONS_CTL_CONSENT_LANGUAGE_ID,
       u"$1 MB for language detection"},
      {IDS_WELM_CAPTIONS_CTL_CAPTIONS_PACK_LATER,
       u"Indian languages will need another $1 MB"},
      {IDS_WELM_CAPTIONS_CTL_INSTALLING_SPEECH,
       u"Installing $1 speech recognition: $2%"},
      {IDS_WELM_CAPTIONS_CTL_OS_TRANSLATION_MISSING,
       u"Install the $1 translation language in Language & Region settings"},
      {IDS_WELM_CAPTIONS_CTL_SHORT_NOTICE_INSTALL, u"Install"},
  };
  // Passes the whole table at once; which entries get added is decided id by id, so one id that is
  // already present does not hold back the others.
  l10n_util::AddLocalizedStringResourcesIfMissing(kMessages);
}

}  // namespace welm_captions
