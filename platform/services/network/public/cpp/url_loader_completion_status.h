// Stand-in for the platform's
// services/network/public/cpp/url_loader_completion_status.h: how a load ended.
#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_

#include <cstdint>

#include "base/time/time.h"
#include "net/base/net_errors.h"

namespace network {

struct URLLoaderCompletionStatus {
  URLLoaderCompletionStatus() = default;
  explicit URLLoaderCompletionStatus(int error_code) : error_code(error_code) {}

  int error_code = net::OK;
  // Body bytes delivered to the client.
  int64_t decoded_body_length = 0;
  int64_t encoded_data_length = 0;
  int64_t encoded_body_length = 0;
  base::TimeTicks completion_time;
  bool should_collapse_initiator = false;
};

}  // namespace network

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_LOADER_COMPLETION_STATUS_H_
