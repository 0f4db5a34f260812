#include "chrome/browser/ui/views/welm_captions/caption_pill_strings.h"

#include <string>

#include "ui/base/l10n/l10n_util.h"

namespace welm_captions {

void AddCaptionPillStrings() {
  // Some of these ids are shared with the captions button and the pill
  // controller; whoever adds a text first keeps it.
  static constexpr l10n_util::LocalizedStringResource kMessages[] = {
      {IDS_WELM_CAPTION_PILL_TURN_OFF, u"Turn off captions"},
      {IDS_WELM_CAPTION_PILL_TRANSLATE, u"Translate"},
      {IDS_WELM_CAPTION_PILL_SPOKEN_LANGUAGE, u"Spoken language"},
      {IDS_WELM_CAPTION_PILL_HINDI, u"Hindi"},
      {IDS_WELM_CAPTION_PILL_CANCEL, u"Cancel"},
      {IDS_WELM_CAPTION_PILL_RETRY, u"Retry"},
      {IDS_WELM_CAPTION_PILL_NOTICE, u"Not supported"},
      {IDS_WELM_CAPTION_PILL_DOWNLOAD, u"Download"},
      {IDS_WELM_CAPTION_PILL_DECLINE, u"Not now"},
      {IDS_WELM_CAPTION_PILL_HISTORY, u"History"},
      {IDS_WELM_CAPTION_PILL_UNAVAILABLE, u"Captions are unavailable"},
  };
  l10n_util::AddLocalizedStringResourcesIfMissing(kMessages);
}

}  // namespace welm_captions
