/*
 * Streams one frame's audio to a speech recogniser for live captions. The browser reports
 * availability and language through the observer methods, and these, together with stream_ended_,
 * decide whether AddAudio forwards a buffer or drops it. The recogniser is bound lazily by the
 * first buffer that passes those checks, over a context that is kept and reused for later
 * recognisers. The frame is held by id and looked up on use, since it can go away before this
 * object does.
 */
#include "chrome/renderer/media/chrome_speech_recognition_client.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "chrome/browser/accessibility/live_caption/live_caption_speech_recognition_host.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/speech/chrome_speech_recognition_service.h"
#include "chrome/browser/speech/speech_recognition_client_browser_interface.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

ChromeSpeechRecognitionClient::ChromeSpeechRecognitionClient(
    content::RenderFrameHost* frame_host)
    : frame_id_(frame_host->GetGlobalId()) {
  Profile* profile = frame_host->GetBrowserContext();
  // Without a profile no pipe is bound, so no availability notice arrives and AddAudio keeps
  // dropping what it is given.
  if (!profile) {
    return;
  }
  speech::SpeechRecognitionClientBrowserInterface::GetForProfile(profile)
      ->BindReceiver(browser_interface_.BindNewPipeAndPassReceiver());
  browser_interface_->BindSpeechRecognitionBrowserObserver(
      observer_receiver_.BindNewPipeAndPassRemote());
}

ChromeSpeechRecognitionClient::~ChromeSpeechRecognitionClient() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

content::RenderFrameHost* ChromeSpeechRecognitionClient::GetFrame() const {
  return content::RenderFrameHost::FromID(frame_id_);
}

bool ChromeSpeechRecognitionClient::IsSpeechRecognitionAvailable() const {
  // The language is empty between an availability change and the language notice that follows it,
  // so availability alone is not enough.
  return is_available_ && !language_.empty() && language_ != kNoCaptionsRequest;
}

void ChromeSpeechRecognitionClient::SetOnReadyCallback(
    base::OnceClosure callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Replaces a callback that is still waiting, which then never runs.
  on_ready_ = std::move(callback);
  MaybeRunOnReady();
}

void ChromeSpeechRecognitionClient::MaybeRunOnReady() {
  if (on_ready_ && IsSpeechRecognitionAvailable()) {
    // Moving the callback out empties on_ready_, so later language changes don't run it again.
    std::move(on_ready_).Run();
  }
}

void ChromeSpeechRecognitionClient::AddAudio(int32_t channel_count,
                                             int32_t sample_rate,
                                             std::vector<int16_t> interleaved) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!GetFrame()) {
    ResetRecognizer();
    return;
  }
  // Rejecting channel counts below 1 here also protects the division that computes the frame
  // count.
  if (!IsSpeechRecognitionAvailable() || stream_ended_ || channel_count < 1 ||
      sample_rate < 1) {
    return;
  }
  if (!recognizer_.is_bound() && !BindRecognizer()) {
    return;
  }
  auto buffer = media::mojom::AudioDataS16::New();
  buffer->channel_count = channel_count;
  buffer->sample_rate = sample_rate;
  // Counts whole frames only: 7 samples in 2 channels make 3 frames, and the resize then keeps 6
  // samples.
  buffer->frame_count =
      static_cast<int32_t>(interleaved.size() / channel_count);
  // A trailing partial frame is not audio of every channel.
  interleaved.resize(static_cast<size_t>(buffer->frame_count) * channel_count);
  buffer->data = std::move(interleaved);
  recognizer_->SendAudioToSpeechRecognitionService(std::move(buffer));
}

void ChromeSpeechRecognitionClient::MarkDone() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (recognizer_.is_bound()) {
    recognizer_->MarkDone();
  }
}

bool ChromeSpeechRecognitionClient::BindRecognizer() {
  content::RenderFrameHost* frame = GetFrame();
  content::WebContents* tab = content::WebContents::FromRenderFrameHost(frame);
  Profile* profile = frame ? frame->GetBrowserContext() : nullptr;
  if (!tab || !profile) {
    return false;
  }
  if (!context_.is_bound() || !context_.is_connected()) {
    // A remote that is still bound, even to a dead pipe, must be reset before it can be bound to a
    // new one.
    context_.reset();
    speech::ChromeSpeechRecognitionService::GetForProfile(profile)
        ->BindSpeechRecognitionContext(context_.BindNewPipeAndPassReceiver(),
                                       tab->GetSessionId());
  }
  // The recogniser's results go to the caption host at the other end of this pipe, not to this
  // object.
  mojo::PendingRemote<media::mojom::SpeechRecognitionRecognizerClient> client;
  captions::LiveCaptionSpeechRecognitionHost::Create(
      frame, client.InitWithNewPipeAndPassReceiver());

  auto options = media::mojom::SpeechRecognitionOptions::New();
  options->recognition_mode = media::mojom::SpeechRecognitionMode::kCaption;
  options->recognizer_client_type =
      media::mojom::RecognizerClientType::kLiveCaption;
  // Without a language the browser puts in its captions request.
  if (!language_.empty()) {
    options->language = language_;
  }
  // Audio goes as it comes: the recogniser mixes and resamples it itself.
  context_->BindRecognizer(recognizer_.BindNewPipeAndPassReceiver(),
                           std::move(client), std::move(options),
                           base::DoNothing());
  // The handler can only be set on a bound remote, and resetting the remote discards it, so
  // ResetRecognizer doesn't end the stream by itself.
  recognizer_.set_disconnect_handler(
      base::BindOnce(&ChromeSpeechRecognitionClient::OnRecognizerDisconnected,
                     weak_factory_.GetWeakPtr()));
  // True means only that the pipes were set up; a recogniser that cannot start shows up later as a
  // disconnect.
  return true;
}

void ChromeSpeechRecognitionClient::ResetRecognizer() {
  recognizer_.reset();
}

void ChromeSpeechRecognitionClient::OnRecognizerDisconnected() {
  ResetRecognizer();
  // Without this the next buffer would bind a new recogniser at once; the next availability or
  // language notice clears it.
  stream_ended_ = true;
}

void ChromeSpeechRecognitionClient::SpeechRecognitionAvailabilityChanged(
    bool is_speech_recognition_available) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Cleared before the comparison, so a notice that repeats the current value still lets a new
  // stream start.
  stream_ended_ = false;
  if (is_speech_recognition_available == is_available_) {
    return;
  }
  is_available_ = is_speech_recognition_available;
  // The browser names the language after every change; a new stream starts
  // in that language.
  language_.clear();
  ResetRecognizer();
}

void ChromeSpeechRecognitionClient::SpeechRecognitionLanguageChanged(
    const std::string& language) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  language_ = language;
  stream_ended_ = false;
  // A bound recogniser is told of the new language and kept, even for "none". Going from "en" to
  // "none" and then "de" drops the audio in between, then feeds the same recogniser again if it is
  // still connected.
  if (recognizer_.is_bound()) {
    recognizer_->OnLanguageChanged(language);
  }
  MaybeRunOnReady();
}

void ChromeSpeechRecognitionClient::SpeechRecognitionMaskOffensiveWordsChanged(
    bool mask_offensive_words) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (recognizer_.is_bound()) {
    recognizer_->OnMaskOffensiveWordsChanged(mask_offensive_words);
  }
}
