// Stand-in for the platform's translate::TranslateAgent: the renderer side of
// a main frame's translation. It injects the translate script, waits for its
// library, starts the translation, polls its status, and reverts; Welm's page
// translation pump moves the page texts while a translation runs. Lives on the
// frame's main thread; delays run on the agent's translate task runner.
#ifndef COMPONENTS_TRANSLATE_CONTENT_RENDERER_TRANSLATE_AGENT_H_
#define COMPONENTS_TRANSLATE_CONTENT_RENDERER_TRANSLATE_AGENT_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "components/translate/content/renderer/page_translate_pump.h"

namespace translate {

// The platform's isolated world for translation.
inline constexpr int kTranslateIsolatedWorldId = 2;
// The platform's TranslateErrors::TRANSLATION_TIMEOUT.
inline constexpr int kTranslationTimeoutError = 7;
inline constexpr int kMaxTranslateLoadCheckAttempts = 5;
inline constexpr base::TimeDelta kTranslateLoadCheckDelay =
    base::Milliseconds(150);
inline constexpr base::TimeDelta kTranslateStatusCheckDelay =
    base::Milliseconds(400);

class TranslateAgent {
 public:
  // The frame's scripting, all in the translate world.
  class Frame : public PageTranslatePump::Frame {
   public:
    virtual bool ExecuteScriptAndGetBool(const std::string& script) = 0;
    virtual double ExecuteScriptAndGetDouble(const std::string& script) = 0;
    virtual int64_t ExecuteScriptAndGetInteger(const std::string& script) = 0;
  };

  // The end of a translation: 0 on success, else the platform's error code.
  using TranslateFrameCallback = base::OnceCallback<void(int error)>;

  TranslateAgent(
      Frame* frame,
      scoped_refptr<base::SequencedTaskRunner> translate_task_runner);
  TranslateAgent(const TranslateAgent&) = delete;
  TranslateAgent& operator=(const TranslateAgent&) = delete;
  ~TranslateAgent();

  // The browser's translate-frame request.
  void TranslateFrame(const std::string& translate_script,
                      const std::string& source_lang,
                      const std::string& target_lang,
                      TranslateFrameCallback callback);
  void RevertTranslation();
  // The render-frame observer's notifications.
  void WasHidden();
  void WasShown();

  double ready_time_ms() const { return ready_time_ms_; }
  double load_time_ms() const { return load_time_ms_; }
  PageTranslatePump& pump() { return pump_; }

 private:
  void TranslatePageImpl(int attempt);
  void CheckTranslateStatus();
  void Finish(int error);

  SEQUENCE_CHECKER(sequence_checker_);

  Frame* const frame_;
  const scoped_refptr<base::SequencedTaskRunner> translate_task_runner_;
  std::string source_lang_;
  std::string target_lang_;
  TranslateFrameCallback callback_;
  double ready_time_ms_ = 0;
  double load_time_ms_ = 0;
  PageTranslatePump pump_;

  base::WeakPtrFactory<TranslateAgent> weak_factory_{this};
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CONTENT_RENDERER_TRANSLATE_AGENT_H_
