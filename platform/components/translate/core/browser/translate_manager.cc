/*
 * Turns a detected page language into an offer, an immediate translation or nothing, and carries a
 * chosen translation through to the driver and back. InitiateTranslation resets the page's state
 * and may call TranslatePage itself; the menu's path asks CanManuallyTranslate and
 * ShowTranslateUI, which share GetTargetLanguage. TranslatePage gets the client's consent, then
 * reaches DoTranslatePage either directly with the held script or later through
 * OnTranslateScriptFetchComplete. The source language, current language and translated_ flag tie
 * these paths together: DoTranslatePage sets them and RevertTranslation undoes them.
 */
#include "components/translate/core/browser/translate_manager.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "base/functional/bind.h"
#include "base/metrics/histogram_functions.h"
#include "components/translate/core/browser/translate_browser_metrics.h"
#include "components/translate/core/browser/translate_client.h"
#include "components/translate/core/browser/translate_download_manager.h"
#include "components/translate/core/browser/translate_driver.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "url/gurl.h"

namespace translate {

namespace {

// What language detection reports for a page it could not place.
constexpr char kUnknownLanguageCode[] = "und";

constexpr std::array<std::string_view, 22> kOnDeviceIndicLanguages = {
    "as",  "bn", "brx", "doi", "gu", "hi", "kn",  "ks", "kok", "mai", "ml",
    "mni", "mr", "ne",  "or",  "pa", "sa", "sat", "sd", "ta",  "te",  "ur"};

// Compares whole codes exactly, so "hi" matches but a code with a region such as "hi-IN" does not.
bool IsOnDeviceIndicLanguage(std::string_view code) {
  return std::find(kOnDeviceIndicLanguages.begin(),
                   kOnDeviceIndicLanguages.end(),
                   code) != kOnDeviceIndicLanguages.end();
}

// Welm: where the menu translates a page that is already in the user's target
// language, in the order of the captions' translation targets: an English
// page goes to Hindi.
constexpr std::array<std::string_view, 4> kOtherManualTargets = {"en", "hi",
                                                                 "ta", "bn"};

// Types not listed as automatic count as the user's own, including kTranslationTypeUnknown, which
// TranslatePage uses when the caller gives no type. A new automatic type must be added to the
// cases here, or StartPageTranslation will be told that the user asked for it.
bool IsUserInitiated(TranslationType type) {
  switch (type) {
    case kAutomaticTranslationByPref:
    case kAutomaticTranslationByLink:
    case kAutomaticTranslationToPredefinedTarget:
    case kAutomaticTranslationByHref:
    case kAutomaticTranslationOnNewPage:
      return false;
    default:
      return true;
  }
}

}  // namespace

namespace TranslateBrowserMetrics {

void ReportInitiationStatus(InitiationStatusType type) {
  base::UmaHistogramEnumeration(kTranslateInitiationStatus, type,
                                INITIATION_STATUS_MAX);
}

}  // namespace TranslateBrowserMetrics

// Direction matters: "es" to "en" is accepted while "en" to "es" is not. Indic languages pair with
// each other and with English both ways, so "hi" to "ta" and "en" to "hi" both pass.
bool IsOnDeviceTranslationPair(std::string_view source,
                               std::string_view target) {
  if (source == target) {
    return false;
  }
  if (IsOnDeviceIndicLanguage(source)) {
    return target == "en" || IsOnDeviceIndicLanguage(target);
  }
  if (source == "en") {
    return IsOnDeviceIndicLanguage(target);
  }
  if (source == "es") {
    return target == "en";
  }
  return false;
}

TranslateManager::TranslateManager(TranslateClient* translate_client)
    : translate_client_(translate_client) {}

TranslateManager::~TranslateManager() = default;

// static
std::string TranslateManager::AdjustTargetLanguage(const std::string& source,
                                                   const std::string& target) {
  // English replaces the target only where that makes a usable pair. "hi" to "fr" becomes "hi" to
  // "en", but "en" to "fr" and "fr" to "de" keep their targets, since English would not help
  // there. Adjusting a result again gives the same result, so callers may pass a target that was
  // already adjusted.
  if (!IsOnDeviceTranslationPair(source, target) &&
      IsOnDeviceTranslationPair(source, "en")) {
    return "en";
  }
  return target;
}

std::string TranslateManager::GetTargetLanguage() {
  std::unique_ptr<TranslatePrefs> prefs = translate_client_->GetTranslatePrefs();
  const std::string target =
      AdjustTargetLanguage(source_language_, prefs ? prefs->GetTargetLanguage()
                                                   : kDefaultTargetLanguage);
  // A Hindi page with Hindi as the user's target leaves here with "en", because the adjustment has
  // already moved it. The loop below is reached only when the adjusted target is still the page's
  // language, as with "en" and "en".
  if (target != source_language_) {
    return target;
  }
  // Asked for from the menu, a translation of a page in the user's own
  // language is into another one; the bubble lets the user choose it.
  for (std::string_view other : kOtherManualTargets) {
    // For an English page "en" is passed over as an identical pair and "hi" is returned. A source
    // with no pair in the list falls through and gets its own language back, which
    // CanManuallyTranslate reads as not translatable.
    if (IsOnDeviceTranslationPair(source_language_, other)) {
      return std::string(other);
    }
  }
  return target;
}

void TranslateManager::InitiateTranslation(const std::string& page_lang) {
  using namespace TranslateBrowserMetrics;
  TranslateDriver* driver = translate_client_->GetTranslateDriver();
  std::unique_ptr<TranslatePrefs> prefs = translate_client_->GetTranslatePrefs();
  if (!driver || !prefs) {
    return;
  }
  // A new page: its own language, not translated.
  translated_ = false;
  // Stored before the checks below, so that a page that gets no offer still has its language on
  // record for the menu.
  source_language_ = current_language_ = page_lang;
  if (!prefs->IsOfferTranslateEnabled()) {
    ReportInitiationStatus(INITIATION_STATUS_DISABLED_BY_PREFS);
    return;
  }
  if (page_lang.empty() || page_lang == kUnknownLanguageCode) {
    ReportInitiationStatus(INITIATION_STATUS_LANGUAGE_IS_NOT_SUPPORTED);
    return;
  }
  const GURL* url = driver->GetLastCommittedURLPtr();
  if (!url || !translate_client_->IsTranslatableURL(*url)) {
    ReportInitiationStatus(INITIATION_STATUS_URL_IS_NOT_SUPPORTED);
    return;
  }
  const std::optional<std::string> always_target =
      prefs->GetAlwaysTranslateTarget(page_lang);
  const std::string target = AdjustTargetLanguage(
      page_lang, always_target ? *always_target : prefs->GetTargetLanguage());
  // The comparison uses the adjusted target, the one a translation would really use.
  if (target == page_lang) {
    ReportInitiationStatus(INITIATION_STATUS_SIMILAR_LANGUAGES);
    return;
  }
  // Welm: only pairs the device translates are offered or translated.
  if (!translate_client_->IsPageTranslationPairSupported(page_lang, target)) {
    ReportInitiationStatus(INITIATION_STATUS_LANGUAGE_IS_NOT_SUPPORTED);
    return;
  }
  // An always-translate entry skips the offer. TranslatePage repeats the URL check and the
  // adjustment, and the ByPref type makes the request reach the client as not user-initiated.
  if (always_target) {
    ReportInitiationStatus(INITIATION_STATUS_AUTO_BY_CONFIG);
    TranslatePage(page_lang, target, /*triggered_from_menu=*/false,
                  kAutomaticTranslationByPref);
    return;
  }
  ReportInitiationStatus(INITIATION_STATUS_SHOW_ICON);
  // The warm-up depends on the bubble having been shown, so no translator is prepared for an offer
  // nobody saw.
  if (translate_client_->ShowTranslateUI(TRANSLATE_STEP_BEFORE_TRANSLATE,
                                         page_lang, target,
                                         TranslateErrors::NONE,
                                         /*triggered_from_menu=*/false)) {
    // Welm: the user may choose Translate next; have the translator ready.
    translate_client_->WarmUpPageTranslation(page_lang, target);
  }
}

bool TranslateManager::CanManuallyTranslate(bool menu_logging) {
  TranslateDriver* driver = translate_client_->GetTranslateDriver();
  const GURL* url = driver ? driver->GetLastCommittedURLPtr() : nullptr;
  // A missing driver leaves the URL null and makes the answer false. The language tests come first
  // because GetTargetLanguage works from source_language_.
  bool can_translate = url && translate_client_->IsTranslatableURL(*url) &&
                       !source_language_.empty() &&
                       source_language_ != kUnknownLanguageCode;
  if (can_translate) {
    const std::string target = GetTargetLanguage();
    // Welm: and the device translates the pair.
    can_translate = target != source_language_ &&
                    translate_client_->IsPageTranslationPairSupported(
                        source_language_, target);
  }
  // Both outcomes are recorded, including those settled by the first set of tests.
  if (menu_logging) {
    base::UmaHistogramBoolean(TranslateBrowserMetrics::kMenuTranslationIsAvailable,
                              can_translate);
  }
  return can_translate;
}

// Once translated, the bubble names the language the page is now in; before that, it names the
// target the menu would choose.
void TranslateManager::ShowTranslateUI(bool triggered_from_menu) {
  translate_client_->ShowTranslateUI(
      translated_ ? TRANSLATE_STEP_AFTER_TRANSLATE
                  : TRANSLATE_STEP_BEFORE_TRANSLATE,
      source_language_,
      translated_ ? current_language_ : GetTargetLanguage(),
      TranslateErrors::NONE, triggered_from_menu);
}

void TranslateManager::TranslatePage(const std::string& source_lang,
                                     const std::string& target_lang,
                                     bool triggered_from_menu,
                                     TranslationType translation_type) {
  TranslateDriver* driver = translate_client_->GetTranslateDriver();
  if (!driver) {
    return;
  }
  const GURL* url = driver->GetLastCommittedURLPtr();
  if (!url || !translate_client_->IsTranslatableURL(*url)) {
    return;
  }
  const std::string target = AdjustTargetLanguage(source_lang, target_lang);
  // The client is asked before the bubble changes or the script is requested. If it declines, the
  // manager's languages, flag and sequence number stay as they were.
  if (!translate_client_->StartPageTranslation(
          source_lang, target, IsUserInitiated(translation_type))) {
    return;
  }
  translate_client_->ShowTranslateUI(TRANSLATE_STEP_TRANSLATING, source_lang,
                                     target, TranslateErrors::NONE,
                                     triggered_from_menu);
  TranslateScript* script = TranslateDownloadManager::GetInstance()->script();
  // The held script is empty before the first completed request and again after it expires, so
  // both cases go through Request. The languages are bound by value with the callback, and the
  // weak pointer drops the callback if this manager is destroyed while waiting.
  if (!script->data().empty()) {
    DoTranslatePage(script->data(), source_lang, target);
    return;
  }
  script->Request(
      base::BindOnce(&TranslateManager::OnTranslateScriptFetchComplete,
                     weak_factory_.GetWeakPtr(), source_lang, target));
}

void TranslateManager::OnTranslateScriptFetchComplete(const std::string& source,
                                                      const std::string& target,
                                                      bool success) {
  // A failure only moves the bubble to its error step; the languages, translated_ and page_seq_no_
  // are not touched.
  if (!success) {
    translate_client_->ShowTranslateUI(TRANSLATE_STEP_TRANSLATE_ERROR, source,
                                       target, TranslateErrors::NETWORK, false);
    return;
  }
  DoTranslatePage(TranslateDownloadManager::GetInstance()->script()->data(),
                  source, target);
}

void TranslateManager::DoTranslatePage(const std::string& script,
                                       const std::string& source,
                                       const std::string& target) {
  TranslateDriver* driver = translate_client_->GetTranslateDriver();
  if (!driver) {
    return;
  }
  source_language_ = source;
  // Incremented before the call, so the first translation carries number 1. RevertTranslation
  // later sends the same number, which ties the revert to the latest translation.
  ++page_seq_no_;
  driver->TranslatePage(page_seq_no_, script, source, target);
  // Set once the request has been handed to the driver; from then on RevertTranslation takes
  // effect and ShowTranslateUI opens the after-translate step.
  translated_ = true;
  current_language_ = target;
}

// static
TranslateDownloadManager* TranslateDownloadManager::GetInstance() {
  // Created on first use and deliberately never deleted, so no destructor runs at process exit and
  // the script is shared by every manager in the process.
  static TranslateDownloadManager* const instance =
      new TranslateDownloadManager();
  return instance;
}

void TranslateManager::RevertTranslation() {
  // Without a translation nothing is sent, and the client gets no revert notice.
  if (!translated_) {
    return;
  }
  // A missing driver skips only the message to the renderer; the local state is still reset before
  // the client is notified.
  if (TranslateDriver* driver = translate_client_->GetTranslateDriver()) {
    driver->RevertTranslation(page_seq_no_);
  }
  translated_ = false;
  current_language_ = source_language_;
  translate_client_->OnPageTranslationReverted();
}

}  // namespace translate
