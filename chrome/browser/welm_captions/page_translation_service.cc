/*
 * Decides for one tab whether a page is translated on the device and carries its text batches to
 * the translator over a mojo link. A request whose packs are missing is kept as the single pending
 * pair while the model store is observed; once the packs are ready, the translation is started
 * again through the translate manager. A started translation records its pair in the controller
 * and on the page, and batches are accepted for that pair only. The controller decides when to
 * connect, send, pin and release, and calls back into the delegate methods here to do it.
 */
#include "chrome/browser/welm_captions/page_translation_service.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"

namespace welm_captions {

void RegisterPageTranslationProfilePrefs(PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kPageTranslationEnabledPref, true);
}

PageTranslationPageData::PageTranslationPageData(content::Page& page)
    : content::PageUserData<PageTranslationPageData>(page) {}

PageTranslationPageData::~PageTranslationPageData() = default;

PageTranslationService::PageTranslationService(
    content::WebContents* web_contents,
    CaptionModelStore* store)
    : content::WebContentsObserver(web_contents),
      content::WebContentsUserData<PageTranslationService>(*web_contents),
      store_(store ? store : GetCaptionModelStore()),
      prefs_(web_contents->GetBrowserContext()
                 ? web_contents->GetBrowserContext()->GetPrefs()
                 : nullptr),
      off_the_record_(web_contents->GetBrowserContext() &&
                      web_contents->GetBrowserContext()->IsOffTheRecord()),
      controller_(this, off_the_record_) {
  // The observer hears only of later changes, so the state at creation has to be read here.
  visibility_ = web_contents->GetVisibility();
}

// `controller_` is declared after `translator_` and so is destroyed before it. That order matters
// because the controller's destructor answers open batches and calls back into
// DisconnectTranslator() and PinPack().
PageTranslationService::~PageTranslationService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ClearPendingPair();
}

bool PageTranslationService::IsEnabled() const {
  // The lookup comes first because reading a preference that was never registered is a fatal
  // error. Without a browser context `prefs_` is null and the feature counts as off.
  return prefs_ && prefs_->FindPreference(kPageTranslationEnabledPref) &&
         prefs_->GetBoolean(kPageTranslationEnabledPref);
}

bool PageTranslationService::IsPairSupported(const std::string& source,
                                             const std::string& target) {
  if (!IsEnabled() ||
      PageTranslationController::PacksForPair(source, target).empty()) {
    return false;
  }
  // An off-the-record tab never downloads, so only ready pairs count.
  return !off_the_record_ || controller_.PacksReady(source, target);
}

PageTranslationDecision PageTranslationService::RequestTranslation(
    const std::string& source,
    const std::string& target,
    bool user_initiated) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsPairSupported(source, target)) {
    return kPageTranslationNotHandled;
  }
  if (controller_.PacksReady(source, target)) {
    ClearPendingPair();
    return kPageTranslationReady;
  }
  // A repeated request for the pending pair neither downloads again nor needs a user gesture.
  // Another pair replaces the pending one, but only when the user asked for it.
  if (pending_pair_ && *pending_pair_ == std::make_pair(source, target)) {
    return kPageTranslationPending;
  }
  if (!user_initiated) {
    return kPageTranslationNotHandled;
  }
  ClearPendingPair();
  const int64_t bytes = controller_.BytesToDownload(source, target);
  // Observe before downloading: a pack may change state at once.
  store_observation_.Observe(store_);
  pending_pair_ = std::make_pair(source, target);
  pending_bytes_ = bytes;
  // The pair is set before this call because the store may notify from inside it, and
  // OnModelPackChanged() ignores notices while no pair is pending.
  if (!controller_.StartDownloads(source, target)) {
    ClearPendingPair();
    return kPageTranslationNotHandled;
  }
  // A notice during StartDownloads() may already have settled the request and cleared the pair;
  // then nothing is left to wait for.
  return pending_pair_ ? kPageTranslationPending : kPageTranslationNotHandled;
}

// The pair, its byte count and the observation belong together: the store is observed only while a
// pair is pending.
void PageTranslationService::ClearPendingPair() {
  pending_pair_.reset();
  pending_bytes_ = 0;
  store_observation_.Reset();
}

void PageTranslationService::OnTranslationStarted(const std::string& source,
                                                  const std::string& target) {
  controller_.SetActivePair(source, target);
  // The key is also kept on the page, since the controller holds only the current one.
  // PrimaryPageChanged() reads it back when the page returns.
  PageTranslationPageData::GetOrCreateForPage(web_contents()->GetPrimaryPage())
      ->set_pair_key(PagePairKey(source, target));
}

bool PageTranslationService::WarmUp(const std::string& source,
                                    const std::string& target) {
  return controller_.WarmUp(source, target, IsEnabled(),
                            visibility_ != content::Visibility::HIDDEN);
}

void PageTranslationService::OnTranslationReverted() {
  controller_.Cancel();
  PageTranslationPageData::DeleteForPage(web_contents()->GetPrimaryPage());
}

// Unlike OnTranslationReverted(), which follows a revert made elsewhere, this one starts the
// revert itself and also drops a pair still waiting for packs.
void PageTranslationService::RevertPageTranslation() {
  ClearPendingPair();
  controller_.Cancel();
  PageTranslationPageData::DeleteForPage(web_contents()->GetPrimaryPage());
  if (ChromeTranslateClient* client =
          ChromeTranslateClient::FromWebContents(web_contents())) {
    client->GetTranslateManager()->RevertTranslation();
  }
}

void PageTranslationService::TranslateBatch(
    const std::vector<std::string>& texts,
    const std::string& source,
    const std::string& target,
    PageTranslationReply reply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!IsEnabled()) {
    // One null per text, so the reply keeps its length and order even when the feature is off.
    std::move(reply).Run(PageTranslations(texts.size()));
    return;
  }
  controller_.Translate(texts, source, target, std::move(reply));
}

bool PageTranslationService::IsActivePair(const std::string& source,
                                          const std::string& target) const {
  return controller_.IsActivePair(source, target);
}

void PageTranslationService::OnVisibilityChanged(
    content::Visibility visibility) {
  visibility_ = visibility;
  if (visibility == content::Visibility::HIDDEN) {
    controller_.OnTabHidden();
  }
}

void PageTranslationService::PrimaryPageChanged(content::Page& page) {
  ClearPendingPair();
  // A page restored from the back-forward cache brings its key back.
  const PageTranslationPageData* data =
      PageTranslationPageData::GetForPage(page);
  // A page without stored data gives an empty key, which leaves no pair active, so batches are
  // refused until OnTranslationStarted() runs.
  controller_.OnPrimaryPageChanged(data ? data->pair_key() : std::string());
}

void PageTranslationService::OnModelPackChanged(int32_t pack_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pending_pair_) {
    return;
  }
  // Copies the strings: ClearPendingPair() below empties the optional while `source` and `target`
  // are still in use.
  const auto [source, target] = *pending_pair_;
  const std::vector<int32_t> packs =
      PageTranslationController::PacksForPair(source, target);
  if (std::find(packs.begin(), packs.end(), pack_id) == packs.end()) {
    return;
  }
  ChromeTranslateClient* client =
      ChromeTranslateClient::FromWebContents(web_contents());
  // One failed pack ends the whole request, even if the other pack of the pair is ready.
  if (store_->GetState(pack_id) == kPackFailed) {
    ClearPendingPair();
    if (client) {
      client->ShowTranslateUI(translate::TRANSLATE_STEP_TRANSLATE_ERROR, source,
                              target, translate::TranslateErrors::NETWORK,
                              /*triggered_from_menu=*/true);
    }
    return;
  }
  // "hi" to "ta" needs packs 1 and 2: the notice for the first one to arrive ends here, with the
  // pair still pending, and the second one goes on.
  if (!controller_.PacksReady(source, target)) {
    return;
  }
  // Cleared before the start, so that another notice for the same packs cannot start the
  // translation twice.
  ClearPendingPair();
  if (client) {
    client->GetTranslateManager()->TranslatePage(
        source, target, /*triggered_from_menu=*/true,
        translate::kTranslationTypeUnknown);
  }
}

// `translator_` must be unbound on entry, as binding a new pipe requires. It stays unbound when
// there is no speech service, which TranslatePageBatch() checks for.
void PageTranslationService::ConnectTranslator() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mojo::PendingReceiver<media::mojom::WelmCaptionTranslator> receiver;
  if (translator_binder_for_testing_) {
    receiver = translator_.BindNewPipeAndPassReceiver();
    translator_binder_for_testing_.Run(std::move(receiver));
  } else {
    Profile* profile = web_contents()->GetBrowserContext();
    speech::ChromeSpeechRecognitionService* speech_service =
        profile ? speech::ChromeSpeechRecognitionService::GetForProfile(profile)
                : nullptr;
    if (!speech_service) {
      return;
    }
    speech_service->BindWelmCaptionTranslator(
        translator_.BindNewPipeAndPassReceiver());
  }
  // Can be set only on a bound remote, hence after both branches. The weak pointer keeps a late
  // call from reaching a destroyed service.
  translator_.set_disconnect_handler(
      base::BindOnce(&PageTranslationService::OnTranslatorDisconnected,
                     weak_factory_.GetWeakPtr()));
}

void PageTranslationService::DisconnectTranslator() {
  // Resetting the remote destroys the callbacks of open calls without running them and does not
  // trigger the disconnect handler, so the controller is not told of a disconnect it asked for.
  translator_.reset();
}

void PageTranslationService::ReleasePageModel() {
  if (translator_.is_bound()) {
    translator_->ReleasePageModel();
  }
}

void PageTranslationService::ResetTranslator() {
  translator_.reset();
}

void PageTranslationService::TranslatePageBatch(
    const std::string& source,
    const std::string& target,
    const std::vector<std::string>& texts,
    TranslatePageBatchCallback callback) {
  // After a batch timeout the controller still counts as connected and does not ask for a new
  // link, although the remote was reset. The link is therefore bound again here on the next send.
  if (!translator_.is_bound()) {
    ConnectTranslator();
  }
  if (!translator_.is_bound()) {
    // Runs the callback before this method returns, so the controller has to expect an answer from
    // inside its own send.
    std::move(callback).Run(kPageBatchFailed, PageTranslations(texts.size()));
    return;
  }
  translator_->TranslatePageBatch(
      source, target, texts,
      base::BindOnce(
          [](TranslatePageBatchCallback callback,
             media::mojom::PageBatchStatus status,
             const PageTranslations& translations) {
            // A status other than translated or busy becomes a failure, so only an explicit busy
            // leads to a retry.
            const int32_t mapped =
                status == media::mojom::PageBatchStatus::kTranslated
                    ? kPageBatchTranslated
                : status == media::mojom::PageBatchStatus::kBusy
                    ? kPageBatchBusy
                    : kPageBatchFailed;
            std::move(callback).Run(mapped, translations);
          },
          std::move(callback)));
}

bool PageTranslationService::IsPackReady(int32_t pack_id) {
  return store_->GetState(pack_id) == kPackReady;
}

void PageTranslationService::PinPack(int32_t pack_id, bool pin) {
  store_->Pin(pack_id, pin);
}

void PageTranslationService::DownloadPack(int32_t pack_id) {
  store_->Download(pack_id);
}

int64_t PageTranslationService::PackSizeBytes(int32_t pack_id) {
  return CaptionModelStore::PackSizeBytes(pack_id);
}

void PageTranslationService::OnTranslatorDisconnected() {
  // Reset before the controller answers its batches: if a reply sends a new batch at once,
  // TranslatePageBatch() finds the remote unbound and binds a fresh one.
  translator_.reset();
  controller_.OnTranslatorDisconnected();
}

void PageTranslationService::SetTranslatorBinderForTesting(
    TranslatorBinder binder) {
  translator_binder_for_testing_ = std::move(binder);
}

}  // namespace welm_captions
