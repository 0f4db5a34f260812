// The browser side of whole-page translation for one tab, between the
// platform's translate client and the on-device translator: decides whether a
// language pair is translated on the device, answers start requests (ready,
// pending while model packs download, not handled), restarts a translation
// when its packs are ready, binds the translator link and serves the batches
// of the page-translation host through its PageTranslationController. User
// data of the tab's web contents, made by the translate client on first use
// and destroyed with the tab. UI thread.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATION_SERVICE_H_
#define CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATION_SERVICE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/sequence_checker.h"
#include "chrome/browser/welm_captions/caption_model_store.h"
#include "chrome/browser/welm_captions/page_translation_controller.h"
#include "content/public/browser/page_user_data.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "media/mojo/mojom/welm_captions.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class PrefRegistrySimple;
class PrefService;

namespace welm_captions {

inline constexpr char kPageTranslationEnabledPref[] =
    "welm.page_translation.enabled";

// Registers "welm.page_translation.enabled" with the profile's preferences.
void RegisterPageTranslationProfilePrefs(PrefRegistrySimple* registry);

// Decisions of PageTranslationService::RequestTranslation.
enum PageTranslationDecision : int {
  kPageTranslationReady = 0,
  kPageTranslationPending = 1,
  kPageTranslationNotHandled = 2,
};

// The active pair key of the translation started on a page. User data of the
// page, so a page restored from the back-forward cache brings its key back.
class PageTranslationPageData
    : public content::PageUserData<PageTranslationPageData> {
 public:
  PageTranslationPageData(const PageTranslationPageData&) = delete;
  PageTranslationPageData& operator=(const PageTranslationPageData&) = delete;
  ~PageTranslationPageData() override;

  const std::string& pair_key() const { return pair_key_; }
  void set_pair_key(std::string key) { pair_key_ = std::move(key); }

 private:
  friend class content::PageUserData<PageTranslationPageData>;
  explicit PageTranslationPageData(content::Page& page);

  std::string pair_key_;
};

class PageTranslationService
    : public content::WebContentsObserver,
      public content::WebContentsUserData<PageTranslationService>,
      public CaptionModelStore::Observer,
      public PageTranslationController::Delegate {
 public:
  using TranslatorBinder = base::RepeatingCallback<void(
      mojo::PendingReceiver<media::mojom::WelmCaptionTranslator>)>;

  PageTranslationService(const PageTranslationService&) = delete;
  PageTranslationService& operator=(const PageTranslationService&) = delete;
  ~PageTranslationService() override;

  bool IsPairSupported(const std::string& source, const std::string& target);
  PageTranslationDecision RequestTranslation(const std::string& source,
                                             const std::string& target,
                                             bool user_initiated);
  void OnTranslationStarted(const std::string& source,
                            const std::string& target);
  bool WarmUp(const std::string& source, const std::string& target);
  void OnTranslationReverted();
  void RevertPageTranslation();
  // `reply` runs exactly once.
  void TranslateBatch(const std::vector<std::string>& texts,
                      const std::string& source,
                      const std::string& target,
                      PageTranslationReply reply);
  bool IsActivePair(const std::string& source, const std::string& target) const;

  // The pair waiting for its model packs and the bytes still to download.
  const std::optional<std::pair<std::string, std::string>>& pending_pair()
      const {
    return pending_pair_;
  }
  int64_t pending_bytes() const { return pending_bytes_; }

  // content::WebContentsObserver:
  void PrimaryPageChanged(content::Page& page) override;
  void OnVisibilityChanged(content::Visibility visibility) override;

  // CaptionModelStore::Observer:
  void OnModelPackChanged(int32_t pack_id) override;

  // PageTranslationController::Delegate:
  void ConnectTranslator() override;
  void DisconnectTranslator() override;
  void ReleasePageModel() override;
  void ResetTranslator() override;
  void TranslatePageBatch(const std::string& source,
                          const std::string& target,
                          const std::vector<std::string>& texts,
                          TranslatePageBatchCallback callback) override;
  bool IsPackReady(int32_t pack_id) override;
  void PinPack(int32_t pack_id, bool pin) override;
  void DownloadPack(int32_t pack_id) override;
  int64_t PackSizeBytes(int32_t pack_id) override;

  // Replaces the speech recognition service as the way to the translator.
  void SetTranslatorBinderForTesting(TranslatorBinder binder);
  PageTranslationController& controller_for_testing() { return controller_; }

 private:
  friend class content::WebContentsUserData<PageTranslationService>;

  // `store` null: the process-wide store.
  explicit PageTranslationService(content::WebContents* web_contents,
                                  CaptionModelStore* store = nullptr);

  bool IsEnabled() const;
  void ClearPendingPair();
  void OnTranslatorDisconnected();

  SEQUENCE_CHECKER(sequence_checker_);

  CaptionModelStore* const store_;
  PrefService* const prefs_;
  const bool off_the_record_;
  mojo::Remote<media::mojom::WelmCaptionTranslator> translator_;
  TranslatorBinder translator_binder_for_testing_;
  std::optional<std::pair<std::string, std::string>> pending_pair_;
  int64_t pending_bytes_ = 0;
  base::ScopedObservation<CaptionModelStore, CaptionModelStore::Observer>
      store_observation_{this};
  content::Visibility visibility_ = content::Visibility::VISIBLE;
  PageTranslationController controller_;

  base::WeakPtrFactory<PageTranslationService> weak_factory_{this};
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_PAGE_TRANSLATION_SERVICE_H_
