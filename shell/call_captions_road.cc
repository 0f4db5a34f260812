/*
 * Feeds a WAV recording to the live-caption client of a tab marked as capturing audio, and prints
 * what the tab's caption controller reports. The entry function checks the arguments, the models
 * directory and the recording, then hands over to a run object that owns itself. The run observes
 * the controller before it switches captions on, and the client's ready callback later sends the
 * audio. A single timer decides the end: reports that follow the audio restart it, and when it
 * expires the run prints the history, destroys itself and passes on the exit code.
 */
#include "shell/call_captions_road.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/memory/raw_ptr.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"
#include "chrome/browser/speech/speech_utility_process_host.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/welm_captions/call_captions_tab_helper.h"
#include "chrome/browser/welm_captions/caption_models_dir.h"
#include "chrome/browser/welm_captions/captions_prefs.h"
#include "chrome/renderer/media/chrome_speech_recognition_client.h"
#include "components/welm_captions/caption_languages.h"
#include "components/welm_captions/captions_engine_road.h"
#include "content/public/browser/web_contents.h"
#include "media/mojo/mojom/speech_recognition_service.mojom.h"

namespace welm_shell {
namespace {

constexpr char kUsage[] =
    "usage: welm_shell call-captions [--request=hi|ta|bn|auto] "
    "[--show-in=latn|hi|ta|bn] [--translate-to=en|hi|ta|bn] FILE.wav\n"
    "  the models come from the captions models directory "
    "(--welm-captions-models-dir-for-testing=DIR names another)\n";
constexpr char kCallUrl[] = "https://meet.example/";
// The recogniser says nothing about the end of its work: the road ends once the
// controller has been quiet this long after the whole recording was sent
// (longer before its first report, while the models load).
constexpr base::TimeDelta kFirstReportWait = base::Seconds(10);
constexpr base::TimeDelta kQuietAfterReports = base::Seconds(2);
// The history panel's marker texts.
constexpr char16_t kNewStreamLabel[] = u"New audio";
constexpr char16_t kResumedLabel[] = u"Captions resumed";

// One run of the road: a tab in a call with captions on, its live-caption
// client fed the recording, and the controller's notifications printed. Deletes
// itself when done.
class CallCaptionsRun : public welm_captions::CallCaptionsTabHelper::Observer {
 public:
  CallCaptionsRun(Profile* profile,
                  welm_captions::WavAudio audio,
                  std::string request,
                  std::string show_in,
                  std::string translate_to,
                  base::OnceCallback<void(int)> done)
      : profile_(profile),
        audio_(std::move(audio)),
        request_(std::move(request)),
        show_in_(std::move(show_in)),
        translate_to_(std::move(translate_to)),
        done_(std::move(done)) {}
  CallCaptionsRun(const CallCaptionsRun&) = delete;
  CallCaptionsRun& operator=(const CallCaptionsRun&) = delete;
  ~CallCaptionsRun() override = default;

  void Start() {
    // The order matters: controller() looks its helper up on the tab, so the tab helpers must be
    // attached before the first call to it.
    tab_ = std::make_unique<content::WebContents>(profile_, GURL(kCallUrl));
    TabHelpers::AttachTabHelpers(tab_.get());
    // Observing starts before the language and the switch are set, so reports raised by those
    // calls are printed too.
    controller()->AddObserver(this);
    MediaStreamCaptureIndicator::GetInstance()->SetIsCapturingAudio(tab_.get(),
                                                                    true);
    if (request_ == "auto") {
      controller()->SetAutomaticLanguage(std::string());
    } else {
      controller()->SetDeclaredLanguage(request_);
    }
    // As the pill's menus choose them; the choices stay in local state.
    if (!show_in_.empty()) {
      controller()->SetShowIn(show_in_);
    }
    if (!translate_to_.empty()) {
      controller()->SetTranslateTo(translate_to_);
      controller()->set_translation_on(true);
    }
    client_ = std::make_unique<ChromeSpeechRecognitionClient>(
        tab_->GetPrimaryMainFrame());
    // Set before captions go on, because this callback is what sends the recording.
    client_->SetOnReadyCallback(base::BindOnce(
        &CallCaptionsRun::StreamRecording, base::Unretained(this)));
    controller()->SetEnabled(true);
    // The outcome is read back from the controller. On failure the timer has not been started, so
    // Finish is called directly; it defers the deletion, which keeps `this` valid until Start
    // returns.
    if (!controller()->enabled()) {
      std::fprintf(stderr,
                   "welm_shell call-captions: captions did not switch on\n");
      Finish(1);
      return;
    }
    std::printf("captions on for %s (in a call), request \"%s\"\n", kCallUrl,
                controller()->language_state().RequestString().c_str());
    std::fflush(stdout);
    // The recording goes out once the client hears that captions are wanted.
    end_timer_.Start(
        FROM_HERE, kFirstReportWait,
        base::BindOnce(&CallCaptionsRun::Finish, base::Unretained(this), 0));
  }

  // welm_captions::CallCaptionsTabHelper::Observer:
  void OnCaptionText(content::WebContents*,
                     bool is_final,
                     const std::string& text) override {
    std::printf("%s: %s\n", is_final ? "final" : "draft", text.c_str());
    std::fflush(stdout);
    OnReport();
  }
  void OnCaptionRendered(content::WebContents*,
                         bool is_final,
                         const std::string& shown,
                         const std::string& translation,
                         bool translation_failed) override {
    // Without a display or translation choice this report is dropped whole: it prints nothing and
    // does not extend the wait. Otherwise it restarts the timer, so a late translation keeps the
    // run open a little longer.
    if (show_in_.empty() && translate_to_.empty()) {
      return;
    }
    std::printf("%s shown: %s\n", is_final ? "final" : "draft", shown.c_str());
    if (translation_failed) {
      std::printf("  translation failed\n");
    } else if (!translate_to_.empty()) {
      std::printf("  translation (%s): \"%s\"\n", translate_to_.c_str(),
                  translation.c_str());
    }
    std::fflush(stdout);
    OnReport();
  }
  void OnLanguageChanged(content::WebContents*) override {
    const welm_captions::CallLanguageState& state =
        controller()->language_state();
    std::string line;
    // A guess takes precedence over a settled language. With guess "hi" the line is `language:
    // guess "hi"`; once the guess is empty and the language is "hi" in automatic mode, it becomes
    // `language: "hi" (identified)`.
    if (!state.guess.empty()) {
      line = "language: guess \"" + state.guess + "\"";
    } else if (!state.language.empty()) {
      line = "language: \"" + state.language + "\"" +
             (state.automatic ? " (identified)" : " (declared)");
    } else {
      line = "language: undecided";
    }
    // Repeats of the same line are not printed, but they still count as activity for the timer
    // below.
    if (line != last_language_line_) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
      last_language_line_ = line;
    }
    OnReport();
  }
  void OnCaptionsReset(content::WebContents*) override {
    std::printf("captions reset (the language guess changed)\n");
    std::fflush(stdout);
    OnReport();
  }
  void OnRecognitionError(content::WebContents*) override {
    std::printf("recognition error\n");
    std::fflush(stdout);
    // An error does not end the run: captions that still arrive are printed, and Finish turns the
    // flag into exit code 1.
    failed_ = true;
    OnReport();
  }

 private:
  // Looked up on each call rather than stored; usable only while `tab_` exists.
  welm_captions::CallCaptionsTabHelper* controller() {
    return welm_captions::CallCaptionsTabHelper::FromWebContents(tab_.get());
  }

  // Sends the whole recording in one go, without pacing it to real time, in pieces of a tenth of a
  // second.
  void StreamRecording() {
    // The samples of all channels are interleaved, so a piece is frames times channels: 44100 Hz
    // stereo gives 4410 * 2 = 8820 values. The floor of 1 keeps the step above zero for rates
    // under 10, where the division gives 0 and the loop would not advance.
    const size_t chunk =
        static_cast<size_t>(std::max(1, audio_.sample_rate / 10)) *
        static_cast<size_t>(audio_.channels);
    for (size_t at = 0; at < audio_.samples.size(); at += chunk) {
      // The last piece may be shorter: 4000 mono samples at 16000 Hz go out as 1600, 1600 and 800.
      const size_t end = std::min(audio_.samples.size(), at + chunk);
      client_->AddAudio(audio_.channels, audio_.sample_rate,
                        std::vector<int16_t>(audio_.samples.begin() + at,
                                             audio_.samples.begin() + end));
    }
    client_->MarkDone();
    // Set only after the last piece, so reports raised while sending do not start the short quiet
    // wait.
    streamed_ = true;
  }

  // Restarts the countdown to the end. Reports that come before the recording is sent, such as a
  // language change during set-up, leave the longer first wait running. The timer is a member and
  // dies with the run, which cancels the callback's bare pointer.
  void OnReport() {
    if (streamed_ && !finished_) {
      end_timer_.Start(
          FROM_HERE, kQuietAfterReports,
          base::BindOnce(&CallCaptionsRun::Finish, base::Unretained(this), 0));
    }
  }

  // Ends the run once; later calls return at the flag. `code` is 0 from the timer and 1 when
  // captions did not switch on.
  void Finish(int code) {
    if (finished_) {
      return;
    }
    finished_ = true;
    end_timer_.Stop();
    // The timer ran out before the ready callback came. This alone is not a failure: the exit code
    // stays 0 unless a recognition error was reported.
    if (code == 0 && !streamed_) {
      std::printf(
          "no audio was captioned (captions were not asked for in a "
          "language)\n");
    }
    // The history belongs to the controller, so it must be exported while the tab is alive. It is
    // printed for failed runs too.
    std::printf("history:\n%s\n",
                base::UTF16ToUTF8(controller()->history().ExportText(
                                      kNewStreamLabel, kResumedLabel))
                    .c_str());
    std::fflush(stdout);
    controller()->RemoveObserver(this);
    // The client goes first, so that the tab's last captions request reaches no
    // observer.
    client_.reset();
    // Moved out of the object so that the callback outlives it in the task below.
    base::OnceCallback<void(int)> done = std::move(done_);
    const int result = code != 0 ? code : (failed_ ? 1 : 0);
    // Finish runs inside Start or the run's own timer callback, so deleting here would pull the
    // object from under its caller. The posted task takes ownership instead, and destroys the run
    // with its tab before `done` is called.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](std::unique_ptr<CallCaptionsRun> run,
               base::OnceCallback<void(int)> done, int result) {
              run.reset();
              std::move(done).Run(result);
            },
            std::unique_ptr<CallCaptionsRun>(this), std::move(done), result));
  }

  // Not owned; the profile must outlive the run and its tab.
  const raw_ptr<Profile> profile_;
  const welm_captions::WavAudio audio_;
  const std::string request_;
  const std::string show_in_;
  const std::string translate_to_;
  base::OnceCallback<void(int)> done_;
  // Declared before the client, which is built on this tab's main frame, so that members are
  // destroyed in the order client, then tab.
  std::unique_ptr<content::WebContents> tab_;
  std::unique_ptr<ChromeSpeechRecognitionClient> client_;
  std::string last_language_line_;
  base::OneShotTimer end_timer_;
  bool streamed_ = false;
  bool failed_ = false;
  bool finished_ = false;
};

bool IsKnownRequest(const std::string& request) {
  return request == "auto" || welm_captions::IsIndicCaptionLanguage(request);
}

}  // namespace

// Calls `done` with 2 for bad arguments and 1 for a missing models directory or an unreadable
// recording, in both cases before returning. After that the run calls it later, from a posted
// task.
void RunCallCaptionsRoad(const base::CommandLine& command_line,
                         Profile* profile,
                         base::OnceCallback<void(int)> done) {
  const auto args = command_line.GetArgs();
  // Only a missing switch means "auto"; an empty `--request=` is kept as given and left to
  // IsKnownRequest.
  const std::string request = command_line.HasSwitch("request")
                                  ? command_line.GetSwitchValueASCII("request")
                                  : "auto";
  const std::string show_in = command_line.GetSwitchValueASCII("show-in");
  const std::string translate_to =
      command_line.GetSwitchValueASCII("translate-to");
  // An empty `--show-in=` is refused explicitly, because the run takes an empty string as "not
  // chosen" and would silently ignore the switch.
  if (args.size() != 1 || !IsKnownRequest(request) ||
      (command_line.HasSwitch("show-in") &&
       (show_in.empty() || !welm_captions::IsValidShowIn(show_in))) ||
      (command_line.HasSwitch("translate-to") &&
       !welm_captions::IsValidTranslateTo(translate_to))) {
    std::fprintf(stderr, "%s", kUsage);
    std::move(done).Run(2);
    return;
  }
  const base::FilePath models = GetCaptionModelsDir();
  if (models.empty() || !base::DirectoryExists(models)) {
    std::fprintf(stderr,
                 "welm_shell call-captions: no captions models directory %s "
                 "(download the packs with `welm_shell models download`)\n",
                 models.value().c_str());
    std::move(done).Run(1);
    return;
  }
  const base::FilePath wav_path(args[0]);
  std::string error;
  std::optional<welm_captions::WavAudio> audio =
      welm_captions::ReadWavFile(wav_path, &error);
  if (!audio) {
    std::fprintf(stderr, "welm_shell call-captions: %s: %s\n",
                 wav_path.value().c_str(), error.c_str());
    std::move(done).Run(1);
    return;
  }
  // The sample count covers all channels, hence both divisions: 96000 samples in 2 channels at
  // 48000 Hz are 1.00 s. The cast keeps the fraction that integer division would drop.
  std::printf("%s: %.2f s, %d Hz, %d channel(s)\n", wav_path.value().c_str(),
              audio->samples.size() / static_cast<double>(audio->channels) /
                  audio->sample_rate,
              audio->sample_rate, audio->channels);
  (new CallCaptionsRun(profile, std::move(*audio), request, show_in,
                       translate_to, std::move(done)))
      ->Start();
}

}  // namespace welm_shell
