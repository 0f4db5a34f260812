// The browser end of welm.mojom.PageTranslateHost: one per pipe bound by the
// page-translation pump of a tab's main frame, living as a document service of
// that frame. It enforces the limits a renderer may not exceed, checks the
// language codes and the frame's and tab's state on every call, and hands the
// batch to the tab's PageTranslationService, whose reply goes back unchanged.
// UI thread.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATE_HOST_H_
#define CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATE_HOST_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "welm/mojom/page_translate.mojom.h"

namespace welm_captions {

class PageTranslationService;

inline constexpr size_t kPageTranslateMaxTexts = 64;
inline constexpr size_t kPageTranslateMaxBytes = 65536;
inline constexpr size_t kPageTranslateMaxCodeLength = 16;
inline constexpr char kPageTranslateBatchTooLarge[] =
    "Welm page translation: batch too large";

// 1 to 16 characters, each an ASCII letter or "-".
bool IsValidPageLanguageCode(std::string_view code);

class PageTranslationHost : public welm::mojom::PageTranslateHost {
 public:
  // What the host reads of the frame host it serves and of its tab. It is the
  // frame's document: it owns its hosts and deletes them with the document.
  class Document {
   public:
    virtual ~Document() = default;
    // Main frame (no parent) in the active lifecycle state.
    virtual bool IsActiveMainFrame() = 0;
    // The main frame of the tab's primary page.
    virtual bool IsPrimaryMainFrame() = 0;
    // The tab's visibility is hidden (occluded counts as shown).
    virtual bool IsTabHidden() = 0;
    // The tab's service, looked up and never created; may be null.
    virtual PageTranslationService* GetPageTranslationService() = 0;
    // Unregisters and deletes `host`.
    virtual void DeleteHost(PageTranslationHost* host) = 0;
  };

  PageTranslationHost(
      Document* document,
      mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver);
  PageTranslationHost(const PageTranslationHost&) = delete;
  PageTranslationHost& operator=(const PageTranslationHost&) = delete;
  ~PageTranslationHost() override;

  // welm::mojom::PageTranslateHost:
  void TranslateBatch(const std::vector<std::string>& texts,
                      const std::string& source,
                      const std::string& target,
                      TranslateBatchCallback callback) override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);

  Document* const document_;
  mojo::Receiver<welm::mojom::PageTranslateHost> receiver_;
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATE_HOST_H_
