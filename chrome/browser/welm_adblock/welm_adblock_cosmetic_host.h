// CosmeticResourcesImpl: the browser's end of
// welm_adblock.mojom.CosmeticResources for one renderer frame. It gives http
// and https documents the cosmetic filters of the ad-block engine unless the
// page's top-level site allows ads. Owned by its self-owned receiver (it lives
// as long as the pipe, not as long as the frame host); lives on the UI thread.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_COSMETIC_HOST_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_COSMETIC_HOST_H_

#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/values.h"
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"
#include "content/public/browser/global_routing_id.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"

namespace content {
class RenderFrameHost;
}

namespace welm_adblock {

class WelmAdblockService;

// The string elements of `list`, in order; elements of other types are
// dropped.
std::vector<std::string> StringElements(const base::Value::List& list);

class CosmeticResourcesImpl : public mojom::CosmeticResources {
 public:
  // Keeps only the frame host's id; every query looks the frame host up
  // again.
  CosmeticResourcesImpl(const content::GlobalRenderFrameHostId& frame_id,
                        WelmAdblockService* service);
  CosmeticResourcesImpl(const CosmeticResourcesImpl&) = delete;
  CosmeticResourcesImpl& operator=(const CosmeticResourcesImpl&) = delete;
  ~CosmeticResourcesImpl() override;

  // mojom::CosmeticResources:
  using mojom::CosmeticResources::UrlCosmeticResources;
  void UrlCosmeticResources(const std::string& url,
                            UrlCosmeticResourcesCallback callback) override;
  void HiddenClassIdSelectors(const std::vector<std::string>& classes,
                              const std::vector<std::string>& ids,
                              const std::vector<std::string>& exceptions,
                              HiddenClassIdSelectorsCallback callback) override;

 private:
  SEQUENCE_CHECKER(sequence_checker_);
  const content::GlobalRenderFrameHostId frame_id_;
  WelmAdblockService* const service_;
};

// The frame binder of "welm_adblock.mojom.CosmeticResources", for main frames
// and subframes alike (prerendering pages included): binds a host for
// `frame_host` as a self-owned receiver, answered by the process-wide ad-block
// service (made here when it does not exist yet).
void BindCosmeticResources(
    content::RenderFrameHost* frame_host,
    mojo::PendingReceiver<mojom::CosmeticResources> receiver);

}  // namespace welm_adblock

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_COSMETIC_HOST_H_
