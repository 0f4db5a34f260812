/*
 * Keeps one service per profile in a process-wide map and accepts the recognition contexts that
 * renderers bind, each tagged with its tab. An entry lives from the first GetForProfile to
 * DestroyForProfile; asking again after that creates a new service.
 */
#include "chrome/browser/speech/chrome_speech_recognition_service.h"

#include <map>
#include <memory>
#include <utility>

#include "base/no_destructor.h"

namespace speech {
namespace {

std::map<Profile*, std::unique_ptr<ChromeSpeechRecognitionService>>&
Instances() {
  static base::NoDestructor<
      std::map<Profile*, std::unique_ptr<ChromeSpeechRecognitionService>>>
      instances;
  return *instances;
}

}  // namespace

// static
ChromeSpeechRecognitionService* ChromeSpeechRecognitionService::GetForProfile(
    Profile* profile) {
  // Indexing inserts a null entry for an unknown profile, and the reference lets the next step
  // fill that same entry without a second lookup.
  auto& instance = Instances()[profile];
  if (!instance) {
    instance = std::make_unique<ChromeSpeechRecognitionService>(profile);
  }
  return instance.get();
}

// static
void ChromeSpeechRecognitionService::DestroyForProfile(Profile* profile) {
  Instances().erase(profile);
}

ChromeSpeechRecognitionService::ChromeSpeechRecognitionService(Profile* profile)
    : profile_(profile) {}

ChromeSpeechRecognitionService::~ChromeSpeechRecognitionService() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void ChromeSpeechRecognitionService::BindSpeechRecognitionContext(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionContext> receiver,
    int32_t tab_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The tab id is stored as the receiver's context, so a call arriving on this pipe can be matched
  // to its tab.
  context_receivers_.Add(this, std::move(receiver), tab_id);
}

void ChromeSpeechRecognitionService::OnContextDisconnected() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  speech_recognition_context_.reset();
}

}  // namespace speech
