// The owner of the speech utility process's one translation engine. Decides,
// for caption and page translation alike, which engine is built, with how many
// intra-op threads, for which translation steps, and when it is released; and
// translates batches of page texts. Shared by every caption translator of the
// process and owned by their shared state through a SequenceBound: it lives on
// one sequenced thread-pool runner whose tasks may block and wait, and every
// method runs there.
#ifndef CHROME_SERVICES_SPEECH_WELM_PAGE_TRANSLATOR_H_
#define CHROME_SERVICES_SPEECH_WELM_PAGE_TRANSLATOR_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace speech {

class WelmPageTranslator {
 public:
  // The translation engine as the page translator and the render work reach
  // it. Used on the page translator's sequence.
  class Engine {
   public:
    virtual ~Engine() = default;

    virtual std::vector<std::optional<std::string>> RunInParallel(
        const std::vector<std::string>& texts,
        const std::string& source,
        const std::string& target,
        int thread_count) = 0;
    // Whether the model of `step` is loaded, loading it first.
    virtual bool GetModel(int step) = 0;
    virtual std::optional<std::string> TranslateCaption(const std::string& text,
                                                        int caption_language,
                                                        int target_index) = 0;
    virtual std::optional<std::string> TranslateEnglish(const std::string& text,
                                                        int target_index) = 0;
  };

  // Makes an engine with the given intra-op thread count; null when none can
  // be made.
  using EngineFactory =
      base::RepeatingCallback<std::unique_ptr<Engine>(int32_t)>;
  // Whether a step's model directory exists.
  using ModelDirectoryCheck = base::RepeatingCallback<bool(int32_t)>;

  struct PageBatchResult {
    PageBatchResult();
    PageBatchResult(PageBatchResult&&);
    PageBatchResult& operator=(PageBatchResult&&);
    ~PageBatchResult();

    // 0 translated (entries may still be absent), 1 failed, 2 busy.
    int32_t status = kTranslated;
    std::vector<std::optional<std::string>> translations;
  };

  static constexpr int32_t kTranslated = 0;
  static constexpr int32_t kFailed = 1;
  static constexpr int32_t kBusy = 2;

  static constexpr base::TimeDelta kIdleTimeout = base::Seconds(180);

  // A piece this long is cut at the next space or comma.
  static constexpr size_t kLongPieceCodePoints = 201;

  WelmPageTranslator(EngineFactory engine_factory,
                     ModelDirectoryCheck model_directory_check);
  WelmPageTranslator(const WelmPageTranslator&) = delete;
  WelmPageTranslator& operator=(const WelmPageTranslator&) = delete;
  ~WelmPageTranslator();

  // New paths: used at once while no engine is held, else for the next one.
  void SetEngineFactory(EngineFactory engine_factory,
                        ModelDirectoryCheck model_directory_check);

  // The engine for caption translator `id`'s render work needing `steps`;
  // null when `steps` is empty (the id's steps are forgotten) or no engine can
  // be made. Valid until the next call on this object.
  Engine* AcquireCaptionEngine(uint64_t id, const std::set<int32_t>& steps);
  void ForgetCaptionTranslator(uint64_t id);

  PageBatchResult TranslatePageBatch(uint64_t id,
                                     const std::string& source,
                                     const std::string& target,
                                     const std::vector<std::string>& texts);
  void ReleasePageModel(uint64_t id);

  bool has_engine_for_testing() const { return !!engine_; }
  int32_t engine_threads_for_testing() const { return engine_threads_; }
  const std::set<int32_t>& covered_steps_for_testing() const {
    return covered_steps_;
  }

 private:
  struct Stage {
    int32_t step;
    std::string source;
    std::string target;
  };

  Engine* EnsureEngine(const std::set<int32_t>& steps, bool for_captions);
  void ReleaseEngine();
  void ReleaseEngineIfUnneeded();
  std::set<int32_t> CaptionSteps() const;
  void ArmIdleTimer();
  void OnIdle();

  SEQUENCE_CHECKER(sequence_checker_);

  EngineFactory engine_factory_;
  ModelDirectoryCheck model_directory_check_;
  EngineFactory pending_engine_factory_;
  ModelDirectoryCheck pending_model_directory_check_;
  std::unique_ptr<Engine> engine_;
  // 0 no engine, 1 built for pages alone, 2 built for captions.
  int32_t engine_threads_ = 0;
  std::set<int32_t> covered_steps_;
  std::map<uint64_t, std::set<int32_t>> caption_clients_;
  std::set<uint64_t> page_clients_;
  base::OneShotTimer idle_timer_;
};

}  // namespace speech

#endif  // CHROME_SERVICES_SPEECH_WELM_PAGE_TRANSLATOR_H_
