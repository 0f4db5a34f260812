// What the speech utility process runs: the speech recognition service on the
// process's main sequence, until its pipe closes.
#ifndef CHROME_SERVICES_SPEECH_SPEECH_RECOGNITION_SERVICE_MAIN_H_
#define CHROME_SERVICES_SPEECH_SPEECH_RECOGNITION_SERVICE_MAIN_H_

#include "base/functional/callback.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace speech {

// Serves `receiver` on the current sequence; destroys the service and runs
// `on_exit` when the browser closes the pipe.
void RunSpeechRecognitionService(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
    base::OnceClosure on_exit);

}  // namespace speech

#endif  // CHROME_SERVICES_SPEECH_SPEECH_RECOGNITION_SERVICE_MAIN_H_
