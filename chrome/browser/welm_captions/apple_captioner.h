// One recognition stream of the operating system's speech for one locale,
// through the speech library: checks the locale, installs its assets when
// needed, then feeds the audio of a `media.mojom.WelmAudioTap` to a
// transcriber. The library's callbacks arrive on its own threads and are posted
// back to the captioner's sequence, where they are dropped once the captioner
// is gone or its transcriber was replaced. Owned by the call-captions
// controller; lives on the UI thread.
#ifndef CHROME_BROWSER_WELM_CAPTIONS_APPLE_CAPTIONER_H_
#define CHROME_BROWSER_WELM_CAPTIONS_APPLE_CAPTIONER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "media/mojo/mojom/welm_captions.mojom.h"

namespace welm_captions {

struct AppleSpeechLibrary;

class AppleCaptioner : public media::mojom::WelmAudioTap {
 public:
  enum State : int32_t {
    kChecking = 0,
    kInstalling = 1,
    kRunning = 2,
    kUnavailable = 3,
  };

  // 30 s at 16 kHz.
  static constexpr size_t kMaxPendingSamples = 480000;

  using ResultCallback =
      base::RepeatingCallback<void(bool is_final, const std::string& text)>;
  using StatusCallback = base::RepeatingCallback<void(int32_t state)>;

  // `library` must outlive the captioner. Runs `status_callback` with
  // `kChecking` before returning.
  AppleCaptioner(const AppleSpeechLibrary* library,
                 const std::string& language,
                 ResultCallback result_callback,
                 StatusCallback status_callback);
  AppleCaptioner(const AppleCaptioner&) = delete;
  AppleCaptioner& operator=(const AppleCaptioner&) = delete;
  ~AppleCaptioner() override;

  // media::mojom::WelmAudioTap:
  void SendAudio(const std::vector<float>& samples) override;

  // Checks the locale again after the captioner became unavailable.
  void Retry();

  // The library's locale for a caption language ("en-US" -> "en_US",
  // "en" -> "en_IN").
  static std::string NormalizeLocale(std::string_view language);

  int32_t state() const { return state_; }
  double progress() const { return progress_; }
  const std::string& locale() const { return locale_; }

 private:
  class Context;

  // Library callbacks: copy, post to the captioner's sequence, return.
  static void LocaleStatusTrampoline(void* ctx, int32_t status);
  static void ProgressTrampoline(void* ctx, double fraction);
  static void InstalledTrampoline(void* ctx, int32_t ok);
  static void ResultTrampoline(void* ctx, int32_t is_final, const char* text);
  static void FailedTrampoline(void* ctx, int32_t code);
  static void StoppedTrampoline(void* ctx);

  void CheckLocale();
  void OnLocaleStatus(int32_t status);
  void OnProgress(double fraction);
  void OnInstalled(bool ok);
  void StartTranscriber();
  void OnResult(uint64_t generation, bool is_final, const std::string& text);
  void OnFailed(uint64_t generation, int32_t code);
  void StopTranscriber();
  void BecomeUnavailable();

  SEQUENCE_CHECKER(sequence_checker_);

  const raw_ptr<const AppleSpeechLibrary> library_;
  const std::string locale_;
  const ResultCallback result_callback_;
  const StatusCallback status_callback_;
  State state_ = kChecking;
  double progress_ = 0;
  scoped_refptr<Context> context_;
  void* transcriber_ = nullptr;
  uint64_t generation_ = 0;
  scoped_refptr<Context> transcriber_context_;
  std::vector<float> pending_;

  base::WeakPtrFactory<AppleCaptioner> weak_factory_{this};
};

}  // namespace welm_captions

#endif  // CHROME_BROWSER_WELM_CAPTIONS_APPLE_CAPTIONER_H_
