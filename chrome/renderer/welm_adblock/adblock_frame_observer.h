// AdblockFrameObserver: cosmetic filtering of one render frame. When a
// document is about to commit it asks the browser synchronously for the
// document's cosmetic resources; at document start it runs their scriptlet in
// the page, hides their selectors and injects the class and id collector into
// isolated world 4, whose names it then polls and sends to the browser for
// further selectors to hide. One per render frame, main frames and subframes
// alike; it deletes itself when the frame goes. Lives on the frame's thread.

#ifndef CHROME_RENDERER_WELM_ADBLOCK_ADBLOCK_FRAME_OBSERVER_H_
#define CHROME_RENDERER_WELM_ADBLOCK_ADBLOCK_FRAME_OBSERVER_H_

#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"
#include "content/public/renderer/render_frame_observer.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace content {
class RenderFrame;
}

namespace welm_adblock {

inline constexpr int32_t kCollectorWorldId = 4;
inline constexpr base::TimeDelta kCollectDelayStart = base::Milliseconds(500);
inline constexpr base::TimeDelta kCollectDelayMax = base::Seconds(30);

class AdblockFrameObserver : public content::RenderFrameObserver {
 public:
  explicit AdblockFrameObserver(content::RenderFrame* render_frame);
  AdblockFrameObserver(const AdblockFrameObserver&) = delete;
  AdblockFrameObserver& operator=(const AdblockFrameObserver&) = delete;
  ~AdblockFrameObserver() override;

  // The frame's observer; null for a frame without one.
  static AdblockFrameObserver* FromRenderFrame(content::RenderFrame* frame);

  // The document-start step of the frame's current document.
  void ApplyCosmeticResources();

  // content::RenderFrameObserver:
  void ReadyToCommitNavigation(
      blink::WebDocumentLoader* document_loader) override;
  void OnDestruct() override;

  base::TimeDelta collect_delay_for_testing() const { return collect_delay_; }
  bool collect_scheduled_for_testing() const {
    return collect_timer_.IsRunning();
  }

 private:
  mojom::CosmeticResources* GetCosmeticResources();
  void ScheduleCollect();
  void CollectNames();
  void OnHiddenClassIdSelectors(const std::vector<std::string>& selectors);
  void InsertHideCss(const std::vector<std::string>& selectors);

  SEQUENCE_CHECKER(sequence_checker_);
  mojo::Remote<mojom::CosmeticResources> cosmetic_resources_;
  std::optional<base::Value::Dict> resources_;
  std::vector<std::string> exceptions_;
  base::OneShotTimer collect_timer_;
  base::TimeDelta collect_delay_ = kCollectDelayStart;
  base::WeakPtrFactory<AdblockFrameObserver> weak_factory_{this};
};

// The renderer client's hooks: a new frame gets its observer; a frame's
// document-start step applies its cosmetic resources before the platform's
// own document-start work.
void OnRenderFrameCreated(content::RenderFrame* render_frame);
void RunScriptsAtDocumentStart(content::RenderFrame* render_frame);

}  // namespace welm_adblock

#endif  // CHROME_RENDERER_WELM_ADBLOCK_ADBLOCK_FRAME_OBSERVER_H_
