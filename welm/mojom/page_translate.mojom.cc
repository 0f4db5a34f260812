#include "welm/mojom/page_translate.mojom.h"

#include <utility>

#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"

namespace welm::mojom {

// Every field is a non-nullable string or an array of (nullable) strings, so
// the copied values cannot be malformed; the host applies its own limits.
void PageTranslateHostProxy::TranslateBatch(
    const std::vector<std::string>& texts,
    const std::string& source,
    const std::string& target,
    TranslateBatchCallback callback) {
  endpoint()->Send(
      kTranslateBatch,
      base::BindOnce(
          [](std::vector<std::string> texts, std::string source,
             std::string target, TranslateBatchCallback callback, void* impl) {
            static_cast<PageTranslateHost*>(impl)->TranslateBatch(
                texts, source, target, std::move(callback));
            return true;
          },
          texts, source, target,
          endpoint()->WrapReply(kTranslateBatch, std::move(callback))));
}

}  // namespace welm::mojom
