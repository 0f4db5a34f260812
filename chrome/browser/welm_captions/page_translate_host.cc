/*
 * Screens each translation batch from the renderer before the tab's service sees it.
 * TranslateBatch first rejects oversized batches by reporting a bad message and deleting its own
 * host. It then answers requests it cannot serve with one null per text or with an empty list, and
 * passes the rest on together with the reply callback. The order of the tests decides which answer
 * a caller gets when several of them fail.
 */
#include "chrome/browser/welm_captions/page_translate_host.h"

#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/welm_captions/page_translation_service.h"

namespace welm_captions {

bool IsValidPageLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > kPageTranslateMaxCodeLength) {
    return false;
  }
  for (char c : code) {
    // Plain ranges, independent of the locale, so the bytes of a multi-byte UTF-8 character fail.
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter && c != '-') {
      return false;
    }
  }
  return true;
}

PageTranslationHost::PageTranslationHost(
    Document* document,
    mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver)
    : document_(document), receiver_(this, std::move(receiver)) {}

PageTranslationHost::~PageTranslationHost() = default;

void PageTranslationHost::TranslateBatch(const std::vector<std::string>& texts,
                                         const std::string& source,
                                         const std::string& target,
                                         TranslateBatchCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  size_t bytes = 0;
  for (const std::string& text : texts) {
    bytes += text.size();
  }
  // Both limits are inclusive: 64 texts of 1024 bytes make exactly 65536 and pass.
  if (texts.size() > kPageTranslateMaxTexts || bytes > kPageTranslateMaxBytes) {
    // DeleteHost destroys this object and its receiver, so the report has to come first and
    // nothing may touch a member after the deletion.
    receiver_.ReportBadMessage(kPageTranslateBatchTooLarge);
    // The reply is dropped unsent; the pipe closes with the host.
    document_->DeleteHost(this);
    return;
  }
  // One null per text keeps the answer aligned with the request.
  const std::vector<std::optional<std::string>> nulls(texts.size());
  if (!IsValidPageLanguageCode(source) || !IsValidPageLanguageCode(target)) {
    std::move(callback).Run(nulls);
    return;
  }
  if (!document_->IsActiveMainFrame()) {
    std::move(callback).Run({});
    return;
  }
  PageTranslationService* service =
      document_->IsPrimaryMainFrame() && !document_->IsTabHidden()
          ? document_->GetPageTranslationService()
          : nullptr;
  if (!service || !service->IsActivePair(source, target)) {
    std::move(callback).Run(nulls);
    return;
  }
  service->TranslateBatch(texts, source, target, std::move(callback));
}

}  // namespace welm_captions
