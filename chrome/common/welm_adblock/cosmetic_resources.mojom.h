// Bindings of welm_adblock.mojom.CosmeticResources (the form the platform's
// binding generator gives them): a renderer frame asks the browser for the
// cosmetic filters of its document and for the selectors that its class and id
// names trigger. Both ends use these definitions; the receiving side checks
// every message before the implementation sees it.
#ifndef CHROME_COMMON_WELM_ADBLOCK_COSMETIC_RESOURCES_MOJOM_H_
#define CHROME_COMMON_WELM_ADBLOCK_COSMETIC_RESOURCES_MOJOM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/values.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace welm_adblock::mojom {

class CosmeticResourcesProxy;
class CosmeticResources {
 public:
  static constexpr char Name_[] = "welm_adblock.mojom.CosmeticResources";
  using Proxy_ = CosmeticResourcesProxy;
  enum MethodIndex : uint32_t {
    kUrlCosmeticResources = 0,
    kHiddenClassIdSelectors = 1,
  };

  using UrlCosmeticResourcesCallback =
      base::OnceCallback<void(base::Value::Dict resources)>;
  using HiddenClassIdSelectorsCallback =
      base::OnceCallback<void(const std::vector<std::string>& selectors)>;

  virtual ~CosmeticResources() = default;

  // The synchronous form [Sync]: blocks the calling thread until the reply
  // arrives; false when the call failed (the pipe is gone or the reply was
  // dropped). Only the proxy implements it.
  virtual bool UrlCosmeticResources(const std::string& url,
                                    base::Value::Dict* out_resources);
  virtual void UrlCosmeticResources(const std::string& url,
                                    UrlCosmeticResourcesCallback callback) = 0;
  virtual void HiddenClassIdSelectors(
      const std::vector<std::string>& classes,
      const std::vector<std::string>& ids,
      const std::vector<std::string>& exceptions,
      HiddenClassIdSelectorsCallback callback) = 0;
};

class CosmeticResourcesProxy : public CosmeticResources,
                               public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  bool UrlCosmeticResources(const std::string& url,
                            base::Value::Dict* out_resources) override;
  void UrlCosmeticResources(const std::string& url,
                            UrlCosmeticResourcesCallback callback) override;
  void HiddenClassIdSelectors(const std::vector<std::string>& classes,
                              const std::vector<std::string>& ids,
                              const std::vector<std::string>& exceptions,
                              HiddenClassIdSelectorsCallback callback) override;
};

}  // namespace welm_adblock::mojom

#endif  // CHROME_COMMON_WELM_ADBLOCK_COSMETIC_RESOURCES_MOJOM_H_
