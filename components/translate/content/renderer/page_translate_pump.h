// The piece of the renderer's translate agent that moves page texts between
// the page-translation script and the browser: on a timer it takes batches
// from the script (welmTranslate.takeBatch), sends them over
// welm.mojom.PageTranslateHost, and hands each answer back to the script
// (welmTranslate.onResult). At most two batches are in flight. Owned by the
// translate agent of a main frame; lives on the frame's main thread.
#ifndef COMPONENTS_TRANSLATE_CONTENT_RENDERER_PAGE_TRANSLATE_PUMP_H_
#define COMPONENTS_TRANSLATE_CONTENT_RENDERER_PAGE_TRANSLATE_PUMP_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "welm/mojom/page_translate.mojom.h"

namespace translate {

inline constexpr base::TimeDelta kPumpTick = base::Microseconds(400000);
inline constexpr base::TimeDelta kPumpIdleTick = base::Microseconds(2000000);
// Ticks that find nothing to do before the pump slows down.
inline constexpr int kPumpMaxFastIdleTicks = 5;
inline constexpr int kPumpMaxInFlight = 2;
inline constexpr size_t kPumpJsonMaxDepth = 200;

inline constexpr char kTakeBatchScript[] =
    "(typeof welmTranslate == 'object' && welmTranslate && typeof "
    "welmTranslate.takeBatch == 'function') ? "
    "JSON.stringify(welmTranslate.takeBatch()) : 'null'";
inline constexpr char kSourceLangScript[] = "cr.googleTranslate.sourceLang";

// What the pump reads from the take-batch script's text: a batch id with its
// texts; an id alone (the batch gets an empty result); or nothing to do.
struct TakenBatch {
  std::optional<int64_t> id;
  std::optional<std::vector<std::string>> texts;
};
TakenBatch ParseTakenBatch(const std::string& raw);

// The second argument of onResult for a batch of `text_count` texts answered
// with `translations`: an array of `text_count` strings or nulls; "null" when
// the browser answered with nothing; "[]" for a batch without texts.
std::string ResultForScript(
    size_t text_count,
    const std::vector<std::optional<std::string>>& translations);

class PageTranslatePump {
 public:
  // What the pump uses of the agent's frame. Scripts run in the isolated
  // world of translation; running one may run page code that destroys the
  // agent, and with it the pump.
  class Frame {
   public:
    virtual ~Frame() = default;
    // The script's value when it is a string, else the empty string. Both
    // texts are UTF-8.
    virtual std::string ExecuteScriptAndGetString(
        const std::string& script) = 0;
    virtual void ExecuteScript(const std::string& script) = 0;
    // Through the frame's browser interface broker.
    virtual void BindPageTranslateHost(
        mojo::PendingReceiver<welm::mojom::PageTranslateHost> receiver) = 0;
  };

  // `task_runner` is the agent's translate task runner.
  PageTranslatePump(Frame* frame,
                    scoped_refptr<base::SequencedTaskRunner> task_runner);
  PageTranslatePump(const PageTranslatePump&) = delete;
  PageTranslatePump& operator=(const PageTranslatePump&) = delete;
  ~PageTranslatePump();

  // The translate library is ready and its translate call started the
  // translation from `source` ("auto" when undetected) to `target`.
  void OnTranslateLibReady(const std::string& source,
                           const std::string& target);
  // A new translate-frame request or a revert.
  void Stop();
  void OnFrameHidden();
  void OnFrameShown();

  bool running() const { return running_; }
  int in_flight() const { return in_flight_; }
  int idle_ticks() const { return idle_ticks_; }
  const std::string& source() const { return source_; }

 private:
  void PumpTick();
  void ArmTimer();
  void SendBatch(int64_t id, std::vector<std::string> texts);
  void OnReply(uint64_t generation,
               int64_t id,
               size_t text_count,
               const std::vector<std::optional<std::string>>& translations);
  void DeliverResult(int64_t id, const std::string& result);
  void OnHostDisconnected();
  void ResetRun();

  SEQUENCE_CHECKER(sequence_checker_);

  Frame* const frame_;
  bool running_ = false;
  bool paused_ = false;
  uint64_t generation_ = 0;
  std::string source_;
  std::string target_;
  int in_flight_ = 0;
  std::set<int64_t> pending_ids_;
  int idle_ticks_ = 0;
  base::OneShotTimer pump_timer_;
  mojo::Remote<welm::mojom::PageTranslateHost> host_;

  base::WeakPtrFactory<PageTranslatePump> weak_factory_{this};
};

}  // namespace translate

#endif  // COMPONENTS_TRANSLATE_CONTENT_RENDERER_PAGE_TRANSLATE_PUMP_H_
