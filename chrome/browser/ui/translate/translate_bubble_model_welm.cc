// Welm's additions to the translate bubble: the download message while the
// tab's pair waits for its model packs, and going back to the page's own
// language through the tab's PageTranslationService.
#include <cstdint>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/translate/translate_bubble_model.h"
#include "chrome/browser/welm_captions/page_translation_service.h"
#include "ui/base/l10n/l10n_util.h"

using welm_captions::PageTranslationService;

namespace {

constexpr int64_t kBytesPerMegabyte = 1000000;

}  // namespace

std::optional<std::u16string> TranslateBubbleModel::GetWelmDownloadMessage()
    const {
  const PageTranslationService* service =
      PageTranslationService::FromWebContents(web_contents_);
  if (!service || !service->pending_pair()) {
    return std::nullopt;
  }
  static constexpr l10n_util::LocalizedStringResource kMessages[] = {
      {IDS_WELM_PAGE_TRANSLATION_DOWNLOADING,
       u"Downloading the translation models ($1 MB)\u2026"},
  };
  l10n_util::AddLocalizedStringResourcesIfMissing(kMessages);
  return l10n_util::GetStringFUTF16(
      IDS_WELM_PAGE_TRANSLATION_DOWNLOADING,
      base::NumberToString16(service->pending_bytes() / kBytesPerMegabyte));
}

bool TranslateBubbleModel::WelmRevertPageTranslation() {
  PageTranslationService* service =
      PageTranslationService::FromWebContents(web_contents_);
  if (!service) {
    return false;
  }
  // The service also asks the translate manager to revert the page.
  service->RevertPageTranslation();
  return true;
}
