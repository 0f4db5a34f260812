/*
 * Registers the live-caption preferences and tells renderers' observers whether captions are
 * available and in which language. One instance per profile sits in a process-wide map, from the
 * first GetForProfile until DestroyForProfile. A renderer connects through BindReceiver and then
 * registers an observer over that pipe, which sets off a broadcast. The platform rule reads the
 * preferences afresh on each broadcast, so no availability is cached here.
 */
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"

#include <map>
#include <memory>
#include <utility>

#include "base/no_destructor.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"

namespace speech {

// static
void SpeechRecognitionClientBrowserInterface::RegisterProfilePrefs(
    PrefRegistrySimple* registry) {
  registry->RegisterBooleanPref(kLiveCaptionEnabledPref, false);
  registry->RegisterStringPref(kLiveCaptionLanguageCodePref, "en-US");
  registry->RegisterBooleanPref(kLiveCaptionMaskOffensiveWordsPref, false);
}
namespace {

std::map<Profile*, std::unique_ptr<SpeechRecognitionClientBrowserInterface>>&
Instances() {
  static base::NoDestructor<std::map<
      Profile*, std::unique_ptr<SpeechRecognitionClientBrowserInterface>>>
      instances;
  return *instances;
}

}  // namespace

// static
SpeechRecognitionClientBrowserInterface*
SpeechRecognitionClientBrowserInterface::GetForProfile(Profile* profile) {
  // An unknown profile gets a null entry from the lookup, which is then filled in place through
  // the reference.
  auto& instance = Instances()[profile];
  if (!instance) {
    instance =
        std::make_unique<SpeechRecognitionClientBrowserInterface>(profile);
  }
  return instance.get();
}

// static
void SpeechRecognitionClientBrowserInterface::DestroyForProfile(
    Profile* profile) {
  // Destroys the instance along with its receivers and observers, so pointers from GetForProfile
  // must not be used afterwards. A profile without an entry is ignored.
  Instances().erase(profile);
}

SpeechRecognitionClientBrowserInterface::
    SpeechRecognitionClientBrowserInterface(Profile* profile)
    : profile_(profile) {}

SpeechRecognitionClientBrowserInterface::
    ~SpeechRecognitionClientBrowserInterface() = default;

void SpeechRecognitionClientBrowserInterface::BindReceiver(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionClientBrowserInterface>
        receiver) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  receivers_.Add(this, std::move(receiver));
}

void SpeechRecognitionClientBrowserInterface::
    BindSpeechRecognitionBrowserObserver(
        mojo::PendingRemote<media::mojom::SpeechRecognitionBrowserObserver>
            observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The observer joins the set before the broadcast, so it learns the current state at once
  // instead of waiting for the next change.
  observers_.Add(std::move(observer));
  BroadcastAvailability();
}

void SpeechRecognitionClientBrowserInterface::BroadcastPlatformAvailability() {
  const PrefService* prefs = profile_ ? profile_->GetPrefs() : nullptr;
  // A missing profile or PrefService counts as unavailable. When `available` is true, `prefs` is
  // therefore non-null, which the language lookup in the loop relies on.
  const bool available = prefs && prefs->GetBoolean(kLiveCaptionEnabledPref);
  for (auto& observer : observers_) {
    observer->SpeechRecognitionAvailabilityChanged(available);
    // The language follows only a positive answer. With the registered defaults an observer hears
    // just false; once captions are enabled it hears true and then "en-US".
    if (available) {
      observer->SpeechRecognitionLanguageChanged(
          prefs->GetString(kLiveCaptionLanguageCodePref));
    }
  }
}

}  // namespace speech
