// Fields of the platform's resource request and completion status that the
// proxy reads and writes. The stand-in's structs do not carry them all yet;
// each accessor uses the field when the struct has it and otherwise reports it
// unknown or leaves the status as it is, so that the proxy takes the fields up
// as soon as the stand-in gains them.

#ifndef CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_REQUEST_FIELDS_H_
#define CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_REQUEST_FIELDS_H_

#include <cstdint>
#include <optional>

#include "base/time/time.h"
#include "url/origin.h"

namespace welm_adblock::internal {

// The platform's resource type (0 main frame, 1 sub frame, ...).
template <typename Request>
std::optional<int> ResourceTypeOf(const Request& request) {
  if constexpr (requires { request.resource_type; })
    return static_cast<int>(request.resource_type);
  else
    return std::nullopt;
}

// The top-frame origin of the isolation info in the request's trusted
// parameters.
template <typename Request>
std::optional<url::Origin> TrustedTopFrameOriginOf(const Request& request) {
  if constexpr (requires {
                  request.trusted_params->isolation_info.top_frame_origin();
                }) {
    if (request.trusted_params)
      return request.trusted_params->isolation_info.top_frame_origin();
  }
  return std::nullopt;
}

template <typename Status>
void SetCollapseInitiator(Status& status) {
  if constexpr (requires { status.should_collapse_initiator; })
    status.should_collapse_initiator = true;
}

template <typename Status>
void SetCompletionTime(Status& status, base::TimeTicks now) {
  if constexpr (requires { status.completion_time; })
    status.completion_time = now;
}

template <typename Status>
void SetEncodedLengths(Status& status, int64_t length) {
  if constexpr (requires { status.encoded_data_length; })
    status.encoded_data_length = length;
  if constexpr (requires { status.encoded_body_length; })
    status.encoded_body_length = length;
}

}  // namespace welm_adblock::internal

#endif  // CHROME_BROWSER_WELM_ADBLOCK_WELM_ADBLOCK_REQUEST_FIELDS_H_
