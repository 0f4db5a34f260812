// Stand-in for the platform's network::mojom::ReferrerPolicy: how much of the
// referrer a request sends.
#ifndef SERVICES_NETWORK_PUBLIC_MOJOM_REFERRER_POLICY_MOJOM_SHARED_H_
#define SERVICES_NETWORK_PUBLIC_MOJOM_REFERRER_POLICY_MOJOM_SHARED_H_

namespace network::mojom {

enum class ReferrerPolicy {
  kAlways,
  kDefault,
  kNoReferrerWhenDowngrade,
  kNever,
  kOrigin,
  kOriginWhenCrossOrigin,
  kStrictOriginWhenCrossOrigin,
  kSameOrigin,
  kStrictOrigin,
};

}  // namespace network::mojom

#endif  // SERVICES_NETWORK_PUBLIC_MOJOM_REFERRER_POLICY_MOJOM_SHARED_H_
