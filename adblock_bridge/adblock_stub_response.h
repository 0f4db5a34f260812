// BuildStubResponse: the local HTTP response that stands in for a request the
// ad-block engine matched with a redirect resource. Stateless; used on the
// browser's UI thread.

#ifndef ADBLOCK_BRIDGE_ADBLOCK_STUB_RESPONSE_H_
#define ADBLOCK_BRIDGE_ADBLOCK_STUB_RESPONSE_H_

#include <optional>
#include <string>
#include <string_view>

namespace network {
struct ResourceRequest;
namespace mojom {
struct URLResponseHead;
}
}  // namespace network

namespace adblock {

// Fills `head` (media type and a 200 header block allowing any origin) and
// `body`: the redirect data URL's payload when it parses, else a placeholder
// for the type the request accepts first.
void BuildStubResponse(const std::optional<std::string>& redirect,
                       const network::ResourceRequest& request,
                       network::mojom::URLResponseHead& head,
                       std::string& body);

// The placeholder body for `mime_type` (exact, case-sensitive), empty when
// there is none.
std::string_view PlaceholderBodyForMimeType(std::string_view mime_type);

}  // namespace adblock

#endif  // ADBLOCK_BRIDGE_ADBLOCK_STUB_RESPONSE_H_
