/*
 * Receives recognition results, errors and language events over a mojo pipe and passes them to the
 * call-captions controller of the frame's tab. Create() puts each host in a list kept as data of
 * the frame's document, and a closed pipe takes its host out of that list. The controller is
 * looked up for each event instead of being stored, so a tab without one is handled at every use.
 * The last language identified stays in the host and goes along with later results.
 */
#include "chrome/browser/accessibility/live_caption/live_caption_speech_recognition_host.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "content/public/browser/back_forward_cache.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace captions {
namespace {

constexpr char kUndeterminedLanguage[] = "und";

// The hosts of one document of a frame, owned by that document.
class FrameHosts : public content::RenderFrameHost::DocumentData {
 public:
  // The cast relies on Key() being private to this class: only GetOrCreate() stores data under it,
  // so whatever is found there is a FrameHosts.
  static FrameHosts* Get(content::RenderFrameHost* frame_host) {
    return static_cast<FrameHosts*>(frame_host->GetDocumentUserData(Key()));
  }

  static FrameHosts* GetOrCreate(content::RenderFrameHost* frame_host) {
    FrameHosts* hosts = Get(frame_host);
    if (!hosts) {
      auto created = std::make_unique<FrameHosts>();
      hosts = created.get();
      frame_host->SetDocumentUserData(Key(), std::move(created));
    }
    return hosts;
  }

  void Add(std::unique_ptr<LiveCaptionSpeechRecognitionHost> host) {
    // Unretained holds because this list owns the host and the host owns the receiver that keeps
    // the handler. host.get() must be taken here, before the move below empties the pointer.
    host->set_disconnect_handler(base::BindOnce(
        &FrameHosts::Remove, base::Unretained(this), host.get()));
    hosts_.push_back(std::move(host));
  }

  size_t size() const { return hosts_.size(); }

 private:
  static const void* Key() {
    // The address is the key, not the value; being static, it is the same on every call.
    static const char kKey = 0;
    return &kKey;
  }

  // Runs as the disconnect handler of the host's own receiver, so the erase destroys both host and
  // receiver; nothing may use the host afterwards.
  void Remove(LiveCaptionSpeechRecognitionHost* host) {
    std::erase_if(hosts_,
                  [host](const auto& owned) { return owned.get() == host; });
  }

  std::vector<std::unique_ptr<LiveCaptionSpeechRecognitionHost>> hosts_;
};

}  // namespace

// static
void LiveCaptionSpeechRecognitionHost::Create(
    content::RenderFrameHost* frame_host,
    mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizerClient>
        receiver) {
  if (!frame_host || !receiver.is_valid()) {
    return;
  }
  // A page whose audio is being recognised does not wait in the cache.
  content::BackForwardCache::DisableForRenderFrameHost(frame_host);
  FrameHosts::GetOrCreate(frame_host)
      ->Add(std::make_unique<LiveCaptionSpeechRecognitionHost>(
          frame_host, std::move(receiver)));
}

// static
size_t LiveCaptionSpeechRecognitionHost::CountForTesting(
    content::RenderFrameHost* frame_host) {
  const FrameHosts* hosts = FrameHosts::Get(frame_host);
  return hosts ? hosts->size() : 0;
}

LiveCaptionSpeechRecognitionHost::LiveCaptionSpeechRecognitionHost(
    content::RenderFrameHost* frame_host,
    mojo::PendingReceiver<media::mojom::SpeechRecognitionRecognizerClient>
        receiver)
    : frame_host_(frame_host), receiver_(this, std::move(receiver)) {
  // Each host is a new recognition stream of the frame.
  if (welm_captions::CallCaptionsTabHelper* controller = GetCallCaptions()) {
    controller->OnNewStream();
  }
}

LiveCaptionSpeechRecognitionHost::~LiveCaptionSpeechRecognitionHost() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void LiveCaptionSpeechRecognitionHost::set_disconnect_handler(
    base::OnceClosure handler) {
  receiver_.set_disconnect_handler(std::move(handler));
}

welm_captions::CallCaptionsTabHelper*
LiveCaptionSpeechRecognitionHost::GetCallCaptions() const {
  content::WebContents* tab =
      content::WebContents::FromRenderFrameHost(frame_host_);
  return tab ? welm_captions::CallCaptionsTabHelper::FromWebContents(tab)
             : nullptr;
}

void LiveCaptionSpeechRecognitionHost::OnSpeechRecognitionRecognitionEvent(
    media::mojom::SpeechRecognitionResultPtr result,
    OnSpeechRecognitionRecognitionEventCallback reply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  welm_captions::CallCaptionsTabHelper* controller = GetCallCaptions();
  if (!controller) {
    // Nothing of the stand-in would show the text.
    std::move(reply).Run(false);
    return;
  }
  // Passed on even while captions are off; the controller decides what to do with the text. The
  // language is empty until one other than "und" has been identified.
  controller->OnCaptionResult(result->transcription, result->is_final,
                              last_identified_language_);
  // Read after the result is delivered, so the answer includes any change made during that call.
  // False asks the recogniser to stop.
  std::move(reply).Run(controller->enabled());
}

// A stop does not remove the host, whose lifetime follows the pipe and the document.
void LiveCaptionSpeechRecognitionHost::OnSpeechRecognitionStopped() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void LiveCaptionSpeechRecognitionHost::OnSpeechRecognitionError() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (welm_captions::CallCaptionsTabHelper* controller = GetCallCaptions()) {
    controller->NotifyRecognitionError();
  }
}

void LiveCaptionSpeechRecognitionHost::OnLanguageIdentificationEvent(
    media::mojom::LanguageIdentificationEventPtr event) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the stored copy skips "und"; the controller is still told of it below. After "hi" and
  // then "und", the next result is sent with "hi".
  if (event->language != kUndeterminedLanguage) {
    last_identified_language_ = event->language;
  }
  if (welm_captions::CallCaptionsTabHelper* controller = GetCallCaptions()) {
    // Only an interim guess is not a decision.
    controller->OnLanguageIdentified(
        event->language,
        event->confidence_level != media::mojom::ConfidenceLevel::kConfident);
  }
}

}  // namespace captions
