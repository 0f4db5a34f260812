// Bindings of interface welm.mojom.PageTranslateHost (the form the platform's
// binding generator gives them): the renderer's page-translation pump sends
// batches of page texts to the browser and gets one translation or null per
// text back. Both ends use these definitions; the receiving side validates
// every message before the implementation sees it.
#ifndef WELM_MOJOM_PAGE_TRANSLATE_MOJOM_H_
#define WELM_MOJOM_PAGE_TRANSLATE_MOJOM_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace welm::mojom {

class PageTranslateHostProxy;
class PageTranslateHost {
 public:
  static constexpr char Name_[] = "welm.mojom.PageTranslateHost";
  using Proxy_ = PageTranslateHostProxy;
  enum MethodIndex : uint32_t { kTranslateBatch = 0 };

  using TranslateBatchCallback = base::OnceCallback<void(
      const std::vector<std::optional<std::string>>& translations)>;

  virtual ~PageTranslateHost() = default;
  virtual void TranslateBatch(const std::vector<std::string>& texts,
                              const std::string& source,
                              const std::string& target,
                              TranslateBatchCallback callback) = 0;
};

class PageTranslateHostProxy : public PageTranslateHost,
                               public mojo::InterfaceProxy {
 public:
  using InterfaceProxy::InterfaceProxy;
  void TranslateBatch(const std::vector<std::string>& texts,
                      const std::string& source,
                      const std::string& target,
                      TranslateBatchCallback callback) override;
};

}  // namespace welm::mojom

#endif  // WELM_MOJOM_PAGE_TRANSLATE_MOJOM_H_
