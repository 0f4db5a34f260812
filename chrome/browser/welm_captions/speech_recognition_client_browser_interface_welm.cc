// Welm's additions to the platform's SpeechRecognitionClientBrowserInterface: a
// count of the tabs that want captions, their language request, and an
// availability rule that follows the count.

#include <algorithm>
#include <string>

#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"

namespace speech {

void SpeechRecognitionClientBrowserInterface::RequestCaptions(
    bool wants,
    const std::string& request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  caption_request_count_ =
      std::max(0, caption_request_count_ + (wants ? 1 : -1));
  caption_language_request_ = request;
  for (auto& observer : observers_) {
    observer->SpeechRecognitionAvailabilityChanged(false);
  }
  BroadcastAvailability();
}

void SpeechRecognitionClientBrowserInterface::SetCaptionLanguageRequest(
    const std::string& request) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  caption_language_request_ = request;
  for (auto& observer : observers_) {
    observer->SpeechRecognitionLanguageChanged(request);
  }
}

void SpeechRecognitionClientBrowserInterface::BroadcastAvailability() {
  if (observers_.empty()) {
    return;
  }
  if (caption_request_count_ < 1) {
    BroadcastPlatformAvailability();
    return;
  }
  for (auto& observer : observers_) {
    observer->SpeechRecognitionAvailabilityChanged(true);
    observer->SpeechRecognitionLanguageChanged(caption_language_request_);
  }
}

}  // namespace speech
