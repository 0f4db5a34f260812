/*
 * Creates the service on the heap and lets its disconnect handler delete it, so no other owner is
 * needed.
 */
#include "chrome/services/speech/speech_recognition_service_main.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/services/speech/speech_recognition_service_impl.h"
#include "chrome/services/speech/welm_caption_translator.h"

namespace speech {

void RunSpeechRecognitionService(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
    base::OnceClosure on_exit) {
  auto* service = new SpeechRecognitionServiceImpl(
      std::move(receiver), base::BindRepeating(&BindCaptionTranslator));
  service->set_disconnect_handler(base::BindOnce(
      [](SpeechRecognitionServiceImpl* service, base::OnceClosure on_exit) {
        // The service goes first, so on_exit runs with it already gone; on_exit is the lambda's
        // own argument and outlives the delete.
        delete service;
        std::move(on_exit).Run();
      },
      service, std::move(on_exit)));
}

}  // namespace speech
