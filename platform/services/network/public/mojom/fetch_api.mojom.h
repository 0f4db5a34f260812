// Stand-in for the platform's generated
// services/network/public/mojom/fetch_api.mojom.h: the enumerations of a fetch.
#ifndef SERVICES_NETWORK_PUBLIC_MOJOM_FETCH_API_MOJOM_H_
#define SERVICES_NETWORK_PUBLIC_MOJOM_FETCH_API_MOJOM_H_

namespace network::mojom {

// Whether cookies and HTTP authentication go with the request and whether a
// response may set them.
enum class CredentialsMode {
  kOmit,
  kSameOrigin,
  kInclude,
  kOmitBug_775438_Workaround,
};

enum class RedirectMode {
  kFollow,
  kError,
  kManual,
};

enum class RequestMode {
  kSameOrigin,
  kNoCors,
  kCors,
  kCorsWithForcedPreflight,
  kNavigate,
};

}  // namespace network::mojom

#endif  // SERVICES_NETWORK_PUBLIC_MOJOM_FETCH_API_MOJOM_H_
