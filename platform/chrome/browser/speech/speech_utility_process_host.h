// Stand-in for the platform's launch of the speech recognition utility service
// (ServiceProcessHost in its speech-recognition sandbox): each launch starts a
// "process", a thread of its own named after the service's display name, whose
// main sequence runs the service until its pipe closes; the thread then ends.
// What runs in the process is registered by the utility side (its service
// factory).
#ifndef CHROME_BROWSER_SPEECH_SPEECH_UTILITY_PROCESS_HOST_H_
#define CHROME_BROWSER_SPEECH_SPEECH_UTILITY_PROCESS_HOST_H_

#include <string>

#include "base/functional/callback.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace speech {

inline constexpr char kSpeechRecognitionSandbox[] = "speech_recognition";
inline constexpr char kSpeechRecognitionServiceDisplayName[] =
    "Speech Recognition Service";

// Runs on the utility process's main sequence: serves `receiver` and runs
// `on_exit` once the service has ended (its pipe closed and the service
// destroyed).
using SpeechRecognitionServiceMain = base::RepeatingCallback<void(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
    base::OnceClosure on_exit)>;

// Registers what a launched speech utility process runs; replaces an earlier
// registration. Without one, a launched process drops the receiver at once (the
// caller sees a disconnect).
void SetSpeechRecognitionServiceMain(SpeechRecognitionServiceMain main);

// Starts a speech utility process serving `receiver`. Called on the UI thread;
// the process ends by itself, and is joined on the UI thread.
void LaunchSpeechRecognitionUtilityProcess(
    mojo::PendingReceiver<media::mojom::SpeechRecognitionService> receiver,
    const std::string& display_name,
    const std::string& sandbox);

// Speech utility processes started and not yet ended and joined.
size_t RunningSpeechUtilityProcessCountForTesting();

}  // namespace speech

#endif  // CHROME_BROWSER_SPEECH_SPEECH_UTILITY_PROCESS_HOST_H_
