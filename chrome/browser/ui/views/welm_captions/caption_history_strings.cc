/*
 * Holds the English texts of the caption history messages and hands them to l10n_util in one
 * table; where a text has $1, GetStringFUTF16 fills it in at lookup.
 */
#include "chrome/browser/ui/views/welm_captions/caption_history_strings.h"

#include "ui/base/l10n/l10n_util.h"

namespace welm_captions {

// The view's constructor calls this before it looks up any of these ids.
void AddCaptionHistoryStrings() {
  static constexpr l10n_util::LocalizedStringResource kMessages[] = {
      {IDS_WELM_CAPTION_HISTORY_TITLE, u"Captions \u2014 $1"},
      {IDS_WELM_CAPTION_HISTORY_COPY, u"Copy"},
      {IDS_WELM_CAPTION_HISTORY_CLOSE, u"Close caption history"},
      {IDS_WELM_CAPTION_HISTORY_CAPTIONS_OFF,
       u"Captions are off in this tab. Turn them on to add to the history."},
      {IDS_WELM_CAPTION_HISTORY_TRIMMED, u"Older captions were removed."},
      {IDS_WELM_CAPTION_HISTORY_NEW_STREAM, u"New audio"},
      {IDS_WELM_CAPTION_HISTORY_RESUMED, u"Captions resumed"},
      {IDS_WELM_CAPTION_HISTORY_UNSEEN, u"$1 new \u2193"},
  };
  l10n_util::AddLocalizedStringResourcesIfMissing(kMessages);
}

}  // namespace welm_captions
