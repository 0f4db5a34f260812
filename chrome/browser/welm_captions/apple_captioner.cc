/*
 * Turns a caption language into a library locale and takes the speech library from locale check
 * through install to a running transcriber, handing results and states to two callbacks. Locale
 * checks, installs and transcribers each get a counted context as their `void*`; static
 * trampolines turn the library's callbacks into tasks on the captioner's sequence, where the
 * handlers advance `state_`. Audio is held in `pending_` until a transcriber exists and is then
 * appended directly. Each step runs the status callback last, because the owner may destroy the
 * captioner from it.
 */
#include "chrome/browser/welm_captions/apple_captioner.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/welm_captions/apple_speech_library.h"

namespace welm_captions {

namespace {

struct LocaleMapping {
  const char* code;
  const char* locale;
};

// Looked up only for a code without a hyphen, and only on a full match; a code that is absent,
// such as "hi", goes to the library unchanged.
constexpr LocaleMapping kLocales[] = {
    {"en", "en_IN"}, {"es", "es_US"},   {"fr", "fr_FR"}, {"de", "de_DE"},
    {"it", "it_IT"}, {"pt", "pt_BR"},   {"ja", "ja_JP"}, {"ko", "ko_KR"},
    {"zh", "zh_CN"}, {"yue", "yue_CN"},
};

}  // namespace

// What the library holds instead of the captioner: each reference handed to
// the library is given back by the call's last callback, so the context
// outlives every callback while the captioner may be gone long before.
class AppleCaptioner::Context : public base::RefCountedThreadSafe<Context> {
 public:
  // Must be constructed on the captioner's sequence: the default runner captured here is where
  // every callback is posted.
  Context(base::WeakPtr<AppleCaptioner> owner, uint64_t generation)
      : origin_(base::SequencedTaskRunner::GetCurrentDefault()),
        owner_(std::move(owner)),
        generation_(generation) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // A reference for the library.
  void* Hand() {
    AddRef();
    return this;
  }
  static Context* From(void* ctx) { return static_cast<Context*>(ctx); }
  // Takes back the reference that Hand() gave the library.
  static scoped_refptr<Context> Adopt(void* ctx) {
    // The local reference is taken before the library's is dropped, so the count cannot reach zero
    // in between. If the captioner has let go too, the context is deleted with the caller's copy,
    // possibly on a library thread.
    scoped_refptr<Context> context(From(ctx));
    context->Release();
    return context;
  }

  // Callable from any thread. The tasks are bound to the weak pointer, which is tested when they
  // run on the captioner's sequence, so one already queued is skipped once the captioner is
  // destroyed.
  void Post(base::OnceClosure task) const {
    origin_->PostTask(FROM_HERE, std::move(task));
  }
  const base::WeakPtr<AppleCaptioner>& owner() const { return owner_; }
  uint64_t generation() const { return generation_; }

 private:
  friend class base::RefCountedThreadSafe<Context>;
  ~Context() = default;

  const scoped_refptr<base::SequencedTaskRunner> origin_;
  const base::WeakPtr<AppleCaptioner> owner_;
  const uint64_t generation_;
};

AppleCaptioner::AppleCaptioner(const AppleSpeechLibrary* library,
                               const std::string& language,
                               ResultCallback result_callback,
                               StatusCallback status_callback)
    : library_(library),
      locale_(NormalizeLocale(language)),
      result_callback_(std::move(result_callback)),
      status_callback_(std::move(status_callback)) {
  DCHECK(library_);
  // Generation 0 belongs to locale checks and installs, whose handlers do not compare generations;
  // transcribers count from 1.
  context_ = base::MakeRefCounted<Context>(weak_factory_.GetWeakPtr(), 0);
  CheckLocale();
  status_callback_.Run(kChecking);
}

AppleCaptioner::~AppleCaptioner() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopTranscriber();
}

// static
std::string AppleCaptioner::NormalizeLocale(std::string_view language) {
  std::string locale(language);
  // Only the first hyphen changes: "zh-Hant-TW" becomes "zh_Hant-TW".
  if (size_t hyphen = locale.find('-'); hyphen != std::string::npos) {
    locale[hyphen] = '_';
    return locale;
  }
  for (const LocaleMapping& mapping : kLocales) {
    if (language == mapping.code) {
      return mapping.locale;
    }
  }
  return locale;
}

void AppleCaptioner::SendAudio(const std::vector<float>& samples) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (samples.empty() || state_ == kUnavailable) {
    return;
  }
  if (transcriber_) {
    library_->transcriber_append(transcriber_, samples.data(),
                                 static_cast<int32_t>(samples.size()));
    return;
  }
  // This message fills the buffer by itself, so everything held before it is too old to keep. Of
  // 500000 samples the first 20000 are skipped.
  if (samples.size() >= kMaxPendingSamples) {
    pending_.assign(samples.end() - kMaxPendingSamples, samples.end());
    return;
  }
  pending_.insert(pending_.end(), samples.begin(), samples.end());
  // With 480000 held and 16000 added, the oldest 16000 are erased from the front.
  if (pending_.size() > kMaxPendingSamples) {
    pending_.erase(pending_.begin(),
                   pending_.end() - static_cast<ptrdiff_t>(kMaxPendingSamples));
  }
}

void AppleCaptioner::Retry() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // `kUnavailable` is reached only after the previous check was answered, so this guard keeps at
  // most one check open per captioner.
  if (state_ != kUnavailable) {
    return;
  }
  state_ = kChecking;
  progress_ = 0;
  CheckLocale();
  status_callback_.Run(kChecking);
}

// static
void AppleCaptioner::LocaleStatusTrampoline(void* ctx, int32_t status) {
  scoped_refptr<Context> context = Context::Adopt(ctx);
  context->Post(base::BindOnce(&AppleCaptioner::OnLocaleStatus,
                               context->owner(), status));
}

// static
void AppleCaptioner::ProgressTrampoline(void* ctx, double fraction) {
  // Progress can come many times, so the context is only borrowed; InstalledTrampoline() gives the
  // reference back.
  Context* context = Context::From(ctx);
  context->Post(
      base::BindOnce(&AppleCaptioner::OnProgress, context->owner(), fraction));
}

// static
void AppleCaptioner::InstalledTrampoline(void* ctx, int32_t ok) {
  scoped_refptr<Context> context = Context::Adopt(ctx);
  context->Post(
      base::BindOnce(&AppleCaptioner::OnInstalled, context->owner(), ok == 1));
}

// static
void AppleCaptioner::ResultTrampoline(void* ctx,
                                      int32_t is_final,
                                      const char* text) {
  // Borrowed, since results repeat until the stop finishes. The text is copied because the task
  // may run after this function has returned; null becomes an empty string.
  Context* context = Context::From(ctx);
  context->Post(base::BindOnce(&AppleCaptioner::OnResult, context->owner(),
                               context->generation(), is_final == 1,
                               std::string(text ? text : "")));
}

// static
void AppleCaptioner::FailedTrampoline(void* ctx, int32_t code) {
  Context* context = Context::From(ctx);
  context->Post(base::BindOnce(&AppleCaptioner::OnFailed, context->owner(),
                               context->generation(), code));
}

// static
void AppleCaptioner::StoppedTrampoline(void* ctx) {
  Context::Adopt(ctx);
}

void AppleCaptioner::CheckLocale() {
  library_->locale_status(locale_.c_str(), context_->Hand(),
                          &LocaleStatusTrampoline);
}

void AppleCaptioner::OnLocaleStatus(int32_t status) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(1) << "Welm captions: macOS speech for " << locale_ << ": " << status;
  if (status == 1) {
    state_ = kInstalling;
    progress_ = 0;
    library_->install(locale_.c_str(), context_->Hand(), &ProgressTrampoline,
                      &InstalledTrampoline);
    status_callback_.Run(kInstalling);
  } else if (status == 2) {
    StartTranscriber();
  } else {
    BecomeUnavailable();
  }
}

void AppleCaptioner::OnProgress(double fraction) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A report queued behind the install's answer would otherwise announce `kInstalling` for a
  // captioner that is already running or unavailable.
  if (state_ != kInstalling) {
    return;
  }
  progress_ = fraction;
  status_callback_.Run(kInstalling);
}

void AppleCaptioner::OnInstalled(bool ok) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ok) {
    StartTranscriber();
  } else {
    BecomeUnavailable();
  }
}

void AppleCaptioner::StartTranscriber() {
  if (transcriber_) {
    return;
  }
  // Raised before the context is made, so that the context carries the new number and callbacks of
  // the previous transcriber no longer match.
  ++generation_;
  transcriber_context_ =
      base::MakeRefCounted<Context>(weak_factory_.GetWeakPtr(), generation_);
  transcriber_ =
      library_->transcriber_start(locale_.c_str(), transcriber_context_->Hand(),
                                  &ResultTrampoline, &FailedTrampoline);
  state_ = kRunning;
  progress_ = 0;
  // Held audio goes first, in one append. SendAudio() runs on this same sequence, so newer samples
  // cannot slip in ahead of it.
  if (!pending_.empty()) {
    library_->transcriber_append(transcriber_, pending_.data(),
                                 static_cast<int32_t>(pending_.size()));
    pending_ = {};
  }
  // Last: the owner may react to the state by destroying this captioner.
  status_callback_.Run(kRunning);
}

void AppleCaptioner::OnResult(uint64_t generation,
                              bool is_final,
                              const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The generation rejects callbacks of a replaced transcriber; the null test rejects those of one
  // that was stopped without a successor, where the numbers still agree.
  if (generation != generation_ || !transcriber_) {
    return;
  }
  VLOG(1) << "Welm captions: macOS " << (is_final ? "final" : "draft") << ", "
          << text.size() << " bytes";
  result_callback_.Run(is_final, text);
}

void AppleCaptioner::OnFailed(uint64_t generation, int32_t code) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (generation != generation_ || !transcriber_) {
    return;
  }
  VLOG(1) << "Welm captions: macOS speech failed, code " << code;
  // Stopped first, because this object may be destroyed by the time BecomeUnavailable() returns.
  StopTranscriber();
  BecomeUnavailable();
}

void AppleCaptioner::StopTranscriber() {
  if (!transcriber_) {
    return;
  }
  // Cleared as it is passed on, so neither the destructor nor a second queued failure can stop the
  // same handle again.
  library_->transcriber_stop(std::exchange(transcriber_, nullptr),
                             &StoppedTrampoline);
}

void AppleCaptioner::BecomeUnavailable() {
  // Audio held for a transcriber that never came would be captioned long after
  // it was spoken, once a retry succeeds.
  pending_ = {};
  state_ = kUnavailable;
  progress_ = 0;
  status_callback_.Run(kUnavailable);
}

}  // namespace welm_captions
