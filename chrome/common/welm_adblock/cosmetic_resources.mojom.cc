/*
 * Turns calls on the proxy into messages and back. A message is a closure that holds the arguments
 * and the reply callback and still lacks the implementation pointer; running it with that pointer
 * makes the call. Both forms of UrlCosmeticResources send the same closure, so an implementation
 * sees one kind of call and answers through its callback.
 */
#include "chrome/common/welm_adblock/cosmetic_resources.mojom.h"

#include <optional>
#include <tuple>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "mojo/public/cpp/bindings/lib/endpoints.h"
#include "mojo/public/cpp/bindings/sync_call.h"

namespace welm_adblock::mojom {
namespace {

// `impl` comes last so that the other arguments can be bound beforehand. It must have been stored
// as a CosmeticResources pointer, as the cast from void* adjusts nothing.
bool DispatchUrlCosmeticResources(
    std::string url,
    CosmeticResources::UrlCosmeticResourcesCallback callback,
    void* impl) {
  static_cast<CosmeticResources*>(impl)->UrlCosmeticResources(
      url, std::move(callback));
  return true;
}

}  // namespace

// Lets an implementation override the callback forms alone; calling this one on it is a
// programming error.
bool CosmeticResources::UrlCosmeticResources(const std::string& url,
                                             base::Value::Dict* out_resources) {
  NOTREACHED() << "the synchronous form is the proxy's";
  return false;
}

bool CosmeticResourcesProxy::UrlCosmeticResources(
    const std::string& url,
    base::Value::Dict* out_resources) {
  std::optional<std::tuple<base::Value::Dict>> reply =
      mojo::internal::SyncCall<base::Value::Dict>(
          endpoint(), kUrlCosmeticResources,
          base::BindOnce(
              [](std::string url, UrlCosmeticResourcesCallback responder) {
                // SyncCall supplies the responder, which takes the place of the caller's callback.
                return mojo::internal::Message(
                    base::BindOnce(&DispatchUrlCosmeticResources,
                                   std::move(url), std::move(responder)));
              },
              url));
  // On failure `out_resources` keeps what it held.
  if (!reply) {
    return false;
  }
  *out_resources = std::move(std::get<0>(*reply));
  return true;
}

void CosmeticResourcesProxy::UrlCosmeticResources(
    const std::string& url,
    UrlCosmeticResourcesCallback callback) {
  // The bound closure stores its own copy of `url`, so the caller's string may go once this
  // returns.
  endpoint()->Send(kUrlCosmeticResources,
                   base::BindOnce(&DispatchUrlCosmeticResources, url,
                                  endpoint()->WrapReply(kUrlCosmeticResources,
                                                        std::move(callback))));
}

void CosmeticResourcesProxy::HiddenClassIdSelectors(
    const std::vector<std::string>& classes,
    const std::vector<std::string>& ids,
    const std::vector<std::string>& exceptions,
    HiddenClassIdSelectorsCallback callback) {
  endpoint()->Send(
      kHiddenClassIdSelectors,
      base::BindOnce(
          [](std::vector<std::string> classes, std::vector<std::string> ids,
             std::vector<std::string> exceptions,
             HiddenClassIdSelectorsCallback callback, void* impl) {
            static_cast<CosmeticResources*>(impl)->HiddenClassIdSelectors(
                classes, ids, exceptions, std::move(callback));
            return true;
          },
          classes, ids, exceptions,
          endpoint()->WrapReply(kHiddenClassIdSelectors, std::move(callback))));
}

}  // namespace welm_adblock::mojom
