#include "components/translate/core/browser/translate_manager.h"

#include <algorithm>
#include <array>

#include "base/functional/bind.h"
#include "components/translate/core/browser/translate_client.h"
#include "components/translate/core/browser/translate_download_manager.h"
#include "components/translate/core/browser/translate_driver.h"

namespace translate {

namespace {

constexpr std::array<std::string_view, 22> kOnDeviceIndicLanguages = {
    "as",  "bn", "brx", "doi", "gu", "hi", "kn",  "ks", "kok", "mai", "ml",
    "mni", "mr", "ne",  "or",  "pa", "sa", "sat", "sd", "ta",  "te",  "ur"};

bool IsOnDeviceIndicLanguage(std::string_view code) {
  return std::find(kOnDeviceIndicLanguages.begin(),
                   kOnDeviceIndicLanguages.end(),
                   code) != kOnDeviceIndicLanguages.end();
}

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
  if (!IsOnDeviceTranslationPair(source, target) &&
      IsOnDeviceTranslationPair(source, "en")) {
    return "en";
  }
  return target;
}

void TranslateManager::TranslatePage(const std::string& source_lang,
                                     const std::string& target_lang,
                                     bool triggered_from_menu,
                                     TranslationType translation_type) {
  TranslateDriver* driver = translate_client_->GetTranslateDriver();
  if (!driver) {
    return;
  }
  const std::string target = AdjustTargetLanguage(source_lang, target_lang);
  if (!translate_client_->StartPageTranslation(
          source_lang, target, IsUserInitiated(translation_type))) {
    return;
  }
  translate_client_->ShowTranslateUI(TRANSLATE_STEP_TRANSLATING, source_lang,
                                     target, TranslateErrors::NONE,
                                     triggered_from_menu);
  TranslateScript* script = TranslateDownloadManager::GetInstance()->script();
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
  ++page_seq_no_;
  driver->TranslatePage(page_seq_no_, script, source, target);
  translated_ = true;
  current_language_ = target;
}

// static
TranslateDownloadManager* TranslateDownloadManager::GetInstance() {
  static TranslateDownloadManager* const instance =
      new TranslateDownloadManager();
  return instance;
}

void TranslateManager::RevertTranslation() {
  if (!translated_) {
    return;
  }
  if (TranslateDriver* driver = translate_client_->GetTranslateDriver()) {
    driver->RevertTranslation(page_seq_no_);
  }
  translated_ = false;
  current_language_ = source_language_;
  translate_client_->OnPageTranslationReverted();
}

}  // namespace translate
